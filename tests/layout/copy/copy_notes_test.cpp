// The clipboard writer's reference marks and notes.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>
#include <vector>

#include "copy_output.h"
#include "core/unicode/utf8.h"
#include "copy_titles.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/copy/copy_data.h"
#include "layout/title/title.h"
#include "refs/maps/ref_map.h"
#include "refs/maps/ref_maps.h"
#include "refs/ref/ext_ref.h"
#include "refs/system/bible_reference_data.h"

namespace {

using copy_testing::Narrow;
using copy_testing::Units;

// The output inside a root that declares the rich-text namespace; null when
// it does not parse. The caller frees the document.
xmlDocPtr ParsedRichText(const std::string& text) {
  // With the prefix bound to a namespace, libxml keeps it out of the node's name, so the tests
  // compare plain "mark", "note" and "content".
  const std::string doc = "<root xmlns:qelrt=\"urn:qelrt\">" + text + "</root>";
  return xmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR);
}

// The value comes back with its entities decoded, so it can be compared with what was handed to
// the writer. A missing attribute gives an empty string, the same as an empty one. xmlGetProp
// returns a copy that belongs to the caller, hence the xmlFree.
std::string XmlAttributeOf(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  std::string out = value != nullptr ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return out;
}

// Each search starts one character after the last hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Loads the Bible reference data once for the suite and skips each test when there is none, since
// references and their maps depend on it. CopyNotes derives from this and gets the same check.
class CopyMarks : public testing::Test {
 protected:
  static void SetUpTestSuite() { haveReferenceData_ = refs::LoadBibleReferenceData(); }
  void SetUp() override {
    if (!haveReferenceData_) GTEST_SKIP() << "no Bible reference data";
  }

  // Takes the dotted form of map, book, chapter and verse: "bible.64.3.16" is John 3:16.
  static refs::CExtRef Reference(const char* text) {
    refs::CExtRef reference;
    reference.SetFromText(text);
    return reference;
  }

  static inline bool haveReferenceData_ = false;
};

// Goes through the narrow and the wide overload of WriteMark with characters that would end the
// attribute or open a tag. The start of the output fixes how they are spelled, and the parse shows
// that the original values come back.
TEST_F(CopyMarks, NameAndReferenceAreEscapedAndParseBack) {
  CCopyData sink(CD_HTML_UNICODE | CD_RICH_TEXT | CD_REFS, nullptr, nullptr);
  sink.Begin();
  sink.WriteMark("x\"><b>&", "r'<1");
  sink.WriteMark(u"wide\"<", u"\u00E9'");
  sink.End();
  const std::u16string units = Units(sink);
  // The 31 units end in the middle of the "&lt;" for the second bracket, far enough to show the
  // quote and the closing bracket escaped.
  EXPECT_EQ(units.substr(0, 31), u"<qelrt:mark name=\"x&quot;&gt;&l");
  const std::string utf8 = UnicodeRangeToUTF8(units);
  xmlDocPtr doc = ParsedRichText(utf8);
  ASSERT_NE(doc, nullptr) << utf8;
  std::vector<std::pair<std::string, std::string>> marks;
  for (xmlNodePtr n = xmlDocGetRootElement(doc)->children; n != nullptr; n = n->next) {
    // Text between the marks would show up as a node named "text" and fail here, so the marks must
    // also follow each other directly.
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(n->name)), "mark");
    EXPECT_EQ(n->children, nullptr);  // nothing got inside the element
    marks.emplace_back(XmlAttributeOf(n, "name"), XmlAttributeOf(n, "ref"));
  }
  xmlFreeDoc(doc);
  // The wide é comes back as two bytes because libxml holds its strings in UTF-8.
  const std::vector<std::pair<std::string, std::string>> expected{{"x\"><b>&", "r'<1"}, {"wide\"<", "\xC3\xA9'"}};
  EXPECT_EQ(marks, expected);
}

// Marks are written for the title's own map first and for the default map after it. A title
// without a map name gets the default mark alone, and a reference that a map has no verse for gets
// no mark in it.
TEST_F(CopyMarks, BibleMarksInTheTitlesMapThenTheDefaultOne) {
  struct Case {
    const char* name;
    std::string titleMap;
    refs::CExtRef reference;
    std::string expected;
  };
  const refs::CExtRef john316 = Reference("bible.64.3.16");
  const refs::CExtRef genesis = Reference("bible.1.1.1");
  // A verse number beyond the end of both maps, for the case in which neither mark can be written.
  refs::CExtRef past;
  past.SetNumber(0xFFFF);
  const Case cases[] = {
      {"the default map only", "", john316, "<qelrt:mark name=\"bible\" ref=\"bible.64.3.16\" />"},
      {"both maps", "synodal", genesis,
       "<qelrt:mark name=\"bible+synodal\" ref=\"bible+synodal.1.1.1\" />"
       "<qelrt:mark name=\"bible\" ref=\"bible.1.1.1\" />"},
      {"no verse of either map", "synodal", past, ""},
      {"no reference met yet", "", refs::CExtRef(), ""},
  };
  // Title and writer are made anew for each case, so no map name or current reference carries
  // over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTitle title;
    title.SetRefMapName(c.titleMap);
    CCopyData sink(CD_HTML_UNICODE | CD_REFS, &title, nullptr);
    sink.SetCurrentReference(c.reference);
    // Begin is not called, and the output then holds the marks and nothing else; End still closes
    // the buffer for Units.
    sink.WriteBibleMarks();
    sink.End();
    EXPECT_EQ(Narrow(Units(sink)), c.expected);
  }
}

