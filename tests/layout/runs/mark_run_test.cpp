/*
 * Reads mark records through the run factory and checks which reference a mark ends up with, which
 * marks are dropped and what the kept ones write when copied. Scripture marks depend on the title:
 * their scheme must be one the title's book has an index for, so the book structs build an index
 * file, open it and hang the book on a fake title. The schemes have to be registered before such a
 * book opens, which the suite's setup does. Tests then pass a small writer function to Read and
 * compare the mark's fields, its transcript or the log.
 */
#include "layout/runs/mark_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/log/assertion.h"
#include "core/unicode/utf8.h"
#include "layout/title/parsed_references.h"
#include "indexes/book_fixture.h"
#include "layout/references/data_type_reference.h"
#include "layout/runs/run_fakes.h"
#include "layout/runs/run_stream.h"
#include "refs/maps/ref_maps.h"
#include "refs/reference_data_fixture.h"
#include "refs/scr/ext_scr.h"
#include "support/captured_log.h"
#include "support/run_record_writer.h"

namespace mark_run_test {

using layout_testing::FakeTitle;
using layout_testing::RecordingSink;
using layout_testing::RunStream;
using vestamar::test::ByteWriter;
using vestamar::test::CapturedLog;

// A verse-number mark is given three numbers and no scheme name, and is read in this scheme: 2,
// 15, 7 becomes "vnp.2.15.7".
constexpr const char* kVerseScheme = "VNP";

// A three-field scheme beside the index tests' "TSTB", registered once.
const refs::CScrScheme* VerseScheme() {
  // The static's initialiser runs on the first call, so repeated calls don't register the scheme
  // twice. A failed load leaves null here for good, which the suite's setup checks.
  static const refs::CScrScheme* scheme = [] {
    vestamar::test::ScrSchemeSpec spec;
    spec.displayName = "Verse Numbers";
    spec.keyName = kVerseScheme;
    spec.fields = {{"Volume", {}, false, {}}, {"Number", {}, false, {}}, {"Paragraph", {}, false, {}}};
    const std::vector<std::uint8_t> bytes = vestamar::test::scrSchemeFile(spec);
    input::MemFile<util::op::Noop> file(bytes.data(), static_cast<io::offset_t>(bytes.size()));
    auto loaded = std::make_unique<refs::CScrScheme>();
    if (!loaded->Load(file)) return static_cast<const refs::CScrScheme*>(nullptr);
    refs::TheScrSchemes().Add(std::move(loaded));
    // The registry owns the scheme after the move, so the pointer to keep is looked up by name
    // instead of taken from the emptied unique_ptr.
    return refs::FindScheme(kVerseScheme);
  }();
  return scheme;
}

// A book whose only scripture index is in the "TSTB" scheme.
struct TestBook {
  // The book is built on the file inside the first member, so file must stay declared before book.
  // The title then points at this object's own book; in a copy it would still point at the
  // original's.
  TestBook() : file(vestamar::test::bookIndexFile(Spec())), book(&file.file) {
    book.Open(file.file, nullptr, "\\", false);
    title.book = &book;
  }
  static vestamar::test::BookIndexSpec Spec() {
    vestamar::test::BookIndexSpec spec = indexes::testing::SampleBookSpec();
    vestamar::test::ScriptureIndexSpec scriptures;
    scriptures.schemeName = indexes::testing::kTestSchemeName;
    scriptures.spans.push_back({indexes::testing::Stored({1, 1, 1}), 0, 0, 0, 5});
    scriptures.articles.push_back({0, {indexes::testing::Stored({1, 1, 1})}, {}});
    // Replaces whatever scripture indexes the sample has, which leaves "TSTB" as the one scheme
    // this book knows.
    spec.scriptures = {scriptures};
    return spec;
  }
  indexes::testing::LoadedIndexFile file;
  indexes::CBkIndex book;
  FakeTitle title;
};

// A book with scripture indexes in "TSTB" and "VNP": every scheme is the
// title's.
struct BothSchemesBook {
  BothSchemesBook() : file(vestamar::test::bookIndexFile(Described())), book(&file.file) {
    book.Open(file.file, nullptr, "\\", false);
    title.book = &book;
  }
  static vestamar::test::BookIndexSpec Described() {
    vestamar::test::BookIndexSpec book = TestBook::Spec();
    // The second index is a copy of the first with another scheme name, so both have the same span
    // and article. push_back accepts an element of the same vector even when the vector has to
    // grow.
    book.scriptures.push_back(book.scriptures.front());
    book.scriptures.back().schemeName = kVerseScheme;
    return book;
  }
  indexes::testing::LoadedIndexFile file;
  indexes::CBkIndex book;
  FakeTitle title;
};

class MarkRunTest : public refs::testing::ReferenceDataTest {
 protected:
  // Before any fixture is made: the book looks up its scripture indexes'
  // schemes as it opens.
  static void SetUpTestSuite() {
    // This static function hides the base class's one, so the base setup runs only because it is
    // called here.
    ReferenceDataTest::SetUpTestSuite();
    // These calls do the registering as well as the checking; a scheme that could not be loaded
    // stops the setup here.
    ASSERT_NE(indexes::testing::TestScheme(), nullptr);
    ASSERT_NE(VerseScheme(), nullptr);
  }

