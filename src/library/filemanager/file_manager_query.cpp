/*
 * Turns script properties into a criteria record, runs it against the parent file manager and
 * hands the answer back as objects. Each setter stores a value and sets that field's bit in the
 * mask, and Execute passes mask and record to GetFiles. The answer is written straight into a new
 * result list, which makes a separate object for an item when asked. List and items receive the
 * same parent as the query. Records hold raw text pointers, so the objects free them explicitly
 * before overwriting a record and on destruction.
 */
#include "library/filemanager/file_manager_query.h"

#include <memory>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/time/iso8601.h"

namespace FileManager {
namespace {

// One bit for each field: with 11 fields, 1 << 11 is 2048, and less 1 that is 2047, or 0x7FF, bits
// 0 to 10 set. A new field widens the mask by itself.
constexpr std::uint32_t kAllFields = (1u << kFileQueryFieldCount) - 1;  // 0x7FF

// A new copy of a text, null for null.
char16_t* CopyOrNull(const char16_t* text) { return text == nullptr ? nullptr : WideStrDupOrThrow(text); }

// Shared by the three classes below. It runs outside a MethodFrame, so the null test is made by
// hand and the result of GetParent is returned as it is.
HRESULT ParentAsUnknown(IQelHasParentImpl& object, IUnknown** parent) {
  if (parent == nullptr) return E_POINTER;
  return object.GetParent(IID_IUnknown, reinterpret_cast<void**>(parent));
}

}  // namespace

// --- the query ---------------------------------------------------------------

CQelFileManagerQuery::~CQelFileManagerQuery() { m_criteria.clearTexts(); }

HRESULT CQelFileManagerQuery::GetParentObject(IUnknown** parent) { return ParentAsUnknown(*this, parent); }

// The caller gets a copy of its own, so a later SetText or Reset does not touch a text already
// handed out.
HRESULT CQelFileManagerQuery::GetText(FileQueryField field, char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    *text = CopyOrNull(m_criteria.text(field));
  });
}

HRESULT CQelFileManagerQuery::SetText(FileQueryField field, const char16_t* text) {
  return MethodFrame([&] {
    // The copy is made before the bit is set, so if copying throws, the mask does not name a
    // criterion that was never stored. A null text still sets the bit: the field is then named
    // without a text, and MatchesCriteria skips it.
    m_criteria.setText(field, CopyOrNull(text));
    m_mask |= FileQueryBit(field);
  });
}

HRESULT CQelFileManagerQuery::GetGuid(char16_t** text) { return GetText(kFileQueryGuid, text); }
HRESULT CQelFileManagerQuery::SetGuid(const char16_t* text) { return SetText(kFileQueryGuid, text); }
HRESULT CQelFileManagerQuery::GetCategory(char16_t** text) { return GetText(kFileQueryCategory, text); }
HRESULT CQelFileManagerQuery::SetCategory(const char16_t* text) { return SetText(kFileQueryCategory, text); }
HRESULT CQelFileManagerQuery::GetName(char16_t** text) { return GetText(kFileQueryName, text); }
HRESULT CQelFileManagerQuery::SetName(const char16_t* text) { return SetText(kFileQueryName, text); }
HRESULT CQelFileManagerQuery::GetLanguage(char16_t** text) { return GetText(kFileQueryLanguage, text); }
HRESULT CQelFileManagerQuery::SetLanguage(const char16_t* text) { return SetText(kFileQueryLanguage, text); }
HRESULT CQelFileManagerQuery::GetCreator(char16_t** text) { return GetText(kFileQueryCreator, text); }
HRESULT CQelFileManagerQuery::SetCreator(const char16_t* text) { return SetText(kFileQueryCreator, text); }
HRESULT CQelFileManagerQuery::GetOwner(char16_t** text) { return GetText(kFileQueryOwner, text); }
HRESULT CQelFileManagerQuery::SetOwner(const char16_t* text) { return SetText(kFileQueryOwner, text); }