// "Default" and an empty name both stand for the default map and leave the reference as plain
// "bible"; another name is added after a plus sign. These marks are written even in plain text and
// without CD_REFS.
TEST_F(CopyMarks, ReferenceMarkNamesItsMapUnlessDefault) {
  CCopyData sink(CD_UNICODE, nullptr, nullptr);
  sink.SetCurrentReference(Reference("bible.1.1.1"));
  sink.WriteReferenceMark("a", "Default");
  sink.WriteReferenceMark("b", "");
  sink.WriteReferenceMark("c", "synodal");
  sink.End();
  EXPECT_EQ(Narrow(Units(sink)),
            "<qelrt:mark name=\"a\" ref=\"bible.1.1.1\" />"
            "<qelrt:mark name=\"b\" ref=\"bible.1.1.1\" />"
            "<qelrt:mark name=\"c\" ref=\"bible+synodal.1.1.1\" />");
}

// Asking takes the reference: the first call after a change answers true and later ones false.
// Setting an equal reference again, as with a second 3:16, does not make it new, and before a
// first reference is set the answer is false.
TEST_F(CopyMarks, NewReferenceOncePerVerse) {
  CCopyData sink(CD_HTML_UNICODE | CD_REFS, nullptr, nullptr);
  EXPECT_FALSE(sink.TakeNewReference());
  sink.SetCurrentReference(Reference("bible.64.3.16"));
  EXPECT_TRUE(sink.TakeNewReference());
  EXPECT_FALSE(sink.TakeNewReference());
  sink.SetCurrentReference(Reference("bible.64.3.16"));
  EXPECT_FALSE(sink.TakeNewReference());
  sink.SetCurrentReference(Reference("bible.64.3.17"));
  EXPECT_TRUE(sink.TakeNewReference());
}

// A copy of Psalm 119 with marks, in a title of another versification:
// two marks before every verse, none twice. The verses are numbered as
// that versification numbers them (there it is Psalm 118).
TEST_F(CopyMarks, EveryVerseOfAChapterGetsBothMarks) {
  copy_testing::TitleOptions options;
  // The name is given with a capital, yet the marks below carry "synodal" in lower case.
  options.refMapName = "Synodal";
  options.psalm119Label = 118;
  auto files = copy_testing::KjvChapters(options);
  CTitle& title = *files->object;
  CArticle article;
  // Article 0 of this title is John 3 and article 1 is the psalm.
  ASSERT_TRUE(title.LoadArticle(1, &article, nullptr, 0));
  CCopyData sink(CD_HTML_UNICODE | CD_RICH_TEXT | CD_REFS, &title, nullptr);
  ASSERT_TRUE(sink.Begin());
  CParaList* body = article.GetBodyParaList();
  body->CopyRange(0, body->m_nLength, sink);
  sink.End();
  const std::string text = UnicodeRangeToUTF8(Units(sink));
  // Psalm 119 has 176 verses. The quote that closes the name in the search text keeps "bible" from
  // also counting the "bible+synodal" marks.
  EXPECT_EQ(Occurrences(text, "<qelrt:mark name=\"bible+synodal\""), 176u);
  EXPECT_EQ(Occurrences(text, "<qelrt:mark name=\"bible\""), 176u);
  for (int verse = 1; verse <= 176; ++verse) {
    // The title's mark must be followed at once by the default one. The quote after the verse
    // number keeps verse 1 from matching 10 or 100. The search stops at "bible." so the numbers in
    // the default map are left open.
    const std::string own = "<qelrt:mark name=\"bible+synodal\" ref=\"bible+synodal.19.118." + std::to_string(verse) +
                            "\" /><qelrt:mark name=\"bible\" ref=\"bible.";
    EXPECT_EQ(Occurrences(text, own), 1u) << verse;
  }
  xmlDocPtr doc = ParsedRichText(text);
  EXPECT_NE(doc, nullptr) << text.substr(0, 400);
  xmlFreeDoc(doc);
}

}  // namespace

