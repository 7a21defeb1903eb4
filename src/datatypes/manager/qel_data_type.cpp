/*
 * Answers questions about one data type, known by its name, by reading the definition file that
 * the manager's tables list for it. Init supplies the tables and the name and has to come before
 * the other calls. File-based getters open a DefinitionFile for the call, which either takes the
 * main root element or follows redirections to the metadata element of the subtype. Titles asked
 * for without a type go through the title cache in the shared tables first, and are written back
 * after a file read. The script-facing title methods wrap the Get methods and reduce their results
 * to S_OK or S_FALSE.
 */
#include "datatypes/manager/qel_data_type.h"

#include <set>
#include <vector>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/fs/file_system.h"
#include "core/log/loglib.h"
#include "core/time/iso8601.h"
#include "core/utility/owner_script_object.h"
#include "core/xml/xml_dom.h"
#include "core/xml/xml_lang.h"
#include "datatypes/manager/data_type_definitions.h"
#include "datatypes/manager/data_type_log.h"
#include "diesel/xml/template_xml.h"
#include "files/dtp/data_type_file.h"
#include "files/input/file.h"
#include "files/xml/parse_xml_file.h"

namespace DataTypeManager {
namespace {

bool IsElementNamed(const XmlDom::XmlNode& node, const char* name) {
  return node.GetNodeType() == XmlDom::kElementNode && node.GetNodeName() == name;
}

// The first "metadata" child for the subtype: with a subtype, the one whose
// subtype attribute is exactly it; without, the one that has none. Compared
// here rather than in an XPath, so no text of the caller becomes a query.
XmlDom::XmlElement SelectMetadata(const XmlDom::XmlElement& root, const std::u16string* subtype) {
  for (XmlDom::XmlNode node = root.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
    if (!IsElementNamed(node, "metadata")) continue;
    const XmlDom::XmlElement element(node);
    // HasAttribute keeps an absent subtype apart from an empty one. The name "a" wants an element
    // without the attribute, while "a+" wants one whose subtype is present and empty.
    if (subtype == nullptr
            ? !element.HasAttribute("subtype")
            : element.HasAttribute("subtype") && XmlStringToText(element.GetAttribute("subtype")).view() == *subtype) {
      return element;
    }
  }
  return XmlDom::XmlElement();
}

// The "title" children of the type asked for: with a type, those whose type
// attribute is exactly it; without, those that have none.
std::vector<XmlDom::XmlNode> SelectTitles(const XmlDom::XmlElement& metadata, const char16_t* type) {
  // A null type and an empty one both mean untyped. ChooseTitle makes the same test to decide on
  // caching, so the two must stay in step, or typed titles could end up in the untyped cache.
  const bool typed = type != nullptr && type[0] != 0;
  std::vector<XmlDom::XmlNode> titles;
  for (XmlDom::XmlNode node = metadata.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
    if (!IsElementNamed(node, "title")) continue;
    const XmlDom::XmlElement element(node);
    if (typed ? element.HasAttribute("type") && XmlStringToText(element.GetAttribute("type")).view() == type
              : !element.HasAttribute("type")) {
      // Document order is kept for the language match that follows.
      titles.push_back(node);
    }
  }
  return titles;
}

}  // namespace

// A definition file held open while its entries are read.
class CQelDataType::DefinitionFile {
 public:
  // An empty path also results when no definition tables were set, so such an object fails here
  // with E_FAIL rather than on a null pointer.
  explicit DefinitionFile(const CQelDataType& dataType) {
    const std::u16string path = dataType.DefinitionPath();
    if (path.empty()) {
      // No definition names this data type: there is nothing to open.
      DATATYPE_TRACE("  DataTypeImpl Data type " << detail::LogText(dataType.name_) << " not installed.. ");
      ThrowResult(E_FAIL);
    }
    file_.open(detail::LogText(path).c_str());
  }

  // Parses the entry anew on each call and throws E_FAIL when that gives no document, so callers
  // need not test for a null document.
  XmlDom::XmlElement Root(input::File& entry) {
    const XmlDom::XmlDocument document = ParseWholeDataDocument(entry);
    if (document.IsNull()) ThrowResult(E_FAIL);
    return document.GetDocumentElement();
  }
  XmlDom::XmlElement MainRoot() { return Root(file_.mainEntry()); }

