// The program's WordLink scorer keeps the resources it opened between
// requests: counted through its opener, whose resources are unopened
// stand-ins (they score 0 with no place, which is all these tests need).
#include "bridge/wordlink/wordlink_engine_scorer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "resource/kardo/kardo_resource.h"
#include "support/captured_log.h"

namespace wordlink_engine_scorer_test {

using vestamar::test::CapturedLog;

class CountedOpens {
 public:
  bridge::EngineWordLinkScorer::Opener opener() {
    return [this](const std::string& id) -> std::shared_ptr<KardoRes::CKardoResource> {
      ++opens[id];
      if (id == "SAMPLE:MISSING") return nullptr;
      return std::make_shared<KardoRes::CKardoResource>();
    };
  }
  std::map<std::string, int> opens;
};

TEST(EngineWordLinkScorer, ARepeatedRequestReusesTheResourceTheFirstOpened) {
  CountedOpens counted;
  bridge::EngineWordLinkScorer scorer(counted.opener());
  for (const char* id : {"SAMPLE:G", "SAMPLE:KJV", "SAMPLE:WEB", "SAMPLE:G", "SAMPLE:KJV", "SAMPLE:WEB"}) {
    const bridge::WordLinkResourceScore answer = scorer.scoreReference(id, "strongs+g.25", 100);
    EXPECT_EQ(answer.score, 0) << id;
    EXPECT_FALSE(answer.position) << id;
  }
  EXPECT_EQ(counted.opens, (std::map<std::string, int>{{"SAMPLE:G", 1}, {"SAMPLE:KJV", 1}, {"SAMPLE:WEB", 1}}));

  // Let go (the catalogue changed): the next request opens afresh.
  scorer.release();
  scorer.scoreReference("SAMPLE:G", "strongs+g.25", 100);
  EXPECT_EQ(counted.opens["SAMPLE:G"], 2);
}

TEST(EngineWordLinkScorer, KeepsAFewResourcesAndNeverAFailedOpen) {
  CapturedLog log{kLogWarning, CapturedLog::StandardError::kSwallow};
  CountedOpens counted;
  bridge::EngineWordLinkScorer scorer(counted.opener());
  // One more than are kept: the least recently asked (SAMPLE:R0) goes;
  // SAMPLE:R1, asked again on the way, stays.
  std::vector<std::string> ids;
  for (std::size_t i = 0; i <= bridge::EngineWordLinkScorer::kKeptResources; ++i)
    ids.push_back("SAMPLE:R" + std::to_string(i));
  for (const std::string& id : ids) {
    scorer.scoreReference(id, "bible.1.1.1", 50);
    if (id == "SAMPLE:R0") scorer.scoreReference("SAMPLE:R1", "bible.1.1.1", 50);
  }
  scorer.scoreReference("SAMPLE:R1", "bible.1.1.1", 50);
  scorer.scoreReference("SAMPLE:R0", "bible.1.1.1", 50);
  EXPECT_EQ(counted.opens["SAMPLE:R1"], 1);
  EXPECT_EQ(counted.opens["SAMPLE:R0"], 2);

  // A resource that does not open scores 0 and is tried again next time.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(scorer.scoreReference("SAMPLE:MISSING", "bible.1.1.1", 50).score, 0);
  EXPECT_EQ(counted.opens["SAMPLE:MISSING"], 2);
  EXPECT_NE(log.text().find("VWordLinker unable to open resource SAMPLE:MISSING"), std::string::npos);
}

TEST(EngineWordLinkScorer, RequestsFromSeveralThreadsShareOneOpen) {
  CountedOpens counted;
  bridge::EngineWordLinkScorer scorer(counted.opener());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20; ++i) scorer.scoreReference(i % 2 == 0 ? "SAMPLE:A" : "SAMPLE:B", "strongs+g.25", 100);
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counted.opens, (std::map<std::string, int>{{"SAMPLE:A", 1}, {"SAMPLE:B", 1}}));
}

}  // namespace wordlink_engine_scorer_test
