// What a selection in a resource window refers to, as the window's context
// menu offers it: the selected text as a text reference, every reference
// listed inside the selection (Strong's numbers, lemmas with their word
// numbers and homographs, roots), and, when no lemma was listed, a
// word-study record per word. A Strong's or TVM number listed with the
// numbered field code's suffix ("strongs+g.25@STRONGS") is recorded without
// it ("strongs+g.25").
//
// Built from what the window's text range gives (its tagged text, field
// names and reference listing), so tables of listings test it without a
// window. Parsing goes through the data type bridge; a parse that reads
// nothing (score 0, or an empty reference) is no reference: the bridge
// answers such a parse with the input itself, which names no data type.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/unicode/ustring.h"

class WindowTextRange;

namespace bridge {
class DataTypeManager;
}

namespace reswindow {

// One record of a selection. The comments name the keys of the record as
// the context menu reads it.
struct SelectionReference {
  std::string ref;                           // "ref": data type name, ".", the rest
  std::vector<std::string> fields;           // "fields": the fields it stands in
  bool text = false;                         // "text": of a text data type
  std::optional<std::string> term;           // "term": the selected text (the text record only)
  std::optional<bool> lemma;                 // "lemma": set on text references of the listing
  std::optional<std::string> wordNumber;     // "wordnumber": lemma records
  std::optional<std::string> homograph;      // "homograph"
  std::optional<std::string> rootHomograph;  // "root_homograph"
  bool wordStudyOnly = false;                // "word-study-only"

  bool operator==(const SelectionReference&) const = default;
};

// One reference of the range's listing: the reference and its field names
// separated by blanks.
struct ListedReference {
  std::string reference;
  std::string fieldNames;
};

// What the window's range gives for one selection.
struct SelectionContent {
  // The range's text with language tags (hidden text left out when asked).
  unicode::ustring taggedText;
  // The range's field names, blank-separated.
  std::string fieldNames;
  std::vector<ListedReference> listing;
  // The range's text with language tags, hidden text always left out: the
  // words of the word-study records.
  unicode::ustring wordText;
  bool resourceIsBible = false;
};

// The formats asked of the range: its text with language tags (hidden text
// left out in the second), and the options of its reference listing.
inline constexpr const char16_t* kSelectionText = u"text|lang=yes";
inline constexpr const char16_t* kSelectionShownText = u"text|lang=yes|hidable=no";
inline constexpr const char16_t* kSelectionListing = u"hyperlink-promote=no";
inline constexpr const char16_t* kSelectionShownListing = u"hyperlink-promote=no|hidable-text=no";

// What a window's range gives; `leaveOutHidden` leaves hidden text out of
// its text and its listing. A listing that fails lists nothing.
SelectionContent SelectionContentOf(::WindowTextRange& range, bool leaveOutHidden, bool resourceIsBible);

// The text record of tagged text: the plain text parsed with the language
// "en" as a reference of "text", or of "text+<language>" for the language
// that tags most of it (its part before the first "-"). None when the parse
// reads nothing or there is no data type manager.
std::optional<SelectionReference> TextReferenceRecord(const unicode::ustring& taggedText, const std::string& fieldNames,
                                                      bridge::DataTypeManager* dataTypes);

// Every record of a selection, in order: the text record, the listed
// references, then the word-study records when no listed one is a lemma.
// A resource that is not a Bible gives word-study records only for Greek,
// Hebrew, Aramaic and Syriac words.
std::vector<SelectionReference> SelectionReferenceRecords(const SelectionContent& content,
                                                          bridge::DataTypeManager* dataTypes);

// Field names separated by blanks, as a list; runs of blanks give no empty
// names.
std::vector<std::string> SplitFieldNames(std::string_view names);
// The reference a listed one stands for. The numbered field-code form keeps
// its "@STRONGS" or "@TVM" in the reference ("strongs+g.25@STRONGS"), which
// the data types read as no number: the number alone, as the display shows
// it.
std::string RecordReference(const std::string& listed);

// Whether `text` holds `part`; nothing is found of an empty part.
bool ContainsString(std::string_view text, std::string_view part);

}  // namespace reswindow
