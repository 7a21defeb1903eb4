// The language conventions of Bible reference text: which compiled-in
// book-name record serves a caller's language list, and the character sets
// derived from a record's separators that the readers use.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "refs/records/book_name_records.h"

namespace DataTypeBibleImpl {

// A reference text or a piece of input is split at the first of these units:
// "-" and the en dash.
inline constexpr std::u16string_view kRangeSeparators = u"-\u2013";

// The record for a list of language tags separated by spaces, most preferred
// first (null counts as empty): the list rule of language matching over the
// records in table order, so the first record ("en") when nothing fits better.
const refs::BookNameRecord& ChooseBookNameRecord(const char16_t* languageList);

// ChooseBookNameRecord with the last list asked and its record kept, so that
// an object reading run after run in one language chooses once.
class RememberedBookNameRecord {
 public:
  const refs::BookNameRecord& For(const char16_t* languageList);

 private:
  std::mutex mutex_;
  std::u16string languageList_;
  const refs::BookNameRecord* record_ = nullptr;
};

// Whether input in the record's language is read with native numerals
// ("zh", "ko", "ja", "th").
bool UsesNativeNumerals(const refs::BookNameRecord& record);

// The three sets computed from a record's separators. The two classes are
// written as inside the brackets of a regular expression (each member after a
// backslash); the list separators are plain characters.
struct BibleSeparatorSets {
  // What may stand between chapter and verse.
  std::u16string chapterVerseClass;
  // What separates the references of a list.
  std::u16string listSeparators;
  // What may trail a list and is dropped.
  std::u16string trailingSeparatorClass;
};

BibleSeparatorSets SeparatorSetsFor(const refs::BookNameRecord& record);

// The members of a bracket class written as above ("\:\," gives ":,").
std::u16string ClassMembers(std::u16string_view bracketClass);

}  // namespace DataTypeBibleImpl
