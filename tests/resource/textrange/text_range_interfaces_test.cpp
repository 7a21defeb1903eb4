// The resource's text-range interfaces worked through an object made by its
// ProgID and bound to the KJV cut (Psalm 119, John 3) opened as a resource:
// ranges made, compared, moved, converted, saved and loaded again, and the
// arrays handed out freed by the caller.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "fake_text_range_resource.h"
#include "kjv_cut_resource.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "resource/textrange/kardo_resource_text_range_impl.h"

namespace text_range_interfaces_test {
namespace {

using KardoRes::CKardoResourceTextRange;
using KardoRes::CKardoResourceTextRangeImpl;
using Owned = std::unique_ptr<IUnknown>;

// A text handed out, taken over and read.
struct TextOut {
  HRESULT result = 0;
  // Kept apart from the text, because a null answer and an empty text both read as an empty
  // string. Update, for one, answers with an empty text that is not null.
  bool null = true;
  std::string text;
};

// Lends the call a slot inside the holder, then copies the answer out as UTF-8. The result owns
// its own string, so it stays valid after the holder is gone at the end of the function.
template <class Call>
TextOut RangeAskText(Call&& call) {
  WideStrArrayHolder held;
  TextOut out;
  out.result = call(held.receive());
  out.null = held.get() == nullptr;
  out.text = unicode::Utf8(held.view());
  return out;
}

// A list of texts handed out, taken over and read.
struct ListOut {
  HRESULT result = 0;
  // As in TextOut, tells a null array from a list without entries; both leave texts empty.
  bool null = true;
  std::vector<std::string> texts;
};

// The count and the array go into one holder, and the loop trusts that count for the number of
// entries to read. A call that leaves the count at zero gives an empty list.
template <class Call>
ListOut RangeAskList(Call&& call) {
  WideStrListHolder held;
  ListOut out;
  out.result = call(held.countSlot(), held.textsSlot());
  out.null = held.get() == nullptr;
  for (std::uint32_t i = 0; i < held.size(); ++i) out.texts.push_back(unicode::Utf8(held[i]));
  return out;
}

// One opened cut serves the whole suite, while each test gets its own implementation object bound
// to it. The helpers hand out ranges as owned pointers and interfaces as borrowed ones.
class TextRangeInterfaces : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { kjv_ = std::make_unique<text_range_testing::KjvCutResource>(); }
  // Frees the cut after the last test, when no object bound to it is left, instead of leaving it
  // to the destruction of statics at exit.
  static void TearDownTestSuite() { kjv_.reset(); }

  // A failed ASSERT here keeps the test body from running, so the tests can rely on an opened cut
  // and a bound object. The binding has to come last and cannot be left out: without it the
  // operations that make ranges answer E_FAIL, as the unbound test at the end shows.
  void SetUp() override {
    ASSERT_TRUE(kjv_->opened());
    object_.reset(CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_KardoResourceTextRangeImpl));
    ASSERT_NE(object_, nullptr);
    auto* impl = dynamic_cast<CKardoResourceTextRangeImpl*>(object_.get());
    ASSERT_NE(impl, nullptr);
    impl->SetResourceAndTitle(&kjv_->resource(), kjv_->title());
  }

  // The pointer belongs to object_ and must not be deleted or kept beyond the test.
  template <class Interface>
  Interface* Face() {
    Interface* face = nullptr;
    EXPECT_EQ(QueryInterfaceAs(object_.get(), &face), S_OK);
    return face;
  }

  // The range of a reference ("bible.64.3.16"), or null.
  Owned Reference(const char16_t* reference) {
    IUnknown* range = nullptr;
    // EXPECT instead of ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failure the caller gets an empty pointer and has to check it.
    EXPECT_EQ(Face<IQelResourceTextRangeCreate>()->CreateFromReference(reference, 0, &range), S_OK)
        << unicode::Utf8(reference);
    return Owned(range);
  }

  // A range over the linear positions [start, end).
  Owned Span(std::int32_t start, std::int32_t end) {
    // The verse only supplies a range bound to the right resource and title; its own positions are
    // replaced at once. The 3 joins both bits, start and end, so Span(100, 200) ends up at exactly
    // 100 and 200.
    Owned range = Reference(u"bible.64.3.16");
    if (range != nullptr) {
      EXPECT_EQ(Face<IQelResourceTextRangeAbsolute>()->SetPositions(range.get(), 3, start, end), S_OK);
    }
    return range;
  }

  std::pair<std::int32_t, std::int32_t> Positions(IUnknown* range) {
    // No test expects -7, so a position the call did not write shows up in the comparison.
    std::int32_t start = -7;
    std::int32_t end = -7;
    EXPECT_EQ(Face<IQelResourceTextRangeAbsolute>()->GetPositions(range, 0, &start, &end), S_OK);
    return {start, end};
  }

  TextOut Text(IUnknown* range, const char16_t* format = u"plain") {
    return RangeAskText(
        [&](char16_t** out) { return Face<IQelResourceTextRangeText>()->GetText(range, format, 0, out); });
  }

  TextOut Position(IUnknown* range) {
    return RangeAskText(
        [&](char16_t** out) { return Face<IQelResourceTextRangeConvert>()->ToPosition(range, 0, out); });
  }