  // Reads one mark record through the factory; null when it was dropped.
  static std::unique_ptr<CMarkRun> Read(void (*write)(ByteWriter&), ITitle* title) {
    ByteWriter w;
    write(w);
    RunStream stream(w.take());
    std::unique_ptr<CRun> run = stream.next(title);
    // Holds for dropped marks too, which must leave the stream just past their record.
    EXPECT_TRUE(stream.file.atEnd());
    if (run == nullptr) return nullptr;
    EXPECT_EQ(run->GetObjectType(), MFCObjectType::MarkRun);
    return std::unique_ptr<CMarkRun>(static_cast<CMarkRun*>(run.release()));
  }

  static std::string CopyOf(CMarkRun& mark, std::uint32_t flags, ITitle* title = nullptr) {
    RecordingSink sink(flags, title);
    // The end is the mark's own position count, so the whole mark is copied whatever its length.
    mark.Copy(sink, 0, mark.GetPositionCount());
    return sink.transcript;
  }

  // GoogleTest makes a new fixture for each test, so a map name or option set on this title
  // doesn't reach the next one.
  TestBook book;
};

TEST_F(MarkRunTest, ScriptureMarksBecomeType8) {
  struct Case {
    const char* name;
    void (*write)(ByteWriter&);
    const char* referenceText;
    const char* dataTypeName;
    int completeness;
  };
  // Three kinds of record lead to the same kind of mark. Both schemes have three fields, so
  // "TSTB.1.2" with two values is partial and three values are complete. The scheme name comes out
  // in lower case, in the reference text as well as in the data type name.
  const Case cases[] = {
      {"verse numbers 2, 15, 7", [](ByteWriter& w) { vestamar::test::writeVerseNumberMark(w, 0, 2, 15, 7); },
       "vnp.2.15.7", "vnp", refs::CScr::kComplete},
      {"a complete text", [](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 7, "tstb.1.2.3"); }, "tstb.1.2.3",
       "tstb", refs::CScr::kComplete},
      {"a partial text", [](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 7, "TSTB.1.2"); }, "tstb.1.2", "tstb",
       refs::CScr::kPartial},
      {"the compact form", [](ByteWriter& w) { vestamar::test::writeScriptureMark(w, 0x0020, "TSTB", {4, 5, 6}); },
       "tstb.4.5.6", "tstb", refs::CScr::kComplete},
  };
  // The fixture's own book has no "VNP" index, so the verse-number case would be dropped with it.
  BothSchemesBook both;
  ASSERT_EQ(both.book.GetScriptureIndexCount(), 2);
  FakeTitle& title = both.title;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<CMarkRun> mark = Read(c.write, &title);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetMarkType(), CMarkRun::kScripture);
    EXPECT_TRUE(mark->IsTypedReference());
    ASSERT_NE(mark->GetScriptureReference(), nullptr);
    EXPECT_EQ(mark->GetScriptureReference()->GetScr().GetCompleteness(), c.completeness);
    EXPECT_EQ(mark->GetReferenceText(), c.referenceText);
    EXPECT_EQ(mark->GetDataTypeName(), c.dataTypeName);
    EXPECT_EQ(mark->GetLength(), 0);
  }
}

