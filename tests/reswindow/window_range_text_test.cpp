// What a window text range says about its text: the format names and
// option strings of the window, the text in each form (HTML decoded as the
// UTF-8 it is, RTF as its bytes), the cap on one request, fields, elements
// and references through the front door, and pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../resource/textrange/range_title_fixture.h"
#include "core/log/log.h"
#include "layout/article/expand_request.h"
#include "layout/base/copy_sink.h"
#include "layout/copy/copy_data.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/runs/char_run.h"
#include "resource/textrange/text_output_format.h"
#include "support/captured_log.h"
#include "window_range_fixture.h"

namespace window_range_text_test {
namespace {

using KardoRes::ReadTextOutputFormat;
using KardoRes::TextOutputFormat;
using text_range_testing::ArticleTexts;
using text_range_testing::FakeTextRangeResource;
using text_range_testing::KjvChapterTitle;
using text_range_testing::KjvCut;
using text_range_testing::RangeTitle;
using window_range_testing::RecordingDisplay;
using window_range_testing::Take;
using window_range_testing::TextOf;
using window_range_testing::WindowOverTitle;

// Turns format names and option strings into an outcome, a flag word and a note of whether a
// footnote prefix was read, and compares all three for each row. Format names match in either
// case, as "PLAIN" and "Inline-HTML" show, but the value "No" is not taken for "no". Options add
// bits to those of the format: "text" gives 0x2, and "hidable=no" makes it 0x1000002. The final
// checks read without the window's argument, where some of these formats are unknown.
TEST(WindowTextFormats, NamesAndOptionStringsChooseTheWritersFlags) {
  using Outcome = TextOutputFormat::Outcome;
  struct Case {
    const char16_t* format;
    Outcome outcome;
    std::uint32_t flags;
    bool prefixRead;
  };
  // Footnotes show how the bits combine: "RTF" gives 0x2420 and "rtf-No-Footnotes" 0x2020, and the
  // 0x400 between them is the bit that "footnotes=yes" adds to the 0x2 of "text".
  const Case cases[] = {
      {nullptr, Outcome::kWrite, 0x2, false},
      {u"PLAIN", Outcome::kWrite, 0x2, false},
      {u"Inline-HTML", Outcome::kWrite, 0x8, false},
      {u"html-fragment-unicode-FIELDS", Outcome::kWrite, 0x210, false},
      {u"RTF", Outcome::kWrite, 0x2420, false},
      {u"rtf-No-Footnotes", Outcome::kWrite, 0x2020, false},
      {u"rich-text|footnotes=yes", Outcome::kWrite, 0xC50, false},
      {u"text|footnotes=yes|footnote-prefix=[|footnote-suffix=]", Outcome::kWrite, 0x402, true},
      {u"text|footnotes=inline|footnote-prefix=[", Outcome::kWrite, 0xC02, true},
      {u"text|footnotes=endnotes|lang=yes", Outcome::kWrite, 0x400404, false},
      {u"rich-text|fields=yes|refs=yes|xrefs=yes|interlinear=table", Outcome::kWrite, 0x403D0, false},
      {u"text|hebrew=consonants-only|fonts=yes|citation=yes|exact=yes|newlines=no", Outcome::kWrite, 0x98E002,
       false},
      {u"citation", Outcome::kCitation, 0, false},
      // What the window can hide is left out only on request.
      {u"text|hidable=no", Outcome::kWrite, 0x1000002, false},
      {u"rich-text|lang=yes|hidable=no", Outcome::kWrite, 0x1000050, false},
      {u"text|hidable=yes", Outcome::kWrite, 0x2, false},
      {u"text|hidable=No", Outcome::kWrite, 0x2, false},
      {u"text|newlines=no", Outcome::kWrite, 0x800002, false},
      // Another kind is logged by the range and still written, with the
      // common options read.
      {u"html|footnotes=no", Outcome::kBadKind, 0x1000, false},
  };
  for (const Case& c : cases) {
    // The formats are ASCII, so copying them unit by unit into a narrow string loses nothing. A
    // null format needs a label of its own because it cannot be measured.
    SCOPED_TRACE(c.format != nullptr ? std::string(c.format, c.format + std::u16string_view(c.format).size())
                                     : std::string("null"));
    // The last argument turns on the window's own formats; the checks after the loop leave it out
    // to get the library's reading.
    const TextOutputFormat read = ReadTextOutputFormat(c.format, nullptr, true);
    EXPECT_EQ(c.outcome, read.outcome);
    EXPECT_EQ(c.flags, read.flags);
    EXPECT_EQ(c.prefixRead, read.hasFootnotePrefix);
  }
  // The library's ranges know neither the RTF names, the citation kind nor
  // hidable text.
  EXPECT_EQ(0x2u, ReadTextOutputFormat(u"text|hidable=no", nullptr).flags);
  // The same name that gives the window a writable format is a bad kind here, so a caller that
  // forgets the argument loses RTF and citations.
  EXPECT_EQ(Outcome::kBadKind, ReadTextOutputFormat(u"rtf", nullptr).outcome);
  EXPECT_EQ(Outcome::kBadKind, ReadTextOutputFormat(u"citation", nullptr).outcome);
}

class WindowRangeText : public ::testing::Test {
 protected:
  // The range is given the addresses of the title and of the fixture's resource. Tests declare the
  // title before the range so that the range is destroyed first.
  std::unique_ptr<WindowTextRange> Over(RangeTitle& title) {
    auto range = std::make_unique<WindowTextRange>();
    range->Init(&resource, &title.title());
    return range;
  }
  FakeTextRangeResource resource;
};

TEST_F(WindowRangeText, HtmlComesBackAsTheTextItHoldsAndRtfAsItsBytes) {
  RangeTitle title({ArticleTexts({{u"Ioh 1"}}, {{u"\u1F10\u03BD \u1F00\u03C1\u03C7\u1FC7 \u1F26\u03BD \u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2"}})});
  ASSERT_TRUE(title.opened);
  auto range = Over(title);
  range->SetStart(0);
  // An end of -1 stands for the end of the text, so a test need not know its length.
  range->SetEnd(-1);
  const std::u16string greek = u"\u03BB\u03CC\u03B3\u03BF\u03C2";
  // The Greek word has no ASCII form, so it is found only if the writer's UTF-8 was decoded; bytes
  // widened one by one would not match.
  for (const char16_t* format : {u"inline-html", u"html-fragment", u"inline-html-unicode", u"plain"}) {
    // Five units is the whole length of "plain", the shortest name in the list, so the label does
    // not run past any of them.
    SCOPED_TRACE(std::string(format, format + 5));
    const std::u16string text = TextOf(*range, format);
    EXPECT_NE(std::u16string::npos, text.find(greek));
  }
  const std::u16string rtf = TextOf(*range, u"rtf");
  // Stops the test when the text is too short to hold the opening that the next line cuts out.
  ASSERT_GE(rtf.size(), 5u);
  EXPECT_EQ(u"{\\rtf", rtf.substr(0, 5));
  // RTF comes back with one byte in each unit, so no unit may reach 0x100 although the source text
  // is Greek.
  for (const char16_t unit : rtf) EXPECT_LT(unit, 0x100);
}

TEST_F(WindowRangeText, FieldFiltersAndOtherKinds) {
  KjvChapterTitle made({KjvCut("John", 3, "John")});
  ASSERT_TRUE(made.opened);
  auto range = std::make_unique<WindowTextRange>();
  range->Init(&resource, &made.title());
  range->SetStart(0);
  range->SetEnd(-1);
  const std::u16string plain = TextOf(*range, u"plain");
  ASSERT_FALSE(plain.empty());

  // An empty field name filters nothing, whereas a field that the text does not have leaves no
  // text at all.
  EXPECT_EQ(plain, TextOf(*range, u"text|field="));
  EXPECT_EQ(u"", TextOf(*range, u"text|field=nosuchfield"));
  const std::u16string words = TextOf(*range, u"text|field=jesus");
  EXPECT_FALSE(words.empty());
  // Shorter than the whole but not empty: the filter kept the words of the field and dropped the
  // rest.
  EXPECT_LT(words.size(), plain.size());

  vestamar::test::CapturedLog log(kLogDebug, vestamar::test::CapturedLog::StandardError::kSwallow);
  // An unknown kind is not a failure: text still comes back, and the log names the rejected
  // format.
  EXPECT_FALSE(TextOf(*range, u"html").empty());
  EXPECT_NE(std::string::npos, log.text().find("Invalid argument: html"));

  // No citation without the window's resource object: none, not an error.
  char16_t* citation = reinterpret_cast<char16_t*>(1);
  // The pointer starts out non-null, so the null read afterwards must have been written by
  // GetText.
  EXPECT_EQ(S_OK, range->GetText(u"citation", &citation));
  EXPECT_EQ(nullptr, citation);
}

TEST_F(WindowRangeText, OneRequestWritesAtMostTheCapAndLeavesTheEndAlone) {
  // Four paragraphs of 50 000 units: 200 004 positions.
  const std::u16string para(49999, u'a');
  RangeTitle title({ArticleTexts(std::nullopt, {{para, para, para, para}})});
  ASSERT_TRUE(title.opened);
  auto range = Over(title);
  range->SetStart(0);
  range->SetEnd(200000);
  const std::u16string capped = TextOf(*range, u"plain");
  // The cap limits what one request writes, not the range: the end stays at 200000 after a shorter
  // text was returned.
  EXPECT_EQ(200000, range->GetEndEndpoint().m_nLinear);

  auto exact = Over(title);
  exact->SetStart(0);
  exact->SetEnd(WindowTextRange::kTextLengthCap);
  // A range that ends exactly at the cap gives the same text, which shows that the longer request
  // was cut at that position and not near it.
  EXPECT_EQ(TextOf(*exact, u"plain"), capped);
  // Two of the positions within the cap are paragraph ends, so the letters number two fewer than
  // the cap.
  EXPECT_EQ(static_cast<std::size_t>(WindowTextRange::kTextLengthCap - 2),
            static_cast<std::size_t>(std::count(capped.begin(), capped.end(), u'a')));
}

TEST_F(WindowRangeText, HidableRunsLeftOutOnRequest) {
  ArticleTexts texts(std::nullopt, {{u"kept before", u"hidable middle", u"kept after"}});
  // There is one flag entry for each body paragraph, so only the middle one is marked hidable.
  texts.bodyRunFlags = {0, 0x2000, 0};
  RangeTitle title({texts});
  ASSERT_TRUE(title.opened);
  auto range = Over(title);
  range->SetStart(0);
  range->SetEnd(-1);
  struct Case {
    const char16_t* shown;
    const char16_t* hidden;
  };
  // The pairs differ only in "hidable=no". They cover plain text, text with languages and rich
  // text, so the option is checked in each form.
  const Case cases[] = {
      {u"text", u"text|hidable=no"},
      {u"text|lang=yes", u"text|lang=yes|hidable=no"},
      {u"rich-text", u"rich-text|hidable=no"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hidden, c.hidden + std::u16string_view(c.hidden).size()));
    const std::u16string shown = TextOf(*range, c.shown);
    const std::u16string hidden = TextOf(*range, c.hidden);
    EXPECT_NE(std::u16string::npos, shown.find(u"hidable middle"));
    EXPECT_EQ(std::u16string::npos, hidden.find(u"hidable"));
    // The neighbours must survive, or a writer that dropped everything would pass the check before
    // this one.
    EXPECT_NE(std::u16string::npos, hidden.find(u"kept before"));
    EXPECT_NE(std::u16string::npos, hidden.find(u"kept after"));
  }
  // RTF has no option string; its writer leaves the run out by the same bit.
  for (const std::uint32_t skip : {0u, CD_SKIP_FLAGGED_RUNS}) {
    CCopyData writer(CD_RTF | skip, &title.title(), nullptr);
    // Begin comes before the range is copied and End before the buffer is read.
    ASSERT_TRUE(writer.Begin());
    range->Engine().CopyRange(writer, range->GetStartEndpoint(), range->GetEndEndpoint());
    writer.End();
    const std::string rtf(reinterpret_cast<const char*>(writer.GetBuffer()), writer.GetLength());
    // One comparison serves both passes: the hidable text must be there with no skip bit and gone
    // with it.
    EXPECT_EQ(skip == 0, rtf.find("hidable middle") != std::string::npos) << rtf;
    EXPECT_NE(std::string::npos, rtf.find("kept after"));
  }
}

// The element listing's twin of "hidable=no": an interlinear stack in the
// window whose gloss line holds a hidable run.
TEST_F(WindowRangeText, HidableInterlinearTextLeftOutOfTheElementsOnRequest) {
  RangeTitle title({ArticleTexts({{u"Heading"}}, {{u"after the stack"}})});
  ASSERT_TRUE(title.opened);
  // The three lines are added to the title's interlinear data first, and the runs below are placed
  // on them by number, 0 to 2.
  CInterlinearData* data = title.title().GetInterlinearData(true);
  ASSERT_NE(nullptr, data);
  for (int i = 0; i < 3; ++i) data->AddLine().language = 1033;
  WindowOverTitle window(title.title(), 0);
  CParaList* body = window.window->GetBodyList();
  ASSERT_NE(nullptr, body);
  const auto text = [](const std::u16string& units, std::uint16_t flags) {
    return std::make_unique<CCharRun>(1033, units.c_str(), static_cast<int>(units.size()), nullptr, flags, 0, 0);
  };
  auto stack = std::make_unique<CInterlinearRun>(&title.title(), CInterlinearRun::kLineMaskType);
  stack->AddRun(0, 0, text(u"logos", 0));
  stack->AddRun(1, 0, text(u"word", 0));
  stack->AddRun(2, 0, text(u"gloss", CRun::kHidable));
  // Taken now because the next statement moves the stack into the paragraph, after which this
  // pointer is null.
  const std::int32_t positions = stack->GetPositionCount();
  body->GetAt(0)->AddRun(-1, std::move(stack), true);
  // The run is put in by hand, so the body's lengths are raised by hand too. Both grow because the
  // stack counts in the index; uncounted text, as in InsertUncounted, raises only m_nLength.
  body->m_nLength += positions;
  body->m_nIndexLength += positions;

  RecordingDisplay display(&resource);
  WindowTextRange range;
  // The stack was added to the window's own paragraph and not to the title's file, so the range
  // has to be made from the window to see it.
  range.InitFromDisplay(&display, window.window);
  range.SetStart(0);
  range.SetEnd(-1);
  // Joins the references of the listed elements, one to a line, so that the checks can search them
  // as a single text.
  const auto listed = [&range](const char16_t* options) {
    std::vector<WindowTextRangeElement> elements;
    EXPECT_EQ(S_OK, range.GetReferenceInfo(options, elements));
    std::u16string all;
    for (const WindowTextRangeElement& element : elements)
      all += std::u16string(element.reference.begin(), element.reference.end()) + u"\n";
    return all;
  };
  const std::u16string shown = listed(u"hyperlink-promote=no");
  // Both listings turn hyperlink promotion off, so "hidable-text=no" is the only difference
  // between them.
  const std::u16string hidden = listed(u"hyperlink-promote=no|hidable-text=no");
  EXPECT_NE(std::u16string::npos, shown.find(u".gloss")) << std::string(shown.begin(), shown.end());
  EXPECT_NE(std::u16string::npos, shown.find(u".word"));
  EXPECT_EQ(std::u16string::npos, hidden.find(u".gloss")) << std::string(hidden.begin(), hidden.end());
  EXPECT_NE(std::u16string::npos, hidden.find(u".word"));
}

// Three chapters of words with Strong's numbers, the first shown in one
// window and the next in another, both with the numbers inline.
struct TwoWindows {
  static constexpr std::uint32_t kInlineNumbers = 0x1000;

