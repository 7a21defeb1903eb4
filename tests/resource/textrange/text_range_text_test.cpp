// A range's text in its output formats: the writer's flags and settings of
// each format name and option string, the text written, and the cap on one
// request.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "core/log/assertion.h"
#include "layout/base/copy_sink.h"
#include "layout/title/title.h"
#include "range_title_fixture.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "resource/textrange/text_output_format.h"

namespace text_range_text_test {
namespace {

using KardoRes::CKardoResourceTextRange;
using KardoRes::ReadTextOutputFormat;
using KardoRes::TextOutputFormat;
using text_range_testing::ArticleTexts;
using text_range_testing::FakeTextRangeResource;
using text_range_testing::RangeTitle;
using Outcome = TextOutputFormat::Outcome;
using Texts = std::vector<std::u16string>;

// Whole names such as "plain-lang" match in any case, while an option string must begin with
// "text" or "rich-text" in lower case. That is why "PLAIN" is accepted but "Text" is a bad kind,
// and why "plain|lang=yes" fails although "plain" alone works.
TEST(TextOutputFormats, NamesAndOptionsGiveTheWritersFlags) {
  struct Case {
    const char16_t* format;
    std::uint32_t flags;
    Outcome outcome = Outcome::kWrite;
  };
  // Options mostly add bits to those of their kind: "text" is 0x2, and footnotes=inline adds
  // 0xC00, giving 0xC02. The exception is lang=yes, which turns 0x2 into 0x4. The same option can
  // differ by kind: footnotes=yes adds 0x400 to "text" but 0xC00 to "rich-text". Unknown values
  // such as "YES" change nothing and are not an error.
  const std::vector<Case> cases = {
      // Fixed names, in any case.
      {nullptr, 0x2},
      {u"", 0x2},
      {u"PLAIN", 0x2},
      {u"Plain-Lang", 0x4},
      {u"INLINE-HTML", 0x8},
      {u"html-fragment", 0x8},
      {u"Inline-Html-Unicode", 0x10},
      {u"inline-html-unicode-FIELDS", 0x210},
      {u"html-fragment-unicode", 0x10},
      {u"HTML-FRAGMENT-UNICODE-FIELDS", 0x210},
      // Option strings; values compare with case.
      {u"text", 0x2},
      {u"text|lang=yes", 0x4},
      {u"text|lang=YES", 0x2},
      {u"|text|lang=yes", 0x4},
      {u"rich-text", 0x50},
      {u"rich-text|fields=yes|refs=yes|xrefs=yes", 0x3D0},
      {u"rich-text|fields=yes|refs=yes|xrefs=yes|footnotes=yes", 0xFD0},
      {u"rich-text|interlinear=table", 0x40050},
      {u"rich-text|interlinear=yes", 0x50},
      {u"rich-text|footnotes=endnotes", 0x400C50},
      {u"text|footnotes=yes", 0x402},
      {u"text|footnotes=endnotes", 0x400402},
      {u"text|footnotes=inline", 0xC02},
      {u"text|footnotes=no", 0x1002},
      {u"text|footnotes=Yes", 0x2},
      {u"text|hebrew=consonants-only", 0x180002},
      {u"text|hebrew=no-cantillation", 0x80002},
      {u"text|hebrew=none", 0x2},
      {u"text|fonts=yes|citation=yes|exact=yes|newlines=no", 0x80E002},
      {u"text|newlines=yes", 0x2},
      // Anything else of another kind.
      {u"Text", 0, Outcome::kBadKind},
      {u"richtext", 0, Outcome::kBadKind},
      {u"lang=yes", 0, Outcome::kBadKind},
      {u"plain|lang=yes", 0, Outcome::kBadKind},
  };
  for (const Case& c : cases) {
    const TextOutputFormat read = ReadTextOutputFormat(c.format, nullptr);
    const std::u16string name = c.format != nullptr ? c.format : u"(null)";
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    EXPECT_EQ(c.outcome, read.outcome);
    // For a refused format just the outcome is checked, so the flags in those rows are
    // placeholders and promise nothing about what the reader leaves there.
    if (c.outcome == Outcome::kWrite) {
      EXPECT_EQ(c.flags, read.flags);
    }
    EXPECT_FALSE(read.hasFieldMask);
  }
}

// A marker counts if the footnotes option asks for notes; without that option, or with
// footnotes=no, it is dropped. Since "|" separates the options, a marker containing one is written
// as %7C and decoded.
TEST(TextOutputFormats, NoteMarkersAreReadOnlyWhenNotesAreWritten) {
  struct Case {
    const char16_t* format;
    // No value means the marker was not given, and an empty string means it was given as empty.
    // The reader keeps these apart through its has-flags, so an empty prefix still counts as set.
    std::optional<std::u16string> prefix;
    std::optional<std::u16string> suffix;
  };
  for (const Case& c : {
           Case{u"text|footnotes=yes|footnote-prefix=[", u"[", std::nullopt},
           Case{u"text|footnotes=inline|footnote-prefix=<|footnote-suffix=>", u"<", u">"},
           Case{u"rich-text|footnotes=yes|footnote-suffix=%7C", std::nullopt, u"|"},
           Case{u"text|footnotes=inline|footnote-prefix=", u"", std::nullopt},
           Case{u"text|footnote-prefix=[|footnote-suffix=]", std::nullopt, std::nullopt},
           Case{u"text|footnotes=no|footnote-prefix=[", std::nullopt, std::nullopt},
       }) {
    const std::u16string name = c.format;
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    const TextOutputFormat read = ReadTextOutputFormat(c.format, nullptr);
    EXPECT_EQ(c.prefix.has_value(), read.hasFootnotePrefix);
    EXPECT_EQ(c.suffix.has_value(), read.hasFootnoteSuffix);
    if (c.prefix) {
      EXPECT_EQ(unicode::ustring(c.prefix->c_str()), read.footnotePrefix);
    }
    if (c.suffix) {
      EXPECT_EQ(unicode::ustring(c.suffix->c_str()), read.footnoteSuffix);
    }
  }
}

// A title with fields "jesus" (bit 1) and "bible" (bit 2); article 1's
// body is text of the field "jesus".
class TextOutput : public ::testing::Test {
 protected:
  TextOutput() : made(Articles(), true) {}
  // Static because the constructor calls it while building the first member, before the rest of
  // the fixture exists.
  static std::vector<ArticleTexts> Articles() {
    ArticleTexts spoken(Texts{u"Head B"}, Texts{u"I am"});
    spoken.bodyFields = 0x1;
    return {ArticleTexts(Texts{u"Head A"}, Texts{u"alpha", u"caf\u00e9 \u03a9"}), spoken};
  }
  void SetUp() override {
    ASSERT_TRUE(made.opened);
    // The order of these calls sets the field bits: "jesus" comes first and gets bit 0x1, the one
    // the second body carries. Swapping them would make the field tests select the wrong name.
    made.title().AppendFieldName("jesus");
    made.title().AppendFieldName("bible");
    range = made.Range(resource);
    range->SetStart(0);
    range->SetEnd(-1);
  }
  // The text of GetText, or the result code as text when it fails.
  std::u16string Text(const char16_t* format) {
    // The holder takes over the returned buffer and releases it on both ways out. On failure the
    // pointer must still be null, and the result code is returned as text so that a test can
    // compare it like any other output.
    WideStrArrayHolder text;
    const HRESULT result = range->GetText(format, text.receive());
    if (result != S_OK) {
      EXPECT_EQ(nullptr, text.get());
      const std::string code = "failed " + std::to_string(result);
      return std::u16string(code.begin(), code.end());
    }
    EXPECT_NE(nullptr, text.get());
    return std::u16string(text.view());
  }

