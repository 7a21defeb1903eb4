/*
 * Keeps a table of format names and paths loaded from the file manager, and makes a new format
 * object for each request. SetFileManager has to come first: until then the table is empty and a
 * refresh fails. Lookups by name or index read the table as it stands. It is rebuilt by
 * SetFileManager and Refresh, and by the two change-time queries when the file manager reports a
 * later time. A rebuild replaces the table and drops the cached titles together.
 */
#include "tools/citations/qel_citation_formats.h"

#include <iterator>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/time/iso8601.h"
#include "tools/citations/qel_citation_format.h"

namespace CitationFormats {
namespace {

// Used both to load the table and to ask for the change time, so the time compared belongs to the
// entries listed.
constexpr char16_t kCategory[] = u"CitationFormats";
// The answer of the operations not provided on this platform.
constexpr HRESULT kNotProvided = -1;
// FormatIsoDateTime's precision for a date alone.
constexpr int kDatePrecision = 2;

std::unique_ptr<FileManager::CFileManagerNameToPathMap> NewTable() {
  return std::make_unique<FileManager::CFileManagerNameToPathMap>(kCategory);
}

}  // namespace

// Starting with an empty table keeps formats_ non-null for the object's whole life, so the lookups
// use it without a check.
CQelCitationFormats::CQelCitationFormats() : formats_(NewTable()) {}
CQelCitationFormats::~CQelCitationFormats() = default;

HRESULT CQelCitationFormats::SetFileManager(IUnknown* fileManager) {
  return MethodFrame([&] {
    IQelFileManager* manager = nullptr;
    if (fileManager != nullptr) QueryInterfaceAs(fileManager, &manager);
    if (manager == nullptr) {
      // With the pointer null, RefreshIfChanged returns at once and BuildList fails, so the
      // emptied list stays empty until a file manager is set.
      fileManager_ = nullptr;
      formats_ = NewTable();
      titles_.clear();
      ThrowResult(E_FAIL);
    }
    fileManager_ = manager;
    std::int32_t time = 0;
    // A failure here leaves before BuildList, with the new manager already kept but the old list
    // and time still in place.
    ThrowIfFailedSeeLog(fileManager_->GetLastChangeTime(kCategory, &time));
    changeTime_ = time;
    BuildList();
  });
}

// Built aside and swapped in, so a failing query keeps the list it had.
void CQelCitationFormats::BuildList() {
  if (fileManager_ == nullptr) ThrowResult(E_FAIL);
  auto table = NewTable();
  table->Load(*fileManager_);
  formats_ = std::move(table);
  // Titles cached under the old list could be stale for the files now listed. Clearing comes after
  // Load, so a failed load keeps the titles too.
  titles_.clear();
}

// Rebuilds when the file manager reports a newer category time, so newly
// installed formats are seen.
void CQelCitationFormats::RefreshIfChanged() {
  if (fileManager_ == nullptr) return;
  std::int32_t time = 0;
  ThrowIfFailedSeeLog(fileManager_->GetLastChangeTime(kCategory, &time));
  // An equal or earlier time counts as unchanged: with 500 kept, 500 and 400 leave the list alone
  // and 501 rebuilds it.
  if (time <= changeTime_) return;
  BuildList();
  // Stored only after BuildList succeeded; if that throws, the old time stays and the next query
  // tries again.
  changeTime_ = time;
}

std::unique_ptr<CQelCitationFormat> CQelCitationFormats::OpenFormat(const std::u16string& name) {
  auto format = std::make_unique<CQelCitationFormat>();
  // The collection has several interface bases; the cast names the one it is passed through as
  // parent. The parent is set before Init reads the file.
  ThrowIfFailed(format->SetParent(&static_cast<IQelCitationFormats&>(*this)));
  format->Init(this, unicode::ustring(name.c_str(), name.size()));
  return format;
}

void CQelCitationFormats::HandOut(const std::u16string& name, InterfaceId iid, void** format) {
  auto opened = OpenFormat(name);
  void* answer = nullptr;
  ThrowIfFailed(opened->QueryInterface(iid, &answer));
  // Until this point the unique_ptr deletes the format if the interface query fails. From here the
  // caller owns it through the answer.
  opened.release();
  *format = answer;
}

HRESULT CQelCitationFormats::GetFormat(const char16_t* name, InterfaceId iid, void** format) {
  return MethodFrame([&] {
    InitOutPointer(format);
    // A null name is looked up as the empty name. A name that is not listed throws nothing and
    // leaves the out pointer as InitOutPointer set it.
    const std::u16string key = name != nullptr ? name : u"";
    if (formats_->PathOf(key) != nullptr) HandOut(key, iid, format);
  });
}

HRESULT CQelCitationFormats::EnumFormats(void** enumerator) {
  if (enumerator != nullptr) *enumerator = nullptr;
  return kNotProvided;
}

HRESULT CQelCitationFormats::GetCount(std::uint32_t* count) {
  return MethodFrame([&] {
    InitOutValue(count);
    *count = static_cast<std::uint32_t>(formats_->Names().size());
  });
}

HRESULT CQelCitationFormats::GetFormatAt(std::uint32_t index, InterfaceId iid, void** format) {
  return MethodFrame([&] {
    InitOutPointer(format);
    const auto& names = formats_->Names();
    // An index past the end is no error here, and the test must precede std::next, which may not
    // step beyond the end. With three names, 0 to 2 are valid.
    if (index >= names.size()) return;
    HandOut(std::next(names.begin(), index)->first, iid, format);
  });
}

HRESULT CQelCitationFormats::GetChangeTime(std::int32_t* time) {
  return MethodFrame([&] {
    InitOutSigned(time);
    // Without a file manager this does nothing and the last kept time is answered, 0 on a new
    // object.
    RefreshIfChanged();
    *time = changeTime_;
  });
}

HRESULT CQelCitationFormats::Refresh() {
  return MethodFrame([&] { BuildList(); });
}

HRESULT CQelCitationFormats::Application(void** application) {
  return MethodFrame([&] { return GetApplication(IID_IUnknown, application); });
}

HRESULT CQelCitationFormats::Parent(void** parent) { return GetParent(IID_IUnknown, parent); }

HRESULT CQelCitationFormats::Count(std::uint32_t* count) { return GetCount(count); }

HRESULT CQelCitationFormats::Item(const ScriptTaggedValue& index, DIQelCitationFormat** format) {
  return MethodFrame([&] {
    InitOutPointer(format);
    void* found = nullptr;
    if (index.tag == ScriptTaggedValue::kText) {
      ThrowIfFailed(GetFormat(index.text, IID_DIQelCitationFormat, &found));
    } else if (index.tag == ScriptTaggedValue::kInteger && index.integer >= 0) {
      ThrowIfFailed(GetFormatAt(static_cast<std::uint32_t>(index.integer), IID_DIQelCitationFormat, &found));
    }
    *format = static_cast<DIQelCitationFormat*>(found);
  });
}

HRESULT CQelCitationFormats::NewEnum(void** enumerator) { return EnumFormats(enumerator); }

HRESULT CQelCitationFormats::LastChangeText(char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    RefreshIfChanged();
    *text = WideStrDupOrThrow(FormatIsoDateTime(changeTime_, kDatePrecision).c_str());
  });
}

