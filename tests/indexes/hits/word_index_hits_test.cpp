// The word and Bible-word indexes' hits and keys: placeholders that answer
// through their bases with the values they start with.
#include "indexes/hits/word_index_hits.h"

#include <gtest/gtest.h>

#include <memory>

#include "indexes/base/word_index.h"
#include "indexes/keys/word_index_keys.h"
#include "text/lstring/lstring.h"

namespace indexes {
namespace {

// Checks that three kinds of word hits, used through their base references, start with zeroed
// header values and with their own type code and index. The three arrays run in parallel, so
// element k of each describes the same kind. A search that finds nothing must leave the hit count
// at 0, and binding another index afterwards must work for each kind. The second test puts two
// kinds of keys through the same sort of loop: attaching succeeds, loading does not, and no next
// key is offered.
TEST(WordIndexHitsTest, ConstructWithTheirStartingValuesAndFindNothing) {
  // Both indexes are declared before the hits that keep their addresses, so they are destroyed
  // after them.
  CWordIndex words;
  CBibleWordIndex bibleWords;
  std::unique_ptr<CbWordIndexHits> kinds[] = {std::make_unique<CbWordIndexHits>(),
                                              std::make_unique<CWordIndexHits>(&words),
                                              std::make_unique<CBibleWordIndexHits>(&bibleWords)};
  const MFCObjectType types[] = {MFCObjectType::WordIndexHits2, MFCObjectType::WordIndexHits,
                                 MFCObjectType::BibleWordIndexHits};
  const CWordIndex* indexes[] = {nullptr, &words, &bibleWords};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    CbWordIndexHits& hits = *kinds[k];
    // Through the bases: the type code, the index and the header values.
    const CObject& object = hits;
    EXPECT_EQ(static_cast<int>(object.GetObjectType()), static_cast<int>(types[k]));
    const CbOffsetIndexHits& offsetHits = hits;
    EXPECT_EQ(offsetHits.GetIndex(), indexes[k]);
    EXPECT_EQ(offsetHits.GetLeadingWord(), 0);
    EXPECT_EQ(offsetHits.GetFoundIndex(), 0);
    EXPECT_EQ(offsetHits.GetHeaderByteOffset(), 0);
    EXPECT_EQ(offsetHits.GetFirstHitValue(), 0);
    EXPECT_EQ(offsetHits.GetSecondHitValue(), 0);
    EXPECT_EQ(offsetHits.GetRemaining(), 0);
    EXPECT_EQ(offsetHits.GetHitsDone(), 0);
    // Unlike the header values, the found word starts at -1, not 0.
    EXPECT_EQ(hits.GetFoundWord(), -1);

    EXPECT_FALSE(hits.Find(CLString("grace")));
    EXPECT_EQ(hits.GetHitCount(), 0);
    // Three different nonzero values, so a write to any one field by the failing NextHit would
    // show.
    CIndexHit hit{4, 5, 6};
    EXPECT_EQ(hits.NextHit(hit), 0);
    EXPECT_EQ(hit.article, 4);
    EXPECT_EQ(hit.offset, 5);
    EXPECT_EQ(hit.length, 6);

    // For the Bible kind this replaces &bibleWords with a plain word index; for the first kind it
    // replaces null.
    hits.Bind(&words);
    EXPECT_EQ(hits.GetIndex(), &words);
    EXPECT_EQ(hits.GetFoundWord(), -1);
  }
  EXPECT_EQ(CBibleWordIndexHits().GetRef().GetNumber(), 0);
}

TEST(WordIndexKeysTest, EveryKeyIsAtOffsetZeroAndNoneLoads) {
  CWordIndex words;
  CWordIndexKeys wordKeys;
  CBibleWordIndexKeys bibleKeys;
  CWordIndexKeys* kinds[] = {&wordKeys, &bibleKeys};
  for (CWordIndexKeys* keys : kinds) {
    CbIndexKeys& base = *keys;
    // Both kinds answer with the same type code, so the code cannot tell Bible keys from word
    // keys.
    EXPECT_EQ(static_cast<int>(base.GetObjectType()), static_cast<int>(MFCObjectType::WordIndexKeys));
    EXPECT_TRUE(base.Attach(&words));
    EXPECT_EQ(base.GetIndex(), &words);
    for (std::int32_t i : {0, 1, 500, -1}) EXPECT_EQ(base.GetKeyOffset(i), 0u) << i;
    // The placeholder index has no file, so there is no key list to copy.
    EXPECT_FALSE(base.LoadKeys());
    EXPECT_FALSE(base.HasNextKey());
    EXPECT_TRUE(base.NoIndex());
  }
}

}  // namespace
}  // namespace indexes
