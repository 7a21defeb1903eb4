// The background searcher over the whole KJV (the CTest entry of the
// scenario "real-kjv"; skipped elsewhere and without the KJV's package): the
// places of the plain searcher over the same index, and a stop in the middle
// of the resource.
#include "search/background/tarnwell_searcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tarnwell_library.h"

namespace tarnwell_test {
namespace {

using KardoRes::CTarnwellSearcher;
using namespace std::chrono_literals;

class RealKjvTarnwell : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!WholeKjv()) GTEST_SKIP() << WholeKjvSkipReason();
  }
};

TEST_F(RealKjvTarnwell, FindsWhatTheSearcherFinds) {
  for (const char* word : {"God", "beginning", "Jerusalem"}) {
    SCOPED_TRACE(word);
    const XmlDom::XmlDocument query = QueryOver(WordQuery(word), {kKjvId});
    CTarnwellSearcher searcher(word);
    const XmlDom::XmlElement root = query.GetDocumentElement();
    ASSERT_TRUE(searcher.SetQuery(&root));
    searcher.SearchResources();
    const Places expected = SearcherPlaces(kKjvId, query);
    EXPECT_GT(expected.size(), 100u);
    EXPECT_EQ(KeptPlaces(searcher, kKjvId), expected);
  }
}

// Counts the results as they come, for a stop from outside.
class CountingSearcher final : public CTarnwellSearcher {
 public:
  using CTarnwellSearcher::CTarnwellSearcher;
  std::atomic<int> results{0};

 protected:
  bool OnResult(const SearchUtil::CQueryResult& result, std::int32_t score) override {
    results.fetch_add(1);
    return CTarnwellSearcher::OnResult(result, score);
  }
};

TEST_F(RealKjvTarnwell, StopInTheMiddleEndsTheResourcesSearch) {
  const XmlDom::XmlDocument query = QueryOver(WordQuery("the"), {kKjvId});
  const std::size_t all = SearcherPlaces(kKjvId, query).size();
  ASSERT_GT(all, 10000u);
  NotificationLog log("middle");
  CountingSearcher searcher("middle");
  const XmlDom::XmlElement root = query.GetDocumentElement();
  ASSERT_TRUE(searcher.SetQuery(&root));
  ASSERT_TRUE(searcher.Start());
  for (int i = 0; i < 60000 && searcher.results.load() < 1000; ++i) std::this_thread::sleep_for(1ms);
  ASSERT_GE(searcher.results.load(), 1000);
  EXPECT_FALSE(searcher.Stop()) << "it was running, not paused";
  EXPECT_TRUE(log.Ended());
  const int seen = searcher.results.load();
  EXPECT_LT(static_cast<std::size_t>(seen), all) << "the search ended inside the resource";
  // What was found up to the stop is kept and announced.
  const std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "progress");
  EXPECT_EQ(lines[0].substr(0, std::string("changed VM:KJV-STRONGS ").size()), "changed VM:KJV-STRONGS ");
}

}  // namespace
}  // namespace tarnwell_test
