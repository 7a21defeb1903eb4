// Window text ranges over a display window: the bounds of a window's
// article, ranges from the selection and the caret, raw values where the
// window shows text the index does not count, saved kinds 1 and 2, bare
// position strings, refusals by kind, the version check and selecting a
// range in the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/collections/name_value_map.h"
#include "core/params/parameter_text.h"
#include "window_range_fixture.h"

namespace window_text_range_test {
namespace {

using text_range_testing::FakeTextRangeResource;
using text_range_testing::KjvChapterTitle;
using window_range_testing::Endpoint;
using window_range_testing::RecordingDisplay;
using window_range_testing::TextOf;
using window_range_testing::ThreeChapters;
using window_range_testing::WindowOverTitle;

// Parses the saved "key=value|key=value" string afresh and gives the value of one key. Tests that
// ask whether a key is there at all use HasKey, so that absence is not mistaken for some value.
unicode::ustring ValueOf(const unicode::ustring& saved, const char16_t* key) {
  NameValueMap map;
  ParseNameValuePairs(map, saved);
  return LookupNameValue(map, key);
}

// Looks among the parsed keys and not in the raw text, so a key's name that happens to occur
// inside a value does not count as the key.
bool HasKey(const unicode::ustring& saved, const char16_t* key) {
  NameValueMap map;
  ParseNameValuePairs(map, saved);
  return UStringMapContains(map, key);
}

// Show must run before WindowRange, PlainRange or Edit, which dereference the title and window it
// makes. Members are destroyed in reverse order: the doors go first, then the display, the window,
// the title and last the resource, so nothing outlives what it was given a pointer or reference
// to. Keep that order when adding a member.
class WindowRangeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  // A window over the title showing `article`, and a display over it.
  void Show(bool continuous, std::int32_t article) {
    // The title comes first because the window is built over it, and the doors are attached last,
    // when everything they are given exists. Each test calls Show once; a second call would
    // replace the title while the earlier window still stood over it.
    title = std::make_unique<KjvChapterTitle>(ThreeChapters(), continuous);
    ASSERT_TRUE(title->opened);
    window = std::make_unique<WindowOverTitle>(title->title(), article);
    display = std::make_unique<RecordingDisplay>(&resource);
    doors.AttachResource(&resource, &title->title());
    doors.AttachDisplay(display.get(), window->window);
  }

  // Init alone gives a plain range, as in PlainRange. The added InitFromDisplay makes this one the
  // window's, so what the tests see differ between the two, such as the bounds and which saved
  // strings are accepted, comes from that call.
  std::unique_ptr<WindowTextRange> WindowRange() {
    auto range = std::make_unique<WindowTextRange>();
    range->Init(&resource, &title->title());
    range->InitFromDisplay(display.get(), window->window);
    return range;
  }

  // A range over the whole title: it is given the resource and title but no display, so no
  // window's article limits it.
  std::unique_ptr<WindowTextRange> PlainRange() {
    auto range = std::make_unique<WindowTextRange>();
    range->Init(&resource, &title->title());
    return range;
  }

  CFEdit& Edit() { return *window->window; }
  // The header's length in raw window positions, or 0 when the window has no header.
  // SetFromWindowPositions counts from the header's start, so body positions need this added;
  // SetSelection takes body positions without it.
  std::int32_t HeaderRaw() { return Edit().GetHeaderList() != nullptr ? Edit().GetHeaderList()->m_nLength : 0; }

