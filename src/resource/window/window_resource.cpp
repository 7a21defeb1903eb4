/*
 * Carries a window's resource from a path to a usable object. The calls build on each other:
 * OpenByPath opens the container or notes a loose file pair, SetTitleObject takes the title and
 * settles the search-index version, and Initialize then links title, contents and text ranges by
 * that version. The version is the shared switch: PrepareReferences may change it from 0 to 1, and
 * the later steps read the changed value. The remaining methods answer from the installed record
 * or the title, or pass search articles on to KardoRes helpers.
 */
#include "resource/window/window_resource.h"

#include <exception>
#include <new>
#include <string>

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "core/log/loglib.h"
#include "core/time/iso8601.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "core/util/describe_thrown.h"
#include "core/xml/xml_dom.h"
#include "layout/format/format_list.h"
#include "layout/resource_document/edition_features.h"
#include "layout/title/resource_identity.h"
#include "layout/title/title.h"
#include "layout/title/title_reference_text.h"
#include "library/common_components.h"
#include "resource/contents/kardo_resource_contents_impl.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/kardo/search_article_answers.h"
#include "resource/kardo/title_steps.h"
#include "resource/stock/hand_out.h"

namespace {

const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

// A title of this category is a system resource, which has no table of
// contents.
constexpr std::uint16_t kSystemResourceCategory = 1001;
// Bit 3 of the title's option word: a title with one named field still gets
// the static field styles.
constexpr std::uint32_t kStaticStylesOption = 0x0008;
// The title's option that keeps the title-based answers beside a stock
// index.
constexpr std::uint32_t kBibleReferenceIndexOption = 0x0002;

// The part of the path before its last '\' or '/'; empty without one.
unicode::ustring FolderOf(const unicode::ustring& path) {
  unicode::ustring folder;
  unicode::ustring name;
  HvrUtil::SplitResourcePath(path, folder, name);
  return folder;
}

unicode::ustring NameOf(const unicode::ustring& path) {
  unicode::ustring folder;
  unicode::ustring name;
  HvrUtil::SplitResourcePath(path, folder, name);
  return name;
}

}  // namespace

// The agent stands for the resource: whatever id is asked, it hands out the
// resource itself, which answers no QueryInterface.
class WindowResource::Agent final : public Component<WindowResource::Agent, IQelCycleChildAgent> {
 public:
  explicit Agent(WindowResource* resource) : resource_(resource) {}
  ~Agent() override {
    // The two objects point at each other without owning, so whichever goes first clears the
    // other's pointer. If the agent goes first, the next GetAgent makes a new one.
    if (resource_ != nullptr) resource_->agent_ = nullptr;
  }

  HRESULT GetChild(IUnknown* parent, InterfaceId, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // The agent can outlive its resource, whose destructor nulls this pointer; the caller then
    // gets E_UNEXPECTED and a null *out.
    if (resource_ == nullptr) return E_UNEXPECTED;
    *out = static_cast<IUnknown*>(resource_);
    resource_->SetParent(parent);
    return S_OK;
  }

 private:
  friend class WindowResource;
  WindowResource* resource_;  // not owned
};

// The base is built before services is moved from, so it can still read dataTypeManager.
// textRanges_ must stay declared after services_, because its initializer reads the member and not
// the emptied parameter.
WindowResource::WindowResource(resource_window::Controller* controller, CKardoResourceServices services)
    : ResUtil::CEfsResource(services.dataTypeManager ? services.dataTypeManager
                                                     : ResUtil::CStockDataTypes::ManagerSource(&GetDataTypeManager)),
      controller_(controller),
      services_(std::move(services)),
      textRanges_(services_.textRanges ? services_.textRanges : MakeEngineTextRanges()),
      contents_(std::make_unique<KardoRes::CKardoResourceContentsImpl>()) {}

WindowResource::~WindowResource() {
  if (agent_ != nullptr) agent_->resource_ = nullptr;
  // The text ranges are shared and may live on with another holder, so they must drop their
  // pointers to this object and its title.
  textRanges_->Attach(nullptr, nullptr);
  // The navigator and the contents read the title, and the title reads the
  // container's entries: release them in that order.
  navigator_.reset();
  dataTypeNames_.reset();
  contents_.reset();
  title_.reset();
}

HRESULT WindowResource::QueryInterface(InterfaceId, void**) { return E_NOTPROVIDED; }

int WindowResource::OpenByPath(const char16_t* path, const char16_t*, const char16_t*) {
  const unicode::ustring text = path != nullptr ? unicode::ustring(path) : unicode::ustring();
  if (KardoRes::IsLooseContentPath(text)) {
    resourceFilePath_ = text;
    // Swaps the four-unit extension: "books/a.vsf" has 11 units, the first 7 are kept, and the
    // index becomes "books/a.vix".
    indexFilePath_ = text.substr(0, text.size() - 4) + unicode::ustring(u".vix");
    if (!ResUtil::PathNamesExistingFile(resourceFilePath_) || !ResUtil::PathNamesExistingFile(indexFilePath_))
      return 1;
    folder_ = FolderOf(text);
  } else {
    if (text.empty() || Open(path) != 0) return 1;
    folder_ = FolderOf(text);
    if (!HvrUtil::IsNotHelpResource(NameOf(text))) return 1;
  }
  openedPath_ = text;
  return 0;
}

