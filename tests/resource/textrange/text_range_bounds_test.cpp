// The range's bounds as stored: read back as they are, never recomputed from
// the article and offset beside them.
#include <gtest/gtest.h>

#include "resource/textrange/kardo_resource_text_range.h"

namespace {

using KardoRes::CKardoResourceTextRange;
using Endpoint = KardoRes::CKardoResourceTextRangeEndpoint;

Endpoint BoundsAt(std::int32_t linear, std::uint32_t article, std::int32_t offset) {
  // The three values are stored as given, with no check that they agree, which lets the cases hold
  // endpoints that no real title could produce.
  Endpoint endpoint;
  endpoint.m_nLinear = linear;
  endpoint.m_nArticle = article;
  endpoint.m_nOffset = offset;
  return endpoint;
}

TEST(TextRangeBounds, StoredPositionsReadBackAsTheyAre) {
  struct Case {
    const char* name;
    Endpoint start;
    Endpoint end;
    std::int32_t startPosition;
    std::int32_t endPosition;
  };
  // The third case also has its start after its end, 7 against 3, and must come back neither
  // swapped nor clamped. An endpoint nobody has filled in reads as -1.
  const Case cases[] = {
      {"one place", BoundsAt(40, 2, 5), BoundsAt(40, 2, 5), 40, 40},
      {"across articles", BoundsAt(12, 0, 12), BoundsAt(90, 3, 1), 12, 90},
      // Linear values that disagree with their article and offset.
      {"not recomputed", BoundsAt(7, 9, 300), BoundsAt(3, 1, 0), 7, 3},
      {"unset", Endpoint{}, Endpoint{}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The range is never bound to a title, so it has nothing to work positions out from. Whole
    // endpoints are set, since a bare linear position would have to be looked up in one.
    CKardoResourceTextRange range;
    range.SetStartEndpoint(c.start);
    range.SetEndEndpoint(c.end);
    EXPECT_EQ(range.GetStartPosition(), c.startPosition);
    EXPECT_EQ(range.GetEndPosition(), c.endPosition);
    // Reading changes nothing.
    EXPECT_EQ(range.GetStart(), c.start);
    EXPECT_EQ(range.GetEnd(), c.end);
  }
}

TEST(TextRangeBounds, CitationAnswersFailureAndLeavesTheTextAlone) {
  CKardoResourceTextRange range;
  range.SetStartEndpoint(BoundsAt(4, 0, 4));
  range.SetEndEndpoint(BoundsAt(9, 0, 9));
  for (const char16_t* style : {u"footnote", u"", u"bibliography"}) {
    // The string starts filled so that clearing it would show as well as writing to it. The empty
    // style must get the same failure code as the named ones.
    unicode::ustring citation(u"kept");
    EXPECT_EQ(range.GetCitation(style, citation), static_cast<HRESULT>(0x80000008u));
    EXPECT_EQ(citation.view(), u"kept");
  }
}

}  // namespace
