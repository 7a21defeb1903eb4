// The background searcher's worker and its controls: pausing before and
// during a search, stopping while paused, inside a resource and from the
// worker itself, destruction while running, and the controls called from
// several threads at once.
#include "search/background/tarnwell_searcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/notification_center.h"
#include "search/notifications/search_notifications.h"
#include "search/results/resource_results.h"
#include "tarnwell_library.h"

namespace tarnwell_test {
namespace {

using KardoRes::CTarnwellSearcher;
using namespace std::chrono_literals;

// A searcher over `ids` with the word query for "God".
class StatesTest : public ::testing::Test {
 protected:
  // Fills the fixture's document and hands its root to the searcher. ASSERT_TRUE returns only from
  // this helper, so a test whose query was refused still runs on after the call.
  void Prepare(CTarnwellSearcher& searcher, const std::vector<std::string>& ids) {
    query_ = QueryOver(WordQuery("God"), ids);
    const XmlDom::XmlElement root = query_.GetDocumentElement();
    ASSERT_TRUE(searcher.SetQuery(&root));
  }

  // "changed <id> " for the lines whose counts vary with the index.
  static std::vector<std::string> Shapes(const std::vector<std::string>& lines) {
    std::vector<std::string> shapes;
    for (const std::string& line : lines) {
      // The cut is at the last blank: "changed VM:TOY-2 6/9" becomes "changed VM:TOY-2". The
      // totals line has an empty ID and therefore two blanks, so "changed  6/9" becomes "changed "
      // with one blank left, which is what the expected lists end with.
      const std::size_t counts = line.rfind(' ');
      shapes.push_back(line == "progress" ? line : line.substr(0, counts));
    }
    return shapes;
  }

