#include "tools/indexed_xml/qel_indexed_xml.h"

#include <memory>
#include <string>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/file_manager.h"
#include "core/interfaces/librarian.h"
#include "core/log/loglib.h"
#include "core/time/iso8601.h"
#include "files/dtp/data_type_file.h"
#include "files/xml/parse_xml_file.h"
#include "library/common_components.h"
#include "tools/indexed_xml/indexed_xml_util.h"
#include "tools/indexed_xml/qel_indexed_xml_file_search.h"

namespace LibraryTools {

using indexed_xml::FromUtf8;
using indexed_xml::Guarded;
using indexed_xml::HandOut;
using indexed_xml::NewText;
using indexed_xml::SetParentOf;
using indexed_xml::ToUtf8;

namespace {

const ClassRegistration<CQelIndexedXml> kRegisterEntry(CLSID_LibraryTools_QelIndexedXml);
const ClassRegistration<CQelIndexedXmlFile> kRegisterFile(CLSID_LibraryTools_QelIndexedXmlFile);
const ClassRegistration<CQelIndexedXmlFileArticle> kRegisterArticle(CLSID_LibraryTools_QelIndexedXmlFileArticle);
const ClassRegistration<CQelIndexedXmlFileArticles> kRegisterArticles(CLSID_LibraryTools_QelIndexedXmlFileArticles);

unicode::ustring TextOf(const XmlDom::XmlString& text) {
  if (text.IsEmpty()) return {};
  const std::string_view utf8(text.chars());
  return FromUtf8(utf8.data(), utf8.size());
}

// A new registered object of `progId` for the package, as its script twin.
void* NewOwnedWrapper(const char* progId, IUnknown* parent, InterfaceId ownerIid, IUnknown* owner,
                      InterfaceId handedOut) {
  std::unique_ptr<IUnknown> wrapper(CreateObjectByName(GetClassRegistry(), progId));
  if (!wrapper) ThrowResult(E_FAIL);
  SetParentOf(*wrapper, parent);
  auto* init = InterfaceCast<IQelHasOwnerInit>(wrapper.get());
  if (init == nullptr) ThrowResult(E_NOINTERFACE);
  ThrowIfFailed(init->SetOwner(ownerIid, owner));
  return HandOut(std::move(wrapper), handedOut);
}

}  // namespace

// ---- the entry object ------------------------------------------------------

HRESULT CQelIndexedXml::OpenFile(const char16_t* path, InterfaceId, void** out) {
  if (out != nullptr) *out = nullptr;
  if (path == nullptr || out == nullptr) return E_FAIL;
  return E_NOTIMPL;
}

HRESULT CQelIndexedXml::OpenFilePath(const char16_t* path, InterfaceId iid, void** out) {
  return Guarded(out, [&] {
    if (path == nullptr) ThrowResult(E_POINTER);
    auto file = std::make_unique<CQelIndexedXmlFile>();
    SetParentOf(*file, static_cast<IQelIndexedXml*>(this));
    file->Open(this, path);
    *out = HandOut(std::unique_ptr<IUnknown>(static_cast<IQelIndexedXmlFile*>(file.release())), iid);
  });
}

HRESULT CQelIndexedXml::Application(void** application) {
  return Guarded(application, [&] { return GetApplication(IID_IUnknown, application); });
}

HRESULT CQelIndexedXml::Parent(void** parent) {
  return Guarded(parent, [&] { return GetParent(IID_IUnknown, parent); });
}

HRESULT CQelIndexedXml::OpenFileScript(const char16_t* path, void** file) {
  return OpenFile(path, IID_DIQelIndexedXmlFile, file);
}

HRESULT CQelIndexedXml::OpenFilePathScript(const char16_t* path, void** file) {
  return OpenFilePath(path, IID_DIQelIndexedXmlFile, file);
}

HRESULT CQelIndexedXml::QueryService(const char16_t* name, InterfaceId iid, void** out) {
  return Guarded(out, [&]() -> HRESULT {
    dataTypeManager_ = GetDataTypeManager();
    fileManager_ = GetFileManager();
    librarian_ = GetLibrarian();
    const unicode::ustring wanted(name != nullptr ? name : u"");
    IUnknown* found = nullptr;
    if (wanted == unicode::ustring(u"DataTypeManager")) {
      found = dataTypeManager_;
    } else if (wanted == unicode::ustring(u"FileManager")) {
      found = fileManager_;
    } else if (wanted == unicode::ustring(u"Librarian")) {
      found = librarian_;
    }
    if (found == nullptr) return S_FALSE;
    // The id decides what is handed out: any other pointer would be of a
    // type the caller did not ask for.
    return found->QueryInterface(iid, out);
  });
}

// ---- the package -------------------------------------------------------------

CQelIndexedXmlFile::CQelIndexedXmlFile() = default;

CQelIndexedXmlFile::~CQelIndexedXmlFile() { Close(); }

void CQelIndexedXmlFile::Open(CQelIndexedXml* owner, const char16_t* path) {
  owner_ = owner;
  closed_ = false;
  path_ = unicode::ustring(path);
  names_.clear();
  const XmlDom::XmlDocument document = LoadDocument();
  if (document.IsNull()) ThrowResult(E_FAIL);
  // The manifest hangs from the root; a package without "metadata" has one
  // as well.
  const XmlDom::XmlElement root = document.GetDocumentElement();
  if (root.IsNull()) ThrowResult(E_FAIL);
  const XmlDom::XmlNodeList files = root.SelectNodes(reinterpret_cast<const XmlDom::XChar*>("manifest/file"));
  for (unsigned i = 0; i < files.GetLength(); ++i) {
    const XmlDom::XmlElement file(files.GetItem(i));
    names_.push_back(TextOf(file.GetAttribute(reinterpret_cast<const XmlDom::XChar*>("name"))));
  }
}

void CQelIndexedXmlFile::CheckOpen() const {
  if (closed_) LOGLIB_EVENT("IndexedXml", "Indexed Xml file is closed");
}

XmlDom::XmlDocument CQelIndexedXmlFile::LoadDocument() const {
  if (path_.empty()) return {};
  DataTypeFile file(ToUtf8(path_.c_str()).c_str());
  return ParseWholeDataDocument(file.mainEntry());
}

HRESULT CQelIndexedXmlFile::RootAttribute(const char* name, char16_t** text) const {
  return Guarded(text, [&] {
    CheckOpen();
    const XmlDom::XmlDocument document = LoadDocument();
    unicode::ustring value;
    if (!document.IsNull()) {
      const XmlDom::XmlElement root = document.GetDocumentElement();
      if (!root.IsNull()) value = TextOf(root.GetAttribute(reinterpret_cast<const XmlDom::XChar*>(name)));
    }
    *text = NewText(value);
  });
}

HRESULT CQelIndexedXmlFile::CreateSearch(InterfaceId iid, void** out) {
  return Guarded(out, [&] {
    auto search = std::make_unique<CQelIndexedXmlFileSearch>();
    search->Attach(static_cast<IQelIndexedXmlFile*>(this), owner_, path_);
    *out = HandOut(std::unique_ptr<IUnknown>(static_cast<IQelIndexedXmlFileSearch*>(search.release())), iid);
  });
}

HRESULT CQelIndexedXmlFile::Close() {
  path_.clear();
  closed_ = true;
  return S_OK;
}

HRESULT CQelIndexedXmlFile::GetItemByName(const char16_t* name, InterfaceId iid, void** out) {
  return Guarded(out, [&] {
    if (name == nullptr) ThrowResult(E_POINTER);
    const unicode::ustring wanted(name);
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] != wanted) continue;
      auto article = std::make_unique<CQelIndexedXmlFileArticle>();
      SetParentOf(*article, static_cast<IQelIndexedXmlFile*>(this));
      article->Attach(static_cast<std::uint32_t>(i), wanted, path_);
      *out = HandOut(std::unique_ptr<IUnknown>(static_cast<IQelIndexedXmlFileArticle*>(article.release())), iid);
      return;
    }
  });
}

