/*
 * Builds article records in memory, loads them through the fixture and checks what the article,
 * its paragraph lists and the title's anchor table hold afterwards. Loading enters the anchors in
 * that table under the article number, and Reset gives the entry up again, so the tests follow
 * both sides. Damaged and shortened records must fail with the right kind of error and leave no
 * lists or table entries behind. The later tests load one body of three paragraphs and work on the
 * lists directly: sub-lists, settings passed down, flags gathered up, added runs and ownership.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "article_fixture.h"
#include "files/io/exceptions.h"
#include "layout/runs/article_record_error.h"
#include "layout/runs/end_of_paragraph_run.h"

namespace {

using layout_testing::ArticleFixture;
using layout_testing::ListOf;
using layout_testing::TextParagraph;
using vestamar::test::AnchorSpec;
using vestamar::test::ArticleSpec;
using vestamar::test::ParaListSpec;

// An article of every part: anchors, a show command, a header of one
// paragraph and a body of two.
ArticleSpec FullArticle() {
  ArticleSpec spec;
  spec.first = 0xDEADBEEF;
  spec.second = 0x1234;
  spec.extraFlags = 0x100;
  spec.firstAnchor = 40;
  // The second anchor has an empty name and a first value with all 32 bits set, so both extremes
  // have to survive the reading.
  spec.anchors = std::vector<AnchorSpec>{{"intro", 0, 5, {}}, {"", 0xFFFFFFFF, 0, {}}};
  spec.showCommand = "show:me";
  spec.header = ListOf({TextParagraph({u"Psalm"})});
  spec.body = ListOf({TextParagraph({u"In the beginning", u" was"}), TextParagraph({u"the Word"})});
  spec.body->stored = 0xABCD;
  return spec;
}

TEST(ArticleRecord, ReadsEveryPart) {
  ArticleFixture fixture;
  CArticle article;
  const auto record = vestamar::test::articleRecord(FullArticle());
  fixture.Load(article, record);

  // The reader must stop exactly at the end of the record, neither short of it nor beyond.
  EXPECT_EQ(record.size(), fixture.consumed);
  // 0x100 is the extra flag set in the spec; the remaining 0x53 comes from the parts that the
  // writer put into the record.
  EXPECT_EQ(0x153u, article.GetFlags());
  EXPECT_EQ("show:me", article.GetShowCommand());
  EXPECT_EQ(40u, article.GetFirstAnchor());
  ASSERT_NE(nullptr, article.GetAnchors());
  ASSERT_EQ(2u, article.GetAnchors()->size());
  EXPECT_EQ("intro", (*article.GetAnchors())[0].strName);
  EXPECT_EQ(5u, (*article.GetAnchors())[0].dwValue2);
  EXPECT_EQ(0xFFFFFFFFu, (*article.GetAnchors())[1].dwValue1);

  ASSERT_NE(nullptr, article.GetHeaderParaList());
  ASSERT_NE(nullptr, article.GetBodyParaList());
  const CParaList& body = *article.GetBodyParaList();
  ASSERT_EQ(2u, body.GetCount());
  EXPECT_EQ(0xABCD, body.m_wStored);
  // A paragraph's length is its text plus one for its end: 16 + 4 + 1 = 21 for the first and 8 + 1
  // = 9 for the second, 30 together.
  EXPECT_EQ(30, body.m_nLength);
  EXPECT_EQ(30, body.m_nIndexLength);
  EXPECT_TRUE(body.GetSkipFloatPass());
  EXPECT_TRUE(article.GetHeaderParaList()->GetSkipFloatPass());
  // Every paragraph ends with its end run.
  for (const CPara* para : body.GetParas()) {
    ASSERT_GT(para->GetRunCount(), 0u);
    // The spec lists text runs only, yet the last run read is the paragraph's end.
    EXPECT_EQ(MFCObjectType::EndOfParagraphRun, para->GetRuns().back()->GetObjectType());
  }
  EXPECT_EQ(21, body.GetAt(0)->m_nLength);

  const CArticleAnchorTable::Entry* entry = fixture.title.anchors.Find(7);
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(40u, entry->firstAnchor);
  // The table and the article point to the same anchors, not to two copies.
  EXPECT_EQ(article.GetAnchors(), entry->anchors.get());

  // This article is the only user of entry 7, so its Reset removes the entry as well as clearing
  // the article.
  article.Reset();
  EXPECT_EQ(nullptr, fixture.title.anchors.Find(7));
  EXPECT_EQ(CArticle::kNoNumber, article.GetArticleNumber());
  EXPECT_EQ(nullptr, article.GetBodyParaList());
  EXPECT_EQ(nullptr, article.GetAnchors());
  EXPECT_EQ(CArticle::kNoAnchor, article.GetFirstAnchor());
  EXPECT_TRUE(article.GetShowCommand().empty());
}

TEST(ArticleRecord, FlagsZeroReadsTenBytes) {
  ArticleFixture fixture;
  CArticle article;
  auto record = vestamar::test::articleRecord(ArticleSpec{});
  // The six extra bytes would show up in the consumed count if the reader took a part that the
  // flags do not announce.
  record.resize(record.size() + 6, 0xEE);  // what follows is not the article's
  fixture.Load(article, record);
  EXPECT_EQ(10u, fixture.consumed);
  EXPECT_EQ(nullptr, article.GetHeaderParaList());
  EXPECT_EQ(nullptr, article.GetBodyParaList());
  EXPECT_EQ(nullptr, article.GetAnchors());
  EXPECT_TRUE(article.GetShowCommand().empty());
  EXPECT_EQ(0u, fixture.title.anchors.GetCount());
}

TEST(ArticleRecord, AnchorsOfCountZeroAreRegistered) {
  ArticleFixture fixture;
  CArticle article;
  ArticleSpec spec;
  // An empty vector is not the same as no anchors: the record has the anchor part with a count of
  // 0, and the table gets an entry with an empty list.
  spec.anchors = std::vector<AnchorSpec>{};
  spec.firstAnchor = 3;
  fixture.Load(article, vestamar::test::articleRecord(spec), 12);
  const CArticleAnchorTable::Entry* entry = fixture.title.anchors.Find(12);
  ASSERT_NE(nullptr, entry);
  ASSERT_NE(nullptr, entry->anchors);
  EXPECT_TRUE(entry->anchors->empty());
  EXPECT_EQ(3u, entry->firstAnchor);
}

TEST(ArticleRecord, SecondLoadOfOneNumberKeepsTheFirstAnchors) {
  ArticleFixture fixture;
  ArticleSpec first;
  first.firstAnchor = 10;
  first.anchors = std::vector<AnchorSpec>{{"one", 1, 1, {}}};
  ArticleSpec second;
  second.firstAnchor = 99;
  second.anchors = std::vector<AnchorSpec>{{"two", 2, 2, {}}, {"three", 3, 3, {}}};

  CArticle a;
  CArticle b;
  fixture.Load(a, vestamar::test::articleRecord(first), 5);
  fixture.Load(b, vestamar::test::articleRecord(second), 5);
  const CArticleAnchorTable::Entry* entry = fixture.title.anchors.Find(5);
  ASSERT_NE(nullptr, entry);
  // The second load under number 5 only raises the use count; the entry keeps the first anchor 10
  // and the anchors of the first record.
  EXPECT_EQ(2, entry->useCount);
  EXPECT_EQ(10u, entry->firstAnchor);
  ASSERT_EQ(1u, entry->anchors->size());
  EXPECT_EQ("one", entry->anchors->front().strName);
  // The second article still holds what its own record said.
  EXPECT_EQ(2u, b.GetAnchors()->size());

  // The article whose anchors are in the table goes first. The entry must keep them alive for the
  // other user, and goes only when the second Reset takes the count from 1 to 0.
  a.Reset();
  entry = fixture.title.anchors.Find(5);
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(1, entry->useCount);
  EXPECT_EQ("one", entry->anchors->front().strName);  // alive after its reader went
  b.Reset();
  EXPECT_EQ(nullptr, fixture.title.anchors.Find(5));
}

TEST(ArticleRecord, CorruptAnchorsAreRefused) {
  struct Case {
    const char* name;
    ArticleSpec spec;
    bool corrupt;  // else cut short
  };
  std::vector<Case> cases;
  {
    ArticleSpec spec;
    spec.anchors = std::vector<AnchorSpec>{};
    // Overrides the count that the writer would take from the vector, so that the record
    // contradicts itself. The last field of an anchor does the same for its name length.
    spec.anchorCount = -1;
    cases.push_back({"negative count", spec, true});
  }
  {
    ArticleSpec spec;
    spec.anchors = std::vector<AnchorSpec>{{"name", 0, 0, std::int16_t{-4}}};
    cases.push_back({"negative name length", spec, true});
  }
  {
    ArticleSpec spec;
    spec.anchors = std::vector<AnchorSpec>{{"a", 0, 0, {}}};
    // A negative number is wrong in itself and gives ArticleRecordError. A positive one like 32000
    // or 30000 is only found out when the bytes end, which gives OverrunError.
    spec.anchorCount = 32000;  // more than the bytes left hold
    cases.push_back({"count past the end", spec, false});
  }
  {
    ArticleSpec spec;
    spec.anchors = std::vector<AnchorSpec>{{"a", 0, 0, std::int16_t{30000}}};
    cases.push_back({"name past the end", spec, false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArticleFixture fixture;
    CArticle article;
    const auto record = vestamar::test::articleRecord(c.spec);
    if (c.corrupt) {
      EXPECT_THROW(fixture.Load(article, record), ArticleRecordError);
    } else {
      EXPECT_THROW(fixture.Load(article, record), io::OverrunError);
    }
    // Checked without a Reset: a load that fails within the anchors must not have registered them.
    EXPECT_EQ(0u, fixture.title.anchors.GetCount());
  }
}

TEST(ArticleRecord, EveryTruncationFailsWithTheOverrunError) {
  const auto record = vestamar::test::articleRecord(FullArticle());
  // Tries each length from 0 bytes up to one short of the whole record; the whole record itself
  // loads.
  for (std::size_t size = 0; size < record.size(); ++size) {
    SCOPED_TRACE(size);
    ArticleFixture fixture;
    CArticle article;
    const std::vector<std::uint8_t> cut(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_THROW(fixture.Load(article, cut), io::OverrunError);
    // Some cuts fall after one of the two lists was already complete. Both must still be null, so
    // a list read whole is not kept when the other fails.
    EXPECT_EQ(nullptr, article.GetHeaderParaList());
    EXPECT_EQ(nullptr, article.GetBodyParaList());
    // A cut behind the anchors can come after they were registered, so the table has to be empty
    // only once the article is reset.
    article.Reset();
    EXPECT_EQ(0u, fixture.title.anchors.GetCount());
  }
}

TEST(ParaListRecord, CountZeroKeepsTheStoredTotal) {
  ArticleFixture fixture;
  CArticle article;
  ArticleSpec spec;
  spec.body = ParaListSpec{};
  // With no entries the sum of the paragraphs would be 0, so 77 can only come from the stored
  // total.
  spec.body->totalLength = 77;
  fixture.Load(article, vestamar::test::articleRecord(spec));
  ASSERT_NE(nullptr, article.GetBodyParaList());
  EXPECT_EQ(0u, article.GetBodyParaList()->GetCount());
  EXPECT_EQ(77, article.GetBodyParaList()->m_nLength);
  EXPECT_EQ(77, article.GetBodyParaList()->m_nIndexLength);
}

TEST(ParaListRecord, UnknownKindIsFollowedByTheNextEntry) {
  ArticleFixture fixture;
  CArticle article;
  ArticleSpec spec;
  spec.body = ListOf({TextParagraph({u"a"}), TextParagraph({u"b"})});
  // An entry of kind 2 without a body, placed between the two paragraphs. The reader must skip it
  // and find the second paragraph directly after it; nothing is added to the list for it.
  spec.body->entries.insert(spec.body->entries.begin() + 1, vestamar::test::bareParagraphEntry(2));
  const auto record = vestamar::test::articleRecord(spec);
  fixture.Load(article, record);
  EXPECT_EQ(record.size(), fixture.consumed);
  ASSERT_EQ(2u, article.GetBodyParaList()->GetCount());
}

TEST(ParaListRecord, TableEntriesWithoutBodyAreRefused) {
  for (const std::uint16_t kind : {CPara::kTableKind, CPara::kHtmlTableKind}) {
    ArticleFixture fixture;
    CArticle article;
    ArticleSpec spec;
    spec.body = ListOf({TextParagraph({u"a"})});
    // Unlike the unknown kind, a table kind promises a body. The bare entry is the last in the
    // list, so the reader runs out of bytes looking for it.
    spec.body->entries.push_back(vestamar::test::bareParagraphEntry(kind));
    EXPECT_THROW(fixture.Load(article, vestamar::test::articleRecord(spec)), io::OverrunError) << "a record cut short";
  }
}

// A body of three paragraphs, read.
struct ThreeParagraphs : ArticleFixture {
  // The stored lengths, with one for each end, are 4, 5 and 6, so the body has a length of 15.
  ThreeParagraphs() {
    ArticleSpec spec;
    spec.body = ListOf({TextParagraph({u"one"}), TextParagraph({u"two!"}), TextParagraph({u"three"})});
    Load(article, vestamar::test::articleRecord(spec));
  }
  CParaList& body() { return *article.GetBodyParaList(); }
  // As a member of the derived struct the article is destroyed before the title, formats and
  // styles of the base, which it was loaded with.
  CArticle article;
};

TEST(ParaList, SubLists) {
  ThreeParagraphs fixture;
  CParaList& body = fixture.body();
  CPara* second = body.GetAt(1);

  // A sub-list runs from the first paragraph given up to, but not including, the second one given.
  // The same paragraph for both therefore makes an empty list.
  const CParaList self(body, second, second, true);
  EXPECT_EQ(0u, self.GetCount());
  EXPECT_EQ(0, self.m_nLength);

  {
    // A null end means up to the end of the list, which leaves the second and third paragraphs, 5
    // + 6 = 11 long.
    CParaList tail(body, second, nullptr, true);
    ASSERT_EQ(2u, tail.GetCount());
    EXPECT_EQ(second, tail.GetAt(0));
    EXPECT_EQ(5 + 6, tail.m_nLength);
    EXPECT_EQ(5 + 6, tail.m_nIndexLength);
    EXPECT_TRUE(tail.GetSkipFloatPass());
    EXPECT_FALSE(tail.OwnsParas());
  }
  // The shared sub-list is gone; the paragraphs are not.
  EXPECT_EQ(5, second->m_nLength);

  // A null start means from the beginning; the third paragraph is the end and stays out, which
  // leaves two.
  const CParaList head(body, nullptr, body.GetAt(2), true);
  ASSERT_EQ(2u, head.GetCount());
  EXPECT_EQ(body.GetAt(0), head.GetAt(0));
  EXPECT_EQ(body.m_wStored, head.m_wStored);
}

TEST(ParaList, ZoomAndFloatPassReachEveryParagraph) {
  ThreeParagraphs fixture;
  CParaList& body = fixture.body();
  // The list passes its settings down, so the paragraphs must show the new values without being
  // set one by one.
  body.SetZoom(150);
  body.SetSkipFloatPass(false);
  for (const CPara* para : body.GetParas()) {
    EXPECT_EQ(150, para->GetZoom());
    EXPECT_FALSE(para->GetSkipFloatPass());
  }
  EXPECT_EQ(150, body.GetZoom());
}

TEST(ParaList, RecalcFlagsGathersTheParagraphs) {
  ThreeParagraphs fixture;
  CParaList& body = fixture.body();
  body.GetAt(0)->m_nMinWidth = 30;
  body.GetAt(1)->m_nMinWidth = 80;
  // One paragraph with a flag is enough to set it for the list. m_bDirtyB of a paragraph is
  // expected to appear as m_bMarkup7 of the list, while m_bMarkup6 stays false.
  body.GetAt(1)->m_bDirtyB = 1;
  body.GetAt(2)->m_bHasEmbedded = 1;
  body.RecalcFlags();
  // The list's width is the largest minimum width of its paragraphs, here 80 rather than 30 or a
  // sum.
  EXPECT_EQ(80, body.m_nMaxWidth);
  EXPECT_TRUE(body.m_bHasEmbedded);
  EXPECT_FALSE(body.m_bMarkup6);
  EXPECT_TRUE(body.m_bMarkup7);

  CParaList empty(body, body.GetAt(0), body.GetAt(0), true);
  // Stale values are put in first to show that the recalculation starts afresh and clears them
  // even when there are no paragraphs to visit.
  empty.m_nMaxWidth = 9;
  empty.m_bMarkup6 = true;
  empty.RecalcFlags();
  EXPECT_EQ(0, empty.m_nMaxWidth);
  EXPECT_FALSE(empty.m_bHasEmbedded || empty.m_bMarkup6 || empty.m_bMarkup7);
}

TEST(ParaList, PrependAndAppendRuns) {
  ThreeParagraphs fixture;
  CParaList& body = fixture.body();
  const std::int32_t length = body.m_nLength;
  auto first = std::make_unique<CCharRun>(1033, u"ab", 2, nullptr, 0, 0, 0);
  // The plain pointer is taken before the move, as the unique_ptr is empty afterwards.
  CRun* firstRun = first.get();
  body.PrependRun(std::move(first));
  body.AppendRun(std::make_unique<CCharRun>(1033, u"xyz", 3, nullptr, 0, 0, 0));
  // The two runs add 2 and 3 positions to the list. Their paragraphs grow with it: the first from
  // 4 to 6, the last from 6 to 9.
  EXPECT_EQ(length + 5, body.m_nLength);
  EXPECT_EQ(firstRun, body.GetAt(0)->GetRun(0));
  EXPECT_EQ(6, body.GetAt(0)->m_nLength);
  const CPara& last = *body.GetAt(2);
  // After the last run, which is the paragraph's end.
  EXPECT_EQ(MFCObjectType::CharRun, last.GetRuns().back()->GetObjectType());
  EXPECT_EQ(3, last.GetRuns().back()->GetPositionCount());
  EXPECT_EQ(9, last.m_nLength);

  // An empty list takes nothing.
  CParaList empty(body, body.GetAt(1), body.GetAt(1), true);
  empty.PrependRun(std::make_unique<CCharRun>(1033, u"a", 1, nullptr, 0, 0, 0));
  empty.AppendRun(std::make_unique<CCharRun>(1033, u"a", 1, nullptr, 0, 0, 0));
  EXPECT_EQ(0u, empty.GetCount());
  EXPECT_EQ(0, empty.m_nLength);
}

TEST(Article, SetAndDetachLists) {
  ThreeParagraphs fixture;
  CParaList* body = fixture.article.GetBodyParaList();
  // After this the article no longer holds the list, and the test's plain pointer is the only way
  // to it until the last article takes it over.
  fixture.article.DetachParaLists();
  EXPECT_EQ(nullptr, fixture.article.GetBodyParaList());
  EXPECT_EQ(nullptr, fixture.article.GetTitle());

  CArticle borrower;
  // The false makes the article a mere user of the list, so its Reset must leave the three
  // paragraphs in place.
  borrower.SetParaLists(body, nullptr, false);
  EXPECT_FALSE(borrower.OwnsLists());
  borrower.Reset();  // leaves the list alone
  EXPECT_EQ(3u, body->GetCount());

  CArticle owner;
  // The true hands the list to this article. It is declared after the fixture and so destroyed
  // before it, while the formats and styles that the list was read with still exist.
  owner.SetParaLists(body, nullptr, true);
  EXPECT_EQ(body, owner.GetBodyParaList());
}

}  // namespace