const resource_window::InstalledResource* WindowResource::InstalledRecord() const {
  if (services_.resources == nullptr || controller_ == nullptr) return nullptr;
  return services_.resources->resourceForResourceID(controller_->resourceID());
}

int WindowResource::SetTitleObject(CTitle* title) {
  // What read the earlier title goes before it.
  navigator_.reset();
  dataTypeNames_.reset();
  title_.reset(title);

  // Stays 0 when the record, its metadata, the search-index node or the version attribute is
  // missing, which selects the title path.
  std::int32_t version = 0;
  if (const resource_window::InstalledResource* record = InstalledRecord()) {
    if (const XmlDom::XmlDocument* document = record->metadataDocument(); document != nullptr) {
      const XmlDom::XmlElement root = document->GetDocumentElement();
      if (!root.IsNull()) {
        const XmlDom::XmlNode node = root.SelectSingleNode(X("manifest/search-index"));
        if (!node.IsNull() && node.GetNodeType() == 1) {
          const XmlDom::XmlString value = XmlDom::XmlElement(node).GetAttribute(X("version"));
          if (!value.IsNull()) version = ResUtil::ParseSearchIndexVersion(value.chars());
        }
      }
    }
  }
  setSearchIndexVersion(version);

  PrepareReferences();
  if (title_) {
    if (CFormatList* formats = title_->GetFormatList()) formats->ReplaceFace("Symbol", "Times New Roman");
  }
  return 0;
}

// Decides whether references come from the title or the stock indexes. Without stock indexes the
// navigator is kept whatever the version.
void WindowResource::PrepareReferences() {
  if (!title_) return;
  navigator_ = std::make_unique<KardoRes::CReferenceNavigator>(title_.get(), KardoRes::MakeRegisteredTopicLookup());

  if (stockIndexes().GetIndexCount() != 0) {
    // Example with one stock index and version 0: option word 0x0002, or book index entries, keeps
    // the navigator; option word 0x0008 gives 0x0008 & 0x0002 = 0, so without book index entries
    // the navigator goes and the version becomes 1.
    if (searchIndexVersion() != 0) {
      HvrUtil::ReadActiveDataTypes(title_.get(), metadataElement());
    } else if ((title_->GetOptions() & kBibleReferenceIndexOption) != 0 || title_->HasBookIndexEntries()) {
      if (stockIndexes().GetTopicIndex(0) != nullptr) navigator_->SetStockDataTypes(&stockDataTypes());
    } else {
      navigator_.reset();
      // HasStockIndex now answers true, and InitializeSteps takes its stock branch though the
      // record gave 0.
      setSearchIndexVersion(1);
    }
  }

  // dataTypeNames_ stays null when the navigator was dropped, so readers must test it.
  if (navigator_) {
    dataTypeNames_ = std::make_unique<std::vector<KardoRes::DataTypeEntry>>();
    navigator_->ListDataTypes(*dataTypeNames_);
  }
}

void WindowResource::Initialize() {
  // Steps done before a failure stay in effect. std::bad_alloc derives from std::exception, so its
  // handler has to come first; the last one takes thrown values that are not std exceptions.
  try {
    InitializeSteps();
  } catch (const std::bad_alloc&) {
    LOGLIB_EVENT("Initialize",
                 "Out of memory at " << __FILE__ << ":" << __LINE__ << ": " << util::DescribeCurrentException());
  } catch (const std::exception&) {
    LOGLIB_TRACE("Initialize", util::DescribeCurrentException());
  } catch (...) {
    LOGLIB_TRACE("Initialize", "Exception");
  }
}

void WindowResource::InitializeSteps() {
  // Both calls run even with no title, so that the contents and the text ranges are given null
  // rather than keeping an earlier pointer.
  contents_->SetTitle(title_.get());
  textRanges_->Attach(this, title_.get());
  if (!title_) return;

  KardoRes::NarrowTitleToContents(*title_, contents_->headers());

  if (title_->GetVersion().type != kSystemResourceCategory) flags_ |= kHasContentsFlag;
  title_->SetOptions(title_->GetOptions() | CTitle::kWindowOption);

  const int fieldCount = title_->GetFieldCount();
  if (searchIndexVersion() != 0) {
    // Exactly one of the two marks is added, on the metadata's word; bits already set are kept.
    title_->SetTvmLinkFlags(title_->GetTvmLinkFlags() |
                            (KardoRes::MetadataLinksTvm(metadataElement()) ? CTitle::kTvmLinked : CTitle::kTvmNotLinked));
    IUnknown* usable = services_.usableDataTypes ? services_.usableDataTypes() : GetUsableDataTypesImpl();
    ThrowIfFailed(SetServiceProvider(usable));
    // With one field the option word decides: 0x000A & 0x0008 is 0x0008, so the standard fields
    // are added; 0x0002 & 0x0008 is 0, so the title keeps only its own.
    if (fieldCount == 0 || (fieldCount == 1 && (title_->GetOptions() & kStaticStylesOption) != 0))
      title_->AddStandardFields();
  } else {
    if (fieldCount == 0) title_->AddStandardFields();
    // No metadata is consulted on this path: a title with exactly this name is marked not linked,
    // and others keep their flags.
    if (title_->GetResourceNameText() == "NASB95")
      title_->SetTvmLinkFlags(title_->GetTvmLinkFlags() | CTitle::kTvmNotLinked);
  }
}

