#include "indexes/context/context_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/io/exceptions.h"
#include "indexes/loaded_index_file.h"
#include "support/context_index_writer.h"

namespace indexes {
namespace {

using testing::LoadedIndexFile;
using vestamar::test::addContextIndex;
using vestamar::test::ContextIndexSpec;
using vestamar::test::IndexFileWriter;

// Sorted in byte order the records are: 0 "Alpha" (article 2), 1 "Beta" (0),
// 2 "Gamma" (1), 3 "alpha" (3) -- the last text of "klst".
ContextIndexSpec Contexts() {
  ContextIndexSpec spec;
  spec.version = 2;
  spec.contexts = {{"Gamma", 1}, {"alpha", 3}, {"Beta", 0}, {"Alpha", 2}};
  return spec;
}

struct OpenContextIndex {
  explicit OpenContextIndex(const ContextIndexSpec& spec) : file(Build(spec)) {
    index.Open(nullptr, &file.file, "\\");
  }
  static IndexFileWriter Build(const ContextIndexSpec& spec) {
    IndexFileWriter writer;
    addContextIndex(writer, spec);
    return writer;
  }
  LoadedIndexFile file;
  CContextIndex index;
};

// A buffer full of a marker byte, so that what a read did not touch shows.
struct MarkedBuffer {
  MarkedBuffer() { std::memset(bytes, 'x', sizeof bytes); }
  char bytes[300];
};

TEST(ContextIndexTest, OpenReadsInfoOnly) {
  OpenContextIndex open(Contexts());
  EXPECT_EQ(open.index.GetPath(), "\\CIDX");
  EXPECT_EQ(open.index.GetVersion(), 2);
  EXPECT_EQ(open.index.GetHeaderCount(), 4);
  EXPECT_FALSE(open.index.IsLoaded());
}

TEST(ContextIndexTest, ContextTextOfEachArticle) {
  OpenContextIndex open(Contexts());
  const char* expected[] = {"Beta", "Gamma", "Alpha", "alpha"};
  for (std::int32_t article = 0; article < 4; ++article) {
    SCOPED_TRACE(article);
    MarkedBuffer buffer;
    EXPECT_STREQ(open.index.GetContextText(article, buffer.bytes, CContextIndex::kContextTextCapacity),
                 expected[article]);
  }
  EXPECT_EQ(open.index.GetContextOffset(3), 3);
  // The last text of "klst" is read up to the list's end and no further:
  // "alpha" and its 0 byte, then the terminator the read always adds.
  MarkedBuffer buffer;
  open.index.GetContextText(3, buffer.bytes, CContextIndex::kContextTextCapacity);
  EXPECT_EQ(buffer.bytes[7], 'x');
  // An article outside "coff" is an overrun, as is a negative one.
  EXPECT_THROW(open.index.GetContextOffset(4), io::OverrunError);
  EXPECT_THROW(open.index.GetContextOffset(-1), io::OverrunError);
}

TEST(ContextIndexTest, KeyTextKeepsInsideItsCapacity) {
  ContextIndexSpec unterminated = Contexts();
  unterminated.terminateLastText = false;
  OpenContextIndex open(Contexts());
  OpenContextIndex broken(unterminated);
  struct Case {
    const char* name;
    CContextIndex& index;
    std::int32_t record;
    int capacity;
    const char* expected;
    std::size_t untouchedFrom;  // first byte the read must leave alone
  };
  const Case cases[] = {
      {"capacity past the end of klst", open.index, 3, 1000, "alpha", 7},
      {"text cut to capacity - 1", open.index, 0, 4, "Alp", 4},
      {"capacity 1: only the terminator", open.index, 1, 1, "", 1},
      {"last text without its 0 byte", broken.index, 3, 256, "alpha", 6},
      {"text without its 0 byte, cut", broken.index, 3, 3, "al", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarkedBuffer buffer;
    EXPECT_STREQ(c.index.ReadKeyText(c.record, buffer.bytes, c.capacity), c.expected);
    EXPECT_EQ(buffer.bytes[c.untouchedFrom], 'x');
  }
  MarkedBuffer buffer;
  EXPECT_EQ(open.index.ReadKeyText(0, buffer.bytes, 0), buffer.bytes);
  EXPECT_EQ(buffer.bytes[0], 'x');
  EXPECT_THROW(open.index.ReadKeyText(4, buffer.bytes, 256), io::OverrunError);
}

TEST(ContextIndexTest, FindContextComparesBytes) {
  OpenContextIndex open(Contexts());
  struct Case {
    const char* text;
    bool found;
    std::int32_t record;
    std::int32_t article;
  };
  const Case cases[] = {
      {"Alpha", true, 0, 2}, {"Beta", true, 1, 0},   {"Gamma", true, 2, 1}, {"alpha", true, 3, 3},
      {"ALPHA", false, 0, 0}, {"beta", false, 0, 0}, {"Alph", false, 0, 0}, {"Alphas", false, 0, 0},
      {"", false, 0, 0},      {"zzz", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::uint32_t keyOffset = 77;
    std::int32_t article = -5;
    std::int32_t record = -5;
    EXPECT_EQ(open.index.FindContext(c.text, keyOffset, article, record), c.found);
    if (!c.found) {
      EXPECT_EQ(article, -5);
      continue;
    }
    EXPECT_EQ(record, c.record);
    EXPECT_EQ(article, c.article);
    MarkedBuffer buffer;
    std::uint32_t storedOffset = 0;
    std::int32_t storedArticle = 0;
    ASSERT_TRUE(open.index.ReadIndexHdr(record, storedOffset, storedArticle));
    EXPECT_EQ(keyOffset, storedOffset);
  }
}

TEST(ContextIndexTest, WindowsCodePageTextsSortAsUnsignedBytes) {
  ContextIndexSpec spec;
  // 0xE9 (e acute) sorts after every ASCII letter in C byte order.
  spec.contexts = {{"Z", 0}, {"\xE9t\xE9", 1}, {"a", 2}};
  OpenContextIndex open(spec);
  std::uint32_t keyOffset = 0;
  std::int32_t article = -1;
  ASSERT_TRUE(open.index.FindContext("\xE9t\xE9", keyOffset, article));
  EXPECT_EQ(article, 1);
}

TEST(ContextIndexTest, MissingPartsAnswerNothing) {
  ContextIndexSpec withoutCoff = Contexts();
  withoutCoff.withArticleToRecord = false;
  OpenContextIndex noCoff(withoutCoff);
  EXPECT_EQ(noCoff.index.GetContextOffset(0), -1);
  MarkedBuffer buffer;
  EXPECT_STREQ(noCoff.index.GetContextText(0, buffer.bytes, 256), "");
  // The rest of the index still answers.
  std::uint32_t keyOffset = 0;
  std::int32_t article = -1;
  EXPECT_TRUE(noCoff.index.FindContext("Gamma", keyOffset, article));

  // No "CIDX" at all: count 0, nothing found, nothing read.
  IndexFileWriter writer;
  writer.list("AIDX", vestamar::test::listInfoData(1, 0));
  LoadedIndexFile file(writer);
  CContextIndex index;
  index.Open(nullptr, &file.file, "\\");
  EXPECT_EQ(index.GetHeaderCount(), 0);
  EXPECT_EQ(index.GetContextOffset(0), -1);
  EXPECT_FALSE(index.FindContext("Alpha", keyOffset, article));
  std::int32_t kept = 42;
  EXPECT_FALSE(index.ReadIndexHdr(0, keyOffset, kept));
  EXPECT_EQ(kept, 42);
  MarkedBuffer empty;
  EXPECT_STREQ(index.ReadKeyText(0, empty.bytes, 256), "");
}

TEST(ContextIndexTest, DamagedRecordNumbersAreClearErrors) {
  ContextIndexSpec spec = Contexts();
  // Article 0 names a record past "hlst"; article 1 one far past it.
  spec.articleToRecord = std::vector<std::int32_t>{9, INT32_MAX, 0, -2};
  OpenContextIndex open(spec);
  MarkedBuffer buffer;
  EXPECT_THROW(open.index.GetContextText(0, buffer.bytes, 256), io::OverrunError);
  EXPECT_THROW(open.index.GetContextText(1, buffer.bytes, 256), io::OverrunError);
  EXPECT_STREQ(open.index.GetContextText(2, buffer.bytes, 256), "Alpha");
  // No record number is negative: the caller stops as for a missing "coff".
  EXPECT_STREQ(open.index.GetContextText(3, buffer.bytes, 256), "");
}

}  // namespace
}  // namespace indexes
