// The records of a selection built from what a window's range gives: tables
// of reference listings and texts, the records written one per line.
#include "reswindow/selection_references.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/unicode/utf8.h"
#include "text/tags/plane14.h"
#include "text_data_types.h"

namespace selection_references_test {
namespace {

using reswindow::ListedReference;
using reswindow::SelectionContent;
using reswindow::SelectionReference;
using selection_testing::TextDataTypes;

// Checks how the records of a selection are built, with no window: each test fills a
// SelectionContent by hand and passes it to SelectionReferenceRecords. The reference listing, the
// tagged text and the words to study are separate inputs, and the tests mostly fill one at a time
// so that its records can be seen alone. Records are flattened to lines of text, which makes
// order, number and every key part of one comparison. The data type manager is passed in by
// pointer; its knowsText decides whether text can be a reference, and its textParses keeps the
// questions it was asked, so each case starts with a new one.
unicode::ustring U(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }

// Text in a language, as the range's "text|lang=yes" writes it.
unicode::ustring Tagged(const std::string& language, const std::string& text) {
  unicode::ustring out;
  plane14::AppendLanguageTag(out);
  // One tag character for each byte of the language code; the cast keeps a signed char from
  // turning negative on the way.
  for (const char c : language) plane14::AppendTagCharacter(out, static_cast<unsigned char>(c));
  out.append(U(text));
  // Ends the language here, so that text appended afterwards counts as untagged unless it brings
  // its own tag.
  plane14::AppendCancelTag(out);
  return out;
}

// A record as one line: the ref, then each key present.
std::string Line(const SelectionReference& record) {
  std::string line = record.ref;
  // Fields, term and the optional keys are written only when present, so a key the table does not
  // mention is checked to be absent.
  if (!record.fields.empty()) {
    line += " fields=";
    for (std::size_t i = 0; i < record.fields.size(); ++i) line += (i > 0 ? "," : "") + record.fields[i];
  }
  // Text is written either way, being a plain yes or no.
  line += record.text ? " text=YES" : " text=NO";
  if (record.term) line += " term=" + *record.term;
  // Three states: no lemma key at all, NO and YES. The tables tell a record that was considered
  // and is no lemma from one where the question does not arise.
  if (record.lemma) line += *record.lemma ? " lemma=YES" : " lemma=NO";
  // Present but empty is written as "wordnumber=" with nothing after it, which is what a lemma
  // listed before any word number has.
  if (record.wordNumber) line += " wordnumber=" + *record.wordNumber;
  if (record.homograph) line += " homograph=" + *record.homograph;
  if (record.rootHomograph) line += " root_homograph=" + *record.rootHomograph;
  if (record.wordStudyOnly) line += " word-study-only";
  return line;
}

std::vector<std::string> Lines(const std::vector<SelectionReference>& records) {
  std::vector<std::string> lines;
  for (const SelectionReference& record : records) lines.push_back(Line(record));
  return lines;
}

TEST(SelectionReferences, ListingsGiveTheirRecords) {
  const struct {
    const char* name;
    std::vector<ListedReference> listing;
    // One line for each listed reference, in the listing's order. Homographs count twice: in the
    // first case hg.λόγος.2 is a key on the lemma's record before it and still has its own record,
    // the third.
    std::vector<std::string> records;
  } cases[] = {
      {"a Greek word of an interlinear Bible: its lemma with the word number and homograph",
       {{"wn.1234", ""}, {"text+el.λόγος", "lemma"}, {"hg.λόγος.2", ""}},
       {"wn.1234 text=NO", "text+el.λόγος fields=lemma text=YES lemma=YES wordnumber=wn.1234 homograph=hg.λόγος.2",
        "hg.λόγος.2 text=NO"}},
      {"a lemma before any word number has an empty one",
       {{"text+el.λόγος", "gloss lemma"}},
       {"text+el.λόγος fields=gloss,lemma text=YES lemma=YES wordnumber="}},
      {"a transliteration in the lemma's field is no lemma",
       {{"text+x-tl.logos", "lemma"}, {"hg.logos.1", ""}},
       {"text+x-tl.logos fields=lemma text=YES lemma=NO", "hg.logos.1 text=NO"}},
      {"a root homograph completes the root before it",
       {{"text+he.שמר", "root"}, {"hgr.שמר.1", ""}},
       {"text+he.שמר fields=root text=YES lemma=NO root_homograph=hgr.שמר.1", "hgr.שמר.1 text=NO"}},
      {"\"text\" is a text data type, \"tex\" is not",
       {{"text.love", "lemma"}, {"tex.love", "lemma"}},
       {"text.love fields=lemma text=YES lemma=YES wordnumber=", "tex.love fields=lemma text=NO"}},
      {"a word number clears both pending records",
       {{"text+el.a", "lemma"}, {"text+he.r", "root"}, {"wn.2", ""}, {"hg.x", ""}, {"hgr.y", ""}},
       {"text+el.a fields=lemma text=YES lemma=YES wordnumber=", "text+he.r fields=root text=YES lemma=NO",
        "wn.2 text=NO", "hg.x text=NO", "hgr.y text=NO"}},
      {"the word number stays for every lemma after it; a homograph goes to the last lemma only",
       {{"wn.7", ""}, {"text+el.a", "lemma"}, {"text+el.b", "lemma"}, {"hg.b.1", ""}, {"hg.extra", ""}},
       {"wn.7 text=NO", "text+el.a fields=lemma text=YES lemma=YES wordnumber=wn.7",
        "text+el.b fields=lemma text=YES lemma=YES wordnumber=wn.7 homograph=hg.b.1", "hg.b.1 text=NO",
        "hg.extra text=NO"}},
      {"a homograph while a lemma is pending is the lemma's, even an \"hgr\" one, and ends the root's wait",
       {{"text+he.r", "root"}, {"text+he.l", "lemma"}, {"hgr.1", ""}, {"hgr.2", ""}},
       {"text+he.r fields=root text=YES lemma=NO",
        "text+he.l fields=lemma text=YES lemma=YES wordnumber= homograph=hgr.1", "hgr.1 text=NO", "hgr.2 text=NO"}},
      {"a homograph with nothing pending, and other data types, stand alone",
       {{"hg.x", ""}, {"strongs+g.25", "jesus"}, {"bible.64.3.16", ""}},
       {"hg.x text=NO", "strongs+g.25 fields=jesus text=NO", "bible.64.3.16 text=NO"}},
      {"the numbered field code's suffix is left out of the Strong's and TVM numbers only",
       {{"strongs+g.25@STRONGS", "jesus"},
        {"strongs+h.430@STRONGS", ""},
        {"tvm.5692@TVM", ""},
        {"link.pos=1@VM:KJV", ""}},
       {"strongs+g.25 fields=jesus text=NO", "strongs+h.430 text=NO", "tvm.5692 text=NO", "link.pos=1@VM:KJV text=NO"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // New for each case, as is the content, so nothing pending can pass from one listing to the
    // next.
    TextDataTypes dataTypes;
    SelectionContent content;
    // The listing alone is set, so no text record and no word records mix with the ones expected.
    content.listing = c.listing;
    EXPECT_EQ(Lines(reswindow::SelectionReferenceRecords(content, &dataTypes)), c.records);
  }
}

TEST(SelectionReferences, WordStudyRecordsOnlyWithoutALemma) {
  const unicode::ustring english = Tagged("en", "God so loved");
  // Four words in three languages: "the" and "word" in English, one Hebrew, one Greek. Outside a
  // Bible the two English ones drop out and two records are left.
  unicode::ustring mixed = Tagged("en", "the word ");
  mixed.append(Tagged("he", "שמר"));
  // The space that parts the Hebrew word from the Greek one lies inside the Greek tag; it must not
  // show up in the Greek word's reference.
  mixed.append(Tagged("el", " λόγος"));
  const struct {
    const char* name;
    unicode::ustring words;
    // Decides about the English words: the same prose gives no record when this is false and three
    // when it is true.
    bool bible;
    bool knowsText;
    // A lemma listed here suppresses the word records altogether, while a listed Strong's number
    // does not; the word records then follow the listed ones.
    std::vector<ListedReference> listing;
    std::vector<std::string> records;
  } cases[] = {
      {"English prose in a resource that is not a Bible", english, false, true, {}, {}},
      {"the same in a Bible: a record per word",
       english,
       true,
       true,
       {},
       {"text+en.God fields=lemma text=YES word-study-only", "text+en.so fields=lemma text=YES word-study-only",
        "text+en.loved fields=lemma text=YES word-study-only"}},
      {"a resource that is not a Bible keeps the Hebrew and Greek words",
       mixed,
       false,
       true,
       {},
       {"text+he.שמר fields=lemma text=YES word-study-only", "text+el.λόγος fields=lemma text=YES word-study-only"}},
      {"after a listing without lemmas",
       english,
       true,
       true,
       {{"strongs+g.25", "jesus"}},
       {"strongs+g.25 fields=jesus text=NO", "text+en.God fields=lemma text=YES word-study-only",
        "text+en.so fields=lemma text=YES word-study-only", "text+en.loved fields=lemma text=YES word-study-only"}},
      {"a listed lemma: no word records",
       english,
       true,
       true,
       {{"text+el.ἀγαπάω", "lemma"}},
       {"text+el.ἀγαπάω fields=lemma text=YES lemma=YES wordnumber="}},
      {"without a text data type the words are no references", english, true, false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextDataTypes dataTypes;
    dataTypes.knowsText = c.knowsText;
    SelectionContent content;
    // The words to study come from this text. taggedText is left alone, so the record of the whole
    // selection does not appear.
    content.wordText = c.words;
    content.resourceIsBible = c.bible;
    content.listing = c.listing;
    EXPECT_EQ(Lines(reswindow::SelectionReferenceRecords(content, &dataTypes)), c.records);
  }
}

// Each parse is noted as data type, text and language with bars between. The tagged word is asked
// as "text+el" with language "el"; the one after the cancel tag is asked as plain "text" with an
// empty language.
TEST(SelectionReferences, TheWordsAreParsedInTheirLanguage) {
  TextDataTypes dataTypes;
  SelectionContent content;
  content.wordText = Tagged("el", "λόγος");
  content.wordText.append(U(" plain"));
  content.resourceIsBible = true;
  // This call also fills textParses for the check after it. It must stay the only one on this
  // manager, or the list would hold further parses.
  ASSERT_EQ(2u, reswindow::SelectionReferenceRecords(content, &dataTypes).size());
  EXPECT_EQ(dataTypes.textParses, (std::vector<std::string>{"text+el|λόγος|el", "text|plain|"}));
}

// The whole selected text makes one record, unlike the words to study. Its term keeps the text as
// selected, "so loved", while the reference reads "so_loved". The language of the text picks the
// data type, but the parse itself is asked with "en" even for Greek, where the words to study use
// their own language.
TEST(SelectionReferences, TheTextRecord) {
  const struct {
    const char* name;
    unicode::ustring text;
    bool knowsText;
    std::vector<std::string> records;
    const char* parsed;  // the parse asked, or none
  } cases[] = {
      {"English text",
       Tagged("en", "so loved"),
       true,
       {"text+en.so_loved fields=jesus,words text=YES term=so loved"},
       "text+en|so loved|en"},
      {"a language with a region is read without it",
       Tagged("en-GB", "colour"),
       true,
       {"text+en.colour fields=jesus,words text=YES term=colour"},
       "text+en|colour|en"},
      {"Greek is parsed with the language \"en\"",
       Tagged("el", "λόγος"),
       true,
       {"text+el.λόγος fields=jesus,words text=YES term=λόγος"},
       "text+el|λόγος|en"},
      {"untagged text", U("plain"), true, {"text.plain fields=jesus,words text=YES term=plain"}, "text|plain|en"},
      {"the language that tags most of the text",
       [] {
         // Two characters are tagged English and five Greek, so Greek names the data type; the
         // English part still stays in the term, "a λόγος".
         unicode::ustring text = Tagged("en", "a ");
         text.append(Tagged("el", "λόγος"));
         return text;
       }(),
       true,
       {"text+el.a_λόγος fields=jesus,words text=YES term=a λόγος"},
       "text+el|a λόγος|en"},
      {"without a text data type the text is no reference", Tagged("en", "loved"), false, {}, "text+en|loved|en"},
      {"nothing selected", U(""), true, {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextDataTypes dataTypes;
    dataTypes.knowsText = c.knowsText;
    SelectionContent content;
    content.taggedText = c.text;
    // Split at the space into the record's two fields, which the expected lines show as
    // "jesus,words".
    content.fieldNames = "jesus words";
    EXPECT_EQ(Lines(reswindow::SelectionReferenceRecords(content, &dataTypes)), c.records);
    // Tells two empty results apart: without a text data type the parse is asked and fails, while
    // with nothing selected it is not asked at all.
    EXPECT_EQ(dataTypes.textParses,
              c.parsed != nullptr ? std::vector<std::string>{c.parsed} : std::vector<std::string>{});
  }
  // No data type bridge: nothing is a reference.
  SelectionContent content;
  // Both texts are filled and the resource is a Bible, so with a manager that reads text there
  // would be a text record and a word record. The null pointer alone must leave the list empty.
  content.taggedText = Tagged("en", "loved");
  content.wordText = content.taggedText;
  content.resourceIsBible = true;
  EXPECT_TRUE(reswindow::SelectionReferenceRecords(content, nullptr).empty());
}

TEST(SelectionReferences, FieldNamesAndContainment) {
  // Spaces at either end or doubled between names give no empty names: " a  b " is just a and b.
  const std::vector<std::pair<std::string, std::vector<std::string>>> splits = {
      {"", {}}, {"lemma", {"lemma"}}, {"jesus lemma", {"jesus", "lemma"}}, {" a  b ", {"a", "b"}}};
  for (const auto& [names, fields] : splits) EXPECT_EQ(reswindow::SplitFieldNames(names), fields) << names;

  const struct {
    const char* text;
    const char* part;
    bool contains;
  } cases[] = {{"gloss lemma", "lemma", true}, {"lemmata", "lemma", true}, {"root", "lemma", false},
               {"", "lemma", false},           {"lemma", "", false},       {"", "", false}};
  // A plain substring test, not one for whole names: "lemmata" contains "lemma". An empty part is
  // contained in nothing, not even in an empty text, where std::string::find would report a match
  // at 0.
  for (const auto& c : cases)
    EXPECT_EQ(reswindow::ContainsString(c.text, c.part), c.contains) << c.text << "|" << c.part;
}

}  // namespace
}  // namespace selection_references_test
