#include "platform/main_thread.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::MainThread;
using platform::MainThreadUnavailable;
using platform::WorkerThread;

class MainThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::setUp(); }
  void TearDown() override { MainThread::shutDown(); }
};

// Waits (without pumping) until `count` calls are queued; false after a while.
bool waitForQueuedCalls(std::size_t count) {
  for (int i = 0; i < 2000; ++i) {
    if (MainThread::queuedCalls() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST_F(MainThreadTest, CallOnTheMainThreadRunsBeforeItReturns) {
  EXPECT_TRUE(MainThread::isMainThread());
  bool ran = false;
  EXPECT_EQ(MainThread::run([&] {
              ran = true;
              return 7;
            }),
            7);
  EXPECT_TRUE(ran);
  EXPECT_EQ(MainThread::queuedCalls(), 0u);
  // A call made inside a call also runs inline.
  EXPECT_EQ(MainThread::run([] { return MainThread::run([] { return 3; }) + 1; }), 4);
  EXPECT_THROW(MainThread::run([]() -> int { throw std::runtime_error("inline"); }), std::runtime_error);
}

TEST_F(MainThreadTest, CallsFromEightWorkersRunOnTheMainThreadInOrderPerWorker) {
  constexpr int kWorkers = 8;
  constexpr int kCalls = 60;
  const auto mainId = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(kWorkers);  // touched only on the main thread
  std::atomic<int> wrongThread = 0;
  std::vector<int> wrongResults(kWorkers, 0);
  std::vector<int> caught(kWorkers, 0);
  {
    std::vector<std::unique_ptr<WorkerThread>> workers;
    for (int w = 0; w < kWorkers; ++w) {
      workers.push_back(std::make_unique<WorkerThread>([&, w] {
        EXPECT_FALSE(MainThread::isMainThread());
        for (int i = 0; i < kCalls; ++i) {
          try {
            const int answer = MainThread::run([&, i] {
              if (std::this_thread::get_id() != mainId) ++wrongThread;
              seen[w].push_back(i);
              if (i % 10 == 9) throw std::runtime_error("call " + std::to_string(i));
              return i * 2;
            });
            if (answer != i * 2) ++wrongResults[w];
          } catch (const std::runtime_error& error) {
            if (error.what() == "call " + std::to_string(i)) ++caught[w];
          }
        }
      }));
    }
    for (auto& worker : workers) worker->join();
  }
  EXPECT_EQ(wrongThread, 0);
  for (int w = 0; w < kWorkers; ++w) {
    SCOPED_TRACE(w);
    ASSERT_EQ(seen[w].size(), static_cast<std::size_t>(kCalls));
    for (int i = 0; i < kCalls; ++i) EXPECT_EQ(seen[w][i], i);
    EXPECT_EQ(wrongResults[w], 0);
    EXPECT_EQ(caught[w], kCalls / 10);
  }
}

TEST_F(MainThreadTest, WaitingForAFutureServesTheWorkersCalls) {
  auto answer = std::async(std::launch::async, [] { return MainThread::run([] { return 41; }) + 1; });
  MainThread::waitUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  EXPECT_EQ(answer.get(), 42);
}

TEST_F(MainThreadTest, QueuedCallsRunFromGLibsDefaultMainContext) {
  std::atomic<bool> ran = false;
  std::atomic<bool> done = false;
  std::thread worker([&] {
    try {
      MainThread::run([&] { ran = true; });
    } catch (const MainThreadUnavailable&) {
    }
    done = true;
  });
  // Bounded, so a call the context never runs fails the test instead of
  // hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Releases a worker still waiting, so it can be joined.
  if (!done) MainThread::shutDown();
  worker.join();
  EXPECT_TRUE(ran) << "the queued call did not run from GLib's default main context";
}

TEST_F(MainThreadTest, ShutdownReleasesQueuedCallersWithAFailure) {
  constexpr int kWorkers = 3;
  std::atomic<int> failed = 0;
  std::atomic<int> ran = 0;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&] {
      try {
        MainThread::run([&] { ++ran; });
      } catch (const MainThreadUnavailable&) {
        ++failed;
      }
    });
  }
  ASSERT_TRUE(waitForQueuedCalls(kWorkers));
  MainThread::shutDown();
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(failed, kWorkers);
  EXPECT_EQ(ran, 0);

  // Without a dispatcher a worker's call fails at once; a new one serves again.
  std::thread late([&] { EXPECT_THROW(MainThread::run([] {}), MainThreadUnavailable); });
  late.join();
  MainThread::setUp();
  WorkerThread again([] { EXPECT_EQ(MainThread::run([] { return 5; }), 5); });
  again.join();
}

TEST_F(MainThreadTest, PostedWorkWaitsForThePumpAndKeepsItsPlaceAmongWaitingCalls) {
  std::vector<std::string> order;  // touched only on the main thread
  // On the main thread too, posted work is queued rather than run inline.
  MainThread::post([&] { order.push_back("main"); });
  EXPECT_TRUE(order.empty());
  std::atomic<bool> posted = false;
  WorkerThread worker([&] {
    MainThread::post([&] { order.push_back("first"); });
    MainThread::post([] { throw std::runtime_error("posted work fails"); });
    posted = true;  // reached without the main thread's help
    MainThread::run([&] { order.push_back("waiting"); });
    MainThread::post([&] { order.push_back("last"); });
  });
  while (!posted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(order.empty());
  worker.join();
  MainThread::pump();
  // A failing piece of work is logged; the queue goes on.
  EXPECT_EQ(order, (std::vector<std::string>{"main", "first", "waiting", "last"}));
  EXPECT_EQ(MainThread::queuedCalls(), 0u);
}

// A worker that keeps the queue from ever running empty must not keep a
// waiting main thread from coming back to its condition.
TEST_F(MainThreadTest, AWaitReturnsWhileAWorkerKeepsPosting) {
  std::atomic<bool> stop = false;
  std::atomic<int> ran = 0;
  const auto start = std::chrono::steady_clock::now();
  std::thread poster([&] {
    // Gives up after a while, so that a pump that never returns shows as a
    // slow wait instead of a hung test.
    while (!stop && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      if (MainThread::queuedCalls() < 64) {
        MainThread::post([&] {
          std::this_thread::sleep_for(std::chrono::microseconds(20));  // slower than posting
          ++ran;
        });
      } else {
        std::this_thread::yield();
      }
    }
  });
  int tests = 0;
  MainThread::waitUntil([&] { return ran > 100 && ++tests >= 3; });
  const auto waited = std::chrono::steady_clock::now() - start;
  stop = true;
  poster.join();
  EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST_F(MainThreadTest, ShutdownDropsPostedWorkAndLaterPostsFail) {
  auto held = std::make_shared<int>(1);
  bool ran = false;
  MainThread::post([held, &ran] { ran = true; });
  EXPECT_EQ(held.use_count(), 2);
  MainThread::shutDown();
  EXPECT_FALSE(ran);
  EXPECT_EQ(held.use_count(), 1);  // the dropped work was destroyed
  EXPECT_THROW(MainThread::post([] {}), MainThreadUnavailable);
}

TEST_F(MainThreadTest, SetUpOnAnotherThreadIsRefused) {
  std::thread other([] { EXPECT_THROW(MainThread::setUp(), platform::Error); });
  other.join();
  EXPECT_NO_THROW(MainThread::setUp());
}

}  // namespace
