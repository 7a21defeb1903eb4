/*
 * Turns a selection in a resource window into the records its context menu works from.
 * SelectionContentOf first reads text, field names and listing out of the range;
 * SelectionReferenceRecords then works on that plain data, with the data type manager as its
 * helper. Records gather in one vector in a fixed order: the selected text, the listed references,
 * and single words if the listing held no lemma. The walk over the listing carries state from one
 * entry to the next, so the listing's order decides which word number and homograph a lemma gets.
 */
#include "reswindow/selection_references.h"

#include <cstddef>

#include "core/unicode/utf8.h"
#include "frontend/data_types.h"
#include "reswindow/textrange/window_text_range.h"
#include "text/tags/plane14.h"
#include "text/tags/text_language.h"
#include "text/words/word_extraction.h"

namespace reswindow {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The reference a parse read; none for a parse that read nothing.
std::optional<std::string> Parsed(bridge::DataTypeManager* dataTypes, const std::string& dataType,
                                  const std::string& text, const std::string& language) {
  // A missing manager gives the same empty answer as a failed parse, so TextReferenceRecord needs
  // no null check of its own.
  if (dataTypes == nullptr) return std::nullopt;
  bridge::ReferenceParse parse = dataTypes->parse(dataType, text, language);
  if (parse.score <= 0 || parse.reference.empty()) return std::nullopt;
  return std::move(parse.reference);
}

// Without a dot, find gives npos and substr takes the whole string. The view points into the
// caller's string, which has to outlive it.
std::string_view DataTypeOf(std::string_view reference) { return reference.substr(0, reference.find('.')); }

// substr stops at the end of a shorter text, which then compares unequal instead of being read
// past its end.
bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// "text", "text+el", "text+x-tl": a data type of text.
bool IsTextDataType(std::string_view dataType) { return dataType.size() > 3 && StartsWith(dataType, "text"); }

// Walks the listing in order: text references are lemmas or roots by their
// fields; a word number ("wn") stands for the lemmas after it; a homograph
// ("hg…") completes the pending lemma, a root homograph ("hgr…") the
// pending root. Answers whether any record is a lemma.
bool AppendListedRecords(const std::vector<ListedReference>& listing, std::vector<SelectionReference>& records) {
  std::string wordNumber;
  std::size_t pendingLemma = kNone;
  std::size_t pendingRoot = kNone;
  bool anyLemma = false;
  for (const ListedReference& listed : listing) {
    SelectionReference record;
    record.ref = RecordReference(listed.reference);
    record.fields = SplitFieldNames(listed.fieldNames);
    const std::string_view dataType = DataTypeOf(listed.reference);
    const std::string& names = listed.fieldNames;
    // The pending lemma and root are kept as indexes, not pointers, because push_back may move the
    // records. The index is the record's final place, counting a text record already in the
    // vector.
    const std::size_t index = records.size();
    if (IsTextDataType(dataType)) {
      record.text = true;
      // Set to false here so that a listed text reference has a definite answer; for other data
      // types the optional stays empty.
      record.lemma = false;
      // Transliterations carry the lemma's field without being one.
      if (ContainsString(names, "lemma") && dataType != "text+x-tl") {
        record.lemma = true;
        // Empty when no "wn" entry came before, yet still set. The number is not used up: lemmas
        // that follow share it until the next "wn".
        record.wordNumber = wordNumber;
        pendingLemma = index;
        anyLemma = true;
      } else if (ContainsString(names, "root")) {
        pendingRoot = index;
      }
    } else {
      record.text = false;
      if (dataType == "wn") {
        // A new word begins, so a homograph after this point must not attach to a lemma or root of
        // the word before.
        wordNumber = listed.reference;
        pendingLemma = kNone;
        pendingRoot = kNone;
      } else if (StartsWith(dataType, "hg") && pendingLemma != kNone) {
        // Completes a record already in the vector. Clearing the pending lemma keeps a second
        // homograph from overwriting this one.
        records[pendingLemma].homograph = listed.reference;
        pendingLemma = kNone;
        pendingRoot = kNone;
      } else if (StartsWith(dataType, "hgr") && pendingRoot != kNone) {
        records[pendingRoot].rootHomograph = listed.reference;
        pendingRoot = kNone;
      }
    }
    records.push_back(std::move(record));
  }
  return anyLemma;
}

bool IsWordStudyLanguage(const unicode::ustring& language) {
  return language == u"el" || language == u"he" || language == u"x-arc" || language == u"syr";
}

// A record per word of the text, for word study. The words keep the
// language their tags give them.
void AppendWordRecords(const unicode::ustring& taggedText, bool resourceIsBible, bridge::DataTypeManager* dataTypes,
                       std::vector<SelectionReference>& records) {
  if (dataTypes == nullptr || taggedText.empty()) return;
  std::vector<ExtractedWord> words;
  // The tagged text goes in, not the plain one, since each word's language is read from the result
  // below.
  ExtractWords(taggedText.c_str(), taggedText.c_str() + taggedText.size(), WordExtractionOptions{}, words);
  for (const ExtractedWord& word : words) {
    if (!resourceIsBible && !IsWordStudyLanguage(word.language)) continue;
    const std::string language = unicode::Utf8(word.language.view());
    const std::string dataType = language.empty() ? std::string("text") : "text+" + language;
    std::optional<std::string> reference = Parsed(dataTypes, dataType, unicode::Utf8(word.word.view()), language);
    // A word the data types can't read is left out; the words after it are still tried.
    if (!reference) continue;
    SelectionReference record;
    record.ref = std::move(*reference);
    record.fields = {"lemma"};
    record.text = true;
    record.wordStudyOnly = true;
    records.push_back(std::move(record));
  }
}

}  // namespace