  FakeTextRangeResource resource{u"HVR:KJV"};
  std::unique_ptr<KjvChapterTitle> title;
  std::unique_ptr<WindowOverTitle> window;
  std::unique_ptr<RecordingDisplay> display;
  WindowTextRanges doors;
};

// The window shows article 1, the middle one, so that a position can lie before or after its
// bounds.
TEST_F(WindowRangeTest, AViewRangeOfASingleArticleWindowIsBoundToThatArticle) {
  Show(false, 1);
  auto range = WindowRange();
  const std::int32_t first = range->Engine().ArticleStart(1);
  const std::int32_t last = range->Engine().ArticleEnd(1);
  EXPECT_EQ(first, range->GetFirstBound().m_nLinear);
  EXPECT_EQ(last, range->GetLastBound().m_nLinear);

  struct Case {
    const char16_t* position;
    std::int32_t start;
    std::int32_t end;
  };
  // A position reads article.offset.length. For "1.5.3" the start is 5 into the article and the
  // end 5 + 3 = 8. For articles 2 and 0 both ends fall outside the bounds on the same side, so
  // both are held at one bound and the range is empty.
  const Case cases[] = {
      {u"HVR-AOL:2.5.3", last, last},         // a later article: held at the window's article's end
      {u"HVR-AOL:0.5.3", first, first},       // an earlier one: at its start
      {u"HVR-AOL:1.5.3", first + 5, first + 8},  // the window's own article as named
  };
  for (const Case& c : cases) {
    // Fourteen units are the thirteen of a position string and its terminator. A case with a
    // shorter string would be read past its end, so change the count with the strings.
    SCOPED_TRACE(std::string(c.position, c.position + 14));
    ASSERT_EQ(0, range->SetFromPositionString(c.position));
    EXPECT_EQ(c.start, range->GetStartEndpoint().m_nLinear);
    EXPECT_EQ(c.end, range->GetEndEndpoint().m_nLinear);
  }
  // A range that is not the window's spans the whole title.
  auto plain = PlainRange();
  // The same string that the window range held at its end is taken as named here: 5 into article
  // 2.
  ASSERT_EQ(0, plain->SetFromPositionString(u"HVR-AOL:2.5.3"));
  EXPECT_EQ(range->Engine().ArticleStart(2) + 5, plain->GetStartEndpoint().m_nLinear);
}

TEST_F(WindowRangeTest, SelectionsGiveRangesWithRawValuesOnlyWhereTheWindowCountsOtherwise) {
  Show(false, 0);
  const std::int32_t header = HeaderRaw();
  // With an empty header the offsets below could not show that the header's length is added to
  // body positions.
  ASSERT_GT(header, 0);
  // Nothing uncounted: raw and index lengths agree, no raw values.
  Edit().SetSelection(3, 20, true);
  auto range = WindowRange();
  ASSERT_EQ(0, range->SetFromSelection());
  // Endpoints count from the article's start, header included, in index positions. Body position 3
  // therefore becomes the header's index length + 3, and 20 becomes that length + 20.
  const std::int32_t headerIndex = Edit().GetHeaderList()->m_nIndexLength;
  EXPECT_EQ(headerIndex + 3, range->GetStartEndpoint().m_nOffset);
  EXPECT_EQ(headerIndex + 20, range->GetEndEndpoint().m_nOffset);
  // -1 marks a raw offset that is not set. Raw and index lengths are both 17 here, so the index
  // offsets are enough to find the selection again.
  EXPECT_EQ(-1, range->GetStartEndpoint().m_nRawOffset);
  EXPECT_EQ(-1, range->GetEndEndpoint().m_nRawOffset);
  const unicode::ustring saved = range->SaveToString(WindowTextRange::kSaveForPage);
  EXPECT_FALSE(HasKey(saved, u"startex"));
  EXPECT_FALSE(HasKey(saved, u"endex"));
  // The page form records that the range is a window's, and the event form leaves the "view" key
  // out.
  EXPECT_EQ(unicode::ustring(u"yes"), ValueOf(saved, u"view"));
  EXPECT_FALSE(HasKey(range->SaveToString(WindowTextRange::kSaveForEvent), u"view"));

  // Four uncounted positions before the first verse: the same verse text
  // selected gives the same index positions, with no raw values while both
  // ends move alike ...
  window->InsertUncounted(0, u"[1] ");
  Edit().SetSelection(3 + 4, 20 + 4, true);
  auto shifted = WindowRange();
  ASSERT_EQ(0, shifted->SetFromSelection());
  // Raw length 24 - 7 = 17 still equals the index length, so the endpoints match, unset raw
  // offsets included.
  EXPECT_EQ(range->GetStartEndpoint(), shifted->GetStartEndpoint());
  EXPECT_EQ(range->GetEndEndpoint(), shifted->GetEndEndpoint());
  EXPECT_EQ(TextOf(*range, u"plain"), TextOf(*shifted, u"plain"));

  // ... and raw values to find it again when the selection takes in the
  // uncounted text.
  Edit().SetSelection(2, 24, true);
  auto spanning = WindowRange();
  ASSERT_EQ(0, spanning->SetFromSelection());
  // Position 2 lies inside "[1] ", which has no index positions, so the start falls on the body's
  // first index position. The end at 24 has the four uncounted positions before it and becomes 24
  // - 4 = 20.
  EXPECT_EQ(headerIndex, spanning->GetStartEndpoint().m_nOffset);
  EXPECT_EQ(headerIndex + 20, spanning->GetEndEndpoint().m_nOffset);
  // The raw length is 24 - 2 = 22 and the index length 20, so raw offsets are kept. They are the
  // body positions as selected, without the header's length.
  EXPECT_EQ(2, spanning->GetStartEndpoint().m_nRawOffset);
  EXPECT_EQ(24, spanning->GetEndEndpoint().m_nRawOffset);
  const std::u16string text = TextOf(*spanning, u"plain");
  // The text is taken from raw position 2, after "[1", and so begins with the rest of the
  // uncounted text. The index positions alone would lose it.
  EXPECT_EQ(u"] ", text.substr(0, 2));

  // Kinds 1 and 2 round-trip, raw values included.
  for (const int kind : {WindowTextRange::kSaveForPage, WindowTextRange::kSaveForEvent}) {
    SCOPED_TRACE(kind);
    const unicode::ustring form = spanning->SaveToString(kind);
    EXPECT_EQ(unicode::ustring(u"2"), ValueOf(form, u"startex"));
    EXPECT_EQ(unicode::ustring(u"24"), ValueOf(form, u"endex"));
    // A fresh window range, so that its endpoints can come from the saved string alone. It must be
    // a window range for the page form, which carries "view=yes".
    auto back = WindowRange();
    // SetFromString answers true for success, while SetFromPositionString and SetFromSelection
    // answer 0.
    ASSERT_TRUE(back->SetFromString(form.c_str()));
    EXPECT_EQ(spanning->GetStartEndpoint(), back->GetStartEndpoint());
    EXPECT_EQ(spanning->GetEndEndpoint(), back->GetEndEndpoint());
    EXPECT_EQ(text, TextOf(*back, u"plain"));
  }
}

TEST_F(WindowRangeTest, ASelectionEndingAtAnArticlesEndInContinuousTextKeepsThatArticle) {
  Show(true, 0);
  // The boundary asked for below needs article 1 loaded beside article 0, so the window is painted
  // and the count checked first.
  Edit().WindowProc(WM_PAINT, 0, 0);
  ASSERT_GE(Edit().GetLoadedArticleCount(), 2u);
  // Used for its engine, which gives the index position of article 0's end. Its own endpoints are
  // not set.
  auto probe = WindowRange();
  // The body position where article 1 starts; uncounted text at the end of
  // article 0 makes raw and index lengths differ.
  const std::int32_t boundary = Edit().ArticleStartPosition(1, false);
  // Leaves room for the range to start at body position 2, well inside article 0.
  ASSERT_GT(boundary, 10);
  // Adds up raw paragraph lengths and keeps the index of the last paragraph that starts before the
  // boundary. With lengths 10, 15 and 20 and a boundary of 25, the starts are 0, 10 and 25, so the
  // answer is 1.
  const std::size_t lastParaOfFirst = [&] {
    std::int32_t start = 0;
    const CParaList& body = *Edit().GetBodyList();
    std::size_t k = 0;
    for (std::size_t i = 0; i < body.GetParas().size(); ++i) {
      if (start >= boundary) break;
      k = i;
      start += body.GetParas()[i]->m_nLength;
    }
    return k;
  }();
  window->InsertUncounted(lastParaOfFirst, u"** ");
  // Asked again because the three inserted positions have moved article 1; `boundary` is out of
  // date from here on. The header's length is added for SetFromWindowPositions.
  const std::int32_t end = HeaderRaw() + Edit().ArticleStartPosition(1, false);
  auto range = WindowRange();
  // The end position is both the end of article 0 and the start of article 1. The range must take
  // the first reading, or a selection of one article would be saved as reaching into the next.
  range->SetFromWindowPositions(HeaderRaw() + 2, end);
  const Endpoint& e = range->GetEndEndpoint();
  EXPECT_EQ(0u, e.m_nArticle);
  EXPECT_EQ(probe->Engine().ArticleEnd(0), e.m_nLinear);
  // The uncounted "** " makes the raw length greater than the index length, so the end needs its
  // raw offset.
  EXPECT_NE(-1, e.m_nRawOffset);
}

TEST_F(WindowRangeTest, SavedStringsAreRefusedByTheWrongKindOfRangeOrResource) {
  Show(false, 1);
  // Taken from the engine as a number, so it stays good after the temporary range is gone.
  const std::int32_t first = PlainRange()->Engine().ArticleStart(1);
  const unicode::ustring ownId = title->title().GetStoredResourceId();
  const std::u16string id(ownId.begin(), ownId.end());
  // `view` chooses between a window range and a plain one, and `set` is whether that range should
  // accept `text`.
  struct Case {
    const char* name;
    bool view;
    std::u16string text;
    bool set;
  };
  // The articles are numbered 0 to 2, so 3 equals the count and is the first number out of range.
  // It is refused both as a bare position and inside a saved string.
  const Case cases[] = {
      {"bare position string, no id needed", false, u"HVR-AOL:1.10.5", true},
      {"plain range takes a plain string", false, u"pos=HVR-AOL:1.10.5|id=" + id, true},
      {"view range takes a view string", true, u"pos=HVR-AOL:1.10.5|id=" + id + u"|view=yes", true},
      {"plain range refuses a view string", false, u"pos=HVR-AOL:1.10.5|id=" + id + u"|view=yes", false},
      {"view range refuses a pop-up string", true, u"pos=HVR-AOL:1.10.5|id=" + id + u"|popup=yes", false},
      {"another resource", false, u"pos=HVR-AOL:1.10.5|id=HVR:Other", false},
      {"no position", false, u"id=" + id + u"", false},
      {"article at the count", false, u"HVR-AOL:3.0.0", false},
      {"saved article at the count", false, u"pos=HVR-AOL:3.0.0|id=" + id + u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new range for each case: a refused string must leave the start unset, which a range
    // already set by an earlier case could not show.
    auto range = c.view ? WindowRange() : PlainRange();
    EXPECT_EQ(c.set, range->SetFromString(c.text.c_str()));
    if (c.set) {
      // "1.10.5" starts 10 into article 1 and ends at 10 + 5 = 15.
      EXPECT_EQ(first + 10, range->GetStartEndpoint().m_nLinear);
      EXPECT_EQ(first + 15, range->GetEndEndpoint().m_nLinear);
    } else {
      EXPECT_FALSE(range->GetStartEndpoint().IsSet());
    }
  }
}

TEST_F(WindowRangeTest, HintsMoveTheEndsOnlyWhenTheVersionDiffers) {
  Show(false, 0);
  // Set before any range reads a saved string, since this is the version the string's own is
  // compared with.
  resource.version = 1207051200;  // 2008-04-01T12:00:00Z
  const unicode::ustring ownId = title->title().GetStoredResourceId();
  const std::u16string id(ownId.begin(), ownId.end());
  auto whole = PlainRange();
  // A position of length 0 at the article's start; SetEnd then stretches the range over the whole
  // article.
  ASSERT_EQ(0, whole->SetFromPositionString(u"HVR-AOL:1.0.0"));
  const std::int32_t first = whole->Engine().ArticleStart(1);
  whole->SetEnd(whole->Engine().ArticleEnd(1));
  // Hints are cut from the text one unit per index position.
  const unicode::ustring hintText = whole->Engine().GetPlainText(whole->GetStartEndpoint(), whole->GetEndEndpoint());
  const std::u16string article(hintText.begin(), hintText.end());
  // The hints reach as far as offset 48, so a shorter article could not supply them.
  ASSERT_GT(article.size(), 60u);
  // Hints that occur once, further on: the start's hint begins at 30, the
  // end's ends at 48.
  const std::u16string startHint = article.substr(30, 8);
  const std::u16string endHint = article.substr(40, 8);
  // find gives the first occurrence, so equality shows that neither hint also stands earlier in
  // the article, where it could be matched instead.
  ASSERT_EQ(article.find(startHint), 30u);
  ASSERT_EQ(article.find(endHint), 40u);

  struct Case {
    const char16_t* version;
    std::int32_t start;
    std::int32_t end;
  };
  // With the same version the ends are 10 and 10 + 5 = 15. With another version the start goes to
  // where its hint begins, 30, and the end to where its hint ends, 40 + 8 = 48.
  const Case cases[] = {
      {u"2008-04-01T12:00:00Z", 10, 15},  // this version: "pos" as it is
      {u"2007-01-01T00:00:00Z", 30, 48},  // an older one: each end where its hint is now
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version, c.version + 4));
    const std::u16string text = u"pos=HVR-AOL:1.10.5|id=" + id + u"|version=" + c.version + u"|start-hint=" +
                                startHint + u"|start-hint-length=0|end-hint=" + endHint + u"|end-hint-length=0";
    auto range = PlainRange();
    ASSERT_TRUE(range->SetFromString(text.c_str()));
    EXPECT_EQ(first + c.start, range->GetStartEndpoint().m_nLinear);
    EXPECT_EQ(first + c.end, range->GetEndEndpoint().m_nLinear);
  }
}