TEST_F(MarkRunTest, ScriptureMarksTheTitleCannotUseAreDropped) {
  struct Case {
    const char* name;
    void (*write)(ByteWriter&);
    bool withTitle;
    bool kept;
    const char* warning;  // null: none
  };
  // A complete reference whose scheme the title can't supply is dropped with a warning that names
  // the book, or leaves the name empty when there is no title. The other dropped marks, partial or
  // unreadable, get no such warning. A mark that is just a scheme name, "TSTB", is kept if the
  // book has that scheme.
  const Case cases[] = {
      {"complete, in the book's scheme", [](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 7, "TSTB.1.1.1"); },
       true, true, nullptr},
      {"partial, in the book's scheme", [](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 7, "TSTB.1"); }, true,
       true, nullptr},
      {"complete, a scheme missing from the book",
       [](ByteWriter& w) { vestamar::test::writeVerseNumberMark(w, 0, 2, 15, 7); }, true, false,
       "Possible Ignored Data Type Reference as Mark in FAKEBOOK: VNP.2.15.7"},
      {"complete, no title", [](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 7, "TSTB.1.1.1"); }, false, false,
       "Possible Ignored Data Type Reference as Mark in : TSTB.1.1.1"},
      {"partial, a scheme missing from the book",
       [](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 7, "VNP.2.15"); }, true, false, nullptr},
      {"more values than fields (3)",
       [](ByteWriter& w) { vestamar::test::writeScriptureMark(w, 0, "TSTB", {1, 2, 3, 4}); }, true, false, nullptr},
      {"no scheme (4)", [](ByteWriter& w) { vestamar::test::writeScriptureMark(w, 0, "NOSUCH", {1, 2, 3}); }, true,
       false, nullptr},
      {"a Bible scheme text (4)", [](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 7, "BIBLE.43.3.16"); }, true,
       false, nullptr},
      {"no values (2)", [](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 7, "TSTB"); }, true, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so a message from an earlier one can't satisfy the checks
    // below.
    CapturedLog log(2, CapturedLog::StandardError::kSwallow);
    const std::unique_ptr<CMarkRun> mark = Read(c.write, c.withTitle ? &book.title : nullptr);
    EXPECT_EQ(mark != nullptr, c.kept);
    const std::string text = log.text();
    // Tested in both directions: the factory's message must be there for a dropped mark and absent
    // for a kept one.
    EXPECT_EQ(text.find("Unable to read run type 81. Returning NULL pointer") != std::string::npos, !c.kept) << text;
    if (c.warning != nullptr) {
      EXPECT_NE(text.find(c.warning), std::string::npos) << text;
      EXPECT_NE(text.find("DataTypes"), std::string::npos) << text;
    } else {
      EXPECT_EQ(text.find("Possible Ignored"), std::string::npos) << text;
    }
  }
}