  // The number becomes a single digit character, so it must lie between 0 and 9. Links count
  // chapter and verse: verse 2 of chapter 2 gets 1000 + 10 * 2 + 2 = 1022, the number the tests
  // look for beside "second word 2".
  static ArticleTexts Chapter(int number) {
    const std::u16string n(1, static_cast<char16_t>(u'0' + number));
    ArticleTexts texts({{u"Chapter " + n}}, {{u"first word " + n, u"second word " + n, u"third word " + n}});
    for (int verse = 1; verse <= 3; ++verse)
      texts.bodyRunLinks.push_back(">]" + std::to_string(1000 + 10 * number + verse));
    return texts;
  }

  // The title is built before the two windows because it is declared before them. The display
  // option is then set on both, so that a difference between their texts cannot come from their
  // settings.
  TwoWindows(FakeTextRangeResource& resource, bool continuous)
      : resource(resource), made({Chapter(1), Chapter(2), Chapter(3)}, continuous) {
    for (WindowOverTitle* window : {&first, &next})
      window->window->SetDisplayOption(ExpandRequest{kInlineNumbers, -1, 0, nullptr});
  }
  // A window range with the whole title as its bounds.
  std::unique_ptr<WindowTextRange> RangeOf(WindowOverTitle& window, RecordingDisplay& display) {
    auto range = std::make_unique<WindowTextRange>();
    range->InitFromDisplay(&display, window.window);
    // Widens the bounds to the title so that a range made from one window can be set in an article
    // which that window does not show.
    range->Engine().SetBoundsFromTitle();
    return range;
  }
  // Made without a display, so it reads an article without any window's display options.
  std::unique_ptr<WindowTextRange> Bare() {
    auto range = std::make_unique<WindowTextRange>();
    range->Init(&resource, &made.title());
    return range;
  }
  // The linear position of body paragraph `para` of the window's article.
  std::int32_t VerseStart(WindowOverTitle& window, std::uint32_t article, std::size_t para) {
    CFEdit& edit = *window.window;
    const CParaList* body = edit.GetBodyList();
    // Adds the article's start in the title, the length of its header and the paragraph's offset
    // in the body, all counted in index positions. The lengths come from the window, so `article`
    // must be the one it shows.
    return static_cast<std::int32_t>(made.starts[article]) + edit.GetHeaderList()->m_nIndexLength +
           body->GetParaStart(body->GetAt(para), 0, true);
  }