HRESULT CQelIndexedXmlFile::GetEnumerator(InterfaceId, void** out) {
  if (out != nullptr) *out = nullptr;
  return E_NOTPROVIDED;
}

HRESULT CQelIndexedXmlFile::GetCount(std::uint32_t* count) {
  return Guarded(count, [&] { *count = static_cast<std::uint32_t>(names_.size()); });
}

HRESULT CQelIndexedXmlFile::GetItem(std::uint32_t index, InterfaceId iid, void** out) {
  return Guarded(out, [&]() -> HRESULT {
    if (index >= names_.size()) return S_OK;
    const unicode::ustring name = names_[index];
    return GetItemByName(name.c_str(), iid, out);
  });
}

HRESULT CQelIndexedXmlFile::GetGuid(char16_t** guid) { return RootAttribute("guid", guid); }
HRESULT CQelIndexedXmlFile::GetName(char16_t** name) { return RootAttribute("name", name); }
HRESULT CQelIndexedXmlFile::GetCreator(char16_t** creator) { return RootAttribute("creator", creator); }
HRESULT CQelIndexedXmlFile::GetOwnerName(char16_t** ownerName) { return RootAttribute("owner", ownerName); }

HRESULT CQelIndexedXmlFile::GetVersion(std::int32_t* time) {
  return Guarded(time, [&] {
    char16_t* text = nullptr;
    ThrowIfFailed(RootAttribute("version", &text));
    const std::unique_ptr<char16_t[]> owned(text);
    *time = ParseIsoDateTime(owned.get());
  });
}

