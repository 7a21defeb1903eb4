#include "datatypes/bible/bible_parse.h"

#include <algorithm>
#include <optional>

#include "core/com/check.h"
#include "core/com/wide_str.h"
#include "core/datatypes/data_type_reference.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "core/unicode/wide_text.h"
#include "datatypes/bible/bible_language.h"
#include "datatypes/bible/native_numerals.h"
#include "datatypes/bible/read_one_reference.h"
#include "text/language/language_match.h"

namespace DataTypeBibleImpl {
namespace {

constexpr std::u16string_view kLeadingBlanks = u" \n\t\r";

// The input of one attempt, ready to be read.
struct PreparedInput {
  std::u16string text;
  std::u16string prefix;      // of every reference text read
  std::u16string bracketMap;  // the map named in brackets
  bool bracketed = false;
};

// Cuts "John 3:16; " to "John 3:16": a run of trailing separators, then
// spaces only, up to the end.
void DropTrailingSeparators(std::u16string& text, std::u16string_view separators) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == u' ') --end;
  std::size_t cut = end;
  while (cut > 0 && separators.find(text[cut - 1]) != std::u16string_view::npos) --cut;
  if (cut < end) text.erase(cut);
}

PreparedInput Prepare(std::u16string_view dataType, std::u16string_view input, const refs::BookNameRecord& record,
                      bool isList) {
  PreparedInput prepared{std::u16string(input), std::u16string(dataType), {}, false};
  ConvertNativeNumerals(prepared.text, record.languageTag.view());
  if (isList) DropTrailingSeparators(prepared.text, ClassMembers(SeparatorSetsFor(record).trailingSeparatorClass));
  const std::size_t open = prepared.text.find(u'[');
  if (open == std::u16string::npos) return prepared;
  const std::size_t close = prepared.text.find(u']', open + 1);
  if (close == std::u16string::npos) return prepared;
  // What stands before the brackets goes with them.
  prepared.bracketMap = prepared.text.substr(open + 1, close - open - 1);
  prepared.text.erase(0, close + 1);
  prepared.prefix = prepared.bracketMap.empty() ? u"bible" : u"bible+" + prepared.bracketMap;
  prepared.bracketed = true;
  return prepared;
}

struct RangePieces {
  std::u16string_view start;
  std::u16string_view end;  // empty when the text is no range
};

std::u16string_view WithoutLeadingBlanks(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(kLeadingBlanks);
  return first == std::u16string_view::npos ? std::u16string_view() : text.substr(first);
}

std::u16string_view Trimmed(std::u16string_view text) {
  text = WithoutLeadingBlanks(text);
  return text.substr(0, text.find_last_not_of(kLeadingBlanks) + 1);
}

RangePieces SplitRange(std::u16string_view item) {
  const std::size_t at = item.find_first_of(kRangeSeparators);
  if (at == std::u16string_view::npos) return {WithoutLeadingBlanks(item), {}};
  return {WithoutLeadingBlanks(item.substr(0, at)), WithoutLeadingBlanks(item.substr(at + 1))};
}

// The rounded mean of the two pieces' scores.
int32_t RangeScore(int32_t start, int32_t end) { return (10 * (start + end) + 5) / 20; }

int32_t LessTen(int32_t score) { return score > 10 ? score - 10 : 0; }

// "bible.64.3.16" and "bible.64.3.18" give "bible.64.3.16-64.3.18".
std::u16string JoinRange(const DataTypeReference& start, const DataTypeReference& end) {
  DataTypeReference range = start;
  // "John 3-4:2" runs from the chapter's first verse: a start of fewer parts
  // than its end is given them as 1s, since a stored range may not end in
  // more parts than it starts with.
  while (range.start.size() < end.start.size()) range.start.push_back(DataTypeReferenceValue::FromNumber(1));
  range.end = end.start;
  return range.FormatWide();
}

bool NamesAPlace(const ReadReference& reading) { return reading.reference && !reading.reference->start.empty(); }

// One item of input, a reference or a range, read in `context`.
struct ItemReading {
  ParsedReference parsed;
  bool hasBook = false;  // whether any book text has been read so far
};

// A range answers a reference or the item as it stands, never a mix: an end
// that does not read leaves its start alone, scored as the mean with the
// end's 0 ("John 3:16-Foo" gives bible.64.3.16 at 50); a start that does not
// read leaves the item unread.
ItemReading ReadItem(const PreparedInput& prepared, const refs::BookNameRecord& record, std::u16string_view item,
                     ReferenceParseContext& context) {
  const RangePieces range = SplitRange(item);
  ReadReference start = ReadOneReference(prepared.prefix, record, range.start, context);
  const bool hasBook = !context.bookName.empty();
  if (range.end.empty()) return {{std::move(start.text), start.score}, hasBook};
  // A range must start from a book: "3:16-18" would join two bare prefixes.
  if (!hasBook) return {{std::move(start.text), 0}, false};
  if (!NamesAPlace(start)) return {{std::u16string(Trimmed(item)), 0}, true};
  const ReadReference end = ReadOneReference(prepared.prefix, record, range.end, context);
  const int32_t score = RangeScore(start.score, end.score);
  if (!NamesAPlace(end)) return {{std::move(start.text), score}, true};
  return {{JoinRange(*start.reference, *end.reference), score}, true};
}