std::string RecordReference(const std::string& listed) {
  const std::string_view dataType = DataTypeOf(listed);
  // Other data types may carry "@" as part of the reference, so they are returned whole.
  if (dataType != "strongs+g" && dataType != "strongs+h" && dataType != "tvm") return listed;
  return listed.substr(0, listed.find('@'));
}

std::vector<std::string> SplitFieldNames(std::string_view names) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // The loop ends through start = end + 1, which passes size() after the last name. For "a  b"
  // (size 4) start runs 0, 2, 3, 5: "a" is taken, the empty stretch at 2 is skipped, "b" is taken,
  // and 5 stops the loop.
  while (start <= names.size()) {
    std::size_t end = names.find(' ', start);
    if (end == std::string_view::npos) end = names.size();
    if (end > start) fields.emplace_back(names.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

bool ContainsString(std::string_view text, std::string_view part) {
  // A plain substring search, so a longer field name that contains the part matches too. The empty
  // test is needed because find reports an empty part at position 0.
  return !part.empty() && text.find(part) != std::string_view::npos;
}

std::optional<SelectionReference> TextReferenceRecord(const unicode::ustring& taggedText, const std::string& fieldNames,
                                                      bridge::DataTypeManager* dataTypes) {
  // Stripping works on a copy, because the tags are still needed below to find the language.
  unicode::ustring plain = taggedText;
  StripLanguageTags(plain);
  // Nothing selected is no reference.
  if (plain.empty()) return std::nullopt;
  const std::string language = unicode::Utf8(GetLanguageTagFromText(taggedText.c_str()).view());
  // A tag such as "en-US" gives "text+en"; a tag without "-" is kept whole, since find then gives
  // npos.
  const std::string dataType =
      language.empty() ? std::string("text") : "text+" + language.substr(0, language.find('-'));
  std::string term = unicode::Utf8(plain.view());
  std::optional<std::string> reference = Parsed(dataTypes, dataType, term, "en");
  if (!reference) return std::nullopt;
  SelectionReference record;
  record.ref = std::move(*reference);
  record.fields = SplitFieldNames(fieldNames);
  record.text = true;
  record.term = std::move(term);
  return record;
}

SelectionContent SelectionContentOf(::WindowTextRange& range, bool leaveOutHidden, bool resourceIsBible) {
  SelectionContent content;
  content.resourceIsBible = resourceIsBible;
  content.wordText = FormattedText(range, kSelectionShownText).value_or(unicode::ustring());
  // With hidden text left out both texts are the same: asked once.
  content.taggedText =
      leaveOutHidden ? content.wordText : FormattedText(range, kSelectionText).value_or(unicode::ustring());
  content.fieldNames = unicode::Utf8(range.GetFieldNames().view());
  std::vector<WindowTextRangeElement> elements;
  // On any result but S_OK the listing stays empty, which later reads as "no lemma listed" and
  // lets the word-study records in.
  if (range.GetReferenceInfo(leaveOutHidden ? kSelectionShownListing : kSelectionListing, elements) == S_OK) {
    content.listing.reserve(elements.size());
    for (const WindowTextRangeElement& element : elements)
      content.listing.push_back({unicode::Utf8(element.reference.view()), unicode::Utf8(element.fields.view())});
  }
  return content;
}

std::vector<SelectionReference> SelectionReferenceRecords(const SelectionContent& content,
                                                          bridge::DataTypeManager* dataTypes) {
  std::vector<SelectionReference> records;
  // This record must go in first: callers get the selected text ahead of what is listed inside it.
  if (std::optional<SelectionReference> text = TextReferenceRecord(content.taggedText, content.fieldNames, dataTypes))
    records.push_back(std::move(*text));
  // The call both appends the listed records and answers whether a lemma was among them, so it
  // runs whatever the listing holds. An empty listing answers false.
  if (!AppendListedRecords(content.listing, records))
    AppendWordRecords(content.wordText, content.resourceIsBible, dataTypes, records);
  return records;
}

}  // namespace reswindow
