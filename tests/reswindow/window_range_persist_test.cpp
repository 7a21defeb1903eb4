// Saved strings of pages restored by window ranges: the ends found again in
// a later edition of the text (in place, elsewhere, with a few edits), and
// hostile strings that must neither read past the text nor set the range.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../resource/textrange/range_title_fixture.h"
#include "core/time/iso8601.h"
#include "window_range_fixture.h"

namespace window_range_persist_test {
namespace {

using text_range_testing::ArticleTexts;
using text_range_testing::FakeTextRangeResource;
using text_range_testing::RangeTitle;

// Saves a range against one edition of a small two-article title and restores it into editions
// whose text or version differs. Genesis makes the texts, Edition turns them into an open title
// with a version and a range, and Find works out from the new text where an end should land. The
// second half feeds hand-written strings to the same restore call and checks that it either
// refuses them or gives ends inside the title. The title id here is shared by the editions and the
// hand-written strings.
constexpr char16_t kTitleId[] = u"HVR:Genesis";
const std::u16string kFirst = u"In the beginning God created the heaven and the earth.";
const std::u16string kSecond =
    u"And the earth was without form, and void; and darkness was upon the face of the deep.";
const std::u16string kThird = u"And God said, Let there be light: and there was light.";

// Text in `before` shifts everything after it in article 0, and `second` replaces the paragraph
// that holds the saved words. The other article brings the count to two, so article number 2 is
// the first one out of range.
std::vector<ArticleTexts> Genesis(const std::u16string& before, const std::u16string& second) {
  return {
      {std::vector<std::u16string>{u"Gen 1"}, std::vector<std::u16string>{before + kFirst, second, kThird}},
      {std::nullopt, std::vector<std::u16string>{u"Another article."}},
  };
}

struct Edition {
  // The id and the version are set before the range is made. The range gets the addresses of this
  // object's own members, so it belongs to this Edition and must not outlive it.
  Edition(const std::u16string& before, const std::u16string& second, const char16_t* version)
      : made(Genesis(before, second)) {
    resource.version = ParseIsoDateTime(version);
    made.title().SetStoredResourceId(kTitleId);
    range = std::make_unique<WindowTextRange>();
    range->Init(&resource, &made.title());
  }
  // The linear position of `text` in article 0 (one unit per position).
  std::int32_t Find(const std::u16string& text) {
    // A separate range does the search, so looking up a position leaves the edition's own range as
    // the test set it.
    WindowTextRange probe;
    probe.Init(&resource, &made.title());
    KardoRes::CKardoResourceTextRange& engine = probe.Engine();
    // Starting at 0 makes an offset in the plain text equal to a linear position.
    engine.SetStart(0);
    engine.SetEnd(engine.ArticleEnd(0));
    const unicode::ustring plain = engine.GetPlainText(engine.GetStart(), engine.GetEnd());
    const std::u16string units(plain.begin(), plain.end());
    const std::size_t at = units.find(text);
    // Text that is not found fails the test here but still returns, with npos turned into -1.
    EXPECT_NE(std::u16string::npos, at);
    return static_cast<std::int32_t>(at);
  }