HRESULT CQelIndexedXmlFile::GetMetadataElement(InterfaceId, void** element) {
  return Guarded(element, [&]() -> HRESULT {
    CheckOpen();
    const XmlDom::XmlDocument document = LoadDocument();
    if (document.IsNull()) return S_FALSE;
    const XmlDom::XmlElement root = document.GetDocumentElement();
    XmlDom::XmlNode metadata;
    if (!root.IsNull()) metadata = root.SelectSingleNode(reinterpret_cast<const XmlDom::XChar*>("metadata"));
    *element = new XmlDom::XmlElement(metadata);
    return S_OK;
  });
}

HRESULT CQelIndexedXmlFile::GetBaggageType(const char16_t*, std::int32_t* kind) {
  if (kind != nullptr) *kind = 0;
  return E_NOTPROVIDED;
}

HRESULT CQelIndexedXmlFile::GetBaggagePath(const char16_t*, const char16_t*, char16_t** path) {
  if (path != nullptr) *path = nullptr;
  return E_NOTPROVIDED;
}

HRESULT CQelIndexedXmlFile::Application(void** application) {
  return Guarded(application, [&] { return GetApplication(IID_IUnknown, application); });
}

HRESULT CQelIndexedXmlFile::Parent(void** parent) {
  return Guarded(parent, [&] { return GetParent(IID_IUnknown, parent); });
}

HRESULT CQelIndexedXmlFile::CreateSearchScript(void** search) {
  return CreateSearch(IID_DIQelIndexedXmlFileSearch, search);
}

HRESULT CQelIndexedXmlFile::Articles(void** articles) {
  return Guarded(articles, [&] {
    auto collection = std::make_unique<CQelIndexedXmlFileArticles>();
    SetParentOf(*collection, static_cast<IQelIndexedXmlFile*>(this));
    *articles = HandOut(std::unique_ptr<IUnknown>(static_cast<DIQelIndexedXmlFileArticles*>(collection.release())),
                        IID_DIQelIndexedXmlFileArticles);
  });
}

