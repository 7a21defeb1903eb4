/*
 * Opens a resource by path and settles where its reference answers come from. OpenByPath opens the
 * container and builds the title over its content and index entries before it sets up data types
 * and navigation types, since both of those read the title. A resource without a search-index
 * version starts with a title-based navigator, which is dropped when stock indexes exist and the
 * title gives no ground to keep it. The resource and its agent hold plain pointers to each other,
 * and the destructor of either clears the other's.
 */
#include "resource/kardo/kardo_resource.h"

#include <string>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/method_frame.h"
#include "core/fs/file_system.h"
#include "core/interfaces/resource.h"
#include "core/log/loglib.h"
#include "core/log/log.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "layout/resource_document/edition_features.h"
#include "layout/title/resource_identity.h"
#include "layout/title/title_reference_text.h"
#include "layout/title/title.h"
#include "resource/contents/kardo_resource_contents_impl.h"
#include "searchindex/level_map.h"

namespace KardoRes {
namespace {

// Only reinterprets the bytes, so it holds as long as XChar is as wide as char; the names passed
// here are plain ASCII.
const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

}  // namespace

bool IsLooseContentPath(const unicode::ustring& path) {
  // The size test keeps the pointer from starting before the text: "a.VSF" has its last four
  // characters compared and matches, "vsf" is too short.
  return path.size() >= 4 && WideStrNCompareNoCase(path.c_str() + path.size() - 4, u".vsf", 4) == 0;
}

CKardoResource::CKardoResource() : contents_(std::make_unique<CKardoResourceContentsImpl>()) {}

CKardoResource::CKardoResource(ResUtil::CStockDataTypes::ManagerSource managerSource)
    : ResUtil::CEfsResource(std::move(managerSource)), contents_(std::make_unique<CKardoResourceContentsImpl>()) {}

CKardoResource::~CKardoResource() {
  // An agent can outlive the resource; with its pointer cleared, GetChild answers E_UNEXPECTED
  // instead of using a destroyed object.
  if (agent_ != nullptr) agent_->resource_ = nullptr;
  SetResourceAndTitle(nullptr, nullptr);
  // The navigator reads the title, and the title reads the container's
  // entries: release them in that order, before the container closes.
  navigator_.reset();
  dataTypeNames_.reset();
  contents_.reset();
  title_.reset();
}

int CKardoResource::OpenByPath(const char16_t* path, const char16_t*, const char16_t*) {
  const unicode::ustring text = path ? unicode::ustring(path) : unicode::ustring();
  if (LogLevelEnabled(kLogInfo)) {
    const std::string utf8 = UnicodeRangeToUTF8(text.c_str(), text.c_str() + text.size());
    LogMessage(kLogInfo, "Resource", "Opening COM Resource: %s", utf8.c_str());
  }
  if (IsLooseContentPath(text)) {
    // The path is kept although the answer is 1; a help resource, by contrast, leaves path_ as it
    // was.
    path_ = text;
    return 1;
  }
  if (Open(path) != 0) {
    path_ = text;
    return 1;
  }
  unicode::ustring folder;
  unicode::ustring name;
  HvrUtil::SplitResourcePath(text, folder, name);
  if (!HvrUtil::IsNotHelpResource(name)) return 1;

  path_ = text;
  if (!LoadTitle()) return 1;
  InitializeDataTypes();
  SetUpNavigationTypes();
  return 0;
}

// Both entries must exist before the title is built. title_ stays set even when its Open fails, so
// a non-null title_ alone does not prove an open title.
bool CKardoResource::LoadTitle() {
  if (contentEntry() == nullptr || indexEntry() == nullptr) return false;
  title_ = std::make_unique<CTitle>(contentEntry(), indexEntry());
  SetResourceAndTitle(this, title_.get());
  return title_->Open();
}

// flags_ and the parent must be set before this runs: without stock indexes, a full opening asks
// the parent for the driver and throws when there is none.
void CKardoResource::InitializeDataTypes() {
  if (searchIndexVersion() == 0 && title_) navigator_ = std::make_unique<CReferenceNavigator>(title_.get(), MakeRegisteredTopicLookup());

  if (stockIndexes().GetIndexCount() == 0) {
    if ((flags_ & kOptimizedForSearching) == 0) {
      // The driver's caches folder must exist before anything is cached.
      void* answer = nullptr;
      ThrowIfFailed(GetParent(IID_IQelResourceDriver, &answer));
      auto* driver = static_cast<IQelResourceDriver*>(answer);
      if (driver == nullptr) ThrowResult(E_POINTER);
      const char16_t* folder = nullptr;
      ThrowIfFailedSeeLog(driver->GetCachesFolder(&folder));
      const unicode::ustring text = folder != nullptr ? unicode::ustring(folder) : unicode::ustring();
      EnsureDirectoryExists(UnicodeRangeToUTF8(text.c_str(), text.c_str() + text.size()).c_str());
    }
  } else if (searchIndexVersion() != 0) {
    if (title_) HvrUtil::ReadActiveDataTypes(title_.get(), metadataElement());
  } else {
    SearchUtil::CNavigationIndex* navigation = stockIndexes().GetNavigationIndex(0);
    SearchUtil::CTopicIndex* topics = stockIndexes().GetTopicIndex(0);
    if (navigation == nullptr)
      LOGLIB_TRACE("Resource", "Resource [" << UnicodeRangeToUTF8(path_.c_str(), path_.c_str() + path_.size())
                                            << "] does not have a navigation index");
    if (title_ && ((title_->GetOptions() & kStockNavigationOption) != 0 || title_->HasBookIndexEntries())) {
      if (topics != nullptr && navigator_) navigator_->SetStockDataTypes(&stockDataTypes());
    } else {
      navigator_.reset();
      // The title has neither the option nor book index entries, so the stock index takes over: a
      // version of 1 makes HasStockIndexes non-zero from here on.
      setSearchIndexVersion(1);
    }
  }

  // Comes last because the branch above may have dropped the navigator; no names are listed then.
  if (navigator_) {
    dataTypeNames_ = std::make_unique<std::vector<DataTypeEntry>>();
    navigator_->ListDataTypes(*dataTypeNames_);
  }
}

HRESULT CKardoResource::GetAgent(InterfaceId iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (iid == nullptr || *iid == '\0') iid = IID_IUnknown;
  return MethodFrame([&]() -> HRESULT {
    // The pointer does not own the agent: the agent's destructor resets agent_, and the next
    // request makes a new one.
    if (agent_ == nullptr) agent_ = new CKardoResourceAgent(this);
    return Failed(agent_->QueryInterface(iid, out)) ? E_FAIL : S_OK;
  });
}

CKardoResourceAgent::~CKardoResourceAgent() {
  if (resource_ != nullptr) resource_->agent_ = nullptr;
}

HRESULT CKardoResourceAgent::GetChild(IUnknown* parent, InterfaceId, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (resource_ == nullptr) return E_UNEXPECTED;
  *out = static_cast<IUnknown*>(resource_);
  resource_->SetParent(parent);
  return S_OK;
}

bool CKardoResource::GetReferenceText(const SearchUtil::CArticleOffsetRange& range, unicode::ustring& text) {
  if (!title_) return false;
  // Only the start of the range is used; its end has no effect on the text.
  return HvrUtil::GetTitleReferenceText(title_.get(), static_cast<std::int32_t>(range.StartArticle()),
                                        static_cast<std::int32_t>(range.StartOffset()), text, false);
}

void CKardoResource::SetUpNavigationTypes() {
  if (!title_) return;
  if (!rootElement().IsNull()) {
    title_->SetStoredResourceId(GetResourceIDText().c_str());
  } else {
    title_->SetStoredResourceId(HvrUtil::GetTitleResourceId(*title_).c_str());
  }
  if ((title_->GetOptions() & kVerseNavigationOption) == 0 || (flags_ & kOptimizedForSearching) != 0) return;

  const XmlDom::XmlElement& metadata = metadataElement();
  if (metadata.IsNull()) return;
  XmlDom::XmlElement types = metadata.FindChildElement(X("navigation-types"));
  if (types.IsNull()) return;
  // An existing verse entry is left alone, so running this again adds no second one.
  if (!types.FindChildElement(X("navigation-type"), X("name"), X("verse")).IsNull()) return;
  XmlDom::XmlElement verse = types.GetOwnerDocument().CreateElement(X("navigation-type"));
  verse.SetAttribute(X("name"), X("verse"));
  types.AppendChild(verse);
}

const ClassRegistration<CKardoResource> kRegisterKardoResource(CLSID_KardoRes_KardoResource);

}  // namespace KardoRes