  FakeTextRangeResource& resource;
  // Has to come before the windows: their initializers take this title, and their destructors
  // clear it from the window while it still exists.
  RangeTitle made;
  RecordingDisplay firstDisplay{&resource};
  RecordingDisplay nextDisplay{&resource};
  WindowOverTitle first{made.title(), 0};
  WindowOverTitle next{made.title(), 1};
};

TEST_F(WindowRangeText, ArticlesOutsideTheWindowAreLaidOutForIt) {
  TwoWindows w(resource, false);
  ASSERT_TRUE(w.made.opened);
  ASSERT_NE(w.first.window->GetBodyList(), nullptr);
  ASSERT_NE(w.next.window->GetBodyList(), nullptr);
  const std::int32_t lastVerse = w.VerseStart(w.first, 0, 2);
  const auto nextStart = static_cast<std::int32_t>(w.made.starts[1]);
  // This is where the third verse of chapter 2 starts, so ranges that end here hold the heading
  // and the first two verses.
  const std::int32_t end = w.VerseStart(w.next, 1, 2);

  // Read while the other window shows the chapter.
  auto shownRange = w.RangeOf(w.next, w.nextDisplay);
  shownRange->SetStart(nextStart);
  shownRange->SetEnd(end);
  // The text as the window showing chapter 2 gives it; ranges made from the other window are
  // compared with it below.
  const std::u16string shown = TextOf(*shownRange, u"plain");
  ASSERT_NE(std::u16string::npos, shown.find(u"second word 2\u00A01022\u00A0")) << "numbers inline";

  // From the window's last verse into the chapter it has not loaded: in text
  // that does not run on, the copy ends with the article; a range in the
  // next chapter reads it as the window would show it.
  auto across = w.RangeOf(w.first, w.firstDisplay);
  across->SetStart(lastVerse);
  across->SetEnd(end);
  // The range does reach into the next article. Only the copied text stops at the article's end.
  EXPECT_EQ(1u, across->GetEndEndpoint().m_nArticle);
  // Finding the words at offset 0 shows that the text starts exactly at the last verse.
  EXPECT_EQ(0u, TextOf(*across, u"plain").find(u"third word 1\u00A01013\u00A0"));
  auto second = w.RangeOf(w.first, w.firstDisplay);
  second->SetStart(nextStart);
  second->SetEnd(end);
  EXPECT_EQ(shown, TextOf(*second, u"plain"));

  // The chapter laid out for the window stayed out of the title's cache: a
  // range outside any window reads it bare...
  auto bareRange = w.Bare();
  bareRange->SetStart(nextStart);
  bareRange->SetEnd(end);
  const std::u16string bare = TextOf(*bareRange, u"plain");
  // Without the window's option the verse keeps its words but loses the number, so the laid-out
  // chapter was not what this range read.
  EXPECT_EQ(std::u16string::npos, bare.find(u"1022")) << std::string(bare.begin(), bare.end());
  EXPECT_NE(std::u16string::npos, bare.find(u"second word 2"));
  // ...and a window's range does not take the bare one from the cache.
  auto again = w.RangeOf(w.first, w.firstDisplay);
  again->SetStart(nextStart);
  again->SetEnd(end);
  EXPECT_EQ(shown, TextOf(*again, u"plain"));
  // Reading chapter 2 for this window must not turn the window to it.
  EXPECT_EQ(0u, w.first.window->GetCurrentArticle());
}

// The continuous counterpart of the test above: the same kind of range, from the last verse of the
// shown chapter into the next one, now reads on past the article's end.
TEST_F(WindowRangeText, ContinuousTextReadsOnIntoArticlesLaidOutForTheWindow) {
  TwoWindows w(resource, true);
  ASSERT_TRUE(w.made.opened);
  ASSERT_EQ(0u, w.first.window->GetLastArticle()) << "the window holds the first chapter alone";
  auto across = w.RangeOf(w.first, w.firstDisplay);
  across->SetStart(w.VerseStart(w.first, 0, 2));
  across->SetEnd(static_cast<std::int32_t>(w.made.ends[1]));
  const std::u16string text = TextOf(*across, u"plain");
  // The parts are the end of chapter 1, then the heading, first verse and last verse of chapter 2,
  // so the heading and the inline numbers of the chapter that the window does not hold are both
  // checked.
  for (const char16_t* part : {u"\u00A01013\u00A0", u"Chapter 2", u"first word 2\u00A01021\u00A0",
                               u"third word 2\u00A01023\u00A0"}) {
    EXPECT_NE(std::u16string::npos, text.find(part)) << std::string(text.begin(), text.end());
  }
}

// Works through WindowTextRanges as a caller would: the resource is attached first, then a range
// is taken from it. SetUp reads the whole chapter once into `text`, and Select finds words there
// and sets the range on them.
class WindowRangeJohn3 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
  void SetUp() override {
    ASSERT_TRUE(made.opened);
    doors.AttachResource(&resource, &made.title());
    range = doors.NewTextRange();
    range->SetStart(0);
    range->SetEnd(-1);
    const unicode::ustring plain = range->Engine().GetPlainText(range->GetStartEndpoint(), range->GetEndEndpoint());
    text.assign(plain.begin(), plain.end());
  }
  // Linear positions run one ahead of the offsets in `text` for the words chosen here, so 1 is
  // added to both ends: 22 units found at offset 40 would be selected from 41 to 63. Reading the
  // selection back confirms the match, and a change to the title's layout would show up there
  // first.
  void Select(const std::u16string& words) {
    const std::size_t at = text.find(words);
    ASSERT_NE(std::u16string::npos, at);
    range->SetStart(static_cast<std::int32_t>(at) + 1);
    range->SetEnd(static_cast<std::int32_t>(at + words.size()) + 1);
    ASSERT_EQ(words, TextOf(*range, u"plain"));
  }