// The map the requested data type names ("bible+kjv" gives "kjv"), empty
// for the default map.
std::u16string_view TargetMap(std::u16string_view dataType) {
  const std::size_t plus = dataType.find(u'+');
  return plus == std::u16string_view::npos ? std::u16string_view() : dataType.substr(plus + 1);
}

bool NeedsConversion(const PreparedInput& prepared, std::u16string_view dataType) {
  return prepared.bracketed && UStrCompareNoCase(TargetMap(dataType), prepared.bracketMap) != 0;
}

// The reference written in `targetMap`; none when the converter does not take
// the text as a Bible reference or hands nothing back.
std::optional<std::u16string> ConvertToMap(IKardoBibleDataTypeReferenceConvert& converter,
                                           std::u16string_view targetMap, const std::u16string& reference) {
  uint32_t startKey = 0;
  uint32_t endKey = 0;
  const HRESULT read = converter.ConvertReferenceToKeys(reference.c_str(), &startKey, &endKey);
  ThrowIfFailedSeeLog(read);
  if (read != S_OK) return std::nullopt;
  WideStrArrayHolder converted;
  ThrowIfFailedSeeLog(
      converter.ConvertKeysToReference(std::u16string(targetMap).c_str(), startKey, endKey, converted.receive()));
  if (converted.get() == nullptr) return std::nullopt;
  return std::u16string(converted.view());
}

}  // namespace

ParsedReference ParseOneAttempt(std::u16string_view dataType, std::u16string_view input,
                                const refs::BookNameRecord& record, const ConverterSource& converter) {
  const PreparedInput prepared = Prepare(dataType, input, record, false);
  ReferenceParseContext context;
  ItemReading reading = ReadItem(prepared, record, prepared.text, context);
  ParsedReference& result = reading.parsed;
  if (!reading.hasBook) result.score = 0;
  if (NeedsConversion(prepared, dataType)) {
    if (std::optional<std::u16string> converted = ConvertToMap(converter(), TargetMap(dataType), result.reference)) {
      result.reference = std::move(*converted);
      result.score = LessTen(result.score);
    }
  }
  return std::move(result);
}

ParsedReferenceList MultiParseOneAttempt(std::u16string_view dataType, std::u16string_view input,
                                         const refs::BookNameRecord& record, const ConverterSource& converter) {
  const PreparedInput prepared = Prepare(dataType, input, record, true);
  const std::u16string separators = SeparatorSetsFor(record).listSeparators;
  const bool convert = NeedsConversion(prepared, dataType);
  const std::u16string_view text = prepared.text;
  ReferenceParseContext context;
  ParsedReferenceList list;
  uint64_t total = 0;
  uint64_t skipped = 0;
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t stop = std::min(text.find_first_of(separators, position), text.size());
    const std::u16string_view item = text.substr(position, stop - position);
    position = stop + 1;
    ItemReading reading = ReadItem(prepared, record, item, context);
    if (!reading.hasBook) {
      ++skipped;
      continue;
    }
    total += static_cast<uint64_t>(std::max(reading.parsed.score, 0));
    list.references.push_back(std::move(reading.parsed.reference));
    if (convert) {
      if (std::optional<std::u16string> converted =
              ConvertToMap(converter(), TargetMap(dataType), list.references.back())) {
        list.references.back() = std::move(*converted);
      }
    }
  }
  if (!list.references.empty()) list.score = static_cast<int32_t>(total / (list.references.size() + skipped));
  if (prepared.bracketed) list.score = LessTen(list.score);
  return list;
}

LanguageRetry::LanguageRetry(const char16_t* languageList, const refs::BookNameRecord* first)
    : languageList_(languageList), first_(first) {}

const refs::BookNameRecord* LanguageRetry::First() {
  const refs::BookNameRecord* record = first_ != nullptr ? first_ : &ChooseBookNameRecord(languageList_);
  tried_.push_back(record);
  return record;
}

const refs::BookNameRecord* LanguageRetry::Next() {
  // Most readings succeed at once; the tags are split only for a retry.
  if (!split_) {
    split_ = true;
    for (const unicode::ustring& tag : SplitLanguageList(WideStrView(languageList_))) tags_.emplace_back(tag.view());
  }
  while (nextTag_ < tags_.size()) {
    std::u16string rest;
    for (std::size_t i = nextTag_; i < tags_.size(); ++i) {
      if (!rest.empty()) rest += u' ';
      rest += tags_[i];
    }
    ++nextTag_;
    const refs::BookNameRecord* record = &ChooseBookNameRecord(rest.c_str());
    if (std::find(tried_.begin(), tried_.end(), record) != tried_.end()) continue;
    tried_.push_back(record);
    return record;
  }
  return nullptr;
}

}  // namespace DataTypeBibleImpl