  // A range of the same title whose resource gives another identifier.
  std::unique_ptr<CKardoResourceTextRange> Foreign(std::int32_t start, std::int32_t end) {
    // Built directly, not through the interfaces, since those make ranges of the bound resource.
    // The title stays the same, so only the resource can make an operation turn the range away.
    auto range = std::make_unique<CKardoResourceTextRange>();
    range->Init(&otherResource_, kjv_->title());
    range->SetStart(start);
    range->SetEnd(end);
    return range;
  }

  // Shared by all tests of the suite, which treat it as read only: they change ranges, not the
  // resource.
  static std::unique_ptr<text_range_testing::KjvCutResource> kjv_;
  Owned object_;
  // Foreign ranges are given the address of this resource. They are locals of the test body and so
  // are gone before this member is destroyed.
  text_range_testing::FakeTextRangeResource otherResource_{u"HVR:Other"};
};

std::unique_ptr<text_range_testing::KjvCutResource> TextRangeInterfaces::kjv_;

TEST_F(TextRangeInterfaces, ReferenceRangeReadsItsVerse) {
  Owned verse = Reference(u"bible.64.3.16");
  ASSERT_NE(verse, nullptr);
  const TextOut text = Text(verse.get());
  EXPECT_EQ(text.result, S_OK);
  // Looks for the words inside the text instead of comparing all of it, so whatever else the
  // verse's range holds does not matter.
  EXPECT_NE(text.text.find("For God so loved the world"), std::string::npos) << text.text;
  const auto [start, end] = Positions(verse.get());
  // Strictly less: the range of a verse must hold text and not merely mark a place.
  EXPECT_LT(start, end);
}

// CompareEndPoints: the bits choose the ends, the first set bit deciding;
// 1 for ranges of two resources or no bit; the "isEmpty" test of the pages.
TEST_F(TextRangeInterfaces, CompareEndPointsChoosesEndsByTheFirstBit) {
  auto* face = Face<IQelResourceTextRangeRelative>();
  Owned range = Span(100, 200);
  Owned other = Span(150, 300);
  ASSERT_NE(range, nullptr);
  ASSERT_NE(other, nullptr);
  // The first word of each constant names the end of the first range, the second word the end of
  // the other. StartToEnd therefore compares 100 with 300 and gives -1. In the last case
  // EndToStart alone would give 1, so the -1 shows that only StartToStart was used.
  const struct {
    std::uint32_t which;
    std::int32_t expected;
  } cases[] = {
      {kTextRangeStartToStart, -1},                        // 100 vs 150
      {kTextRangeStartToEnd, -1},                          // 100 vs 300
      {kTextRangeEndToStart, 1},                           // 200 vs 150
      {kTextRangeEndToEnd, -1},                            // 200 vs 300
      {kTextRangeEndToStart | kTextRangeStartToStart, -1},  // bit 0 decides
  };
  for (const auto& c : cases) {
    // 9 is none of the three possible answers, so a result that was not written cannot pass.
    std::int32_t comparison = 9;
    EXPECT_EQ(face->CompareEndPoints(range.get(), other.get(), c.which, 0, &comparison), S_OK) << c.which;
    EXPECT_EQ(comparison, c.expected) << c.which;
  }
  std::int32_t comparison = 9;
  EXPECT_EQ(face->CompareEndPoints(range.get(), range.get(), kTextRangeStartToStart, 0, &comparison), S_OK);
  EXPECT_EQ(comparison, 0);

  // A range with itself and 2: -1 while it holds text, 0 once empty.
  EXPECT_EQ(face->CompareEndPoints(range.get(), range.get(), kTextRangeStartToEnd, 0, &comparison), S_OK);
  // Start against end of the same range: 100 is before 200, hence -1. For the empty range below
  // both are 120, hence 0.
  EXPECT_EQ(comparison, -1);
  Owned empty = Span(120, 120);
  EXPECT_EQ(face->CompareEndPoints(empty.get(), empty.get(), kTextRangeStartToEnd, 0, &comparison), S_OK);
  EXPECT_EQ(comparison, 0);

  comparison = 9;
  EXPECT_EQ(face->CompareEndPoints(range.get(), other.get(), 0, 0, &comparison), S_FALSE) << "no bit";
  // With S_FALSE the result is set to 0, which is also the answer for equal ends. A caller
  // therefore has to look at the return code before reading the comparison.
  EXPECT_EQ(comparison, 0);
  // The positions are the same as those of the range, so the starts would compare equal. Only the
  // other resource can lead to S_FALSE here.
  auto foreign = Foreign(100, 200);
  comparison = 9;
  EXPECT_EQ(face->CompareEndPoints(range.get(), foreign.get(), kTextRangeStartToStart, 0, &comparison), S_FALSE);
  EXPECT_EQ(comparison, 0);
}

