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
#include "layout/base/copy_sink.h"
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
using window_range_testing::Take;
using window_range_testing::TextOf;

TEST(WindowTextFormats, NamesAndOptionStringsChooseTheWritersFlags) {
  using Outcome = TextOutputFormat::Outcome;
  struct Case {
    const char16_t* format;
    Outcome outcome;
    std::uint32_t flags;
    bool prefixRead;
  };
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
      // Another kind is logged by the range and still written, with the
      // common options read.
      {u"html|footnotes=no", Outcome::kBadKind, 0x1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format != nullptr ? std::string(c.format, c.format + std::u16string_view(c.format).size())
                                     : std::string("null"));
    const TextOutputFormat read = ReadTextOutputFormat(c.format, nullptr, true);
    EXPECT_EQ(c.outcome, read.outcome);
    EXPECT_EQ(c.flags, read.flags);
    EXPECT_EQ(c.prefixRead, read.hasFootnotePrefix);
  }
  // The library's ranges know neither the RTF names nor the citation kind.
  EXPECT_EQ(Outcome::kBadKind, ReadTextOutputFormat(u"rtf", nullptr).outcome);
  EXPECT_EQ(Outcome::kBadKind, ReadTextOutputFormat(u"citation", nullptr).outcome);
}

class WindowRangeText : public ::testing::Test {
 protected:
  std::unique_ptr<CKardoResourceTextRange> Over(RangeTitle& title) {
    auto range = std::make_unique<CKardoResourceTextRange>();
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
  range->SetEnd(-1);
  const std::u16string greek = u"\u03BB\u03CC\u03B3\u03BF\u03C2";
  for (const char16_t* format : {u"inline-html", u"html-fragment", u"inline-html-unicode", u"plain"}) {
    SCOPED_TRACE(std::string(format, format + 5));
    const std::u16string text = TextOf(*range, format);
    EXPECT_NE(std::u16string::npos, text.find(greek));
  }
  const std::u16string rtf = TextOf(*range, u"rtf");
  ASSERT_GE(rtf.size(), 5u);
  EXPECT_EQ(u"{\\rtf", rtf.substr(0, 5));
  for (const char16_t unit : rtf) EXPECT_LT(unit, 0x100);
}

TEST_F(WindowRangeText, FieldFiltersAndOtherKinds) {
  KjvChapterTitle made({KjvCut("John", 3, "John")});
  ASSERT_TRUE(made.opened);
  auto range = std::make_unique<CKardoResourceTextRange>();
  range->Init(&resource, &made.title());
  range->SetStart(0);
  range->SetEnd(-1);
  const std::u16string plain = TextOf(*range, u"plain");
  ASSERT_FALSE(plain.empty());

  EXPECT_EQ(plain, TextOf(*range, u"text|field="));
  EXPECT_EQ(u"", TextOf(*range, u"text|field=nosuchfield"));
  const std::u16string words = TextOf(*range, u"text|field=jesus");
  EXPECT_FALSE(words.empty());
  EXPECT_LT(words.size(), plain.size());

  vestamar::test::CapturedLog log(kLogDebug, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_FALSE(TextOf(*range, u"html").empty());
  EXPECT_NE(std::string::npos, log.text().find("Invalid argument: html"));

  // No citation without the window's resource object: none, not an error.
  char16_t* citation = reinterpret_cast<char16_t*>(1);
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
  EXPECT_EQ(200000, range->GetEndEndpoint().m_nLinear);

  auto exact = Over(title);
  exact->SetStart(0);
  exact->SetEnd(CKardoResourceTextRange::kTextLengthCap);
  EXPECT_EQ(TextOf(*exact, u"plain"), capped);
  EXPECT_EQ(static_cast<std::size_t>(CKardoResourceTextRange::kTextLengthCap - 2),
            static_cast<std::size_t>(std::count(capped.begin(), capped.end(), u'a')));
}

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
  void Select(const std::u16string& words) {
    const std::size_t at = text.find(words);
    ASSERT_NE(std::u16string::npos, at);
    range->SetStart(static_cast<std::int32_t>(at) + 1);
    range->SetEnd(static_cast<std::int32_t>(at + words.size()) + 1);
    ASSERT_EQ(words, TextOf(*range, u"plain"));
  }

  KjvChapterTitle made{{KjvCut("John", 3, "John")}};
  FakeTextRangeResource resource;
  CKardoResourceTextRangeImpl doors;
  std::unique_ptr<CKardoResourceTextRange> range;
  std::u16string text;
};

TEST_F(WindowRangeJohn3, ReferenceInfoGivesTheLemmasOverTheirWords) {
  Select(u"God so loved the world");
  std::uint32_t count = 99;
  CKardoResourceTextRangeElement* records = nullptr;
  ASSERT_EQ(0, doors.GetReferenceInfo(range.get(), nullptr, &count, &records));
  ASSERT_GE(count, 3u);
  ASSERT_NE(nullptr, records);
  const std::unique_ptr<CKardoResourceTextRangeElement[]> owned(records);
  EXPECT_EQ(u"God", TextOf(*records[0].range, u"plain"));
  EXPECT_EQ(u"the world", TextOf(*records[count - 1].range, u"plain"));
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::u16string reference(records[i].reference.begin(), records[i].reference.end());
    EXPECT_NE(std::u16string::npos, reference.find(u"strongs+g.")) << i;
    EXPECT_EQ(unicode::ustring(u"jesus"), records[i].fields) << i;
  }
  EXPECT_EQ(unicode::ustring(u"jesus"), range->GetFieldNames());
  EXPECT_EQ(count, range->CountElements(nullptr));

