/*
 * Exercises delivery of notifications to observers picked by name and optional object, either on
 * the posting thread or on the main thread. A registration lasts as long as the token from
 * addObserver. A post calls posting-thread observers before it returns, while main-thread
 * observers of a post from another thread wait in a queue until pump or waitUntil serves it. The
 * fixture sets the main thread up around each of its tests; the last two tests do without it.
 * Handlers write to locals by reference, so those locals must outlive the registration.
 */
#include "platform/notification_center.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/main_thread.h"

namespace {

using platform::MainThread;
using platform::Notification;
using platform::NotificationCenter;
using platform::NotificationDelivery;
using platform::NotificationToken;
using platform::WorkerThread;

constexpr auto kPosting = NotificationDelivery::PostingThread;
constexpr auto kMain = NotificationDelivery::MainThread;

// Leaving the object out gives an empty string, which the centre treats as a post without an
// object.
Notification named(std::string name, std::string object = {}) {
  return Notification{std::move(name), std::move(object), {}, false};
}

class NotificationCenterTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::setUp(); }
  void TearDown() override { MainThread::shutDown(); }

  // Destroyed with the fixture object, so it is still alive when TearDown shuts the main thread
  // down.
  NotificationCenter center;
};

TEST_F(NotificationCenterTest, ObserversAreChosenByNameAndOptionalObject) {
  struct Case {
    const char* what;
    // No filter accepts any object, while an empty string is a filter of its own that accepts only
    // posts without an object.
    std::optional<std::string> filter;
    const char* postedName;
    const char* postedObject;
    bool delivered;
  };
  const Case cases[] = {
      {"any object, none posted", std::nullopt, "Changed", "", true},
      {"any object, one posted", std::nullopt, "Changed", "search-1", true},
      {"the object asked for", "search-1", "Changed", "search-1", true},
      {"another object", "search-1", "Changed", "search-2", false},
      {"an object asked for, none posted", "search-1", "Changed", "", false},
      {"the empty object asked for", "", "Changed", "", true},
      {"the empty object asked for, one posted", "", "Changed", "search-1", false},
      {"another name", std::nullopt, "Progress", "", false},
      {"a name differing in case", std::nullopt, "changed", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto delivery : {kPosting, kMain}) {
      int calls = 0;
      // The token ends with the loop body, so each combination meets exactly one observer and no
      // earlier handler is left pointing at a dead counter.
      auto token = center.addObserver("Changed", c.filter, delivery, [&](const Notification&) { ++calls; });
      center.post(named(c.postedName, c.postedObject));
      EXPECT_EQ(calls, c.delivered ? 1 : 0);
    }
  }
}

TEST_F(NotificationCenterTest, APostOnTheMainThreadCallsEveryObserverInOrderBeforeItReturns) {
  // The three observers mix both kinds of delivery and one object filter, so the expected list
  // also shows that registration order holds across kinds.
  std::vector<std::string> calls;
  auto first = center.addObserver("SearchResultChanged", std::nullopt, kMain, [&](const Notification& n) {
    calls.push_back("first " + std::get<std::string>(n.userInfo.at("ResourceID")));
  });
  auto second = center.addObserver("SearchResultChanged", "agent", kPosting, [&](const Notification& n) {
    calls.push_back("second " + std::to_string(std::get<std::int32_t>(n.userInfo.at("HitCount"))));
  });
  auto third = center.addObserver("SearchResultChanged", std::nullopt, kMain, [&](const Notification& n) {
    calls.push_back(std::string("third ") + (n.deliverImmediately ? "at once" : "later"));
  });
  // The hit count is the lowest 32-bit value, written as a subtraction because 2147483648 does not
  // fit an int. It has to arrive with its sign intact.
  center.post({.name = "SearchResultChanged",
               .object = "agent",
               .userInfo = {{"ResultCount", 3}, {"HitCount", -2147483647 - 1}, {"ResourceID", "KJV"}},
               .deliverImmediately = true});
  EXPECT_EQ(calls, (std::vector<std::string>{"first KJV", "second -2147483648", "third at once"}));
  // Main-thread observers were called directly, so nothing may be left over to run a second time.
  EXPECT_EQ(MainThread::queuedCalls(), 0u);
}