HRESULT CQelIndexedXmlFile::Metadata(void** metadata) {
  IUnknown* self = this;
  IQelHasMetadata* owner = this;
  return Guarded(metadata, [&, self, owner]() -> HRESULT {
    *metadata = NewOwnedWrapper(CLSID_Utility_QelMetadata, self, IID_IQelHasMetadata, owner, IID_DIQelMetadata);
    return *metadata != nullptr ? S_OK : S_FALSE;
  });
}

HRESULT CQelIndexedXmlFile::Baggage(void** baggage) {
  IUnknown* self = this;
  IQelHasBaggage* owner = this;
  return Guarded(baggage, [&, self, owner]() -> HRESULT {
    *baggage = NewOwnedWrapper(CLSID_Utility_QelBaggage, self, IID_IQelHasBaggage, owner, IID_DIQelBaggage);
    return *baggage != nullptr ? S_OK : S_FALSE;
  });
}

HRESULT CQelIndexedXmlFile::CloseScript() { return Close(); }

// ---- the script collection of articles ---------------------------------------

IQelIndexedXmlFileArticles& CQelIndexedXmlFileArticles::Package() const {
  auto* package = InterfaceCast<IQelIndexedXmlFileArticles>(IQelHasParentImpl::Parent());
  if (package == nullptr) ThrowResult(E_FAIL);
  return *package;
}

HRESULT CQelIndexedXmlFileArticles::Application(void** application) {
  return Guarded(application, [&] { return GetApplication(IID_IUnknown, application); });
}

HRESULT CQelIndexedXmlFileArticles::Parent(void** parent) {
  return Guarded(parent, [&] { return GetParent(IID_IUnknown, parent); });
}

HRESULT CQelIndexedXmlFileArticles::Count(std::uint32_t* count) {
  return Guarded(count, [&] { return Package().GetCount(count); });
}

HRESULT CQelIndexedXmlFileArticles::Item(std::uint32_t index, void** article) {
  // The script twin: scripts call through the script interface only.
  return Guarded(article, [&] { return Package().GetItem(index, IID_DIQelIndexedXmlFileArticle, article); });
}

HRESULT CQelIndexedXmlFileArticles::Enumerator(void** enumerator) {
  return Guarded(enumerator, [&] {
    ThrowIfFailed(Package().GetEnumerator(IID_IUnknown, enumerator));
  });
}

// ---- one article -------------------------------------------------------------

HRESULT CQelIndexedXmlFileArticle::GetName(char16_t** name) {
  return Guarded<E_GENERALFAILURE>(name, [&] { *name = NewText(name_); });
}

HRESULT CQelIndexedXmlFileArticle::GetIndex(std::uint32_t* index) {
  return Guarded<E_GENERALFAILURE>(index, [&] { *index = index_; });
}

HRESULT CQelIndexedXmlFileArticle::GetXmlDocument(void** document) {
  return Guarded<E_GENERALFAILURE>(document, [&] {
    if (path_.empty()) ThrowResult(E_GENERALFAILURE);
    DataTypeFile file(ToUtf8(path_.c_str()).c_str());
    XmlDom::XmlDocument parsed = ParseWholeDataDocument(file.findEntry(ToUtf8(name_.c_str())));
    if (parsed.IsNull()) ThrowResult(E_GENERALFAILURE);
    *document = new XmlDom::XmlDocument(std::move(parsed));
  });
}

HRESULT CQelIndexedXmlFileArticle::Application(void** application) {
  return Guarded(application, [&] { return GetApplication(IID_IUnknown, application); });
}

HRESULT CQelIndexedXmlFileArticle::Parent(void** parent) {
  return Guarded(parent, [&] { return GetParent(IID_IUnknown, parent); });
}

HRESULT CQelIndexedXmlFileArticle::Name(char16_t** name) { return GetName(name); }
HRESULT CQelIndexedXmlFileArticle::Index(std::uint32_t* index) { return GetIndex(index); }
HRESULT CQelIndexedXmlFileArticle::Xml(void** document) { return GetXmlDocument(document); }

}  // namespace LibraryTools
