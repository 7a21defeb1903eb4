// Reading Bible reference input into reference texts: one reference or range
// (ParseOneAttempt), or a list of them (MultiParseOneAttempt), in the
// conventions of one book-name record. Both share the preparation of the
// input: native numerals, a versification map named in brackets ("[Synodal]
// John 3:16") and, for lists, dropping trailing list separators.
//
// A range reads as its two pieces joined: "John 3:16-18" gives
// bible.64.3.16-64.3.18 and scores the rounded mean of the two pieces. A
// bracketed map is converted into the map of the requested data type through
// the reference converter; a converted single reference scores 10 less, and
// so does a bracketed list as a whole. A text the converter does not take as
// a Bible reference stays as read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/interfaces/bible_reference_converter.h"
#include "refs/records/book_name_records.h"

namespace DataTypeBibleImpl {

// Gives the converter when a conversion is needed; throws when there is none.
using ConverterSource = std::function<IKardoBibleDataTypeReferenceConvert&()>;

struct ParsedReference {
  std::u16string reference;
  int32_t score = 0;
};

struct ParsedReferenceList {
  std::vector<std::u16string> references;
  int32_t score = 0;
};

// `dataType` is the requested name ("bible", "bible+kjv"); it prefixes every
// reference unless the input names a map in brackets. Input with no book
// text scores 0 and reads as the bare prefix, input with an unknown book as
// its trimmed text.
ParsedReference ParseOneAttempt(std::u16string_view dataType, std::u16string_view input,
                                const refs::BookNameRecord& record, const ConverterSource& converter);

// Items are split at the record's list separators. Items before the first
// book text are skipped but count in the mean score; items with an unknown
// book stand as their trimmed text with score 0.
ParsedReferenceList MultiParseOneAttempt(std::u16string_view dataType, std::u16string_view input,
                                         const refs::BookNameRecord& record, const ConverterSource& converter);

// The records to try for a language list, one at a time: the record chosen
// for the whole list, then, each time `Next` is called after a failed
// attempt, the record chosen for the rest of the list from the next tag on,
// skipping records already tried. Null when no tag is left.
class LanguageRetry {
 public:
  // `first`, when given, is the record chosen for the whole list.
  explicit LanguageRetry(const char16_t* languageList, const refs::BookNameRecord* first = nullptr);
  const refs::BookNameRecord* First();
  const refs::BookNameRecord* Next();

 private:
  std::vector<std::u16string> tags_;
  bool split_ = false;
  std::size_t nextTag_ = 1;
  std::vector<const refs::BookNameRecord*> tried_;
  const char16_t* languageList_;
  const refs::BookNameRecord* first_;
};

// Runs `attempt` (a record -> a result with a `score`) for the records of
// the language list until one scores above 0; the last attempt's result
// stands.
template <class Attempt>
auto ReadWithLanguageRetry(const char16_t* languageList, const refs::BookNameRecord& first, Attempt&& attempt) {
  LanguageRetry languages(languageList, &first);
  const refs::BookNameRecord* record = languages.First();
  auto result = attempt(*record);
  while (result.score == 0 && (record = languages.Next()) != nullptr) result = attempt(*record);
  return result;
}

}  // namespace DataTypeBibleImpl