  // Kept in the fixture and not in Prepare, so that a test can take the root again and offer it to
  // SetQuery a second time.
  XmlDom::XmlDocument query_;
};

TEST_F(StatesTest, PausedBeforeStartOpensNothingUntilContinue) {
  // Declared before the searcher, so it is destroyed after it and still listens while the
  // searcher's destructor ends the worker.
  NotificationLog log("paused first");
  CTarnwellSearcher searcher("paused first");
  Prepare(searcher, {kToyTwoId, kToyOneId});
  EXPECT_TRUE(searcher.Pause());
  EXPECT_TRUE(searcher.Pause()) << "a second pause does not wait for ever";
  ASSERT_TRUE(searcher.Start());
  EXPECT_EQ(searcher.GetState(), CTarnwellSearcher::kPaused);
  std::this_thread::sleep_for(200ms);  // room for a worker that does not wait
  EXPECT_TRUE(log.Lines().empty());

  EXPECT_TRUE(searcher.Continue());
  EXPECT_FALSE(searcher.Continue()) << "not paused any more";
  ASSERT_TRUE(log.WaitForEnd());
  EXPECT_EQ(Shapes(log.Lines()), (std::vector<std::string>{"changed VM:TOY-2", "progress", "changed VM:TOY-1",
                                                           "progress", "changed "}));
  EXPECT_EQ(searcher.GetState(), CTarnwellSearcher::kStopped);
  EXPECT_FALSE(searcher.Pause()) << "the search has ended";
  EXPECT_FALSE(searcher.Start()) << "one search per searcher";
  const XmlDom::XmlElement root = query_.GetDocumentElement();
  EXPECT_FALSE(searcher.SetQuery(&root)) << "the worker's query stays as it was";
  // The refused SetQuery must leave the resource list alone as well: still the two resources given
  // before the start.
  EXPECT_EQ(searcher.Resources().size(), 2u);
}

TEST_F(StatesTest, StopWhilePausedEndsWithTheTotalsSoFar) {
  NotificationLog log("stop paused");
  CTarnwellSearcher searcher("stop paused");
  Prepare(searcher, {kToyTwoId, kToyOneId, kKjvId});
  // Paused by a receiver once the first resource is done, on the worker.
  std::atomic<int> progress{0};
  platform::NotificationToken pauser = platform::NotificationCenter::defaultCenter().addObserver(
      KardoRes::kSearchResultProgressNotification, std::string("stop paused"),
      platform::NotificationDelivery::PostingThread, [&](const platform::Notification&) {
        // fetch_add returns the value before the addition, so only the first progress pauses. With
        // PostingThread delivery this runs on the worker itself, so Pause must return without
        // waiting for the worker to reach its gate; otherwise the search would hang here.
        if (progress.fetch_add(1) == 0) searcher.Pause();
      });
  ASSERT_TRUE(searcher.Start());
  // Polls for at most 6000 times 10 ms, about a minute, so a worker that never posts fails the
  // assertion below instead of hanging the test.
  for (int i = 0; i < 6000 && progress.load() == 0; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(progress.load(), 1);
  std::this_thread::sleep_for(100ms);  // room for a worker that does not wait
  EXPECT_EQ(progress.load(), 1) << "the worker waits before the next resource";
  EXPECT_EQ(searcher.GetState(), CTarnwellSearcher::kPaused);

  EXPECT_TRUE(searcher.Stop()) << "it released the gate";
  EXPECT_TRUE(log.Ended()) << "Stop returns after the worker has ended";
  EXPECT_EQ(Shapes(log.Lines()), (std::vector<std::string>{"changed VM:TOY-2", "progress", "changed "}));
  const std::vector<std::string> lines = log.Lines();
  // Both cuts leave the blank and the counts. "changed VM:TOY-2 6/9" gives " 6/9", and the totals
  // "changed  6/9" give " 6/9" too, because their ID is empty.
  EXPECT_EQ(lines.front().substr(std::string("changed VM:TOY-2").size()),
            lines.back().substr(std::string("changed ").size()))
      << "the totals are those of the one resource searched";
  EXPECT_EQ(searcher.GetState(), CTarnwellSearcher::kStopped);
}

// Stops as soon as the first result of a search comes in, on the worker.
class StoppingAtFirstResult final : public CTarnwellSearcher {
 public:
  using CTarnwellSearcher::CTarnwellSearcher;

 protected:
  // The base runs first, so the result is already kept and counted when Stop is called. Its answer
  // is passed on unchanged, so the search ends early because of Stop and not because of the return
  // value. Stop is called on the worker here and cannot wait for that thread to end.
  bool OnResult(const SearchUtil::CQueryResult& result, std::int32_t score) override {
    const bool goOn = CTarnwellSearcher::OnResult(result, score);
    Stop();
    return goOn;
  }
};

TEST_F(StatesTest, StopTakesEffectInsideTheResource) {
  NotificationLog log("inside");
  StoppingAtFirstResult searcher("inside");
  Prepare(searcher, {kToyTwoId, kKjvId});
  ASSERT_TRUE(searcher.Start());
  ASSERT_TRUE(log.WaitForEnd());
  // The resource that was cut short still posts its counts and its progress, and the totals
  // follow; the second resource is never reached.
  EXPECT_EQ(Shapes(log.Lines()), (std::vector<std::string>{"changed VM:TOY-2", "progress", "changed "}));
  EXPECT_EQ(log.Lines().front(), "changed VM:TOY-2 1/1") << "the toy index has six verses with the word";
  EXPECT_EQ(searcher.GetState(), CTarnwellSearcher::kStopped);
}

TEST_F(StatesTest, AReceiverOnTheWorkerMayStopTheSearch) {
  NotificationLog log("receiver stops");
  // Held by pointer so that the test chooses when the searcher is destroyed: after the search has
  // ended and the receiver is gone.
  auto searcher = std::make_unique<CTarnwellSearcher>("receiver stops");
  Prepare(*searcher, {kToyTwoId, kToyOneId});
  platform::NotificationToken stopper = platform::NotificationCenter::defaultCenter().addObserver(
      KardoRes::kSearchResultProgressNotification, std::string("receiver stops"),
      platform::NotificationDelivery::PostingThread, [&](const platform::Notification&) { searcher->Stop(); });
  ASSERT_TRUE(searcher->Start());
  ASSERT_TRUE(log.WaitForEnd());
  EXPECT_EQ(Shapes(log.Lines()), (std::vector<std::string>{"changed VM:TOY-2", "progress", "changed "}));
  // The receiver reaches the searcher through the unique_ptr, which reset() empties before it
  // deletes the object. Removing the receiver first makes sure that no notification calls Stop
  // through a null pointer.
  stopper.remove();
  searcher.reset();  // joins the worker it could not join from itself
}

// How far the worker gets before the closing brace depends on timing, so only the end notification
// is checked and not the lines before it. The log lives in the outer scope to receive what the
// destructor causes.
TEST_F(StatesTest, DestroyingARunningSearcherEndsItsSearch) {
  NotificationLog log("destroyed");
  {
    CTarnwellSearcher searcher("destroyed");
    Prepare(searcher, {kKjvId, kToyTwoId, kToyOneId, kKjvId});
    ASSERT_TRUE(searcher.Start());
  }
  EXPECT_TRUE(log.Ended()) << "the last notification goes out also then";
}

// Stop is final even when no worker exists: it returns false because no pause was released, yet
// the state becomes stopped and Start is refused. No worker runs, so not even the totals line is
// posted.
TEST_F(StatesTest, StoppedBeforeStartNeverRuns) {
  NotificationLog log("never");
  CTarnwellSearcher searcher("never");
  Prepare(searcher, {kToyTwoId});
  EXPECT_FALSE(searcher.Stop()) << "nothing to release";
  EXPECT_EQ(searcher.GetState(), CTarnwellSearcher::kStopped);
  EXPECT_FALSE(searcher.Start());
  EXPECT_FALSE(searcher.Pause());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StatesTest, ControlsFromSeveralThreadsAtOnce) {
  NotificationLog log("threads");
  CTarnwellSearcher searcher("threads");
  Prepare(searcher, {kToyTwoId, kKjvId, kToyOneId, kBrokenId, kUnknownId});
  ASSERT_TRUE(searcher.Start());
  std::atomic<bool> go{false};
  std::vector<std::thread> controllers;
  for (int t = 0; t < 4; ++t) {
    // `t` is captured by value because the loop changes it. The rest is captured by reference,
    // which holds because the threads are joined before those locals go away. The flag keeps the
    // early threads spinning until all four exist, so that their calls overlap.
    controllers.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < 200; ++i) {
        // In each round two threads pause and two continue. In the last one, i = 199, threads 1
        // and 3 pause while 0 and 2 continue, so the searcher may be left paused or running, and
        // the Stop calls below must cope with both.
        if ((i + t) % 2 == 0)
          searcher.Pause();
        else
          searcher.Continue();
        // Reading while the worker may append.
        const std::unique_lock<std::mutex> lock = searcher.LockResults();
        (void)searcher.GetSearchResults().GetHitCount();
      }
    });
  }
  go.store(true);
  for (std::thread& controller : controllers) controller.join();
  // Two threads stop the same searcher at once. Both calls must return, and the worker must have
  // ended after them.
  std::thread first([&] { searcher.Stop(); });
  searcher.Stop();
  first.join();
  EXPECT_TRUE(log.Ended());
  EXPECT_EQ(searcher.GetState(), CTarnwellSearcher::kStopped);
  // How many resources were searched depends on the timing, so only the beginning of the last line
  // is fixed.
  const std::vector<std::string> lines = log.Lines();
  EXPECT_EQ(lines.back().substr(0, 8), "changed ");
}

}  // namespace
}  // namespace tarnwell_test