HRESULT CQelCitationFormats::GetAgent(InterfaceId /*iid*/, void** out) {
  if (out != nullptr) *out = nullptr;
  return kNotProvided;
}

unicode::ustring CQelCitationFormats::GetPath(const unicode::ustring& name) const {
  const std::u16string* path = formats_->PathOf(std::u16string(name.view()));
  return path != nullptr ? unicode::ustring(path->c_str(), path->size()) : unicode::ustring();
}

// A hit needs the name to be listed still and the language to match exactly; on a miss title is
// left untouched.
bool CQelCitationFormats::GetCachedTitle(const unicode::ustring& name, const unicode::ustring& language,
                                         unicode::ustring& title) const {
  const std::u16string key(name.view());
  if (formats_->PathOf(key) == nullptr) return false;
  const auto cached = titles_.find(key);
  if (cached == titles_.end() || !(cached->second.language == language)) return false;
  title = cached->second.title;
  return true;
}

void CQelCitationFormats::SetCachedTitle(const unicode::ustring& name, const unicode::ustring& language,
                                         const unicode::ustring& title) {
  const std::u16string key(name.view());
  if (formats_->PathOf(key) == nullptr) return;
  // Replaces the entry whatever its language: after storing "en" and then "de" for one name, a
  // request for "en" misses.
  titles_[key] = CachedTitle{title, language};
}

}  // namespace CitationFormats

const ClassRegistration<CitationFormats::CQelCitationFormats> kRegisterQelCitationFormats(
    CLSID_CitationFormats_QelCitationFormats);