  // Declared before the range so that the title and the resource are destroyed after it.
  RangeTitle made;
  FakeTextRangeResource resource;
  std::unique_ptr<WindowTextRange> range;
};

constexpr char16_t kOld[] = u"2004-05-17T13:05:00Z";
constexpr char16_t kNew[] = u"2006-01-02T03:04:05Z";

// The range is saved once and the same string is restored into every later edition. Expected
// positions are searched for in the new text and not computed from the old ones, so a shift or an
// edit needs no hand counting.
TEST(WindowRangeReanchoring, EachEndIsFoundInALaterEdition) {
  // "darkness was upon the face" saved against the first edition.
  Edition first(u"", kSecond, kOld);
  const std::int32_t start = first.Find(u"darkness");
  first.range->SetStart(start);
  // The phrase "darkness was upon the face" is 26 units long, so the end falls on the space before
  // "of the deep".
  first.range->SetEnd(start + 26);
  const unicode::ustring saved = first.range->Engine().Save(KardoRes::CKardoResourceTextRange::kSaveFull);

  struct Case {
    const char* name;
    std::u16string before;
    std::u16string second;
    std::u16string startText;  // where the start is found in the new edition
  };
  // The text before moves the phrase by 0, 13, 0 and 2 positions. The last row combines a shift
  // with three changed letters, in "wax", "tha" and "fice", so neither the old position nor an
  // exact search for the old words would do.
  const Case cases[] = {
      {"unchanged: in place", u"", kSecond, u"darkness was"},
      {"text put before: exactly elsewhere", u"Chapter one. ", kSecond, u"darkness was"},
      {"one unit changed near the start",
       u"", u"And the earth was without form, and void; and darkmess was upon the face of the deep.", u"darkmess was"},
      {"three units changed",
       u"xy", u"And the earth was without form, and void; and darkness wax upon tha fice of the deep.",
       u"darkness wax"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The later edition carries the newer version even where its text is unchanged.
    Edition later(c.before, c.second, kNew);
    ASSERT_TRUE(later.range->SetFromString(saved.c_str()));
    EXPECT_EQ(later.Find(c.startText), later.range->GetStartEndpoint().m_nLinear);
    // The end, found by its own hint, stays just after "face" ("fice").
    EXPECT_EQ(later.Find(u" of the deep"), later.range->GetEndEndpoint().m_nLinear);
  }
}

TEST(WindowRangeReanchoring, HostileSavedStringsNeverReadPastTheText) {
  Edition edition(u"", kSecond, kNew);
  // A complete position, id and version to which the cases add their hints. Its version is older
  // than that of the edition it is restored into.
  const std::u16string head = std::u16string(u"pos=HVR-AOL:0.10.5|id=") + kTitleId + u"|version=" + kOld;
  // At 4000 units the hint is far longer than article 0, whose three paragraphs come to about two
  // hundred.
  const std::u16string longHint(4000, u'e');
  struct Case {
    const char* name;
    std::u16string text;
    bool set;
  };
  // The lengths include values beyond 32 bits, negative ones, and 6 for the five units of "earth",
  // one past its end. Bad hints do not stop the range from being set. Article 2 of a two-article
  // title does when it is the position itself, but not when it is only the hint position.
  const Case cases[] = {
      {"huge hint length", head + u"|start-hint=earth|start-hint-length=4294967295|end-hint=earth|end-hint-length=99999999999",
       true},
      {"negative hint length", head + u"|start-hint=earth|start-hint-length=-7|end-hint=the|end-hint-length=-2147483648",
       true},
      {"hint longer than the article", head + u"|start-hint=" + longHint + u"|start-hint-length=2000|end-hint=" +
                                           longHint + u"|end-hint-length=3999",
       true},
      {"hint length past the hint", head + u"|start-hint=earth|start-hint-length=6|end-hint=earth|end-hint-length=6",
       true},
      {"article at the count", std::u16string(u"pos=HVR-AOL:2.0.0|id=") + kTitleId, false},
      {"article far past the count", std::u16string(u"pos=HVR-AOL:4294967295.4294967295.4294967295|id=") + kTitleId,
       false},
      {"hint position with an article at the count",
       head + u"|hint-pos=HVR-AOL:2.0.0|hint-version=2001-01-01T00:00:00Z", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto range = std::make_unique<WindowTextRange>();
    range->Init(&edition.resource, &edition.made.title());
    EXPECT_EQ(c.set, range->SetFromString(c.text.c_str()));
    if (!c.set) {
      // A refused string leaves the start unset, so there are no ends to compare and the case
      // stops here.
      EXPECT_FALSE(range->GetStartEndpoint().IsSet());
      continue;
    }
    // Whatever the hints said, both ends lie in the title.
    const auto& s = range->GetStartEndpoint();
    const auto& e = range->GetEndEndpoint();
    // Together the three comparisons give first bound <= start <= end <= last bound, which is all
    // that is promised when the hints are of no use.
    EXPECT_LE(range->GetFirstBound().m_nLinear, s.m_nLinear);
    EXPECT_LE(s.m_nLinear, e.m_nLinear);
    EXPECT_LE(e.m_nLinear, range->GetLastBound().m_nLinear);
  }
}

}  // namespace
}  // namespace window_range_persist_test