HRESULT CQelFileManagerQuery::GetVersion(char16_t** text) {
  // The version is held as a number and turned into date text only here; SetVersion does the
  // reverse.
  return MethodFrame([&] {
    InitOutPointer(text);
    *text = WideStrDupOrThrow(FormatIsoDateTime(m_criteria.number(kFileQueryVersion), 5).c_str());
  });
}

HRESULT CQelFileManagerQuery::SetVersion(const char16_t* text) {
  return MethodFrame([&] {
    // Parsing comes first, so if it throws, neither the stored version nor the mask changes.
    m_criteria.setNumber(kFileQueryVersion, ParseIsoDateTime(text));
    m_mask |= FileQueryBit(kFileQueryVersion);
  });
}

HRESULT CQelFileManagerQuery::GetDate(char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    *text = WideStrDupOrThrow(FormatIsoDateTime(m_date, 5).c_str());
  });
}

HRESULT CQelFileManagerQuery::SetDate(const char16_t* text) {
  return MethodFrame([&] { m_date = ParseIsoDateTime(text); });
}

HRESULT CQelFileManagerQuery::Execute(DIQelFileManagerQueryResults** results) {
  return MethodFrame([&] {
    InitOutPointer(results);
    IQelFileManager* fileManager = nullptr;
    ThrowIfFailed(GetParent(IID_IQelFileManager, reinterpret_cast<void**>(&fileManager)));
    // Covers a GetParent that reports success yet leaves the pointer null.
    CheckArgument(fileManager != nullptr);
    // The unique_ptr owns the list until the last statement, so a throw on the way destroys it and
    // the caller's pointer is not set to a half-filled list.
    auto list = std::make_unique<CQelFileManagerQueryResults>();
    // The list is tied to the query's parent and not to the query itself; GetItem passes the same
    // parent on to each item.
    list->SetParent(Parent());
    std::int32_t date = 0;
    FileQueryResults& records = list->Records();
    // An empty mask sends null criteria. CQelFileManager then lets every file match, but still
    // keeps only the first file of each guid, because the version bit is not set. Count and
    // records go directly into the list's own slots, so there is no second copy to free.
    ThrowIfFailed(fileManager->GetFiles(m_mask, m_mask == 0 ? nullptr : &m_criteria, 0, kAllFields,
                                        records.countSlot(), records.recordsSlot(), &date));
    list->SetDate(date);
    *results = list.release();
  });
}

HRESULT CQelFileManagerQuery::Reset() {
  // Must come before the assignment, which overwrites the only pointers to these texts. The parent
  // is kept, so the query can be filled and executed again.
  m_criteria.clearTexts();
  m_criteria = FileQueryRecord();
  m_mask = 0;
  m_date = 0;
  return S_OK;
}

// --- the result list ---------------------------------------------------------

HRESULT CQelFileManagerQueryResults::GetParentObject(IUnknown** parent) { return ParentAsUnknown(*this, parent); }

HRESULT CQelFileManagerQueryResults::GetCount(std::uint32_t* count) {
  return MethodFrame([&] {
    InitOutValue(count);
    *count = m_records.size();
  });
}

HRESULT CQelFileManagerQueryResults::GetItem(std::uint32_t index, DIQelFileManagerQueryResult** result) {
  return MethodFrame([&] {
    InitOutPointer(result);
    // Indexes start at 0, and one past the end is not raised as an error: with 3 records, index 3
    // returns here with no item made.
    if (index >= m_records.size()) return;
    auto item = std::make_unique<CQelFileManagerQueryResult>();
    item->SetRecord(m_records[index]);
    item->SetParent(Parent());
    *result = item.release();
  });
}

HRESULT CQelFileManagerQueryResults::GetEnumerator(IUnknown** enumerator) {
  return MethodFrame([&] { InitOutPointer(enumerator); });
}

HRESULT CQelFileManagerQueryResults::GetDate(char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    *text = WideStrDupOrThrow(FormatW3CDateTime(m_date, 5).c_str());
  });
}

// --- one result --------------------------------------------------------------