  // The metadata element of the subtype, following "path" redirections to
  // other entries of the file. A redirection to an entry already read (an
  // empty one names the main entry) ends with none.
  XmlDom::XmlElement FindMetadata(const std::u16string& name) {
    // The name is split at the first '+': "a+b+c" looks for the subtype "b+c". The pointer below
    // refers to this local string, and stays null only when the name has no '+'.
    const size_t plus = name.find(u'+');
    const std::u16string subtype = plus == std::u16string::npos ? u"" : name.substr(plus + 1);
    const std::u16string* wanted = plus == std::u16string::npos ? nullptr : &subtype;

    input::File* entry = &file_.mainEntry();
    std::set<const input::File*> visited;
    for (;;) {
      visited.insert(entry);
      // The same subtype is searched for in every entry along the way, so a redirection changes
      // the entry but not what is wanted.
      const XmlDom::XmlElement metadata = SelectMetadata(Root(*entry), wanted);
      if (metadata.IsNull() || !metadata.HasAttribute("path")) return metadata;
      const unicode::ustring target = XmlStringToText(metadata.GetAttribute("path"));
      // Entry names are ASCII: each unit is narrowed to its low byte.
      std::string entryName;
      // A unit above 0xFF is cut rather than refused: 0x0141 becomes 0x41, the letter A.
      for (size_t i = 0; i < target.size(); ++i) entryName += static_cast<char>(target.c_str()[i] & 0xFF);
      entry = entryName.empty() ? &file_.mainEntry() : &file_.findEntry(entryName);
      // Entries are told apart by address. If the main entry points to x and x has an empty path,
      // the next entry is the main one again, already visited, and the search ends instead of
      // looping.
      if (visited.count(entry) != 0) return XmlDom::XmlElement();
    }
  }

