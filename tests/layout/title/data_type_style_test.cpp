/*
 * Tests how a title recolours a run's format from colour texts registered by data-type name.
 * StyleColors serves those texts from a map and registers itself for as long as the fixture lives.
 * A run's references are tried first and the language of its format after them. The result is
 * either the format passed in or another one from the title's format list, so many tests compare
 * pointers to see whether styling took place.
 */
#include "layout/title/data_type_style.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/color/parse_color_string.h"
#include "core/interfaces/word_link_data_types.h"
#include "layout/format/format.h"
#include "layout/format/format_list.h"
#include "layout/format/log_font.h"
#include "layout/runs/run.h"
#include "layout/title/title.h"
#include "layout/base/title_interface.h"

namespace {

// Colour texts by data-type name, as the front end's WordLink data types
// answer them.
class StyleColors : public IWordLinkDataTypes {
 public:
  // Registration is global, so only one of these can be in use at a time. The destructor takes it
  // back, or later lookups would reach a dead object.
  StyleColors() { RegisterWordLinkDataTypes(this); }
  ~StyleColors() override { RegisterWordLinkDataTypes(nullptr); }
  bool FindDataType(std::u16string_view name, WordLinkDataTypeInfo& info) override {
    const auto found = colors.find(std::u16string(name));
    // An unknown name answers false and leaves info alone, which lets a test leave a colour out
    // simply by not adding it.
    if (found == colors.end()) return false;
    info.textColor = unicode::ustring(found->second.c_str());
    return true;
  }
  std::map<std::u16string, std::u16string> colors;
};

class DataTypeStyleTest : public testing::Test {
 protected:
  void SetUp() override {
    auto list = std::make_unique<CFormatList>(96);
    // The pointer is taken before the move, after which the title owns the list.
    formats = list.get();
    title.SetFormatList(std::move(list));
  }

  // Language 1033 is US English, so a format made with the default falls under "text+en" wherever
  // a test registers that name.
  CFormat* Format(std::uint32_t flags, std::uint16_t language = 1033) {
    FormatRecord record;
    record.font = DefaultLogFont();
    record.flags = flags;
    record.color = 0x000000;
    record.language = language;
    return formats->FindOrAddFromRecord(record, true);
  }

  // A run whose code holds a Hebrew and a Greek Strong's number.
  static std::unique_ptr<CRun> NumbersRun(std::uint16_t flags = CRun::kLink, std::uint16_t state = 0) {
    auto run = std::make_unique<CRun>();
    // The Hebrew reference is looked up before the Greek one, and the tests below rely on that
    // order.
    run->SetLink(">[1]2");
    run->SetFlags(flags);
    run->SetState(state);
    return run;
  }

  CFormat* Styled(CFormat* format, const CRun& run) {
    ITitle& asRunsSeeIt = title;
    return asRunsSeeIt.ApplyDataTypeStyle(format, run);
  }