  KjvChapterTitle made{{KjvCut("John", 3, "John")}};
  FakeTextRangeResource resource;
  WindowTextRanges doors;
  std::unique_ptr<WindowTextRange> range;
  std::u16string text;
};

TEST_F(WindowRangeJohn3, ReferenceInfoGivesTheLemmasOverTheirWords) {
  Select(u"God so loved the world");
  // Starts at a value the call has to overwrite, so an unwritten count is not taken for a result.
  std::uint32_t count = 99;
  WindowTextRangeElement* records = nullptr;
  ASSERT_EQ(0, doors.GetReferenceInfo(range.get(), nullptr, &count, &records));
  ASSERT_GE(count, 3u);
  ASSERT_NE(nullptr, records);
  // The caller owns the array and must free it with delete[]. It is taken over before the checks,
  // and the pointer is reused for the second call further down.
  const std::unique_ptr<WindowTextRangeElement[]> owned(records);
  EXPECT_EQ(u"God", TextOf(*records[0].range, u"plain"));
  // An element can span several words: the last one covers "the world", not "world" alone.
  EXPECT_EQ(u"the world", TextOf(*records[count - 1].range, u"plain"));
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::u16string reference(records[i].reference.begin(), records[i].reference.end());
    EXPECT_NE(std::u16string::npos, reference.find(u"strongs+g.")) << i;
    EXPECT_EQ(unicode::ustring(u"jesus"), records[i].fields) << i;
  }
  EXPECT_EQ(unicode::ustring(u"jesus"), range->GetFieldNames());
  // Counting without options agrees with the number of records listed without options.
  EXPECT_EQ(count, range->CountElements(nullptr));

  // A range without elements leaves both outputs cleared.
  range->SetStart(0);
  // The first three positions lie in the heading, which has no elements. The call still succeeds,
  // with a count of 0 and a null array.
  range->SetEnd(3);
  ASSERT_EQ(0, doors.GetReferenceInfo(range.get(), nullptr, &count, &records));
  EXPECT_EQ(0u, count);
  EXPECT_EQ(nullptr, records);
  // A missing output pointer is a caller's mistake and throws a long, unlike an empty result.
  EXPECT_THROW(doors.GetReferenceInfo(range.get(), nullptr, nullptr, &records), long);
}