TEST_F(MarkRunTest, TextBibleAndTypedMarks) {
  CapturedLog quiet(1, CapturedLog::StandardError::kSwallow);
  // Marks other than scripture ones are read without a title.
  const auto text = Read([](ByteWriter& w) { vestamar::test::writeTextMark(w, 0x0004, 1, "anchor"); }, nullptr);
  EXPECT_STREQ(text->GetText(), "anchor");
  EXPECT_EQ(text->GetFlags(), 0x0004);
  EXPECT_FALSE(text->IsTypedReference());
  EXPECT_EQ(text->GetDataTypeName(), "");
  EXPECT_EQ(text->GetReferenceText(), "");
  const auto empty = Read([](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 3, ""); }, nullptr);
  // An empty stored text gives an empty string, while a mark with no text at all, such as type 9
  // below, gives null.
  EXPECT_STREQ(empty->GetText(), "");

  const auto bible = Read([](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 2, "John 3:16"); }, nullptr);
  ASSERT_NE(bible->GetBibleReference(), nullptr);
  EXPECT_EQ(bible->GetDataTypeName(), "BIBLE");
  EXPECT_EQ(bible->GetReferenceText(), "bible.64.3.16");  // John is book 64 in these maps

  // With a title, in the title's map, whose name the text then carries.
  book.title.refMapName = kTestMapName;
  const auto mapped = Read([](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 2, "John 1:2"); }, &book.title);
  ASSERT_NE(mapped->GetBibleReference(), nullptr);
  EXPECT_EQ(mapped->GetBibleReference()->GetRefMap(), testMap());
  // The map's name follows a plus sign with its capitals and space kept; in the default map above
  // there is no such part.
  EXPECT_EQ(mapped->GetReferenceText(), "bible+Test Map.64.1.2");

  // Type 6 parses its text as a Bible reference just as type 2 does, but gives no data type name
  // and no reference text.
  const auto sixth = Read([](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 6, "John 3:16"); }, nullptr);
  EXPECT_NE(sixth->GetBibleReference(), nullptr);
  EXPECT_EQ(sixth->GetDataTypeName(), "");
  EXPECT_EQ(sixth->GetReferenceText(), "");
  const auto noText = Read([](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 2, ""); }, nullptr);
  // The mark is kept although its text is empty, so code that uses a type 2 mark has to allow for
  // a null Bible reference.
  EXPECT_EQ(noText->GetBibleReference(), nullptr);

  const auto typed = Read([](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 16, "Strongs+G.3056 x"); }, nullptr);
  ASSERT_NE(typed->GetTypedReference(), nullptr);
  EXPECT_TRUE(typed->IsTypedReference());
  // The part before the first dot, in lower case and with its plus sign, is the data type name.
  EXPECT_EQ(typed->GetDataTypeName(), "strongs+g");
  EXPECT_EQ(typed->GetTypedReference()->GetFlag(), 0);
  const auto second = Read([](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 32, "bible.43.3.16"); }, nullptr);
  // Type 32 does hold a typed reference, yet IsTypedReference is false for it, so the two can't
  // stand in for each other.
  EXPECT_FALSE(second->IsTypedReference());
  EXPECT_EQ(second->GetTypedReference()->GetFlag(), 1);
  EXPECT_EQ(second->GetTypedReference()->GetBibleReference(), nullptr);  // second kind: no Bible reference
  EXPECT_EQ(second->GetDataTypeName(), "bible");

  const auto other = Read([](ByteWriter& w) { vestamar::test::writeBareMark(w, 0, 9); }, nullptr);
  EXPECT_EQ(other->GetMarkType(), 9);
  EXPECT_EQ(other->GetText(), nullptr);
  EXPECT_EQ(other->GetDataTypeName(), "");
}

TEST_F(MarkRunTest, ATypedReferenceThatCannotBeSetIsReportedAndKept) {
  // Static because the handler captures nothing and could not reach local variables. They keep
  // their values if the test runs again in the same process, hence the reset below.
  static int reports = 0;
  static std::string expression;
  reports = 0;
  const AssertionHandler saved = g_assertionHandler;
  g_assertionHandler = [](AssertionInfo& info) {
    ++reports;
    expression = info.expression;
  };
  // The text has no dot before its first space. A data-type run with such a text is dropped,
  // whereas the mark stays and holds an empty reference.
  const auto mark = Read([](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 16, "no dot here"); }, nullptr);
  // Put back before any check, since a failing ASSERT returns at once and would leave this test's
  // handler in place for later tests.
  g_assertionHandler = saved;
  EXPECT_EQ(reports, 1);
  // Compared character by character, so any change to the asserted expression, even in its
  // spacing, has to be made here as well.
  EXPECT_EQ(expression, "pdt->SetReference((const TCHAR *)strReference, (m_wType == 0x0020))");
  ASSERT_NE(mark, nullptr);
  EXPECT_NE(mark->GetTypedReference(), nullptr);
  EXPECT_EQ(CopyOf(*mark, CD_HTML | CD_REFS), "");  // an empty reference names nothing
}

