// Finding a book from the name a reader typed, in one language record: an
// exact pass over every name in book order (the three display names, then the
// further names), then a prefix pass in the same order, both comparing with
// the book-name collator (ICU's for the default locale, secondary strength:
// case ignored, accents kept). "Jo" is so read as Joshua, the first book with
// a name that begins with it, while "Jn" is John's own short name.
//
// Text and names are compared lower-cased unit by unit (ICU's simple
// mapping), each run of blanks as one space: the collation of the C locale's default (en_US_POSIX) orders
// letter case at the first level, and would otherwise tell "röm" from "Röm".
#pragma once

#include <unicode/coll.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "refs/records/book_name_records.h"

namespace DataTypeBibleImpl {

// The units that separate the words of a book name: a run of them reads as
// one space, and they are trimmed from both ends.
constexpr bool IsNameBlank(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\u00A0'; }

// The process-wide book-name collator, made on first use from ICU's default
// locale at that moment and kept until exit; null when not even ICU's root
// collator can be made.
const icu::Collator* BookNameCollator();

// The names of one record as collation keys, so that both passes are hash
// look-ups instead of a comparison with every name.
class BookNameIndex {
 public:
  // `collator` outlives the index; without one no name matches.
  BookNameIndex(const refs::BookNameRecord& record, const icu::Collator* collator);

  // The number of the book (from 1) whose name equals `bookText`, else of
  // the first whose name begins with it and is longer; 0 when none does, or
  // when the text is empty.
  int32_t FindBook(std::u16string_view bookText) const;

 private:
  int32_t FindBookByKey(std::u16string_view lowerCased) const;
  std::string KeyOf(std::u16string_view text) const;
  static std::string PrefixKey(std::size_t length, const std::string& key);

  const icu::Collator* collator_;
  std::unordered_map<std::string, int32_t> exact_;     // name key -> first book
  std::unordered_map<std::string, int32_t> prefixes_;  // prefix length and key -> first book
  // The answer for every lower-cased name and name prefix as written, so
  // that text typed as a name is read without a collation key.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>()(text); }
  };
  std::unordered_map<std::u16string, int32_t, TextHash, std::equal_to<>> answers_;
};

// The index of a record of the process-wide table, built on first use (once,
// whichever thread asks) with the book-name collator. A record that is not
// in the table gets a fresh index on every call.
int32_t FindBookInRecord(const refs::BookNameRecord& record, std::u16string_view bookText);

}  // namespace DataTypeBibleImpl