TEST_F(WindowRangeTest, WithNothingSelectedTheFrontDoorGivesTheRangeAtTheDisplaysPosition) {
  Show(false, 1);
  display->position = u"HVR-AOL:1.12.0";
  // Equal ends make a caret, not a selection, so the range has to come from the display's position
  // set above.
  Edit().SetSelection(5, 5, true);
  std::unique_ptr<WindowTextRange> range;
  ASSERT_EQ(0, doors.CreateTextRangeFromSelection(&range));
  ASSERT_NE(nullptr, range);
  EXPECT_EQ(unicode::ustring(u"HVR-AOL:1.12.0"), range->GetPositionString());

  // With a selection it is the selection, as a window range.
  Edit().SetSelection(2, 9, true);
  ASSERT_EQ(0, doors.CreateTextRangeFromSelection(&range));
  ASSERT_NE(nullptr, range);
  EXPECT_TRUE(range->IsView());
  // 9 - 2 = 7 positions; no uncounted text was inserted, so the index length equals the selected
  // length.
  EXPECT_EQ(7, range->GetEndEndpoint().m_nLinear - range->GetStartEndpoint().m_nLinear);
  // The thrown value is a plain long. A handler matches the exact type, so throwing an int or an
  // exception class would fail here.
  EXPECT_THROW(doors.CreateTextRangeFromSelection(nullptr), long);
}

