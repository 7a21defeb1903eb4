#include "indexes/crossref/xref_index.h"

#include <gtest/gtest.h>

#include <vector>

#include "files/io/exceptions.h"
#include "indexes/loaded_index_file.h"
#include "support/reference_index_writer.h"

namespace indexes {
namespace {

using testing::LoadedIndexFile;
using vestamar::test::IndexFileWriter;
using vestamar::test::XRefListSpec;

// Lists 7 (three references), 3 (none) and 12 (two); written out of order.
std::vector<XRefListSpec> Lists() {
  return {{7, {101, 102, 103}, 0xABCD, {}, {}}, {3, {}, 1, {}, {}}, {12, {201, 202}, 2, {}, {}}};
}

struct OpenXRefIndex {
  explicit OpenXRefIndex(const std::vector<XRefListSpec>& lists = Lists(), bool withHits = true)
      : file(Build(lists, withHits)) {
    index.Open(nullptr, &file.file, "\\");
  }
  static IndexFileWriter Build(const std::vector<XRefListSpec>& lists, bool withHits) {
    IndexFileWriter writer;
    vestamar::test::addXRefList(writer, lists, withHits);
    return writer;
  }
  LoadedIndexFile file;
  CXRefIndex index;
};

std::vector<refs::RefNumber> Drain(CXRefIndexHits& hits) {
  std::vector<refs::RefNumber> refs;
  while (const refs::CRef* ref = hits.NextHit()) refs.push_back(ref->GetNumber());
  return refs;
}

TEST(XRefIndexTest, OpensAndFindsNumbers) {
  OpenXRefIndex open;
  EXPECT_EQ(open.index.GetPath(), "\\XIDX");
  EXPECT_EQ(open.index.GetHeaderCount(), 3);
  EXPECT_TRUE(open.index.IsLoaded());
  XRefList list;
  ASSERT_TRUE(open.index.FindNumber(12, list));
  EXPECT_EQ(list.number, 12);
  EXPECT_EQ(list.refCount, 2);
  EXPECT_EQ(list.listOffset, 10u);  // after 7: a word and three references; 3: a word
  EXPECT_FALSE(open.index.FindNumber(8, list));
  EXPECT_FALSE(open.index.FindNumber(-1, list));
}

TEST(XRefIndexTest, HitsWalkOneListAtATime) {
  OpenXRefIndex open;
  CXRefIndexHits hits(&open.index);
  EXPECT_EQ(hits.GetObjectType(), MFCObjectType::XRefIndexHits);
  EXPECT_EQ(hits.GetRemaining(), -1);
  EXPECT_EQ(hits.NextHit(), nullptr);

  ASSERT_TRUE(hits.Find(7));
  EXPECT_EQ(hits.GetLeadingWord(), 0xABCD);
  EXPECT_EQ(Drain(hits), (std::vector<refs::RefNumber>{101, 102, 103}));
  EXPECT_EQ(hits.NextHit(), nullptr);  // and it stays at the end

  // Count 0: found, and no reference from the first call on.
  ASSERT_TRUE(hits.Find(3));
  EXPECT_EQ(hits.GetLeadingWord(), 1);
  EXPECT_EQ(hits.NextHit(), nullptr);
  EXPECT_EQ(hits.NextHit(), nullptr);

  // An absent number leaves the open list as it was.
  ASSERT_TRUE(hits.Find(7));
  ASSERT_NE(hits.NextHit(), nullptr);
  EXPECT_FALSE(hits.Find(8));
  EXPECT_EQ(hits.GetNumber(), 7);
  EXPECT_EQ(Drain(hits), (std::vector<refs::RefNumber>{102, 103}));

  // Two numbers in a row: the second replaces the first from its start.
  ASSERT_TRUE(hits.Find(7));
  ASSERT_NE(hits.NextHit(), nullptr);
  ASSERT_TRUE(hits.Find(12));
  EXPECT_EQ(Drain(hits), (std::vector<refs::RefNumber>{201, 202}));
}

TEST(XRefIndexTest, BrokenListsAreClearErrors) {
  std::vector<XRefListSpec> lists = Lists();
  lists[0].storedOffset = 1000;  // 7's list past "hits"
  lists[2].storedCount = 5;      // 12's list ends after two references
  OpenXRefIndex open(lists);
  CXRefIndexHits hits(&open.index);
  ASSERT_TRUE(hits.Find(3));
  EXPECT_THROW(hits.Find(7), io::OverrunError);
  // The open list is left as it was.
  EXPECT_EQ(hits.GetNumber(), 3);
  EXPECT_EQ(hits.NextHit(), nullptr);

  ASSERT_TRUE(hits.Find(12));
  ASSERT_NE(hits.NextHit(), nullptr);
  ASSERT_NE(hits.NextHit(), nullptr);
  EXPECT_THROW(hits.NextHit(), io::OverrunError);
}

TEST(XRefIndexTest, MissingPartsGiveNothing) {
  // No "hits": the number is found and gives no references.
  OpenXRefIndex noHits(Lists(), false);
  CXRefIndexHits hits(&noHits.index);
  ASSERT_TRUE(hits.Find(7));
  EXPECT_EQ(hits.NextHit(), nullptr);
  EXPECT_EQ(hits.NextHit(), nullptr);

  // No "XIDX": nothing is found, and the index still counts as loaded.
  IndexFileWriter writer;
  writer.list("AIDX", vestamar::test::listInfoData(1, 0));
  LoadedIndexFile file(writer);
  CXRefIndex index;
  index.Open(nullptr, &file.file, "\\");
  EXPECT_TRUE(index.IsLoaded());
  EXPECT_EQ(index.GetHeaderCount(), 0);
  CXRefIndexHits none(&index);
  EXPECT_FALSE(none.Find(7));
  EXPECT_EQ(none.NextHit(), nullptr);

  CXRefIndexHits unbound;
  EXPECT_FALSE(unbound.Find(7));
}

}  // namespace
}  // namespace indexes
