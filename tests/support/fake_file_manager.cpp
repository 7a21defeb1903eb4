/*
 * Answers catalogue queries from rows in memory, copying the matching ones into a new array for
 * each call. Change stamps are kept apart from the rows, so adding a file doesn't alter its
 * category's stamp. Both queries clear their outputs first and then give a preset failure, if
 * there is one, precedence over the normal answer.
 */
#include "support/fake_file_manager.h"

#include "core/com/wide_str.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"

namespace vestamar::test {

void FakeFileManager::addFile(const std::u16string& category, const std::u16string& name,
                              const std::string& pathUtf8) {
  const unicode::ustring path = UTF8ToUString(pathUtf8.data(), pathUtf8.size());
  rows_.push_back({category, name, std::u16string(path.c_str(), path.size())});
}

HRESULT FakeFileManager::GetFiles(std::uint32_t criteriaMask, const FileQueryRecord* criteria,
                                  std::uint32_t reserved, std::uint32_t fieldMask, std::uint32_t* count,
                                  FileQueryRecord** records, std::int32_t* date) {
  // Counted before any check, so calls that fail are included in getFilesCalls().
  ++getFilesCalls_;
  *count = 0;
  *records = nullptr;
  *date = 0;
  if (getFilesResult_ != 0) return getFilesResult_;
  if (reserved != 0) return 1;
  // Without the category bit or without criteria every row matches. With both, a null category
  // text is compared as "", which selects just the rows whose category is empty.
  const bool byCategory = (criteriaMask & FileQueryBit(kFileQueryCategory)) != 0 && criteria != nullptr;
  const std::u16string wanted =
      byCategory && criteria->text(kFileQueryCategory) ? criteria->text(kFileQueryCategory) : u"";
  std::vector<const Row*> matches;
  for (const Row& row : rows_) {
    if (!byCategory || row.category == wanted) matches.push_back(&row);
  }
  *records = new FileQueryRecord[matches.size()];
  // Only the fields asked for in fieldMask are set, each with its own copy of the text. The array
  // isn't kept here, so it is the caller's to release; with no matches it has length zero and
  // count is 0.
  for (size_t i = 0; i < matches.size(); ++i) {
    if (fieldMask & FileQueryBit(kFileQueryCategory)) {
      (*records)[i].setText(kFileQueryCategory, WideStrDupOrThrow(matches[i]->category.c_str()));
    }
    if (fieldMask & FileQueryBit(kFileQueryName)) {
      (*records)[i].setText(kFileQueryName, WideStrDupOrThrow(matches[i]->name.c_str()));
    }
    if (fieldMask & FileQueryBit(kFileQueryPath)) {
      (*records)[i].setText(kFileQueryPath, WideStrDupOrThrow(matches[i]->path.c_str()));
    }
  }
  *count = static_cast<std::uint32_t>(matches.size());
  return 0;
}

HRESULT FakeFileManager::GetLastChangeTime(const char16_t* category, std::int32_t* time) {
  *time = 0;
  if (stampResult_ != 0) return stampResult_;
  // A null category is looked up as "". A category without a stamp answers 0 with a success
  // result.
  const auto found = stamps_.find(category ? category : u"");
  if (found != stamps_.end()) *time = found->second;
  return 0;
}

}  // namespace vestamar::test
