/*
 * Exercises ArticleRangeText against an in-memory article source that records what it is asked
 * for. Positions run through the header and on into the body, so the reader has to pick a list,
 * turn the position into one inside that list and clip the end. FakeArticles keeps the load count,
 * the writer capacities and the copied ranges as public members, which the tests compare after the
 * calls. Its Writer refers back to it to see failWrites, so the fake must outlive the writers it
 * makes.
 */
#include "text/mlstring/article_range_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "text/mlstring/mlstring.h"

namespace {

using ParaList = ArticleTextSource::ParaList;

// An article whose header and body are plain strings, one position per unit.
class FakeArticles : public ArticleTextSource {
 public:
  class Writer : public PlainTextWriter {
   public:
    Writer(FakeArticles& owner, int capacity) : owner_(owner), capacity_(capacity) {}
    void Begin() override { text_.clear(); }
    void Write(const char16_t* units, int count) override {
      if (owner_.failWrites) throw std::runtime_error("writer full");
      text_.append(units, static_cast<std::size_t>(count));
      // Text beyond the capacity is cut off without an error, so a capacity that is too small
      // shows up as shortened text.
      if (static_cast<int>(text_.size()) > capacity_) text_.resize(static_cast<std::size_t>(capacity_));
    }
    void End() override {}
    const char16_t* Text() const override { return text_.c_str(); }

   private:
    FakeArticles& owner_;
    int capacity_;
    std::u16string text_;
  };

  bool LoadArticle(CTitle* /*title*/, std::uint32_t article) override {
    ++loads;
    return article != kMissing;
  }
  std::int32_t PositionCount(ParaList list) const override {
    return static_cast<std::int32_t>((list == ParaList::kHeader ? header : body).size());
  }
  std::unique_ptr<PlainTextWriter> MakeWriter(int capacity) override {
    capacities.push_back(capacity);
    return std::make_unique<Writer>(*this, capacity);
  }
  void CopyRange(ParaList list, std::int32_t start, std::int32_t end, PlainTextWriter& writer) override {
    const std::u16string& text = list == ParaList::kHeader ? header : body;
    ranges.push_back({list, start, end});
    // A start past the end of the list makes substr throw, and an end before the start turns into
    // a huge count, so the reader has to clip both before it calls this.
    const std::u16string part = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    writer.Write(part.c_str(), static_cast<int>(part.size()));
  }

  struct Range {
    ParaList list;
    std::int32_t start;
    std::int32_t end;
  };
  static constexpr std::uint32_t kMissing = 99;
  std::u16string header = u"Header one";  // 10 positions
  std::u16string body = u"body text here";  // 14 positions
  int loads = 0;
  bool failWrites = false;
  std::vector<int> capacities;
  std::vector<Range> ranges;
};

std::u16string Units(const CMLString& s) { return std::u16string(s.GetText().c_str(), s.GetText().size()); }

// The fake ignores its title argument; the two values only have to differ.
CTitle* const kTitle = reinterpret_cast<CTitle*>(0x1000);
CTitle* const kOtherTitle = reinterpret_cast<CTitle*>(0x2000);

TEST(ArticleRangeText, PicksTheListAndClipsToTheBody) {
  struct Case {
    const char* name;
    std::int32_t start;
    std::int32_t length;
    ParaList list;
    std::int32_t from;
    std::int32_t to;
    std::u16string text;
    int capacity;
  };
  // The header has 10 positions, so start 12 is body position 2 and a length of 4 ends at 6. Start
  // 8 with length 4 ends at 12, past the header, so the body is read from 0 to 2 and the header's
  // last two positions are left out. The text gets one backslash at its end. The capacity is four
  // times the length plus 100: 3 gives 112 and 100 gives 500. It is capped at 32767, and a
  // negative length counts as 0.
  const Case cases[] = {
      {"inside the header", 2, 3, ParaList::kHeader, 2, 5, u"ade\\", 112},
      {"ending at the header's end", 7, 3, ParaList::kHeader, 7, 10, u"one\\", 112},
      {"in the body", 12, 4, ParaList::kBody, 2, 6, u"dy t\\", 116},
      {"across into the body", 8, 4, ParaList::kBody, 0, 2, u"bo\\", 116},
      {"past the body's end", 20, 100, ParaList::kBody, 10, 14, u"here\\", 500},
      {"at the 32767 cap", 10, 10000, ParaList::kBody, 0, 14, u"body text here\\", 32767},
      {"negative length", 3, -5, ParaList::kHeader, 3, 3, u"\\", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeArticles articles;
    ArticleRangeText reader(articles);
    CMLString out;
    ASSERT_TRUE(reader.GetArticleRangeText(kTitle, 1, c.start, c.length, &out));
    // This has to stop the test on failure, since ranges[0] is read next.
    ASSERT_EQ(1u, articles.ranges.size());
    EXPECT_EQ(c.list, articles.ranges[0].list);
    EXPECT_EQ(c.from, articles.ranges[0].start);
    EXPECT_EQ(c.to, articles.ranges[0].end);
    EXPECT_EQ(c.text, Units(out)) << "language 1033: no run markers";
    EXPECT_EQ(std::vector<int>{c.capacity}, articles.capacities);
  }
}

TEST(ArticleRangeText, LoadsOnlyForAnotherArticle) {
  FakeArticles articles;
  ArticleRangeText reader(articles);
  CMLString out;
  EXPECT_TRUE(reader.GetArticleRangeText(kTitle, 1, 0, 2, &out));
  EXPECT_TRUE(reader.GetArticleRangeText(kTitle, 1, 2, 2, &out));
  EXPECT_EQ(1, articles.loads);
  EXPECT_TRUE(reader.GetArticleRangeText(kTitle, 2, 0, 2, &out));
  EXPECT_EQ(2, articles.loads);
  EXPECT_TRUE(reader.GetArticleRangeText(kOtherTitle, 2, 0, 2, &out));
  EXPECT_EQ(3, articles.loads);

  // A failed load is not remembered as loaded.
  out.SetText(u"kept", 1033);
  // Both failing requests try a load, which takes the count from 3 to 5, and neither touches the
  // output.
  EXPECT_FALSE(reader.GetArticleRangeText(kTitle, FakeArticles::kMissing, 0, 2, &out));
  EXPECT_EQ(u"kept", Units(out));
  EXPECT_FALSE(reader.GetArticleRangeText(kTitle, FakeArticles::kMissing, 0, 2, &out));
  EXPECT_EQ(5, articles.loads);
  // This article was the last one loaded before the failures, yet it is loaded again: a failed
  // load also drops what was remembered.
  EXPECT_TRUE(reader.GetArticleRangeText(kOtherTitle, 2, 0, 2, &out));
  EXPECT_EQ(6, articles.loads);
}

TEST(ArticleRangeText, AFailingWriterGivesFalse) {
  FakeArticles articles;
  articles.failWrites = true;
  ArticleRangeText reader(articles);
  CMLString out;
  out.SetText(u"kept", 1033);
  // The exception from Write must not escape: the reader turns it into false and leaves the output
  // as it was.
  EXPECT_FALSE(reader.GetArticleRangeText(kTitle, 1, 0, 2, &out));
  EXPECT_EQ(u"kept", Units(out));
  EXPECT_FALSE(reader.GetArticleRangeText(kTitle, 1, 0, 2, nullptr));
}

}  // namespace