// SetEndPoint copies whole ends in bit order and, mended, never leaves the
// ends crossed: the end copied last stays, the other follows.
TEST_F(TextRangeInterfaces, SetEndPointCopiesEndsAndKeepsThemInOrder) {
  auto* face = Face<IQelResourceTextRangeRelative>();
  // In the swapped case the end first becomes 250, giving 100 to 250; then the start becomes 300
  // and pulls the end along to 300. Copied in the opposite order the result would be 250 and 250,
  // so the case fixes the order. Likewise in the 2|8 case the end is 150 first and 300 last.
  const struct {
    const char* name;
    std::int32_t start, end;            // this range
    std::int32_t otherStart, otherEnd;  // the other
    std::uint32_t which;
    std::int32_t expectedStart, expectedEnd;
  } cases[] = {
      {"start from start", 100, 200, 150, 300, kTextRangeSetStartFromStart, 150, 200},
      {"end from end", 100, 200, 150, 300, kTextRangeSetEndFromEnd, 100, 300},
      {"2|8: the end ends at the other's end", 100, 200, 150, 300,
       kTextRangeSetEndFromStart | kTextRangeSetEndFromEnd, 100, 300},
      {"whole other", 100, 200, 150, 300, kTextRangeSetStartFromStart | kTextRangeSetEndFromEnd, 150, 300},
      {"start past the end drags the end", 100, 200, 250, 300, kTextRangeSetStartFromEnd, 300, 300},
      {"end before the start drags the start", 300, 400, 100, 150, kTextRangeSetEndFromStart, 100, 100},
      {"swapped ends: the end copied last stays", 100, 200, 250, 300,
       kTextRangeSetEndFromStart | kTextRangeSetStartFromEnd, 300, 300},
      {"no bit", 100, 200, 150, 300, 0, 100, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both ranges are made anew for each case, because SetEndPoint changes the first one in place.
    Owned range = Span(c.start, c.end);
    Owned other = Span(c.otherStart, c.otherEnd);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(face->SetEndPoint(range.get(), other.get(), c.which), S_OK);
    EXPECT_EQ(Positions(range.get()), std::make_pair(c.expectedStart, c.expectedEnd));
    // The other range is only read, even where an end of the first one is dragged.
    EXPECT_EQ(Positions(other.get()), std::make_pair(c.otherStart, c.otherEnd)) << "the other stays";
  }

  // The copy takes the whole endpoint: the text matches the other's.
  Owned range = Span(100, 200);
  Owned verse = Reference(u"bible.64.3.17");
  ASSERT_EQ(face->SetEndPoint(range.get(), verse.get(), kTextRangeSetStartFromStart | kTextRangeSetEndFromEnd),
            S_OK);
  // Equal positions alone would not show that the copied ends can still be used to read; comparing
  // the texts does.
  EXPECT_EQ(Text(range.get()).text, Text(verse.get()).text);

  Owned kept = Span(100, 200);
  auto foreign = Foreign(10, 20);
  // Refused with S_FALSE and not with an error, and the range keeps its ends, so a caller that
  // ignores the code still holds a valid range.
  EXPECT_EQ(face->SetEndPoint(kept.get(), foreign.get(), kTextRangeSetStartFromStart), S_FALSE);
  EXPECT_EQ(Positions(kept.get()), std::make_pair(100, 200)) << "another resource's range copies nothing";
}

TEST_F(TextRangeInterfaces, SetPositionsMovesTheChosenEndsAndDragsTheOther) {
  auto* face = Face<IQelResourceTextRangeAbsolute>();
  // The value for an end that is not chosen is ignored: "start only" passes 0 as the end and the
  // end stays at 200. With the start set to 500 the end of 200 would lie before it, so it follows
  // to 500. Setting the end to 50 pulls the start back from 100 in the same way.
  const struct {
    const char* name;
    std::uint32_t which;
    std::int32_t start, end;
    std::int32_t expectedStart, expectedEnd;
  } cases[] = {
      {"start only", kTextRangeSetStart, 150, 0, 150, 200},
      {"start past the end drags the end", kTextRangeSetStart, 500, 0, 500, 500},
      {"end only", kTextRangeSetEnd, 0, 300, 100, 300},
      {"end before the start drags the start", kTextRangeSetEnd, 0, 50, 50, 50},
      {"both", kTextRangeSetStart | kTextRangeSetEnd, 10, 20, 10, 20},
      {"neither", 0, 10, 20, 100, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Owned range = Span(100, 200);
    ASSERT_NE(range, nullptr);
    // Choosing neither end is not an error: the call answers S_OK and changes nothing.
    EXPECT_EQ(face->SetPositions(range.get(), c.which, c.start, c.end), S_OK);
    EXPECT_EQ(Positions(range.get()), std::make_pair(c.expectedStart, c.expectedEnd));
  }
}

TEST_F(TextRangeInterfaces, PositionStringsMakeRangesAndNonPositionsNone) {
  Owned verse = Reference(u"bible.64.3.16");
  const TextOut position = Position(verse.get());
  ASSERT_EQ(position.result, S_OK);
  // A search from the back that may only match at 0 tests whether the text starts with the prefix.
  EXPECT_EQ(position.text.rfind("HVR-AOL:", 0), 0u) << position.text;

  auto* create = Face<IQelResourceTextRangeCreate>();
  IUnknown* made = nullptr;
  // The helpers keep texts as UTF-8 while the interfaces take UTF-16, so the position is converted
  // back before it is handed in.
  const unicode::ustring wide = UTF8ToUString(position.text.data(), position.text.size());
  ASSERT_EQ(create->CreateFromPosition(wide.c_str(), 0, &made), S_OK);
  Owned again(made);
  // The round trip must return both ends, not just the start.
  EXPECT_EQ(Positions(again.get()), Positions(verse.get()));

  // The last text has the right prefix and still makes no range, so the prefix alone is not
  // enough.
  for (const char16_t* text : {u"not a position", u"", u"HVR-AOL:999999.0.1"}) {
    // An address that is never followed. It is there so that null after the call proves the slot
    // was cleared.
    made = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(create->CreateFromPosition(text, 0, &made), S_FALSE) << unicode::Utf8(text);
    EXPECT_EQ(made, nullptr);
  }
  made = reinterpret_cast<IUnknown*>(1);
  // A null text counts as one that is no position, S_FALSE, whereas a null out is refused with
  // E_POINTER.
  EXPECT_EQ(create->CreateFromPosition(nullptr, 0, &made), S_FALSE);
  EXPECT_EQ(made, nullptr);
}

// Move, GetPositionInfo and GetElements answer 1 for every failure, whatever
// the inner code.
TEST_F(TextRangeInterfaces, MovesAndElementsReportFailureAsOne) {
  auto* relative = Face<IQelResourceTextRangeRelative>();
  Owned verse = Reference(u"bible.64.3.16");
  ASSERT_NE(verse, nullptr);
  // Taken before the move, as the move changes the range itself and does not return a new one.
  const auto before = Positions(verse.get());

  std::int32_t moved = 9;
  // Moves only the start, two words forward; moved reports how many units were actually covered.
  EXPECT_EQ(relative->Move(verse.get(), kTextRangeStart, u"word", kTextRangeMoveByCount, 2, 0, &moved), S_OK);
  EXPECT_EQ(moved, 2);
  EXPECT_GT(Positions(verse.get()).first, before.first);

  // Each row breaks one thing: the unit is unknown, missing, or cannot be moved by count, or the
  // kind is out of range. The caller sees the same S_FALSE for all of them and cannot tell them
  // apart.
  const struct {
    const char* name;
    const char16_t* unit;
    std::int32_t kind;
  } failures[] = {
      {"unknown unit", u"nonsense", kTextRangeMoveByCount},
      {"no unit", nullptr, kTextRangeMoveByCount},
      {"kind out of range", u"word", 9},
      {"sentences by count", u"sentence", kTextRangeMoveByCount},
  };
  for (const auto& f : failures) {
    moved = 9;
    EXPECT_EQ(relative->Move(verse.get(), kTextRangeStart, f.unit, f.kind, 1, 0, &moved), S_FALSE) << f.name;
  }

  std::int32_t code = 9;
  EXPECT_EQ(relative->GetPositionInfo(verse.get(), kTextRangeStart, u"word", 0, &code), S_OK);
  // A successful answer is not zero here, while the failure below sets the code to 0, so the
  // preset 9 has to disappear in both cases.
  EXPECT_NE(code, 0);
  code = 9;
  EXPECT_EQ(relative->GetPositionInfo(verse.get(), kTextRangeStart, u"nonsense", 0, &code), S_FALSE);
  EXPECT_EQ(code, 0);
}

// Elements come as a new array the caller frees with all it holds; each
// element's range is a range of the resource.
TEST_F(TextRangeInterfaces, ElementsAreHandedOutWhole) {
  Owned verse = Reference(u"bible.64.3.16");
  ASSERT_NE(verse, nullptr);
  std::uint32_t count = 99;
  TextRangeElement* elements = reinterpret_cast<TextRangeElement*>(1);
  // The three ASSERTs must stay ahead of the loop: they end the test before the preset address or
  // a null array could be read or freed.
  ASSERT_EQ(Face<IQelResourceTextRangeElementsAll>()->GetElements(verse.get(), u"", 0, &count, &elements), S_OK);
  ASSERT_GT(count, 0u);
  ASSERT_NE(elements, nullptr);
  bool strongs = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    // An element may come without a text; it is then treated as an empty one.
    const std::string text = unicode::Utf8(elements[i].text != nullptr ? elements[i].text : u"");
    if (text.rfind("strongs", 0) == 0) strongs = true;
    EXPECT_NE(elements[i].range, nullptr) << text;
    if (elements[i].range != nullptr) {
      const auto [start, end] = Positions(elements[i].range);
      // Equal ends are accepted, because an element may mark a place without covering any text.
      EXPECT_LE(start, end) << text;
    }
    // The caller owns everything inside an element. Text and fields are arrays and need delete[],
    // the range is a single object and needs delete; any of them may be null, which both forms
    // accept. The array itself goes last, after the loop, since it holds these pointers.
    delete[] elements[i].text;
    delete elements[i].range;
    delete[] elements[i].fields;
  }
  delete[] elements;
  EXPECT_TRUE(strongs) << "John 3:16 carries Strong's links";
}

// What Save and SaveWithHints write, Load reads back as the same range;
// Update brings a saved form up to date.
TEST_F(TextRangeInterfaces, SavedFormsLoadBackAsTheSameRange) {
  auto* persist = Face<IQelResourceTextRangePersist2>();
  Owned range = Reference(u"bible.19.119.105");
  ASSERT_NE(range, nullptr);
  std::int32_t moved = 0;
  // Moves the start three words into the verse, so the saved form has to carry a place inside the
  // verse and not just the verse.
  ASSERT_EQ(Face<IQelResourceTextRangeRelative>()->Move(range.get(), kTextRangeStart, u"word",
                                                        kTextRangeMoveByCount, 3, 0, &moved),
            S_OK);
  // Positions and text are recorded before saving and serve as the measure for every range loaded
  // below.
  const auto positions = Positions(range.get());
  const std::string text = Text(range.get()).text;

  for (const bool hints : {false, true}) {
    SCOPED_TRACE(hints ? "with hints" : "short");
    const TextOut saved = RangeAskText([&](char16_t** out) {
      return hints ? persist->SaveWithHints(range.get(), 0, out) : persist->Save(range.get(), 0, out);
    });
    ASSERT_EQ(saved.result, S_OK);
    EXPECT_NE(saved.text.find("pos="), std::string::npos) << saved.text;
    // Works in both directions: the form with hints must contain them and the short form must not.
    EXPECT_EQ(saved.text.find("hint") != std::string::npos, hints) << saved.text;
    const unicode::ustring wide = UTF8ToUString(saved.text.data(), saved.text.size());
    IUnknown* loaded = nullptr;
    ASSERT_EQ(persist->Load(wide.c_str(), 0, &loaded), S_OK);
    // Takes ownership at once, so the range is freed even if a later ASSERT ends the test, and the
    // loaded variable can be used again for the updated form.
    Owned back(loaded);
    EXPECT_EQ(Positions(back.get()), positions);
    EXPECT_EQ(Text(back.get()).text, text);

    // The short form comes back as the full form of the same place; the
    // full form is current already and gives an empty text.
    const TextOut updated = RangeAskText([&](char16_t** out) { return persist->Update(wide.c_str(), out); });
    EXPECT_EQ(updated.result, S_OK);
    // An empty text is still a text handed out. Null would mean that there is no answer at all.
    EXPECT_FALSE(updated.null);
    if (hints) {
      EXPECT_EQ(updated.text, "");
    } else {
      EXPECT_NE(updated.text.find("hint"), std::string::npos) << updated.text;
      const unicode::ustring full = UTF8ToUString(updated.text.data(), updated.text.size());
      // The updated text has to be a complete saved form in its own right: it is loaded by itself
      // and must lead to the same positions.
      ASSERT_EQ(persist->Load(full.c_str(), 0, &loaded), S_OK);
      Owned fromUpdate(loaded);
      EXPECT_EQ(Positions(fromUpdate.get()), positions);
    }
  }

  // Another resource's saved form, or no saved form at all, loads nothing.
  for (const char16_t* text : {u"pos=\"HVR-AOL:0.0.5\" id=\"HVR:Other\"", u"garbage", u""}) {
    // The first text is shaped like a saved form but names another resource, so the identifier in
    // it is checked as well as the position.
    IUnknown* loaded = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(persist->Load(text, 0, &loaded), S_FALSE) << unicode::Utf8(text);
    EXPECT_EQ(loaded, nullptr);
  }
}

TEST_F(TextRangeInterfaces, ReferencesOfARange) {
  auto* convert = Face<IQelResourceTextRangeConvert>();
  auto* create = Face<IQelResourceTextRangeCreate>();
  Owned verse = Reference(u"bible.64.3.16");
  ASSERT_NE(verse, nullptr);

  const TextOut reference =
      RangeAskText([&](char16_t** out) { return convert->ToReference(verse.get(), u"bible", 0, out); });
  EXPECT_EQ(reference.result, S_OK);
  // Searched for, not compared whole, so the way the reference is written around the numbers is
  // left open.
  EXPECT_NE(reference.text.find("64.3.16"), std::string::npos) << reference.text;
  const TextOut none =
      RangeAskText([&](char16_t** out) { return convert->ToReference(verse.get(), u"no-such-type", 0, out); });
  // A type without a reference in the range is an ordinary outcome: S_FALSE and a null text, not
  // an error code.
  EXPECT_EQ(none.result, S_FALSE);
  EXPECT_TRUE(none.null);

  // Two verses, at most one asked for, then all.
  Owned two = Reference(u"bible.64.3.16");
  Owned next = Reference(u"bible.64.3.17");
  // Only the end is taken from the next verse. The range then runs from the start of 3:16 to the
  // end of 3:17 and covers both verses.
  ASSERT_EQ(Face<IQelResourceTextRangeRelative>()->SetEndPoint(two.get(), next.get(), kTextRangeSetEndFromEnd), S_OK);
  ListOut list = RangeAskList([&](std::uint32_t* count, char16_t*** out) {
    // The limit of 10 is above the two references there are, so it cuts nothing off.
    return convert->ToReferences(two.get(), u"bible", 10, 0, count, out);
  });
  EXPECT_EQ(list.result, S_OK);
  // An ASSERT, because the next line reads the second entry.
  ASSERT_EQ(list.texts.size(), 2u);
  EXPECT_NE(list.texts[1].find("64.3.17"), std::string::npos) << list.texts[1];
  list = RangeAskList([&](std::uint32_t* count, char16_t*** out) {
    return convert->ToReferences(two.get(), u"no-such-type", 10, 0, count, out);
  });
  EXPECT_EQ(list.result, S_FALSE);
  EXPECT_TRUE(list.null);

  // All references of a range are the names of the data types that have a
  // reference in it, not the references themselves.
  list = RangeAskList(
      [&](std::uint32_t* count, char16_t*** out) { return convert->ToAllReferences(two.get(), 0, count, out); });
  EXPECT_EQ(list.result, S_OK);
  // A single entry although the range covers two verses, so each type is named once and not once
  // per verse.
  EXPECT_EQ(list.texts, (std::vector<std::string>{"bible"}));

  // Every place of a reference, as ranges the caller owns.
  std::uint32_t count = 99;
  IUnknown** ranges = reinterpret_cast<IUnknown**>(1);
  ASSERT_EQ(create->CreateRangesFromReference(u"bible.64.3.16", 5, 0, &count, &ranges), S_OK);
  // Must hold before the first entry is read. The limit passed was 5, yet the verse occurs in only
  // one place.
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(Positions(ranges[0]), Positions(verse.get()));
  // Each range is an object of its own and the array only holds their addresses, so both have to
  // be freed, the ranges first.
  for (std::uint32_t i = 0; i < count; ++i) delete ranges[i];
  delete[] ranges;

  // The first is a well-formed reference to a verse the cut does not hold, the second is no
  // reference at all. Both give S_FALSE with the count and the pointer cleared, and the call for a
  // single range treats them alike.
  for (const char16_t* missing : {u"bible.1.1.1", u"no reference"}) {
    count = 99;
    ranges = reinterpret_cast<IUnknown**>(1);
    EXPECT_EQ(create->CreateRangesFromReference(missing, 5, 0, &count, &ranges), S_FALSE) << unicode::Utf8(missing);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(ranges, nullptr);
    IUnknown* one = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(create->CreateFromReference(missing, 0, &one), S_FALSE) << unicode::Utf8(missing);
    EXPECT_EQ(one, nullptr);
  }
}

TEST_F(TextRangeInterfaces, CopiesSearchesFieldsAndSearchArticles) {
  Owned verse = Reference(u"bible.64.3.16");
  ASSERT_NE(verse, nullptr);

  IUnknown* copy = nullptr;
  ASSERT_EQ(Face<IQelResourceTextRangeDuplicate>()->Duplicate(verse.get(), 0, &copy), S_OK);
  Owned duplicate(copy);
  // A separate object is required; both pointers are owned here, and the same one twice would be
  // freed twice.
  EXPECT_NE(duplicate.get(), verse.get());
  EXPECT_EQ(Positions(duplicate.get()), Positions(verse.get()));
  std::int32_t moved = 0;
  Face<IQelResourceTextRangeRelative>()->Move(duplicate.get(), kTextRangeStart, u"word", kTextRangeMoveByCount, 1,
                                              0, &moved);
  // Also proves that the move took place, since its return code is not looked at.
  EXPECT_NE(Positions(duplicate.get()), Positions(verse.get())) << "the copy moves alone";

  const ListOut hits = RangeAskList([&](std::uint32_t* count, char16_t*** out) {
    return Face<IQelResourceTextRangeSearch>()->Search(u"loved", u"match=exact", 0, count, out);
  });
  EXPECT_EQ(hits.result, S_OK);
  // A search without hits answers S_OK with a null array, unlike the reference calls, which answer
  // S_FALSE when there is nothing to give.
  EXPECT_TRUE(hits.null) << "the resource's query search finds nothing here";

  const TextOut fields =
      RangeAskText([&](char16_t** out) { return Face<IQelResourceTextRangeFields>()->GetFields(verse.get(), 0, out); });
  EXPECT_EQ(fields.result, S_OK);
  EXPECT_FALSE(fields.null);

  // A search article names a position: its range is the position's.
  const TextOut position = Position(verse.get());
  const unicode::ustring wide = UTF8ToUString(position.text.data(), position.text.size());
  IUnknown* made = nullptr;
  // The position text is passed as the article and the second text may be null; the article alone
  // is enough to find the place.
  ASSERT_EQ(Face<IQelResourceTextRangeCreate>()->CreateFromSearchArticle(wide.c_str(), nullptr, 0, &made), S_OK);
  Owned fromArticle(made);
  EXPECT_EQ(Positions(fromArticle.get()), Positions(verse.get()));
  made = reinterpret_cast<IUnknown*>(1);
  // An article that leads nowhere gives S_FALSE and clears the slot, just as a text that is no
  // position does.
  EXPECT_EQ(Face<IQelResourceTextRangeCreate>()->CreateFromSearchArticle(u"nowhere", u"", 0, &made), S_FALSE);
  EXPECT_EQ(made, nullptr);
}

TEST_F(TextRangeInterfaces, TextInNamedFormatsAndABadKind) {
  Owned verse = Reference(u"bible.64.3.16");
  ASSERT_NE(verse, nullptr);
  const TextOut plain = Text(verse.get());
  EXPECT_EQ(plain.result, S_OK);
  const TextOut options = Text(verse.get(), u"text");
  EXPECT_EQ(options.result, S_OK);
  // Two names for the same output: "text" must read exactly like "plain".
  EXPECT_EQ(options.text, plain.text);
  const TextOut bad = Text(verse.get(), u"kind=\"pictures\"");
  // A bad kind is the caller's mistake and gets an error code, not the S_FALSE used where there is
  // merely nothing to find. The out is null all the same.
  EXPECT_EQ(bad.result, E_INVALIDARG);
  EXPECT_TRUE(bad.null);
}

// Outs are cleared first and a null one refused; a null range, or an
// object that is no range, is an invalid argument.
TEST_F(TextRangeInterfaces, NullOutsAndNullRangesAreRefused) {
  Owned verse = Reference(u"bible.64.3.16");
  ASSERT_NE(verse, nullptr);
  IUnknown* range = verse.get();
  // A valid object that is not a range. It shows that the argument's type is examined and that a
  // null check alone would not do.
  IUnknown* notARange = object_.get();
  auto* text = Face<IQelResourceTextRangeText>();
  auto* relative = Face<IQelResourceTextRangeRelative>();
  auto* absolute = Face<IQelResourceTextRangeAbsolute>();
  auto* convert = Face<IQelResourceTextRangeConvert>();
  auto* duplicate = Face<IQelResourceTextRangeDuplicate>();
  auto* persist = Face<IQelResourceTextRangePersist2>();
  auto* fields = Face<IQelResourceTextRangeFields>();
  auto* elements = Face<IQelResourceTextRangeElementsAll>();
  auto* create = Face<IQelResourceTextRangeCreate>();
  auto* search = Face<IQelResourceTextRangeSearch>();

  // Each call on a range argument, with its outs given.
  const std::vector<std::pair<const char*, std::function<HRESULT(IUnknown*)>>> onRange = {
      {"GetText", [&](IUnknown* r) { char16_t* t = nullptr; return text->GetText(r, u"plain", 0, &t); }},
      {"CompareEndPoints", [&](IUnknown* r) { std::int32_t c = 0; return relative->CompareEndPoints(r, range, 1, 0, &c); }},
      {"CompareEndPoints other", [&](IUnknown* r) { std::int32_t c = 0; return relative->CompareEndPoints(range, r, 1, 0, &c); }},
      {"SetEndPoint", [&](IUnknown* r) { return relative->SetEndPoint(r, range, 1); }},
      {"SetEndPoint other", [&](IUnknown* r) { return relative->SetEndPoint(range, r, 1); }},
      {"Move", [&](IUnknown* r) { std::int32_t m = 0; return relative->Move(r, 1, u"word", 0, 1, 0, &m); }},
      {"GetPositionInfo", [&](IUnknown* r) { std::int32_t p = 0; return relative->GetPositionInfo(r, 1, u"word", 0, &p); }},
      {"GetPositions", [&](IUnknown* r) { std::int32_t s = 0, e = 0; return absolute->GetPositions(r, 0, &s, &e); }},
      {"SetPositions", [&](IUnknown* r) { return absolute->SetPositions(r, 3, 1, 2); }},
      {"ToPosition", [&](IUnknown* r) { char16_t* t = nullptr; return convert->ToPosition(r, 0, &t); }},
      {"ToReference", [&](IUnknown* r) { char16_t* t = nullptr; return convert->ToReference(r, u"bible", 0, &t); }},
      {"ToReferences", [&](IUnknown* r) { std::uint32_t n = 0; char16_t** t = nullptr; return convert->ToReferences(r, u"bible", 2, 0, &n, &t); }},
      {"ToAllReferences", [&](IUnknown* r) { std::uint32_t n = 0; char16_t** t = nullptr; return convert->ToAllReferences(r, 0, &n, &t); }},
      {"Duplicate", [&](IUnknown* r) { IUnknown* c = nullptr; return duplicate->Duplicate(r, 0, &c); }},
      {"Save", [&](IUnknown* r) { char16_t* t = nullptr; return persist->Save(r, 0, &t); }},
      {"SaveWithHints", [&](IUnknown* r) { char16_t* t = nullptr; return persist->SaveWithHints(r, 0, &t); }},
      {"GetFields", [&](IUnknown* r) { char16_t* t = nullptr; return fields->GetFields(r, 0, &t); }},
      {"GetElements", [&](IUnknown* r) { std::uint32_t n = 0; TextRangeElement* e = nullptr; return elements->GetElements(r, u"", 0, &n, &e); }},
  };
  for (const auto& [name, call] : onRange) {
    // Both kinds of wrong argument get the same code, so a caller cannot tell a missing range from
    // a foreign object.
    EXPECT_EQ(call(nullptr), E_INVALIDARG) << name << " with a null range";
    EXPECT_EQ(call(notARange), E_INVALIDARG) << name << " with an object that is no range";
  }

  // Each call with a null out (one of a pair at a time); the given one of a
  // pair is still cleared.
  std::int32_t value = 5;
  std::uint32_t count = 5;
  // The two flags say which of the shared variables the call is expected to set to 0. A row
  // without a flag does not hand that variable over, so it must keep its 5.
  struct NullOut {
    const char* name;
    std::function<HRESULT()> call;
    bool clearsValue;
    bool clearsCount;
  };
  // The null out is refused before the other arguments are judged: "saved" carries no position and
  // "a" names no article, and still the answer is E_POINTER and not S_FALSE.
  const NullOut nullOuts[] = {
      {"GetText", [&] { return text->GetText(range, u"plain", 0, nullptr); }, false, false},
      {"CompareEndPoints", [&] { return relative->CompareEndPoints(range, range, 1, 0, nullptr); }, false, false},
      {"Move", [&] { return relative->Move(range, 1, u"word", 0, 1, 0, nullptr); }, false, false},
      {"GetPositionInfo", [&] { return relative->GetPositionInfo(range, 1, u"word", 0, nullptr); }, false, false},
      {"GetPositions start", [&] { return absolute->GetPositions(range, 0, nullptr, &value); }, true, false},
      {"GetPositions end", [&] { return absolute->GetPositions(range, 0, &value, nullptr); }, true, false},
      {"CreateFromPosition", [&] { return create->CreateFromPosition(u"HVR-AOL:0.0.1", 0, nullptr); }, false, false},
      {"CreateFromReference", [&] { return create->CreateFromReference(u"bible.64.3.16", 0, nullptr); }, false, false},
      {"CreateRangesFromReference",
       [&] { return create->CreateRangesFromReference(u"bible.64.3.16", 2, 0, &count, nullptr); }, false, true},
      {"CreateFromSearchArticle", [&] { return create->CreateFromSearchArticle(u"a", u"b", 0, nullptr); }, false,
       false},
      {"ToPosition", [&] { return convert->ToPosition(range, 0, nullptr); }, false, false},
      {"ToReference", [&] { return convert->ToReference(range, u"bible", 0, nullptr); }, false, false},
      {"ToReferences", [&] { return convert->ToReferences(range, u"bible", 2, 0, &count, nullptr); }, false, true},
      {"ToAllReferences", [&] { return convert->ToAllReferences(range, 0, nullptr, nullptr); }, false, false},
      {"Duplicate", [&] { return duplicate->Duplicate(range, 0, nullptr); }, false, false},
      {"Search", [&] { return search->Search(u"love", u"", 0, &count, nullptr); }, false, true},
      {"Load", [&] { return persist->Load(u"saved", 0, nullptr); }, false, false},
      {"Save", [&] { return persist->Save(range, 0, nullptr); }, false, false},
      {"SaveWithHints", [&] { return persist->SaveWithHints(range, 0, nullptr); }, false, false},
      {"Update", [&] { return persist->Update(u"saved", nullptr); }, false, false},
      {"GetFields", [&] { return fields->GetFields(range, 0, nullptr); }, false, false},
      {"GetElements", [&] { return elements->GetElements(range, u"", 0, &count, nullptr); }, false, true},
  };
  for (const NullOut& n : nullOuts) {
    // Set again before every row, otherwise a 0 left by one call would pass as the clearing done
    // by the next.
    value = 5;
    count = 5;
    EXPECT_EQ(n.call(), E_POINTER) << n.name;
    // With a null start, GetPositions still turns the value given for the end from 5 into 0, and
    // the same holds the other way round. A caller never reads an old position after the refusal.
    EXPECT_EQ(value, n.clearsValue ? 0 : 5) << n.name;
    EXPECT_EQ(count, n.clearsCount ? 0u : 5u) << n.name;
  }
  // A newly made range of the same verse is the measure. It lives until the end of this statement,
  // long enough for its positions to be read.
  EXPECT_EQ(Positions(range), Positions(Reference(u"bible.64.3.16").get())) << "nothing was done to the range";
}

// The resource object carries the operations itself, over its own title;
// code that holds it reaches them through the class, not QueryInterface.
TEST_F(TextRangeInterfaces, ResourceObjectCarriesTheOperations) {
  KardoRes::CKardoResource& resource = kjv_->resource();
  // Plain conversions to base classes, resolved when the test is compiled. They would stop
  // compiling if the resource no longer derived from these interfaces.
  IQelResourceTextRangeCreate& create = resource;
  IQelResourceTextRangeText& text = resource;
  IUnknown* made = nullptr;
  ASSERT_EQ(create.CreateFromReference(u"bible.64.3.16", 0, &made), S_OK);
  Owned verse(made);
  WideStrArrayHolder plain;
  ASSERT_EQ(text.GetText(verse.get(), u"plain", 0, plain.receive()), S_OK);
  // The range was made by the resource and is read here through the separate implementation object
  // as well. Ranges can pass between the two because both work on the same resource and title.
  EXPECT_EQ(unicode::Utf8(plain.view()), Text(verse.get()).text);
}

// Bound to nothing (as made by the ProgID, or a display without a
// resource) the operations that make ranges fail without crashing.
TEST(TextRangeInterfacesUnbound, MakingRangesFailsWithoutAResource) {
  // Made without the fixture, so nobody calls SetResourceAndTitle and both links stay null.
  Owned object(CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_KardoResourceTextRangeImpl));
  ASSERT_NE(object, nullptr);
  IQelResourceTextRangeCreate* create = nullptr;
  ASSERT_EQ(QueryInterfaceAs(object.get(), &create), S_OK);
  IUnknown* range = reinterpret_cast<IUnknown*>(1);
  // E_FAIL and not S_FALSE: without a resource the question cannot be answered at all, which
  // differs from a text that names no place. The slot is cleared even so.
  EXPECT_EQ(create->CreateFromPosition(u"HVR-AOL:0.0.1", 0, &range), E_FAIL);
  EXPECT_EQ(range, nullptr);
  EXPECT_EQ(create->CreateFromReference(u"bible.64.3.16", 0, &range), E_FAIL);
  EXPECT_EQ(create->CreateFromSearchArticle(u"a", u"b", 0, &range), E_FAIL);
  IQelResourceTextRangePersist2* persist = nullptr;
  ASSERT_EQ(QueryInterfaceAs(object.get(), &persist), S_OK);
  // The text has the shape of a saved position, so the missing resource is what makes the load
  // fail.
  EXPECT_EQ(persist->Load(u"pos=\"HVR-AOL:0.0.1\"", 0, &range), E_FAIL);
  EXPECT_EQ(range, nullptr);
  std::uint32_t count = 3;
  char16_t** texts = nullptr;
  IQelResourceTextRangeSearch* search = nullptr;
  ASSERT_EQ(QueryInterfaceAs(object.get(), &search), S_OK);
  EXPECT_EQ(search->Search(u"love", u"", 0, &count, &texts), E_FAIL);
  // The count drops from 3 to 0 although the search failed, so a loop over the results would not
  // run.
  EXPECT_EQ(count, 0u);
}

}  // namespace
}  // namespace text_range_interfaces_test