TEST_F(WindowRangeJohn3, FrontDoorListsAndArgumentChecks) {
  Select(u"God so loved the world");
  // Both outputs start non-zero so that the clearing can be seen.
  std::uint32_t count = 7;
  char16_t** list = reinterpret_cast<char16_t**>(1);
  // No scheme of the resource: nothing found, outputs cleared.
  EXPECT_EQ(1, doors.GetReferences(range.get(), u"bible", 0, &count, &list));
  EXPECT_EQ(0u, count);
  EXPECT_EQ(nullptr, list);
  EXPECT_EQ(1, doors.GetDataTypeReferences(range.get(), &count, &list));
  // The list calls throw a long for a null range or a null output, while GetText throws
  // util::RuntimeError for a null range, so a caller has to catch both types.
  EXPECT_THROW(doors.GetReferences(nullptr, u"bible", 0, &count, &list), long);
  EXPECT_THROW(doors.GetDataTypeReferences(range.get(), nullptr, &list), long);
  // Without a window there is no selection to ask.
  EXPECT_EQ(1, doors.GetSelectionReferences(u"bible", 0, &count, &list));

  char16_t* out = nullptr;
  EXPECT_EQ(0, doors.GetText(range.get(), u"plain", &out));
  // Take copies the text and frees it with delete[], as the text belongs to the caller.
  EXPECT_EQ(u"God so loved the world", Take(out));
  EXPECT_THROW(doors.GetText(nullptr, u"plain", &out), util::RuntimeError);
  WindowTextRanges unattached;
  // The range is a good one, but these doors have no resource attached, so they answer 1 and do
  // not throw.
  EXPECT_EQ(1, unattached.GetText(range.get(), u"plain", &out));
}

TEST_F(WindowRangeJohn3, CopyGraphicAnswersFalseOffAPicture) {
  Select(u"God");
  // Narrows the selection to a single position, the length a picture would have, so the refusal
  // comes from what lies there and not from the length. The second selection is refused with
  // several positions.
  range->SetEnd(range->GetStartEndpoint().m_nLinear + 1);
  EXPECT_FALSE(range->CopyGraphic());
  Select(u"God so");
  EXPECT_FALSE(range->CopyGraphic());
}

}  // namespace
}  // namespace window_range_text_test