TEST_F(WindowRangeTest, SelectingARangeSelectsItsTextInTheWindowAndShowsTheCue) {
  Show(false, 0);
  window->InsertUncounted(1, u"[2] ");
  Edit().SetSelection(40, 55, true);
  auto range = WindowRange();
  ASSERT_EQ(0, range->SetFromSelection());
  // Clears the selection, so that 40 and 55 below can come from SelectRange alone.
  Edit().SetSelection(0, 0, true);
  ASSERT_EQ(0, doors.SelectRange(range.get()));
  EXPECT_EQ(40, Edit().GetSelStart());
  EXPECT_EQ(55, Edit().GetSelEnd());
  // The display counts the cues it is asked to show: one for one selected range.
  EXPECT_EQ(1, display->cues);
  EXPECT_THROW(doors.SelectRange(nullptr), long);
}

TEST_F(WindowRangeTest, TheFrontDoorMakesRangesFromStringsAndPositions) {
  Show(false, 0);
  std::unique_ptr<WindowTextRange> range;
  EXPECT_EQ(0, doors.CreateTextRangeFromString(u"HVR-AOL:2.3.4", range));
  ASSERT_NE(nullptr, range);
  EXPECT_EQ(unicode::ustring(u"HVR-AOL:2.3.4"), range->GetPositionString());
  // A refusal answers 1 and also empties the pointer, which still held the range of the call
  // before. Callers can therefore test either.
  EXPECT_EQ(1, doors.CreateTextRangeFromString(u"pos=HVR-AOL:2.3.4|id=HVR:Other", range));
  EXPECT_EQ(nullptr, range);
  EXPECT_EQ(0, doors.CreateTextRangeFromPosition(u"HVR-AOL:1.0.2", range));
  ASSERT_NE(nullptr, range);
  EXPECT_EQ(1, doors.CreateTextRangeFromPosition(u"nowhere", range));
  EXPECT_EQ(nullptr, range);

  // With neither resource nor display attached, NewTextRange throws while CreateTextRange answers
  // null, so callers of the latter must check.
  WindowTextRanges bare;
  EXPECT_THROW(bare.NewTextRange(), util::RuntimeError);
  EXPECT_EQ(nullptr, bare.CreateTextRange());
}

}  // namespace
}  // namespace window_text_range_test
