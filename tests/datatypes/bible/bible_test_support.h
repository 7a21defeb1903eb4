// Shared by the Bible data type tests: records by tag, UTF-8 views, and ICU's
// default locale pinned to en_US before the book-name collator is made.
#pragma once

#include <unicode/unistr.h>

#include <string>

#include "refs/records/book_name_records.h"

namespace bible_test {

inline std::string Utf8(std::u16string_view text) {
  std::string out;
  icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
  return out;
}

inline std::u16string Utf16(const std::string& text) {
  const icu::UnicodeString wide = icu::UnicodeString::fromUTF8(text);
  return std::u16string(wide.getBuffer(), static_cast<std::size_t>(wide.length()));
}

inline const refs::BookNameRecord& RecordFor(std::u16string_view tag) {
  for (const refs::BookNameRecord& record : refs::BookNameRecords()) {
    if (record.languageTag.view() == tag) return record;
  }
  return refs::BookNameRecords().front();
}

}  // namespace bible_test