  RangeTitle made;
  FakeTextRangeResource resource;
  std::unique_ptr<CKardoResourceTextRange> range;
};

TEST_F(TextOutput, PlainTextInEveryPlainName) {
  // In this format each complete paragraph ends in a carriage return and line feed, the last one
  // included, and unlike GetPlainText's result the text has no closing 0 unit.
  const std::u16string whole = u"Head A\r\nalpha\r\ncaf\u00e9 \u03a9\r\nHead B\r\nI am\r\n";
  EXPECT_EQ(whole, Text(nullptr));
  EXPECT_EQ(whole, Text(u""));
  EXPECT_EQ(whole, Text(u"Plain"));
  EXPECT_EQ(whole, Text(u"text"));
  // Language tags only for "yes" itself.
  EXPECT_EQ(whole, Text(u"text|lang=YES"));
  const std::u16string tagged = Text(u"text|lang=yes");
  EXPECT_EQ(tagged, Text(u"PLAIN-LANG"));
  EXPECT_NE(whole, tagged);
  EXPECT_NE(std::u16string::npos, tagged.find(u"alpha"));
  // The header takes positions 0 to 6, so an end at 10 leaves three letters of "alpha". A
  // paragraph that is cut short gets no line end.
  range->SetEnd(10);
  EXPECT_EQ(u"Head A\r\nalp", Text(u"plain"));
  // The exact form writes no line end after a list's last paragraph.
  EXPECT_EQ(u"Head Aalp", Text(u"text|exact=yes"));
}

// The two accented or Greek letters take more than one byte each in UTF-8. If the bytes were
// widened one by one they would come back as other characters, so equality with the Unicode form
// shows that they are decoded first.
TEST_F(TextOutput, HtmlAsUtf8ComesBackAsTheSameText) {
  const std::u16string eight = Text(u"inline-html");
  const std::u16string sixteen = Text(u"inline-html-unicode");
  EXPECT_NE(std::u16string::npos, eight.find(u"caf\u00e9 \u03a9")) << std::string(eight.begin(), eight.end());
  EXPECT_EQ(sixteen, eight);
  EXPECT_EQ(std::u16string::npos, eight.find(u'\0'));
}

TEST_F(TextOutput, TheFieldOptionFiltersByTheTitlesFields) {
  const std::u16string whole = Text(u"text");
  struct Case {
    const char16_t* format;
    std::u16string text;
  };
  // Names are separated by blanks, in any order and number, and compare with case. An empty or
  // blank value means no filter at all, whereas a name the title does not know selects nothing and
  // still succeeds with empty text. "bible" is known but no text carries it, so adding it to
  // "jesus" changes nothing.
  for (const Case& c : {
           Case{u"text|field=", whole},
           Case{u"text|field=   ", whole},
           Case{u"text|field=jesus", u"I am"},
           Case{u"text|field=  bible   jesus ", u"I am"},
           Case{u"text|field=nosuch", u""},
           Case{u"text|field=Jesus", u""},
       }) {
    const std::u16string name = c.format;
    EXPECT_EQ(c.text, Text(c.format)) << std::string(name.begin(), name.end());
  }
  // A title without named fields: any name leaves nothing.
  made.title().ClearFields();
  EXPECT_EQ(u"", Text(u"text|field=jesus"));
  EXPECT_EQ(whole, Text(u"text|field= "));
}

TEST_F(TextOutput, RichTextCarriesTheFieldsItIsAskedFor) {
  const std::u16string plain = Text(u"rich-text");
  const std::u16string fields = Text(u"rich-text|fields=yes");
  EXPECT_EQ(std::u16string::npos, plain.find(u"qelrt:field"));
  EXPECT_NE(std::u16string::npos, fields.find(u"qelrt:field")) << std::string(fields.begin(), fields.end());
  EXPECT_NE(std::u16string::npos, fields.find(u"I am"));
}

TEST_F(TextOutput, AnOptionStringOfAnotherKindFails) {
  // The number is 0x80000003 read as a signed 32-bit value: -2147483648 + 3.
  EXPECT_EQ(u"failed " + std::u16string(u"-2147483645"), Text(u"html|lang=yes"));
  EXPECT_EQ(u"failed -2147483645", Text(u"lang=yes"));
  EXPECT_EQ(E_POINTER, range->GetText(u"plain", nullptr));
}

TEST_F(TextOutput, CitationIsAskedForAndGivesNothing) {
  // Filled beforehand to show that a failing GetCitation leaves the caller's string as it was. In
  // GetText the citation option does not turn that failure into an error; the text comes out as
  // without it.
  unicode::ustring citation(u"kept");
  EXPECT_EQ(E_FAIL, range->GetCitation(u"footnote", citation));
  EXPECT_EQ(unicode::ustring(u"kept"), citation);
  EXPECT_EQ(Text(u"text"), Text(u"text|citation=yes"));
}

// One article whose body holds three paragraphs of 60000 letters each:
// 180003 positions.
std::vector<ArticleTexts> LongArticle(bool unreadableFirst) {
  std::vector<ArticleTexts> articles;
  if (unreadableFirst) {
    ArticleTexts empty(std::nullopt, std::nullopt);
    // Ten positions without any list to read. They move the long article to 10, so that the title
    // ends at 180013.
    empty.length = 10;
    articles.push_back(empty);
  }
  // Each paragraph takes 60001 positions with its end, and 3 * 60001 = 180003, which is more than
  // one request may return.
  articles.emplace_back(std::nullopt, Texts{std::u16string(60000, u'a'), std::u16string(60000, u'b'),
                                            std::u16string(60000, u'c')});
  return articles;
}

TEST(TextOutputCap, ALongRangeGivesItsFirstPositionsAndKeepsItsEnd) {
  RangeTitle made(LongArticle(false));
  ASSERT_TRUE(made.opened);
  FakeTextRangeResource resource;
  auto range = made.Range(resource);
  range->SetStart(0);
  // The raw offset 7 is there so that the end has more to preserve than its linear position when
  // the request is cut to the cap.
  range->SetEnd(-1, 7);
  const auto end = range->GetEnd();
  ASSERT_EQ(180003, end.m_nLinear);
  WideStrArrayHolder text;
  ASSERT_EQ(S_OK, range->GetText(u"plain", text.receive()));
  // Positions 0 to 131071: two paragraphs and their ends, then 11070 of the
  // third.
  const std::u16string capped = std::u16string(60000, u'a') + u"\r\n" + std::u16string(60000, u'b') + u"\r\n" +
                                std::u16string(131072 - 120002, u'c');
  // The cap counts positions, not units: two paragraph ends take one position each but are written
  // as two units, so the text has 131074 units for 131072 positions. Comparing with EXPECT_TRUE
  // below keeps a mismatch from printing both long strings.
  EXPECT_EQ(capped.size(), text.view().size());
  EXPECT_TRUE(text.view() == capped);
  EXPECT_EQ(end, range->GetEnd());

  // At the cap exactly nothing is cut.
  range->SetEnd(-1);
  // The start becomes 48931, which leaves 60000 - 48931 = 11069 letters and one paragraph end of
  // the first paragraph. With two more paragraphs of 60001 that makes exactly 131072 positions.
  range->SetStart(180003 - 131072);
  ASSERT_EQ(S_OK, range->GetText(u"plain", text.receive()));
  const std::u16string whole = std::u16string(60000 - 48931, u'a') + u"\r\n" + std::u16string(60000, u'b') +
                               u"\r\n" + std::u16string(60000, u'c') + u"\r\n";
  EXPECT_EQ(whole.size(), text.view().size());
  EXPECT_TRUE(text.view() == whole);
  EXPECT_EQ(180003, range->GetEnd().m_nLinear);
}

// The range is longer than the cap, so the request is one that has to be cut, and it is then
// interrupted by an exception. The end must come back unchanged on this path too, raw offset
// included.
TEST(TextOutputCap, AnExceptionDuringTheCopyKeepsTheEnd) {
  RangeTitle made(LongArticle(true));
  ASSERT_TRUE(made.opened);
  FakeTextRangeResource resource;
  auto range = made.Range(resource);
  range->SetStart(0);
  range->SetEnd(-1, 5);
  const auto end = range->GetEnd();
  ASSERT_EQ(180013, end.m_nLinear);
  // The unreadable first article is reported; this handler throws as when
  // memory runs out, which the report lets through.
  const AssertionHandler previous = g_assertionHandler;
  g_assertionHandler = [](AssertionInfo&) { throw std::bad_alloc(); };
  char16_t* text = nullptr;
  EXPECT_THROW(range->GetText(u"plain", &text), std::bad_alloc);
  g_assertionHandler = previous;
  // No buffer was handed out before the exception, so the caller has nothing to release.
  EXPECT_EQ(nullptr, text);
  EXPECT_EQ(end, range->GetEnd());
}

}  // namespace
}  // namespace text_range_text_test
