// Saved forms of a text range: the short and the full form, restoring with
// the identifier and view checks, text hints found again after the text
// changed (exactly and approximately), updating a form to the current
// version, and hostile forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/collections/name_value_map.h"
#include "core/params/parameter_text.h"
#include "core/time/iso8601.h"
#include "core/unicode/ustring.h"
#include "kjv_chapter_title.h"
#include "range_title_fixture.h"
#include "resource/textrange/kardo_resource_text_range.h"

namespace text_range_persist_test {
namespace {

using KardoRes::CKardoResourceTextRange;
using text_range_testing::ArticleTexts;
using text_range_testing::FakeTextRangeResource;
using text_range_testing::RangeTitle;

// Checks that a range saved as text comes back in the right place, in the same edition or in a
// changed one. Edited joins a small title, a resource with a version and a range; TwoEditions
// saves a range in the first edition so that it can be restored or updated in a second. The
// version decides the path: when the form's version is the current one its position is taken as it
// stands, otherwise the hints saved around both ends are looked up in the new text. The stored
// identifier has to be set before a form with an id can be restored. The last test repeats the
// search over a real chapter.
constexpr char16_t kId[] = u"HVR:Sample";
// Only equality between a form's version and the resource's matters in these tests. The strings
// appear again inside saved forms, so the two must be changed together.
const std::int32_t kVersion1 = ParseIsoDateTime(u"2004-05-17T13:05:00Z");
const std::int32_t kVersion2 = ParseIsoDateTime(u"2006-01-02T03:04:05Z");

const std::u16string kVerse1 = u"In the beginning God created the heaven and the earth.";
const std::u16string kVerse2 =
    u"And the earth was without form, and void; and darkness was upon the face of the deep.";
const std::u16string kVerse3 = u"And God said, Let there be light: and there was light.";

// Two articles without headers, so positions in article 0 are plain text offsets plus one for each
// paragraph end. Verse 1 has 54 units and verse 2 therefore starts at 55. Text passed as before
// moves everything after it by its length; a changed verse2 alters the words themselves.
std::vector<ArticleTexts> Edition(const std::u16string& before = u"", const std::u16string& verse2 = kVerse2) {
  return {
      {std::nullopt, std::vector<std::u16string>{before + kVerse1, verse2, kVerse3}},
      {std::nullopt, std::vector<std::u16string>{u"Second article text."}},
  };
}

// A title of one edition with a range over it, the resource at a version.
struct Edited {
  // The version and the stored identifier are set before the range is made, so every range a test
  // receives already belongs to a complete edition. The members are declared so that the range is
  // destroyed before the title and the resource it was made over.
  explicit Edited(const std::vector<ArticleTexts>& articles, std::int32_t version) : made(articles) {
    resource.version = version;
    made.title().SetStoredResourceId(kId);
    range = made.Range(resource);
  }
  // The linear position of the first occurrence of `text` in the article's
  // plain text, counted from the title's start: one unit per position in
  // these body-only articles.
  std::int32_t Find(const std::u16string& text) {
    // A start that is not set has no article, so the lower bound stands in for it. Otherwise the
    // article searched is the one the start is in, which makes the result depend on the current
    // range.
    const auto extent = range->GetArticleExtent(range->GetStart().IsSet() ? range->GetStart() : range->GetLowerBound());
    const unicode::ustring plain = range->GetPlainText(extent.first, extent.second);
    const std::u16string units(plain.begin(), plain.end());
    const std::size_t at = units.find(text);
    // Not fatal, since a function that returns a value cannot use ASSERT. After a miss the code
    // goes on with -1 as the index, and the failure reported here is the one to look at.
    EXPECT_NE(std::u16string::npos, at) << "no such text";
    return extent.first.m_nLinear + static_cast<std::int32_t>(at);
  }
  // Selects the first occurrence only, so the text passed in has to be distinctive enough.
  void Select(const std::u16string& text) {
    // Find searches the article that holds the start. Going back to 0 first makes the search begin
    // in article 0 wherever an earlier step left the range.
    range->SetStart(0);
    const std::int32_t at = Find(text);
    range->SetStart(at);
    range->SetEnd(at + static_cast<std::int32_t>(text.size()));
  }
  std::u16string Selected() {
    const unicode::ustring plain = range->GetPlainText(range->GetStart(), range->GetEnd());
    std::u16string units(plain.begin(), plain.end());
    // The plain text can end in a zero unit, which would make the comparison with a literal fail.
    if (!units.empty() && units.back() == 0) units.pop_back();
    return units;
  }