int WindowResource::AttachControl(const char16_t* name, resource_window::Display* display) {
  // Checked before the name, so a null display throws even for a name that would do nothing.
  CheckArgument(display != nullptr);
  if (name != nullptr && std::u16string_view(name) == u"display") {
    ++displayCount_;
    display->AttachResource(this, false);
  }
  return 0;
}

void WindowResource::CloseResourceFile() { ResUtil::CEfsResource::CloseResourceFile(); }

HRESULT WindowResource::GetVersionText(char16_t** text) {
  // A null pointer is thrown, not returned, so callers need a handler; GetTextRangeResourceVersion
  // has one.
  if (text == nullptr) ThrowResult(E_POINTER);
  *text = nullptr;
  std::string version;
  if (const resource_window::InstalledResource* record = InstalledRecord()) version = record->version();
  ResUtil::HandOutText(UTF8ToUString(version.data(), version.size()), text);
  return S_OK;
}

HRESULT WindowResource::GetVersion(std::int32_t* time) {
  if (time == nullptr) ThrowResult(E_POINTER);
  *time = 0;
  // The holder takes the copy GetVersionText hands out and frees it on return, also when parsing
  // throws.
  WideStrArrayHolder version;
  GetVersionText(version.receive());
  *time = ParseIsoDateTime(version.get());
  return S_OK;
}

std::int32_t WindowResource::GetTextRangeResourceVersion() {
  std::int32_t time = 0;
  try {
    GetVersion(&time);
  } catch (long) {
    // Only a thrown long becomes version 0; std::bad_alloc, for one, passes to the caller.
    time = 0;
  }
  return time;
}

unicode::ustring WindowResource::GetTextRangeResourceId() {
  return title_ ? title_->GetStoredResourceId() : GetResourceIDText();
}

HRESULT WindowResource::GetAgent(InterfaceId iid, void** out) {
  // A null or empty id asks for IUnknown, which the agent can answer.
  if (iid == nullptr || *iid == '\0') iid = IID_IUnknown;
  return MethodFrame<E_GENERALFAILURE>([&]() -> HRESULT {
    InitOutPointer(out);
    if (agent_ == nullptr) agent_ = new Agent(this);
    return Failed(agent_->QueryInterface(iid, out)) ? E_GENERALFAILURE : S_OK;
  });
}

// Search articles: a search article and its hit make a position.
HRESULT WindowResource::ConvertSearchArticleToPosition(const char16_t* article, const char16_t* hit, std::uint32_t,
                                                       char16_t** position) {
  if (position == nullptr) ThrowResult(E_POINTER);
  *position = nullptr;
  ResUtil::HandOutText(KardoRes::SearchArticlePosition(article, hit), position);
  return S_OK;
}

// Unlike ConvertSearchArticleToPosition, which needs only its two texts, this and the operations
// below pass the resource to their helper.
HRESULT WindowResource::IsValidSearchArticle(const char16_t* article, const char16_t* hit) {
  return KardoRes::IsValidSearchArticleOf(*this, article, hit);
}

HRESULT WindowResource::ConvertSearchArticleToTextReferences(const char16_t* article, const char16_t* hit,
                                                             std::uint32_t option, std::uint32_t* count,
                                                             char16_t*** names) {
  return KardoRes::SearchArticleToTextReferencesOf(*this, article, hit, option, count, names);
}

HRESULT WindowResource::ConvertSearchArticleToReference(const char16_t* article, const char16_t* hit,
                                                        const char16_t* dataType, std::uint32_t reserved,
                                                        char16_t** reference) {
  return KardoRes::SearchArticleToReferenceOf(*this, article, hit, dataType, reserved, reference);
}

HRESULT WindowResource::ConvertSearchArticleToReferences(const char16_t* article, const char16_t* hit,
                                                         const char16_t* dataType, std::uint32_t countArgument,
                                                         std::uint32_t reserved, std::uint32_t* count,
                                                         char16_t*** references) {
  return KardoRes::SearchArticleToReferencesOf(*this, article, hit, dataType, countArgument, reserved, count,
                                               references);
}