 private:
  DataTypeFile file_;
};

// The tables are kept by pointer, not copied, so they must outlive this object's use. Null is
// allowed: there is then no path and no title cache.
void CQelDataType::Init(const CDataTypeDefinitions* definitions, const std::u16string& name) {
  definitions_ = definitions;
  name_ = name;
}

HRESULT CQelDataType::Parent(IUnknown** parent) {
  if (parent == nullptr) return E_POINTER;
  *parent = nullptr;
  void* out = nullptr;
  const HRESULT hr = GetParent(IID_DIQelDataType, &out);
  // A success without an object counts as a failure too, so a result that is not negative comes
  // with a parent.
  if (hr < 0 || out == nullptr) return E_GENERALFAILURE;
  *parent = static_cast<DIQelDataType*>(out);
  return hr;
}

std::u16string CQelDataType::DefinitionPath() const {
  return definitions_ ? definitions_->GetDataTypePath(name_) : std::u16string();
}

// Failures are folded into S_FALSE as well, so a script does not see an error code from here.
HRESULT CQelDataType::Name(char16_t** name) { return GetName(name) == S_OK ? S_OK : S_FALSE; }

// Scripts get 0 or 1: a definition that cannot be read is a title they
// cannot have, not a failure of the page.
HRESULT CQelDataType::Title(const char16_t* language, const char16_t* type, char16_t** title) {
  // GetTitle has no MethodFrame of its own, unlike GetName, so the call is wrapped here before its
  // result is reduced.
  const HRESULT hr = MethodFrame([&] { return GetTitle(language, type, title); });
  return hr == S_OK ? S_OK : S_FALSE;
}

HRESULT CQelDataType::SortTitle(const char16_t* language, const char16_t* type, char16_t** title) {
  const HRESULT hr = MethodFrame([&] { return GetSortTitle(language, type, title); });
  return hr == S_OK ? S_OK : S_FALSE;
}

HRESULT CQelDataType::Metadata(DIQelMetadata** metadata) {
  return MethodFrame([&] {
    MakeOwnedScriptObject<DIQelMetadata, IQelHasMetadata>(CLSID_Utility_QelMetadata, static_cast<IQelDataType&>(*this),
                                                          *this, metadata);
    // The result is judged by the pointer the helper left behind, not by a status of its own.
    return *metadata ? S_OK : S_FALSE;
  });
}

HRESULT CQelDataType::Baggage(DIQelBaggage** baggage) {
  return MethodFrame([&] {
    MakeOwnedScriptObject<DIQelBaggage, IQelHasBaggage>(CLSID_Utility_QelBaggage, static_cast<IQelDataType&>(*this),
                                                        *this, baggage);
    return *baggage ? S_OK : S_FALSE;
  });
}

// Title and sort title are always worked out together, and the flag only picks which is returned.
// A request for one therefore fills the cache for both. S_FALSE means there is no metadata
// element; a metadata element without a matching title gives S_OK and an empty text.
HRESULT CQelDataType::ChooseTitle(const char16_t* language, const char16_t* type, bool sortTitle, char16_t** out) {
  InitOutPointer(out);
  const bool typed = type != nullptr && type[0] != 0;
  const std::u16string languages = language ? language : u"";
  std::u16string title;
  std::u16string sort;
  // Typed requests bypass the cache, since a table entry has no field for the type. The language
  // list is passed on as given, with null turned into an empty text.
  if (!typed && definitions_ && definitions_->GetCachedTitles(name_, languages, &title, &sort)) {
    *out = WideStrDupOrThrow((sortTitle ? sort : title).c_str());
    return S_OK;
  }

  DefinitionFile file(*this);
  const XmlDom::XmlElement metadata = file.FindMetadata(name_);
  if (metadata.IsNull()) {
    LOGLIB_EVENT("DataTypeManager", " unable to open file in OpenXmlDom() ");
    return S_FALSE;
  }
  const XmlDom::XmlNode chosen = MatchLanguage(languages.c_str(), SelectTitles(metadata, type));
  // When no title matches, both texts stay empty, and for an untyped request that empty pair is
  // cached too.
  if (!chosen.IsNull()) {
    const XmlDom::XmlElement element(chosen);
    title = std::u16string(XmlStringToText(element.GetText()).view());
    sort = std::u16string(XmlStringToText(element.GetAttribute("sort-as")).view());
    // A title "The Plan" without a sort-as value sorts as "The Plan".
    if (sort.empty()) sort = title;
  }
  if (!typed && definitions_) {
    // The title cache lives in the manager's tables, which this object
    // only reads otherwise.
    const_cast<CDataTypeDefinitions*>(definitions_)->SetCachedTitles(name_, languages, title, sort);
  }
  *out = WideStrDupOrThrow((sortTitle ? sort : title).c_str());
  return S_OK;
}

HRESULT CQelDataType::GetTitle(const char16_t* language, const char16_t* type, char16_t** title) {
  return WithoutMethodFrame([&]() -> HRESULT { return ChooseTitle(language, type, false, title); });
}

HRESULT CQelDataType::GetSortTitle(const char16_t* language, const char16_t* type, char16_t** title) {
  return WithoutMethodFrame([&]() -> HRESULT { return ChooseTitle(language, type, true, title); });
}

// Reads from the root of the main entry without following redirections, so the subtype in the name
// has no effect on the attribute chosen. With emptyIsAbsent an empty value gives S_FALSE; without
// it, as for the guid, S_OK and an empty text.
HRESULT CQelDataType::RootAttribute(const char* name, bool emptyIsAbsent, char16_t** out) {
  InitOutPointer(out);
  DefinitionFile file(*this);
  const std::u16string value = std::u16string(XmlStringToText(file.MainRoot().GetAttribute(name)).view());
  if (emptyIsAbsent && value.empty()) return S_FALSE;
  *out = WideStrDupOrThrow(value.c_str());
  return S_OK;
}

HRESULT CQelDataType::GetGuid(char16_t** guid) {
  return WithoutMethodFrame([&]() -> HRESULT { return RootAttribute("guid", false, guid); });
}
HRESULT CQelDataType::GetCreator(char16_t** creator) {
  return WithoutMethodFrame([&]() -> HRESULT { return RootAttribute("creator", true, creator); });
}
HRESULT CQelDataType::GetOwnerName(char16_t** ownerName) {
  return WithoutMethodFrame([&]() -> HRESULT { return RootAttribute("owner", true, ownerName); });
}

HRESULT CQelDataType::GetVersion(std::int32_t* time) {
  return WithoutMethodFrame([&]() -> HRESULT {
    InitOutSigned(time);
    DefinitionFile file(*this);
    const unicode::ustring version = XmlStringToText(file.MainRoot().GetAttribute("version"));
    if (version.size() == 0) return S_FALSE;
    *time = ParseIsoDateTime(version.c_str());
    // A parsed value of 0 is reported like a missing version, so S_OK always comes with a nonzero
    // time.
    return *time == 0 ? S_FALSE : S_OK;
  });
}

// Gives the full name set by Init, including any subtype, and opens no file, so it also works for
// a data type that is not installed.
HRESULT CQelDataType::GetName(char16_t** name) {
  return MethodFrame([&] {
    InitOutPointer(name);
    *name = WideStrDupOrThrow(name_.c_str());
  });
}

// The interface id is ignored: what comes back through the void pointer is a heap-allocated
// XmlDom::XmlElement. No pointer to it is kept here, so the caller must cast it to that type and
// delete it.
HRESULT CQelDataType::GetMetadataElement(InterfaceId /*iid*/, void** element) {
  return WithoutMethodFrame([&]() -> HRESULT {
    InitOutPointer(element);
    DefinitionFile file(*this);
    const XmlDom::XmlElement metadata = file.FindMetadata(name_);
    if (metadata.IsNull()) return S_FALSE;
    *element = new XmlDom::XmlElement(metadata);
    return S_OK;
  });
}

// Works from the item text and opens no definition file, so the data type need not be installed.
HRESULT CQelDataType::GetBaggageType(const char16_t* item, std::int32_t* kind) {
  return MethodFrame([&] {
    InitOutSigned(kind);
    *kind = ClassifyPath(unicode::ustring(item));
  });
}

HRESULT CQelDataType::GetBaggagePath(const char16_t* item, const char16_t* relativePath, char16_t** path) {
  return MethodFrame([&] {
    InitOutPointer(path);
    // The order matters: the item is the base, and the second argument is resolved against it.
    const unicode::ustring resolved = ResolveRelativePath(unicode::ustring(item), unicode::ustring(relativePath));
    *path = WideStrDupOrThrow(resolved.c_str());
  });
}

// Nothing here refers to this object by name: it exists for its constructor, which runs during
// static initialisation.
const ClassRegistration<CQelDataType> kRegisterDataType(CLSID_DataTypeManager_QelDataType);

}  // namespace DataTypeManager