  // Declared before the title, so the colours are registered before the title exists and stay so
  // until it is gone.
  StyleColors colors;
  CTitle title;
  CFormatList* formats = nullptr;
};

// Only the Greek name has a colour, so the failed Hebrew lookup must not end the search.
TEST_F(DataTypeStyleTest, ReferenceColours) {
  colors.colors[u"strongs+g"] = u"#ff0000";
  CFormat* plain = Format(CFormat::kNavy);
  CFormat* styled = Styled(plain, *NumbersRun());
  ASSERT_NE(styled, plain);
  EXPECT_EQ(styled->GetFlags() & 0x1EC0, CFormat::kTextColor);
  // The text #ff0000 has red first, while the stored colour keeps red in the low byte, hence
  // 0x0000FF.
  EXPECT_EQ(styled->GetTextColor(), 0x0000FFu);
  // Styling again finds the same format rather than adding one.
  const int count = formats->GetCount();
  EXPECT_EQ(Styled(plain, *NumbersRun()), styled);
  EXPECT_EQ(formats->GetCount(), count);
}

// "hot" counts as a result: it swaps the text colour flag for the hot one, and the Greek green is
// not applied.
TEST_F(DataTypeStyleTest, HotLinksAndTheFirstColourThatApplies) {
  colors.colors[u"strongs+h"] = u"hot";
  colors.colors[u"strongs+g"] = u"#00ff00";
  CFormat* styled = Styled(Format(CFormat::kTextColor), *NumbersRun());
  EXPECT_EQ(styled->GetFlags() & (CFormat::kTextColor | CFormat::kHotColor), CFormat::kHotColor);

  // "auto" is no colour: the next reference's colour applies.
  colors.colors[u"strongs+h"] = u"auto";
  // A new title with its own list, so the formats made above play no part.
  CTitle fresh;
  fresh.SetFormatList(std::make_unique<CFormatList>(96));
  FormatRecord record;
  record.font = DefaultLogFont();
  CFormat* base = fresh.GetFormatList()->FindOrAddFromRecord(record, true);
  CFormat* green = fresh.ApplyDataTypeStyle(base, *NumbersRun());
  EXPECT_EQ(green->GetTextColor(), 0x00FF00u);
}

TEST_F(DataTypeStyleTest, LanguageStylesRunsWithoutReferences) {
  colors.colors[u"text+en"] = u"#0000ff";
  CRun plainRun;
  struct Case {
    std::uint16_t language;
    bool styled;
  };
  // 257 to 263, 1800, 1809 to 1814, 1824 and 1825 count as English.
  for (const Case& c : {Case{1033, true}, Case{257, true}, Case{263, true}, Case{1800, true}, Case{1814, true},
                        Case{1825, true}, Case{264, false}, Case{1808, false}}) {
    SCOPED_TRACE(c.language);
    CFormat* base = Format(0, c.language);
    CFormat* styled = Styled(base, plainRun);
    // Without a colour the very same format comes back, so comparing addresses is enough.
    EXPECT_EQ(styled != base, c.styled);
    if (c.styled) {
      EXPECT_EQ(styled->GetTextColor(), 0xFF0000u);
    }
  }
}

TEST_F(DataTypeStyleTest, ReferencesWithoutColourFallBackToTheLanguage) {
  // Neither Strong's name is in the map, so both lookups fail and the format's language, 1033,
  // decides.
  colors.colors[u"text+en"] = u"#0000ff";
  CFormat* styled = Styled(Format(0), *NumbersRun());
  EXPECT_EQ(styled->GetTextColor(), 0xFF0000u);
}

TEST_F(DataTypeStyleTest, ScriptureKeepsInlineNumbersInTheTextColour) {
  // No "text+en" is registered, so a text colour can only come from the reference and never from
  // the language.
  colors.colors[u"strongs+h"] = u"#ff0000";
  title.SetOptions(CTitle::kScriptureText);
  struct Case {
    std::uint16_t flags;
    std::uint16_t state;
    bool styled;
  };
  // In a scripture title a Bible text link stays uncoloured unless its state has 0x200; a link
  // without the Bible text flag is coloured as usual.
  for (const Case& c : {Case{CRun::kLink | CRun::kBibleText, 0, false},
                        Case{CRun::kLink | CRun::kBibleText, 0x200, true}, Case{CRun::kLink, 0, true}}) {
    SCOPED_TRACE(testing::Message() << c.flags << " " << c.state);
    CTitle scripture;
    scripture.SetOptions(CTitle::kScriptureText);
    scripture.SetFormatList(std::make_unique<CFormatList>(96));
    FormatRecord record;
    record.font = DefaultLogFont();
    CFormat* base = scripture.GetFormatList()->FindOrAddFromRecord(record, true);
    CFormat* styled = scripture.ApplyDataTypeStyle(base, *NumbersRun(c.flags, c.state));
    EXPECT_EQ((styled->GetFlags() & CFormat::kTextColor) != 0, c.styled);
  }
}

// No colours are registered, so the rows show the clearing alone. A plain link with references
// loses its underlines and colours but keeps bold, unless the title has option 0x8000. A footnote
// link loses navy and green and keeps its underline, except in the row with the alternative flag
// and a mark code.
TEST_F(DataTypeStyleTest, StoredLinkStylingGivesWay) {
  const std::uint32_t linkStyle = CFormat::kUnderline | CFormat::kDoubleUnderline | CFormat::kBlue |
                                  CFormat::kHotColor | CFormat::kBold;
  struct Case {
    const char* name;
    std::uint16_t flags;
    const char* code;
    std::uint32_t formatFlags;
    std::uint32_t options;
    std::uint32_t wantFlags;
  };
  const Case cases[] = {
      {"plain link: all link styling", CRun::kLink, ">[1]2", linkStyle, 0, CFormat::kBold},
      {"title keeps stored styles", CRun::kLink, ">[1]2", linkStyle, 0x8000, linkStyle},
      {"footnote link: link colours", CRun::kLink | CRun::kFootnoteLink, ">[1]2",
       CFormat::kNavy | CFormat::kGreen | CFormat::kUnderline, 0, CFormat::kUnderline},
      {"footnote link with a mark code: underline too", CRun::kLink | CRun::kFootnoteLinkAlt, "=sstrg.1.5",
       CFormat::kNavy | CFormat::kUnderline, 0, 0},
      {"footnote link without link colours", CRun::kLink | CRun::kFootnoteLink, "=sstrg.1.5", CFormat::kUnderline, 0,
       CFormat::kUnderline},
      {"no references: nothing cleared", CRun::kLink, ">", linkStyle, 0, linkStyle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTitle linked;
    linked.SetOptions(c.options);
    linked.SetFormatList(std::make_unique<CFormatList>(96));
    FormatRecord record;
    record.font = DefaultLogFont();
    record.flags = c.formatFlags;
    CFormat* base = linked.GetFormatList()->FindOrAddFromRecord(record, true);
    CRun run;
    run.SetLink(c.code);
    run.SetFlags(c.flags);
    CFormat* styled = linked.ApplyDataTypeStyle(base, run);
    // The mask limits the comparison to the link styling, bold and the bits of 0x1FC0.
    EXPECT_EQ(styled->GetFlags() & (linkStyle | 0x1FC0), c.wantFlags);
  }
}

TEST_F(DataTypeStyleTest, RequestWithoutTitleFormatOrList) {
  colors.colors[u"text+en"] = u"#0000ff";
  CFormat* base = Format(0);
  CFormat* format = base;
  HvrUtil::DataTypeStyleRequest request;
  // Points at the caller's variable, through which the result is returned: a styled format
  // replaces the one stored there.
  request.format = &format;
  HvrUtil::ApplyDataTypeStyle(request);  // no title
  EXPECT_EQ(format, base);
  request.title = &title;
  HvrUtil::ApplyDataTypeStyle(request);  // no format list
  EXPECT_EQ(format, base);
  request.formatList = formats;
  // With title, list and format all present the language colour applies, although the request has
  // no run.
  HvrUtil::ApplyDataTypeStyle(request);
  EXPECT_NE(format, base);
  format = nullptr;
  HvrUtil::ApplyDataTypeStyle(request);
  EXPECT_EQ(format, nullptr);
  request.format = nullptr;
  // Passes if the call returns, as there is no variable left to look at.
  HvrUtil::ApplyDataTypeStyle(request);
}

TEST_F(DataTypeStyleTest, CodeTextWithoutRunIsNotParsed) {
  colors.colors[u"strongs+h"] = u"#ff0000";
  CFormat* base = Format(0);
  CFormat* format = base;
  HvrUtil::DataTypeStyleRequest request;
  request.title = &title;
  // The same kind of code that gives references when it comes from a run. Given only as text it
  // yields none, and with no "text+en" colour registered the format stays as it was.
  request.codeText = ">[1]";
  request.flags = CRun::kLink;
  request.formatList = formats;
  request.format = &format;
  HvrUtil::ApplyDataTypeStyle(request);
  EXPECT_EQ(format, base);
}

}  // namespace