  // The order of these members is the order of construction, and the reverse of destruction: the
  // range goes first, then the resource, then the title.
  RangeTitle made;
  FakeTextRangeResource resource{kId};
  std::unique_ptr<CKardoResourceTextRange> range;
};

std::u16string PersistedUnits(const unicode::ustring& text) { return std::u16string(text.begin(), text.end()); }

// The position reads article, offset, length: 12 to 19 in article 0 is 0.12.7. Flags and raw
// offsets are left out until they are set, and then appear in a fixed order, with view after id.
TEST(TextRangeSave, ShortFormWritesOnlyWhatIsSet) {
  Edited e(Edition(), kVersion1);
  ASSERT_TRUE(e.made.opened);
  e.range->SetStart(12);
  e.range->SetEnd(19);
  EXPECT_EQ(u"|pos=HVR-AOL:0.12.7|id=HVR:Sample", PersistedUnits(e.range->Save(CKardoResourceTextRange::kSaveShort)));

  e.range->SetPopupFlag(true);
  e.range->SetViewFlag(true);
  // The second argument is the raw offset of the endpoint, written as startex and endex. Negative
  // values are kept as they are.
  e.range->SetStart(12, 3);
  e.range->SetEnd(19, -7);
  EXPECT_EQ(u"|pos=HVR-AOL:0.12.7|popup=yes|id=HVR:Sample|view=yes|startex=3|endex=-7",
            PersistedUnits(e.range->Save(CKardoResourceTextRange::kSaveShort)));
}

// "God created" covers 17 to 28 in verse 1. The start hint is the text from 7 to 27, the end hint
// the text from 18 to 38, so each reaches 10 units to both sides of its own end.
TEST(TextRangeSave, FullFormHasVersionAndUniqueHintsAroundBothEnds) {
  Edited e(Edition(), kVersion1);
  e.Select(u"God created");
  NameValueMap map;
  // The map keeps the pairs in the order in which they were written, so the list of names below
  // also checks the order of the saved form.
  ParseNameValuePairs(map, e.range->Save(CKardoResourceTextRange::kSaveFull));
  std::vector<std::u16string> names;
  for (const auto& pair : map) names.push_back(PersistedUnits(pair.first));
  // The text begins with "|": an empty first item.
  EXPECT_EQ((std::vector<std::u16string>{u"", u"pos", u"id", u"version", u"start-article-length", u"end-article-length",
                                         u"start-hint", u"start-hint-length", u"end-hint", u"end-hint-length"}),
            names);
  EXPECT_EQ(u"2004-05-17T13:05:00Z", PersistedUnits(LookupNameValue(map, u"version")));
  // The start hint: 10 units before the start make it unique, then 10 after.
  EXPECT_EQ(u"beginning God create", PersistedUnits(LookupNameValue(map, u"start-hint")));
  // Tells where the start lies inside its hint: "beginning " is 10 units long and "God" follows.
  // Without this number a found hint would not give a position.
  EXPECT_EQ(u"10", PersistedUnits(LookupNameValue(map, u"start-hint-length")));
  // "God created" ends before " the heaven": 10 after, then 10 back.
  EXPECT_EQ(u"od created the heave", PersistedUnits(LookupNameValue(map, u"end-hint")));
  EXPECT_EQ(u"10", PersistedUnits(LookupNameValue(map, u"end-hint-length")));
  // Both ends lie in article 0, so the two lengths must agree.
  EXPECT_EQ(LookupNameValue(map, u"start-article-length"), LookupNameValue(map, u"end-article-length"));
}

// The hint grows from the offset in one direction, then once in the other, and is held inside both
// the text and the given bounds. For offset 5 backward, 5 units are available before it and 10 are
// added after it, which gives the 15 units up to "o". With an upper bound of 7 only 2 can be
// added, which leaves "abcdefg".
TEST(TextRangeHint, GrowsUntilUniqueThenOnceTheOtherWay) {
  struct Case {
    const char16_t* text;
    std::int32_t offset;
    bool forward;
    std::int32_t lower, upper;
    const char16_t* hint;
    std::int32_t grown;
  };
  const Case cases[] = {
      // "ab" repeats: backward needs the whole run up to the start.
      {u"xxabxxabyy", 8, false, 0, 10, u"xxabxxabyy", 8},
      {u"abcdefghijklmnop", 5, false, 0, 16, u"abcdefghijklmno", 5},
      // The other way stops at the limit.
      {u"abcdefghijklmnop", 5, false, 0, 7, u"abcdefg", 5},
      {u"abcdefghijklmnop", 5, true, 3, 16, u"defghijklmno", 10},
      {u"", 0, true, 0, 0, u"", 0},
      // Offsets past the text are held at its ends.
      {u"abc", 99, true, -5, 99, u"abc", 0},
  };
  for (const Case& c : cases) {
    // Goes in as the step and comes out as the distance grown in the first direction, so it must
    // be set again for each case. In the last case the offset 99 is held at 3, nothing lies ahead,
    // and 0 comes back.
    std::int32_t steps = 10;
    const std::u16string text(c.text);
    const unicode::ustring hint =
        CKardoResourceTextRange::ExtractHint(text, c.offset, steps, c.forward, c.lower, c.upper);
    EXPECT_EQ(std::u16string(c.hint), PersistedUnits(hint))
        << std::string(text.begin(), text.end()) << " at " << c.offset;
    EXPECT_EQ(c.grown, steps) << std::string(text.begin(), text.end()) << " at " << c.offset;
  }
}

TEST(TextRangeRestore, BarePositionStringsSkipTheIdentifier) {
  Edited e(Edition(), kVersion1);
  // Takes the place of the identifier that Edited set. The bare position is accepted all the same,
  // while the form that names HVR:Sample is refused.
  e.made.title().SetStoredResourceId(u"HVR:Other");
  EXPECT_TRUE(e.range->Restore(u"HVR-AOL:0.12.7"));
  EXPECT_EQ(12, e.range->GetStartPosition());
  EXPECT_EQ(19, e.range->GetEndPosition());
  EXPECT_FALSE(e.range->Restore(u"|pos=HVR-AOL:0.1.1|id=HVR:Sample"));
  // A refused form leaves the range where the earlier restore put it, at 12, and not at the 1 it
  // asked for.
  EXPECT_EQ(12, e.range->GetStartPosition());
}

// The whole identifier must match: a shorter one with the same beginning is refused. The popup
// flag has to agree in both directions. The view flag is stricter one way only: a form with
// view=yes needs a view range, but the sixth case restores a form without it into one. A missing
// or unreadable position fails as well.
TEST(TextRangeRestore, IdentifierViewAndPopupChecks) {
  struct Case {
    const char16_t* text;
    bool view;
    bool popup;
    bool restored;
  };
  const Case cases[] = {
      {u"|pos=HVR-AOL:0.12.7|id=HVR:Sample", false, false, true},
      {u"|pos=HVR-AOL:0.12.7|id=HVR:Sampl", false, false, false},
      {u"|pos=HVR-AOL:0.12.7|id=HVR:Sample|view=yes", false, false, false},
      {u"|pos=HVR-AOL:0.12.7|id=HVR:Sample|view=yes", true, false, true},
      {u"|pos=HVR-AOL:0.12.7|popup=yes|id=HVR:Sample", true, false, false},
      {u"|pos=HVR-AOL:0.12.7|popup=yes|id=HVR:Sample", true, true, true},
      {u"|pos=HVR-AOL:0.12.7|id=HVR:Sample", true, true, false},
      {u"|id=HVR:Sample", false, false, false},
      {u"|pos=nowhere|id=HVR:Sample", false, false, false},
      // The table of contents is no place in the text.
      {u"|pos=*CONTENTS*|id=HVR:Sample", false, false, false},
  };
  for (const Case& c : cases) {
    Edited e(Edition(), kVersion1);
    // The flags belong to the range and are set before Restore, which compares the form with them.
    e.range->SetViewFlag(c.view);
    e.range->SetPopupFlag(c.popup);
    // The message can only show the length of the form, since UTF-16 text does not stream; it is
    // enough to find the row.
    EXPECT_EQ(c.restored, e.range->Restore(c.text)) << std::u16string_view(c.text).size();
  }
}

TEST(TextRangeRestore, RawOffsetsComeBack) {
  Edited e(Edition(), kVersion1);
  // Saving again afterwards must give the same string, so both raw offsets survive the round trip,
  // the negative one included.
  ASSERT_TRUE(e.range->Restore(u"|pos=HVR-AOL:0.12.7|id=HVR:Sample|startex=14|endex=-3"));
  EXPECT_EQ(14, e.range->GetStart().m_nRawOffset);
  EXPECT_EQ(-3, e.range->GetEnd().m_nRawOffset);
  EXPECT_EQ(u"|pos=HVR-AOL:0.12.7|id=HVR:Sample|startex=14|endex=-3",
            PersistedUnits(e.range->Save(CKardoResourceTextRange::kSaveShort)));
}

// A form saved against the first edition restored in the second.
struct TwoEditions {
  // The form is saved in the constructor, so a test begins with a finished form of version 1 and
  // an untouched range of version 2. The selected text must occur in article 0 of the first
  // edition.
  TwoEditions(const std::vector<ArticleTexts>& second, const std::u16string& selected)
      : v1(Edition(), kVersion1), v2(second, kVersion2) {
    v1.Select(selected);
    saved = v1.range->Save(CKardoResourceTextRange::kSaveFull);
  }
  Edited v1;
  Edited v2;
  unicode::ustring saved;
};

TEST(TextRangeRestore, SameVersionKeepsThePositionWhateverTheHints) {
  Edited e(Edition(), kVersion1);
  e.Select(u"darkness");
  const unicode::ustring saved = e.range->Save(CKardoResourceTextRange::kSaveFull);
  // The text differs although the version is the same. "darkness" is at 101 in the first title and
  // at 117 here, so a search by hints would land 16 units further on; the expected result is still
  // 101.
  Edited again(Edition(u"Inserted words. "), kVersion1);
  ASSERT_TRUE(again.range->Restore(saved));
  EXPECT_EQ(e.range->GetStartPosition(), again.range->GetStartPosition());
}

// The inserted text has 25 units, so the start goes from 101 to 126 and the end from 118 to 143.
// The hints themselves are unchanged and match exactly.
TEST(TextRangeRestore, TextInsertedBeforeMovesBothEnds) {
  const std::u16string inserted = u"Verse zero, newly added. ";
  TwoEditions t(Edition(inserted), u"darkness was upon");
  ASSERT_TRUE(t.v2.range->Restore(t.saved));
  EXPECT_EQ(t.v1.range->GetStartPosition() + static_cast<std::int32_t>(inserted.size()), t.v2.range->GetStartPosition());
  EXPECT_EQ(t.v1.range->GetEndPosition() + static_cast<std::int32_t>(inserted.size()), t.v2.range->GetEndPosition());
  EXPECT_EQ(u"darkness was upon", t.v2.Selected());
}

// The versions differ but the words do not, so the hints are consulted and have to lead back to
// the same place.
TEST(TextRangeRestore, UnchangedTextAroundBothEndsKeepsThePosition) {
  TwoEditions t(Edition(u"", kVerse2), u"darkness was upon");
  ASSERT_TRUE(t.v2.range->Restore(t.saved));
  EXPECT_EQ(t.v1.range->GetStartPosition(), t.v2.range->GetStartPosition());
  EXPECT_EQ(t.v1.range->GetEndPosition(), t.v2.range->GetEndPosition());
}

TEST(TextRangeRestore, SmallEditsInsideTheHintsAreFoundApproximately) {
  // Both hints change ("without" → "wihout", "face" → "faces") and the
  // text moves: no exact match is left, the edit script carries the ends.
  // Units added right at an end go inside the range: it now ends after
  // "faces".
  const std::u16string edited =
      u"And the earth was wihout form, and void; and darkness was upon the faces of the deep.";
  // In the first edition the selection runs from 87 to 127. The added words move both ends by 7
  // and the lost "t" takes 1 back, so the start lands at 93; the extra "s" moves the end to 134.
  // The selection has grown from 40 to 41 units.
  TwoEditions t(Edition(u"Added. ", edited), u"and void; and darkness was upon the face");
  ASSERT_TRUE(t.v2.range->Restore(t.saved));
  EXPECT_EQ(u"and void; and darkness was upon the faces", t.v2.Selected());
}

TEST(TextRangeRestore, HintVersionEqualToTheCurrentUsesHintPosition) {
  Edited e(Edition(), kVersion2);
  // The hints would find "heaven"; hint-pos names another place, and wins.
  const unicode::ustring form =
      u"|pos=HVR-AOL:0.1.2|id=HVR:Sample|version=2004-05-17T13:05:00Z|start-hint=heaven|start-hint-length=0"
      u"|end-hint=heaven|end-hint-length=6|hint-pos=HVR-AOL:0.20.5|hint-version=2006-01-02T03:04:05Z";
  // Three answers compete: pos gives 1-3, the hints give "heaven" at 33-39, and hint-pos gives
  // 20-25. The form's version is old, but its hint-version is the current one, so hint-pos applies
  // without a search.
  ASSERT_TRUE(e.range->Restore(form));
  EXPECT_EQ(20, e.range->GetStartPosition());
  EXPECT_EQ(25, e.range->GetEndPosition());
}

// Hints searched approximately: a 64-unit hint is cut to 63 (its end part
// kept for a start); one under 4 units is never searched approximately.
TEST(TextRangeHint, ApproximateSearchLimits) {
  Edited e(Edition(), kVersion1);
  // Worked out before the loop, while the range is in article 0: verse 2 starts at 55 and the word
  // is 46 units into it, which makes 101.
  const std::int32_t darkness = e.Find(u"darkness");
  e.range->SetStart(darkness);
  e.range->SetEnd(darkness);
  struct Case {
    std::u16string hint;
    std::int32_t before;  // units of the hint before the start
    bool found;
    const char16_t* at;   // what the start then precedes
  };
  // 64 units of verse 2 around "darkness" with one unit changed, and a
  // changed first unit that the cut drops.
  std::u16string long64 = kVerse2.substr(0, 64);
  // Index 0 falls away with the cut, while index 50 is inside "darkness" and remains. The hint is
  // left with one wrong unit, so no exact match is possible, and the word starts 45 units into the
  // 63 that are kept.
  long64[0] = u'#';
  long64[50] = u'#';
  const std::int32_t darknessInVerse = static_cast<std::int32_t>(kVerse2.find(u"darkness"));
  const Case cases[] = {
      {long64, darknessInVerse, true, u"darkness"},
      {u"Xyz", 1, false, nullptr},
      {u"dXrkness", 0, true, u"darkness"},
  };
  for (const Case& c : cases) {
    e.range->SetStart(0);
    e.range->SetEnd(0);
    NameValueMap map;
    map.Set(u"start-hint", unicode::ustring(c.hint.c_str()));
    // Without the number of units before the start, a match would fix the hint in the text but not
    // the endpoint inside it.
    map.Set(u"start-hint-length", unicode::ustring(std::to_string(c.before).c_str()));
    KardoRes::CKardoResourceTextRangeEndpoint start = e.range->GetStart();
    start = e.range->GetLowerBound();
    // Places the endpoint 30 units too early, at 71. A result of 101 can then come only from the
    // hint and not from the position it started with.
    e.range->SetPosition(darkness - 30, start, -1);
    // Reads the pairs whose names begin with the given prefix and, when the hint is found, moves
    // the endpoint in place. The range itself is not changed by the test between this call and the
    // check.
    EXPECT_EQ(c.found, e.range->ApplyHint(start, map, u"start", false)) << c.hint.size();
    if (c.at != nullptr) {
      EXPECT_EQ(e.Find(c.at), start.m_nLinear) << c.hint.size();
    }
  }
}

// Whether a form restores is left open here; what must hold after each one is 0 <= start <= end <=
// upper bound.
TEST(TextRangeHint, HostileFormsNeverReadPastTheText) {
  Edited e(Edition(), kVersion2);
  const std::u16string longHint(5000, u'a');
  // The numbers go past what 32 bits hold: 4294967299 would wrap to 3 and 4294967295 to -1. Others
  // are negative, or name articles 99 and 7777 in a title that has two. The 5000-unit hints are
  // far longer than the 20 units of the second article, where their position lies almost at the
  // end.
  const std::vector<unicode::ustring> forms = {
      u"|pos=HVR-AOL:0.5.3|id=HVR:Sample|version=2004|start-hint=the|start-hint-length=99999999999|end-hint=the"
      u"|end-hint-length=-5",
      u"|pos=HVR-AOL:0.5.3|id=HVR:Sample|version=2004|start-hint=the|start-hint-length=4294967299",
      u"|pos=HVR-AOL:0.5.3|id=HVR:Sample|version=2004|start-hint=earth.|start-hint-length=0|end-hint=earth."
      u"|end-hint-length=6",
      unicode::ustring(u"|pos=HVR-AOL:1.19.0|id=HVR:Sample|version=2004|start-hint=") +
          unicode::ustring(longHint.c_str()) + unicode::ustring(u"|start-hint-length=2500|end-hint=") +
          unicode::ustring(longHint.c_str()) + unicode::ustring(u"|end-hint-length=2500"),
      u"|pos=HVR-AOL:0.5.4294967295|id=HVR:Sample|version=2004|end-hint=the|end-hint-length=3",
      u"|pos=HVR-AOL:99.0.1|id=HVR:Sample",
      u"|pos=HVR-AOL:0.5.3|id=HVR:Sample|version=2004|hint-version=2005|hint-pos=HVR-AOL:7777.1.1",
  };
  for (const unicode::ustring& form : forms) {
    // The same range is used for all forms, so each one meets whatever state the previous one
    // left, and a refused form must leave that state in order too.
    e.range->Restore(form);
    EXPECT_LE(e.range->GetStartPosition(), e.range->GetEndPosition());
    EXPECT_LE(e.range->GetEndPosition(), e.range->GetUpperBound().m_nLinear);
    EXPECT_GE(e.range->GetStartPosition(), 0);
    // Updating parses the form and searches for its hints again on its own path, so it gets the
    // same input. Its result is not compared.
    e.range->UpdatePersisted(form);
  }
}

TEST(TextRangeUpdate, CurrentFormsGiveNothingOlderOnesTheirHistory) {
  TwoEditions t(Edition(u"Verse zero. "), u"darkness");
  // A form of the current version: nothing to update.
  const unicode::ustring current = t.v2.range->Save(CKardoResourceTextRange::kSaveFull);
  // An empty result means that there is nothing to store, so a caller can keep the form it has.
  EXPECT_TRUE(t.v2.range->UpdatePersisted(current).empty());

  NameValueMap updated;
  // The updated form takes the new version and position and keeps the old pair as hint-version and
  // hint-pos, which records where the range was before it moved.
  ParseNameValuePairs(updated, t.v2.range->UpdatePersisted(t.saved));
  NameValueMap old;
  ParseNameValuePairs(old, t.saved);
  EXPECT_EQ(u"2006-01-02T03:04:05Z", PersistedUnits(LookupNameValue(updated, u"version")));
  EXPECT_EQ(LookupNameValue(old, u"pos"), LookupNameValue(updated, u"hint-pos"));
  EXPECT_EQ(LookupNameValue(old, u"version"), LookupNameValue(updated, u"hint-version"));
  // The new position is the restored one, and it reads back directly.
  Edited check(Edition(u"Verse zero. "), kVersion2);
  // Uses a separate title of the second edition, so the result depends on the text of the form
  // alone and not on the state of the range that wrote it.
  ASSERT_TRUE(check.range->Restore(FormatNameValuePairs(updated)));
  EXPECT_EQ(u"darkness", check.Selected());
  // The last pair names stay last, in order.
  std::vector<std::u16string> names;
  for (const auto& pair : updated) names.push_back(PersistedUnits(pair.first));
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(u"hint-pos", names[names.size() - 2]);
  EXPECT_EQ(u"hint-version", names.back());
}

// Only the version decides: hints that match nowhere, or no hints at all, must not cause an update
// while the version is current. The first form matters for repeated use, because updating the
// result of an update has to stop there.
TEST(TextRangeUpdate, EveryFormOfTheCurrentVersionGivesNothing) {
  TwoEditions t(Edition(u"Verse zero. "), u"darkness");
  const unicode::ustring once = t.v2.range->UpdatePersisted(t.saved);
  ASSERT_FALSE(once.empty());
  NameValueMap current;
  ParseNameValuePairs(current, t.v2.range->Save(CKardoResourceTextRange::kSaveFull));
  // A copy, so the good form stays intact for the pairs taken from it below.
  NameValueMap staleHints = current;
  staleHints.Set(u"start-hint", u"nowhere in the text");
  staleHints.Set(u"end-hint", u"nor this");
  NameValueMap bare;
  bare.Set(u"pos", LookupNameValue(current, u"pos"));
  bare.Set(u"id", LookupNameValue(current, u"id"));
  bare.Set(u"version", LookupNameValue(current, u"version"));
  const std::pair<const char*, unicode::ustring> forms[] = {
      {"an updated form", once},
      {"a current form whose hints no longer match", FormatNameValuePairs(staleHints)},
      {"a current form without hints", FormatNameValuePairs(bare)},
  };
  for (const auto& [what, form] : forms) {
    EXPECT_TRUE(t.v2.range->UpdatePersisted(form).empty()) << what << ": " << std::string(form.begin(), form.end());
  }
}

TEST(TextRangeUpdate, FormsWithoutAVersionBecomeFullForms) {
  Edited e(Edition(), kVersion1);
  // The position is kept while hints are added, and view=yes does not come through: the new form
  // is written with the flags of the range, which has none set. A form with another identifier
  // gives an empty string.
  const unicode::ustring updated = e.range->UpdatePersisted(u"|pos=HVR-AOL:0.12.7|id=HVR:Sample|view=yes");
  NameValueMap map;
  ParseNameValuePairs(map, updated);
  EXPECT_EQ(u"HVR-AOL:0.12.7", PersistedUnits(LookupNameValue(map, u"pos")));
  EXPECT_TRUE(UStringMapContains(map, u"start-hint"));
  EXPECT_FALSE(UStringMapContains(map, u"view"));
  EXPECT_TRUE(e.range->UpdatePersisted(u"|pos=HVR-AOL:0.12.7|id=HVR:Other").empty());
}

// Two editions of KJV John 3: the second has words put before verse 1 and,
// in the second case, "perish" of verse 16 misspelt, inside the hint
// before "everlasting life" (which must reach back past the words that
// verse 15 shares), so that only the approximate search finds it.
TEST(TextRangeRestoreKjv, EditionsOfAChapterFindTheRangeAgain) {
  using text_range_testing::KjvChapter;
  using text_range_testing::KjvChapterTitle;
  const std::u16string added = u"Words newly put before the first verse. ";
  struct Case {
    bool misspell;
    const char16_t* name;
  };
  for (const Case c : {Case{false, u"inserted"}, Case{true, u"inserted and edited"}}) {
    const KjvChapter first = text_range_testing::KjvCut("John", 3, "John");
    KjvChapter second = first;
    // Puts 40 units before verse 1, so everything in the chapter moves by 40.
    text_range_testing::InsertBefore(second, 0, added);
    if (c.misspell) {
      // Verses are counted from 0 here, so 15 is verse 16.
      std::u16string& verse16 = second.verses.at(15).text;
      const std::size_t at = verse16.find(u"perish");
      ASSERT_NE(std::u16string::npos, at);
      // Turns "perish" into "parish". One letter replaces another, so the length is the same and
      // both cases expect the same shift of 40.
      verse16[at + 1] = u'a';
    }
    KjvChapterTitle v1({first});
    KjvChapterTitle v2({second});
    ASSERT_TRUE(v1.opened && v2.opened);
    v1.title().SetStoredResourceId(kId);
    v2.title().SetStoredResourceId(kId);
    FakeTextRangeResource r1{kId};
    FakeTextRangeResource r2{kId};
    r1.version = kVersion1;
    r2.version = kVersion2;
    auto saved = v1.Range(r1);
    // The range is first opened wide, so that the phrase can be looked up in the plain text and
    // its index turned into a position.
    saved->SetStart(0);
    saved->SetEnd(-1);
    const unicode::ustring whole = saved->GetPlainText(saved->GetStart(), saved->GetEnd());
    const std::u16string text(whole.begin(), whole.end());
    // Takes the first occurrence; the phrase is 16 units long, which is where the end below comes
    // from.
    const std::size_t at = text.find(u"everlasting life");
    ASSERT_NE(std::u16string::npos, at);
    // The header's end writes no unit: body units sit one position early.
    saved->SetStart(static_cast<std::int32_t>(at) + 1);
    saved->SetEnd(static_cast<std::int32_t>(at + 16) + 1);
    const unicode::ustring form = saved->Save(CKardoResourceTextRange::kSaveFull);
    NameValueMap map;
    ParseNameValuePairs(map, form);
    // Makes sure that the misspelt word lies inside the hint. If the hint were too short to reach
    // it, the second case would match exactly and no longer test the approximate search.
    ASSERT_NE(-1, LookupNameValue(map, u"start-hint").find(u"perish"));

    auto restored = v2.Range(r2);
    ASSERT_TRUE(restored->Restore(form)) << std::u16string_view(c.name).size();
    // Both ends are checked separately, since each is found through its own hint; the text
    // comparison below then confirms that the words between them are the right ones.
    EXPECT_EQ(saved->GetStartPosition() + static_cast<std::int32_t>(added.size()), restored->GetStartPosition());
    EXPECT_EQ(saved->GetEndPosition() + static_cast<std::int32_t>(added.size()), restored->GetEndPosition());
    const unicode::ustring selected = restored->GetPlainText(restored->GetStart(), restored->GetEnd());
    std::u16string units(selected.begin(), selected.end());
    while (!units.empty() && units.back() == 0) units.pop_back();
    EXPECT_EQ(u"everlasting life", units);
  }
}

}  // namespace
}  // namespace text_range_persist_test