TEST_F(NotificationCenterTest, WorkerPostsReachMainThreadObserversInPostOrderOnceTheQueueDrains) {
  constexpr int kPosts = 50;
  const auto mainId = std::this_thread::get_id();
  std::vector<int> onMain;  // main thread only
  std::atomic<int> offMain = 0;
  std::atomic<int> onPoster = 0;
  std::atomic<int> onOtherThread = 0;
  // Set by the worker before its first post and read by the handler on that same thread, so it
  // needs no lock.
  std::thread::id posterId;
  auto mainObserver = center.addObserver("Progress", std::nullopt, kMain, [&](const Notification& n) {
    if (std::this_thread::get_id() != mainId) ++offMain;
    onMain.push_back(std::get<std::int32_t>(n.userInfo.at("Step")));
  });
  auto posterObserver = center.addObserver("Progress", std::nullopt, kPosting, [&](const Notification&) {
    if (std::this_thread::get_id() == posterId) {
      ++onPoster;
    } else {
      ++onOtherThread;
    }
  });
  std::atomic<bool> posted = false;
  WorkerThread worker([&] {
    posterId = std::this_thread::get_id();
    for (int i = 0; i < kPosts; ++i) center.post({.name = "Progress", .userInfo = {{"Step", i}}});
    posted = true;
  });
  // The worker does not wait for the main thread: every post is done before
  // the main thread has delivered one.
  while (!posted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(onPoster, kPosts);
  // The wait above only sleeps and does not serve the queue, so the main-thread observer cannot
  // have been called yet.
  EXPECT_TRUE(onMain.empty());
  worker.join();
  MainThread::pump();
  ASSERT_EQ(onMain.size(), static_cast<std::size_t>(kPosts));
  for (int i = 0; i < kPosts; ++i) EXPECT_EQ(onMain[i], i);
  EXPECT_EQ(offMain, 0);
  EXPECT_EQ(onOtherThread, 0);
}

TEST_F(NotificationCenterTest, EightPostingThreadsKeepTheirOwnOrderOnTheMainThread) {
  constexpr int kThreads = 8;
  constexpr int kPosts = 200;
  // One list per posting thread, because posts of different threads may interleave freely. Only
  // the order within a thread is checked.
  std::vector<std::vector<int>> seen(kThreads);  // main thread only
  auto token = center.addObserver("Changed", std::nullopt, kMain, [&](const Notification& n) {
    seen[std::get<std::int32_t>(n.userInfo.at("Thread"))].push_back(std::get<std::int32_t>(n.userInfo.at("Step")));
  });
  {
    std::vector<std::unique_ptr<WorkerThread>> workers;
    for (int t = 0; t < kThreads; ++t) {
      // The thread number is captured by value, since the loop variable changes while the worker
      // runs.
      workers.push_back(std::make_unique<WorkerThread>([&, t] {
        for (int i = 0; i < kPosts; ++i) center.post({.name = "Changed", .userInfo = {{"Thread", t}, {"Step", i}}});
      }));
    }
    // All posters finish first, so the 1600 deliveries are already queued when the single pump
    // below runs.
    for (auto& worker : workers) worker->join();
  }
  MainThread::pump();
  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE(t);
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i) EXPECT_EQ(seen[t][i], i);
  }
}

TEST_F(NotificationCenterTest, AnObserverMayRemoveItselfWhileCalled) {
  for (auto delivery : {kPosting, kMain}) {
    SCOPED_TRACE(delivery == kMain ? "main thread" : "posting thread");
    int selfCalls = 0;
    int otherCalls = 0;
    // Declared before it is assigned so that the handler can refer to the token of its own
    // registration.
    NotificationToken self;
    self = center.addObserver("Once", std::nullopt, delivery, [&](const Notification&) {
      ++selfCalls;
      // Removal from inside the handler must not wait for the running call to end, as that call
      // would be waiting for itself.
      self.remove();
      EXPECT_FALSE(self.observing());
    });
    auto other = center.addObserver("Once", std::nullopt, delivery, [&](const Notification&) { ++otherCalls; });
    // From a worker, so that main-thread observers go through the queue.
    WorkerThread worker([&] {
      center.post(named("Once"));
      center.post(named("Once"));
    });
    worker.join();
    MainThread::pump();
    // In the main-thread round both posts are queued before the pump, so the second delivery must
    // be dropped although it was already waiting.
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 2);
  }
}