  // A range without elements leaves both outputs cleared.
  range->SetStart(0);
  range->SetEnd(3);
  ASSERT_EQ(0, doors.GetReferenceInfo(range.get(), nullptr, &count, &records));
  EXPECT_EQ(0u, count);
  EXPECT_EQ(nullptr, records);
  EXPECT_THROW(doors.GetReferenceInfo(range.get(), nullptr, nullptr, &records), long);
}

TEST_F(WindowRangeJohn3, FrontDoorListsAndArgumentChecks) {
  Select(u"God so loved the world");
  std::uint32_t count = 7;
  char16_t** list = reinterpret_cast<char16_t**>(1);
  // No scheme of the resource: nothing found, outputs cleared.
  EXPECT_EQ(1, doors.GetReferences(range.get(), u"bible", 0, &count, &list));
  EXPECT_EQ(0u, count);
  EXPECT_EQ(nullptr, list);
  EXPECT_EQ(1, doors.GetDataTypeReferences(range.get(), &count, &list));
  EXPECT_THROW(doors.GetReferences(nullptr, u"bible", 0, &count, &list), long);
  EXPECT_THROW(doors.GetDataTypeReferences(range.get(), nullptr, &list), long);
  // Without a window there is no selection to ask.
  EXPECT_EQ(1, doors.GetSelectionReferences(u"bible", 0, &count, &list));

  char16_t* out = nullptr;
  EXPECT_EQ(0, doors.GetText(range.get(), u"plain", &out));
  EXPECT_EQ(u"God so loved the world", Take(out));
  EXPECT_THROW(doors.GetText(nullptr, u"plain", &out), util::RuntimeError);
  CKardoResourceTextRangeImpl unattached;
  EXPECT_EQ(1, unattached.GetText(range.get(), u"plain", &out));
}

TEST_F(WindowRangeJohn3, CopyGraphicAnswersFalseOffAPicture) {
  Select(u"God");
  range->SetEnd(range->GetStartEndpoint().m_nLinear + 1);
  EXPECT_FALSE(range->CopyGraphic());
  Select(u"God so");
  EXPECT_FALSE(range->CopyGraphic());
}

}  // namespace
}  // namespace window_range_text_test