namespace {

// A title whose article 0 refers to notes: "n1" twice, "n2" (whose body
// refers to "n1" again) and a name no context carries. Articles 1 and 2 are
// the notes, found by their names in the context index.
constexpr const char* kMissingNote = "gone\"'<";

// A record's position is its article number, which the contexts refer to. Each run gives its text,
// the name of the note it marks, empty for ordinary text, and optionally its field bits.
std::unique_ptr<title_testing::TitleFiles> NotesTitle() {
  using copy_testing::TextParagraph;
  std::vector<std::vector<std::uint8_t>> records;
  records.push_back(copy_testing::ArticleOf({
      TextParagraph({{u"In the beginning", ""}, {u"1", "n1"}, {u" God created", ""}, {u"2", "n2"}, {u".", ""}}),
      TextParagraph({{u"Again", ""}, {u"1", "n1"}, {u" and", ""}, {u"3", kMissingNote}}),
  }));
  records.push_back(copy_testing::ArticleOf({TextParagraph({{u"First note.", ""}})}));
  // The body of "n2" has a marker for "n1", which lets the tests see what happens to a note inside
  // a note.
  records.push_back(copy_testing::ArticleOf({TextParagraph({{u"See", ""}, {u"4", "n1"}, {u" there.", ""}})}));
  // Text and markers in fields 0x1 and 0x2.
  records.push_back(copy_testing::ArticleOf({TextParagraph(
      {{u"Selected", "", 0x1}, {u"1", "n1", 0x1}, {u" left", "", 0x2}, {u"2", "n2", 0x2}, {u" kept", "", 0x1}})}));
  copy_testing::TitleOptions options;
  options.options = 0;
  options.fields = {"footnote"};
  // kMissingNote is left out on purpose, so looking it up finds no article. Its quotes and bracket
  // also test the escaping of names.
  options.contexts = {{"n1", 1}, {"n2", 2}};
  return copy_testing::OpenTitle(records, options);
}

// Article 0's body written through a writer of the flags.
struct NoteCopy {
  // The article is needed only while its body is copied, but title and writer stay as members so
  // that a test can still ask the writer about its notes. The checks are EXPECT because gtest's
  // ASSERT macros cannot be used in a constructor.
  explicit NoteCopy(std::uint32_t flags) : files(NotesTitle()), sink(flags, files->object.get(), nullptr) {
    CArticle article;
    EXPECT_TRUE(files->object->LoadArticle(0, &article, nullptr, 0));
    EXPECT_TRUE(sink.Begin());
    CParaList* body = article.GetBodyParaList();
    body->CopyRange(0, body->m_nLength, sink);
    sink.End();
    text = UnicodeRangeToUTF8(Units(sink));
  }
  // Must stay declared before sink: members are built in this order, and the writer is given the
  // title's pointer. They are destroyed in reverse, so the title also outlives the writer.
  std::unique_ptr<title_testing::TitleFiles> files;
  CCopyData sink;
  std::string text;
};

// Both bits are needed for note bodies to appear within plain text; CD_FOOTNOTES alone leaves them
// out.
constexpr std::uint32_t kInline = CD_FOOTNOTES | CD_FOOTNOTE_MARKERS;

// Opening a title needs the reference maps.
class CopyNotes : public CopyMarks {};

// The default markers are " [" and "] " with their spaces, which is why two spaces stand before
// "God": one from the marker, one from the run. The second "1" gets no body because "n1" was
// already written at the first.
TEST_F(CopyNotes, PlainTextWritesEachNoteOnceBetweenItsMarkers) {
  const NoteCopy copy(CD_UNICODE | kInline);
  // The note inside a note is not opened; the missing one writes nothing.
  EXPECT_EQ(copy.text,
            "In the beginning1 [First note.]  God created2 [See4 there.] .\r\n"
            "Again1 and3\r\n");
  // Its number stays taken all the same.
  const std::map<std::string, std::int32_t> expected{{"n1", 1}, {"n2", 2}, {kMissingNote, 3}};
  // Names are numbered in the order they are first met, and a repeated name keeps its number.
  EXPECT_EQ(copy.sink.GetNotes(), expected);
  // The writer must have left the last note, or what followed would be treated as text within it.
  EXPECT_FALSE(copy.sink.IsInNote());
}

// The numbers in the text are runs of the article itself and stay, but no body is written and no
// name is given a number.
TEST_F(CopyNotes, ModesWithoutInlineNotesWriteNoBodiesInPlainText) {
  // The cast gives both elements one type, which a braced list in a range for must have.
  for (const std::uint32_t flags : {CD_UNICODE | CD_FOOTNOTES, std::uint32_t{CD_UNICODE}}) {
    const NoteCopy copy(flags);
    EXPECT_EQ(copy.text, "In the beginning1 God created2.\r\nAgain1 and3\r\n") << flags;
    EXPECT_TRUE(copy.sink.GetNotes().empty());
  }
}

// Markers set by the caller replace the default ones whole, including their spaces, so the note
// stands directly against the text on both sides.
TEST_F(CopyNotes, OwnMarkersGoAroundTheNote) {
  auto files = NotesTitle();
  CArticle article;
  ASSERT_TRUE(files->object->LoadArticle(0, &article, nullptr, 0));
  // CD_EXACT puts a bare line feed between the paragraphs and nothing after the last one.
  CCopyData sink(CD_UNICODE | CD_EXACT | kInline, files->object.get(), nullptr);
  sink.SetFootnoteMarkers(u"<<", u">>");
  sink.Begin();
  CParaList* body = article.GetBodyParaList();
  body->CopyRange(0, body->m_nLength, sink);
  sink.End();
  EXPECT_EQ(Narrow(Units(sink)), "In the beginning1<<First note.>> God created2<<See4 there.>>.\nAgain1 and3");
}

// Unlike plain text, rich text repeats the body at every marker, so "n1" appears twice in full.
// The name shared by both elements shows that they are one note.
TEST_F(CopyNotes, RichTextWritesANoteAtEveryMarkerUnderOneName) {
  const NoteCopy copy(CD_HTML_UNICODE | CD_RICH_TEXT | kInline);
  EXPECT_EQ(Occurrences(copy.text, "<qelrt:note name='n1'><qelrt:marker>"), 2u) << copy.text;
  EXPECT_EQ(Occurrences(copy.text, "<qelrt:note name='n2'><qelrt:marker>"), 1u);
  // Two bodies for "n1" and one for "n2"; the missing note has none.
  EXPECT_EQ(Occurrences(copy.text, "<qelrt:content>"), 3u);
  // A third hit would mean that the marker inside the body of "n2" had been opened as well.
  EXPECT_EQ(Occurrences(copy.text, "First note."), 2u);
  // The missing note is still closed, its name escaped.
  EXPECT_EQ(Occurrences(copy.text, "<qelrt:note name='gone&quot;&#39;&lt;'><qelrt:marker>"), 1u);

  xmlDocPtr doc = ParsedRichText(copy.text);
  ASSERT_NE(doc, nullptr) << copy.text;
  // Every note in document order: its name, whether it has a body.
  std::vector<std::pair<std::string, bool>> notes;
  // A stack of nodes still to visit takes the place of recursion. Taking from the back gives
  // document order only because the children go in reversed, below.
  std::vector<xmlNodePtr> pending{xmlDocGetRootElement(doc)};
  while (!pending.empty()) {
    xmlNodePtr node = pending.back();
    pending.pop_back();
    if (node->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(node->name)) == "note") {
      bool content = false;
      // Looks at direct children alone, so a body deeper in the tree would not be credited to this
      // note.
      for (xmlNodePtr c = node->children; c != nullptr; c = c->next)
        content |= std::string(reinterpret_cast<const char*>(c->name)) == "content";
      notes.emplace_back(XmlAttributeOf(node, "name"), content);
    }
    std::vector<xmlNodePtr> children;
    for (xmlNodePtr c = node->children; c != nullptr; c = c->next) children.push_back(c);
    // Pushed last to first, so the first child is on top and its whole subtree is visited before
    // its next sibling.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  xmlFreeDoc(doc);
  // Four notes for four markers in article 0. The last is an element with a marker but no body,
  // and its name comes back unescaped.
  const std::vector<std::pair<std::string, bool>> expected{
      {"n1", true}, {"n2", true}, {"n1", true}, {kMissingNote, false}};
  EXPECT_EQ(notes, expected);
}

// Under a field filter the marker's fields decide whether its note is
// written; the markers around the note go with it.
TEST_F(CopyNotes, FieldFilterDecidesByTheMarker) {
  auto files = NotesTitle();
  CArticle article;
  // Article 3 alternates runs in fields 0x1 and 0x2, with one marker in each.
  ASSERT_TRUE(files->object->LoadArticle(3, &article, nullptr, 0));
  CCopyData sink(CD_UNICODE | kInline, files->object.get(), nullptr);
  sink.SetFieldFilter(0x1);
  sink.Begin();
  CParaList* body = article.GetBodyParaList();
  body->CopyRange(0, body->m_nLength, sink);
  sink.End();
  // The note's own text is in no field: it is left out, leaving a space.
  EXPECT_EQ(Narrow(Units(sink)), "Selected1 [ ]   kept");
  // The marker for "n2" is in field 0x2 and was filtered out, so its name takes no number.
  const std::map<std::string, std::int32_t> expected{{"n1", 1}};
  EXPECT_EQ(sink.GetNotes(), expected);
}

}  // namespace