CQelFileManagerQueryResult::~CQelFileManagerQueryResult() { m_record.clearTexts(); }

// Goes through the fields by number and lets IsText choose between copying a string and copying a
// number, so a new field needs no change here as long as IsText knows it.
void CQelFileManagerQueryResult::SetRecord(const FileQueryRecord& record) {
  // Frees the texts of an earlier record before the loop replaces them. The argument must
  // therefore not be this object's own record.
  m_record.clearTexts();
  for (std::uint32_t field = 0; field < kFileQueryFieldCount; ++field) {
    const auto which = static_cast<FileQueryField>(field);
    if (FileQueryRecord::IsText(which)) {
      m_record.setText(which, CopyOrNull(record.text(which)));
    } else {
      m_record.setNumber(which, record.number(which));
    }
  }
}

HRESULT CQelFileManagerQueryResult::GetParentObject(IUnknown** parent) { return ParentAsUnknown(*this, parent); }

HRESULT CQelFileManagerQueryResult::GetText(FileQueryField field, char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    *text = CopyOrNull(m_record.text(field));
  });
}

// For fields that hold a time as a number, here version and modified. Passing a text field would
// read the wrong kind of value.
HRESULT CQelFileManagerQueryResult::GetTime(FileQueryField field, char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    *text = WideStrDupOrThrow(FormatW3CDateTime(m_record.number(field), 5).c_str());
  });
}

HRESULT CQelFileManagerQueryResult::GetGuid(char16_t** text) { return GetText(kFileQueryGuid, text); }
HRESULT CQelFileManagerQueryResult::GetVersion(char16_t** text) { return GetTime(kFileQueryVersion, text); }
HRESULT CQelFileManagerQueryResult::GetCategory(char16_t** text) { return GetText(kFileQueryCategory, text); }
HRESULT CQelFileManagerQueryResult::GetName(char16_t** text) { return GetText(kFileQueryName, text); }
HRESULT CQelFileManagerQueryResult::GetLanguage(char16_t** text) { return GetText(kFileQueryLanguage, text); }
HRESULT CQelFileManagerQueryResult::GetCreator(char16_t** text) { return GetText(kFileQueryCreator, text); }
HRESULT CQelFileManagerQueryResult::GetOwner(char16_t** text) { return GetText(kFileQueryOwner, text); }
HRESULT CQelFileManagerQueryResult::GetPath(char16_t** text) { return GetText(kFileQueryPath, text); }
HRESULT CQelFileManagerQueryResult::GetModified(char16_t** text) { return GetTime(kFileQueryModified, text); }

HRESULT CQelFileManagerQueryResult::GetSize(std::uint32_t* size) {
  return MethodFrame([&] {
    InitOutValue(size);
    // Read as unsigned, so a negative number turns into a large one and meets the cap: -1 becomes
    // 0xFFFFFFFF and is reported as 0x7FFFFFFF, while 5000 stays 5000. The result thus always fits
    // a signed 32-bit value.
    const auto bytes = static_cast<std::uint32_t>(m_record.number(kFileQuerySize));
    *size = bytes < 0x7FFFFFFFu ? bytes : 0x7FFFFFFFu;
  });
}

HRESULT CQelFileManagerQueryResult::GetStatus(std::int32_t* status) {
  return MethodFrame([&] {
    InitOutSigned(status);
    *status = m_record.number(kFileQueryStatus);
  });
}

// These objects register the classes as they are constructed during static initialization. A query
// created through its class id needs a parent set before Execute can work, whereas one from
// CreateQuery already has it.
const ClassRegistration<CQelFileManagerQuery> kRegisterQuery(CLSID_FileManager_QelFileManagerQuery);
const ClassRegistration<CQelFileManagerQueryResults> kRegisterQueryResults(CLSID_FileManager_QelFileManagerQueryResults);
const ClassRegistration<CQelFileManagerQueryResult> kRegisterQueryResult(CLSID_FileManager_QelFileManagerQueryResult);

}  // namespace FileManager