TEST_F(MarkRunTest, CopiesWriteReferenceMarks) {
  CapturedLog quiet(1, CapturedLog::StandardError::kSwallow);
  const auto typed = Read([](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 16, "strongs+G.3056"); }, nullptr);
  EXPECT_EQ(CopyOf(*typed, CD_HTML | CD_REFS), "M(strongs+g|strongs+g.3056)");
  // Without CD_REFS a visible typed mark writes nothing.
  EXPECT_EQ(CopyOf(*typed, CD_HTML), "");
  // Marks are copied even when hidden; their line break is not.
  typed->SetFlags(CRun::kHidden | CRun::kLineBreak);
  EXPECT_EQ(CopyOf(*typed, CD_RTF | CD_REFS), "M(strongs+g|strongs+g.3056)");
  typed->SetFlags(CRun::kLineBreak);
  // With the hidden flag gone the break appears, ahead of the mark.
  EXPECT_EQ(CopyOf(*typed, CD_RTF | CD_REFS), "B(\\line )M(strongs+g|strongs+g.3056)");

  const auto bible = Read([](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 2, "John 3:16"); }, nullptr);
  const std::string number = std::to_string(bible->GetBibleReference()->GetNumber());
  EXPECT_EQ(CopyOf(*bible, CD_UNICODE | CD_REFS), "R(" + number + ")W()");
  book.title.options = ITitle::kNoImmediateReferenceMarks;
  // The option takes away the W() part but still sets the sink's reference; with it cleared, a
  // title gives the same output as no title.
  EXPECT_EQ(CopyOf(*bible, CD_UNICODE | CD_REFS, &book.title), "R(" + number + ")");
  book.title.options = 0;
  EXPECT_EQ(CopyOf(*bible, CD_UNICODE | CD_REFS, &book.title), "R(" + number + ")W()");

  const auto noText = Read([](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 2, ""); }, nullptr);
  EXPECT_EQ(CopyOf(*noText, CD_UNICODE | CD_REFS), "");
  const auto anchor = Read([](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 1, "anchor"); }, nullptr);
  // The mark's own text is never part of this output, although GetText returns it.
  EXPECT_EQ(CopyOf(*anchor, CD_UNICODE | CD_REFS), "");
}

TEST_F(MarkRunTest, ScriptureMarksWriteTheReferencesTheParserReads) {
  BothSchemesBook both;
  FakeTitle& title = both.title;
  const auto verse = Read([](ByteWriter& w) { vestamar::test::writeVerseNumberMark(w, 0, 2, 15, 7); }, &title);
  ASSERT_NE(verse, nullptr);
  EXPECT_EQ(CopyOf(*verse, CD_HTML | CD_REFS), "M(vnp|vnp.2.15.7)");
  // A scripture mark writes its name and text in the Unicode format too, unlike a Bible mark,
  // which sets the sink's current reference there.
  EXPECT_EQ(CopyOf(*verse, CD_UNICODE | CD_REFS), "M(vnp|vnp.2.15.7)");
  EXPECT_EQ(CopyOf(*verse, CD_HTML), "");
  const auto compact =
      Read([](ByteWriter& w) { vestamar::test::writeScriptureMark(w, 0, "TSTB", {4, 5, 6}); }, &title);
  ASSERT_NE(compact, nullptr);
  EXPECT_EQ(CopyOf(*compact, CD_RTF | CD_REFS), "M(tstb|tstb.4.5.6)");
  // The parser reads a mark's reference text once, not its name twice.
  const auto bible = Read([](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 2, "John 3:16"); }, nullptr);
  // The pointers are borrowed; verse and bible still own the marks, one read with a title and one
  // without.
  for (CMarkRun* mark : {verse.get(), bible.get()}) {
    // A new parser for each mark, so the count of 1 and index 0 refer to this mark alone.
    HvrUtil::ParsedReferences parser;
    ASSERT_EQ(parser.ParseMarkRun(mark), 1) << mark->GetReferenceText();
    // The parser's text is converted to UTF-8 first, because the mark gives its reference text in
    // that form.
    EXPECT_EQ(UnicodeRangeToUTF8(parser.GetReference(0).GetTypedReference().view()), mark->GetReferenceText());
  }
}

}  // namespace mark_run_test