TEST_F(NotificationCenterTest, ATokenThatGoesAwayStopsEvenQueuedDeliveries) {
  int calls = 0;
  auto token = center.addObserver("Changed", std::nullopt, kMain, [&](const Notification&) { ++calls; });
  std::thread poster([&] {
    for (int i = 0; i < 5; ++i) center.post(named("Changed"));
  });
  poster.join();
  // One observer and five posts make five queued calls, which shows that deliveries are pending
  // before the token goes.
  EXPECT_EQ(MainThread::queuedCalls(), 5u);
  // Assigning an empty token ends the old registration. The queued calls still run in the pump but
  // find no observer to call.
  token = NotificationToken();
  MainThread::pump();
  EXPECT_EQ(calls, 0);
}

// Observers come and go while eight threads post. Each handler uses an object
// that is destroyed as soon as its token is removed, so a call after removal
// shows up as a use after free under the sanitizers and as a counted fault
// here.
TEST_F(NotificationCenterTest, RemovalWhileEightThreadsPost) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 40;
  struct Target {
    // Both members are atomic because posting-thread rounds may run the handler on several posters
    // at once.
    std::atomic<bool> gone = false;
    std::atomic<int> calls = 0;
  };
  std::atomic<int> callsAfterRemoval = 0;
  std::atomic<bool> stop = false;
  std::vector<std::unique_ptr<WorkerThread>> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.push_back(std::make_unique<WorkerThread>([&, t] {
      while (!stop) {
        // Keeps the main thread's queue short: posting is faster than delivery.
        if (MainThread::queuedCalls() > 256) {
          std::this_thread::yield();
          continue;
        }
        center.post({.name = "Tick", .object = t % 2 ? "odd" : "even"});
      }
    }));
  }
  for (int round = 0; round < kRounds; ++round) {
    auto delivery = round % 2 ? kMain : kPosting;
    auto target = std::make_unique<Target>();
    auto handler = [&, raw = target.get()](const Notification&) {
      if (raw->gone) ++callsAfterRemoval;
      ++raw->calls;
    };
    // The same handler is registered twice, so an "odd" post counts two calls and an "even" post
    // one. Six odd posts give 12, enough to pass the wait for more than 10.
    auto all = center.addObserver("Tick", std::nullopt, delivery, handler);
    auto odd = center.addObserver("Tick", "odd", delivery, handler);
    // Let some posts reach it, serving the queue for main-thread observers.
    MainThread::waitUntil([&] { return target->calls > 10; });
    // After remove returns, no call may be running or still to come. The target is marked and
    // freed right after both removals, which relies on that promise.
    all.remove();
    odd.remove();
    target->gone = true;
    target.reset();
  }
  // The posters loop until this is set, so it has to come before the joins. The final pump then
  // works off calls whose observers are long gone.
  stop = true;
  for (auto& poster : posters) poster->join();
  MainThread::pump();
  EXPECT_EQ(callsAfterRemoval, 0);
}

TEST_F(NotificationCenterTest, AFailingObserverDoesNotStopTheOthersNorThePoster) {
  int calls = 0;
  // Registered first, so the counting observer is reached only if the centre catches the exception
  // and goes on.
  auto failing = center.addObserver("Changed", std::nullopt, kPosting,
                                    [](const Notification&) { throw std::runtime_error("observer fails"); });
  auto counting = center.addObserver("Changed", std::nullopt, kPosting, [&](const Notification&) { ++calls; });
  EXPECT_NO_THROW(center.post(named("Changed")));
  EXPECT_EQ(calls, 1);
}

TEST(NotificationCenterWithoutMainThread, MainThreadObserversReceiveNothingAndPostsDoNotFail) {
  // The main thread was not set up, so an observer bound to it is neither called directly nor
  // served later, while the posting-thread observer works as usual.
  NotificationCenter center;
  int mainCalls = 0;
  int postingCalls = 0;
  auto onMain = center.addObserver("Changed", std::nullopt, kMain, [&](const Notification&) { ++mainCalls; });
  auto onPoster = center.addObserver("Changed", std::nullopt, kPosting, [&](const Notification&) { ++postingCalls; });
  EXPECT_NO_THROW(center.post(named("Changed")));
  EXPECT_EQ(mainCalls, 0);
  EXPECT_EQ(postingCalls, 1);
}

TEST(NotificationCenterLifetime, TokensMayOutliveTheirCentre) {
  NotificationToken token;
  {
    NotificationCenter center;
    token = center.addObserver("Changed", std::nullopt, kPosting, [](const Notification&) {});
    EXPECT_TRUE(token.observing());
  }
  EXPECT_FALSE(token.observing());
  // Removing through a token whose centre is already destroyed must return normally.
  token.remove();
}

}  // namespace
