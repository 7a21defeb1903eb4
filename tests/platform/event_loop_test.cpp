#include "platform/event_loop.h"

#include <gtest/gtest.h>
#include <sys/poll.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/fake_event_loop.h"
#include "platform/main_thread.h"
#include "platform/notification_center.h"

namespace {

using namespace std::chrono_literals;
using platform::EventLoop;
using platform::FakeEventLoop;
using platform::GLibEventLoop;
using platform::MainThread;
using Log = std::vector<std::string>;

// A scenario sets work on a loop, then the loop runs for `span`; `expected` is
// the order of what ran. On the fake clock `at` also says when each ran.
struct LoopCase {
  const char* name;
  std::function<void(EventLoop&, Log&, std::function<std::string()> now)> start;
  std::chrono::milliseconds span;
  Log expected;
  Log expectedOnFakeClock;  // with "@ms"; empty when the order says it all
  // GLib's clock may run a timer late: the order that gives; empty when
  // lateness cannot change the order.
  Log expectedWhenLate = {};
};

std::vector<LoopCase> loopCases() {
  return {
      {"EqualDeadlinesFireInTheOrderSet",
       [](EventLoop& loop, Log& log, auto now) {
         for (const char* name : {"a", "b", "c"}) loop.after(10ms, [&log, name, now] { log.push_back(name + now()); });
       },
       40ms, {"a", "b", "c"}, {"a@10", "b@10", "c@10"}},
      {"CancelFromInsideACallbackStopsATimerDueTogether",
       [](EventLoop& loop, Log& log, auto) {
         // Set in the order they are due: on GLib's loop timers that became due
         // together run in the order set, whatever their deadlines.
         const auto third = loop.after(5ms, [&log] { log.push_back("c"); });
         auto second = std::make_shared<platform::TimerId>(0);
         loop.after(10ms, [&loop, &log, second] {
           log.push_back("a");
           loop.cancel(*second);
           loop.cancel(*second);  // twice, and a fired timer: nothing happens
         });
         *second = loop.after(10ms, [&log] { log.push_back("b"); });
         loop.after(15ms, [&loop, &log, third] {
           loop.cancel(third);
           log.push_back("d");
         });
       },
       40ms, {"c", "a", "d"}, {}},
      {"ATimerSetByATimerFiresAfterItsOwnDelay",
       [](EventLoop& loop, Log& log, auto now) {
         loop.after(5ms, [&loop, &log, now] {
           log.push_back("outer" + now());
           loop.after(5ms, [&log, now] { log.push_back("inner" + now()); });
         });
       },
       40ms, {"outer", "inner"}, {"outer@5", "inner@10"}},
      {"RunForServesPostsDispatcherCallsAndTimers",
       [](EventLoop& loop, Log& log, auto) {
         loop.post([&log] { log.push_back("post"); });
         MainThread::post([&log] { log.push_back("dispatcher"); });
         // From a worker: queued behind the dispatcher call.
         std::thread([] { platform::NotificationCenter::defaultCenter().post({.name = "LoopTestNotice"}); }).join();
         loop.after(5ms, [&log] { log.push_back("timer"); });
       },
       40ms, {"post", "dispatcher", "notice", "timer"}, {}},
      {"ANestedRunForInsideACallbackServesLaterTimers",
       [](EventLoop& loop, Log& log, auto now) {
         loop.after(5ms, [&loop, &log, now] {
           log.push_back("outer begins" + now());
           loop.runFor(20ms);
           log.push_back("outer ends" + now());
         });
         loop.after(10ms, [&log, now] { log.push_back("inner" + now()); });
         loop.after(60ms, [&log, now] { log.push_back("after" + now()); });
       },
       100ms, {"outer begins", "inner", "outer ends", "after"},
       {"outer begins@5", "inner@10", "outer ends@25", "after@60"},
       // The outer timer run 35 ms late: the nested run reaches 60 ms.
       {"outer begins", "inner", "after", "outer ends"}},
      {"AReleasedControllerOutlivesTheCallbackThatClosedIt",
       [](EventLoop& loop, Log& log, auto) {
         struct Controller {
           Log& log;
           ~Controller() { log.push_back("released"); }
         };
         std::unique_ptr<Controller> controller(new Controller{log});
         Controller* raw = controller.get();
         loop.after(5ms, [&loop, &log, raw, owned = std::make_shared<std::unique_ptr<Controller>>(
                                                 std::move(controller))]() mutable {
           loop.releaseLater(std::move(*owned));
           raw->log.push_back("closed");  // still alive here
         });
       },
       40ms, {"closed", "released"}, {}},
  };
}

class EventLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread::setUp();
    notice_ = platform::NotificationCenter::defaultCenter().addObserver(
        "LoopTestNotice", std::nullopt, platform::NotificationDelivery::MainThread,
        [this](const platform::Notification&) { log_.push_back("notice"); });
  }
  void TearDown() override {
    notice_.remove();
    MainThread::shutDown();
  }

  Log log_;
  platform::NotificationToken notice_;
};

TEST_F(EventLoopTest, FakeClockScenarios) {
  for (const LoopCase& c : loopCases()) {
    SCOPED_TRACE(c.name);
    log_.clear();
    FakeEventLoop loop;
    c.start(loop, log_, [&loop] { return "@" + std::to_string(loop.now().count()); });
    loop.advance(c.span);
    // The scenarios record times only where the fake clock checks them.
    Log order;
    for (const std::string& entry : log_) order.push_back(entry.substr(0, entry.find('@')));
    EXPECT_EQ(c.expected, order);
    if (!c.expectedOnFakeClock.empty()) {
      EXPECT_EQ(c.expectedOnFakeClock, log_);
    }
    EXPECT_EQ(c.span, loop.now());
    EXPECT_EQ(0u, loop.pendingTimers());
  }
}

// The same scenarios on GLib's loop check the order only, never the time;
// on a loaded machine a timer may run late.
TEST_F(EventLoopTest, RealLoopScenariosKeepTheOrder) {
  for (const LoopCase& c : loopCases()) {
    SCOPED_TRACE(c.name);
    log_.clear();
    GLibEventLoop loop;
    c.start(loop, log_, [] { return std::string(); });
    loop.runFor(c.span);
    if (!c.expectedWhenLate.empty() && log_ == c.expectedWhenLate) continue;
    EXPECT_EQ(c.expected, log_);
  }
}

TEST_F(EventLoopTest, AnExceptionEscapingACallbackIsRethrownByTheLoopWhichThenGoesOn) {
  FakeEventLoop fake;
  GLibEventLoop real;
  for (EventLoop* loop : std::initializer_list<EventLoop*>{&fake, &real}) {
    log_.clear();
    loop->after(1ms, [] { throw std::runtime_error("escaped"); });
    loop->after(2ms, [this] { log_.push_back("later"); });
    EXPECT_THROW(loop->runFor(20ms), std::runtime_error);
    loop->runFor(20ms);
    EXPECT_EQ(Log{"later"}, log_);
  }
}

TEST_F(EventLoopTest, FakeClockMovesOnlyWhenTold) {
  FakeEventLoop loop;
  const auto late = loop.after(100ms, [this] { log_.push_back("late"); });
  loop.post([this] { log_.push_back("post"); });
  EXPECT_TRUE(log_.empty());
  loop.turn();
  EXPECT_EQ(Log{"post"}, log_);
  loop.advance(99ms);
  EXPECT_EQ(Log{"post"}, log_);
  loop.cancel(late);
  loop.advance(10ms);
  EXPECT_EQ(Log{"post"}, log_);
  EXPECT_EQ(109ms, loop.now());
}

TEST_F(EventLoopTest, AFakeNestedLoopThatRunsLongerLeavesTheClockWhereItGot) {
  FakeEventLoop loop;
  loop.after(100ms, [&] {
    loop.after(1500ms, [this] { log_.push_back("inner"); });
    loop.runFor(2000ms);  // a modal panel's loop, past the outer end
  });
  loop.after(900ms, [this] { log_.push_back("outer"); });
  loop.advance(1000ms);
  EXPECT_EQ((Log{"outer", "inner"}), log_);
  EXPECT_EQ(2100ms, loop.now());
}

TEST_F(EventLoopTest, WakeFdIsReadableWhileCallsAreQueuedAndClearedByPump) {
  const int fd = MainThread::wakeFd();
  ASSERT_GE(fd, 0);
  auto readable = [fd] {
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, 0) == 1;
  };
  EXPECT_FALSE(readable());
  std::thread worker([] { MainThread::post([] {}); });
  worker.join();
  EXPECT_TRUE(readable());
  EXPECT_EQ(1u, MainThread::pump());
  EXPECT_FALSE(readable());
}

// Posts from eight workers reach a main-thread observer inside runFor, in the
// order they were posted; an observer whose token goes away hears no more.
TEST_F(EventLoopTest, NotificationsFromEightWorkersArriveDuringRunForInPostOrder) {
  constexpr int kWorkers = 8;
  constexpr int kPosts = 50;
  platform::NotificationCenter center;
  std::vector<std::int32_t> delivered;
  std::atomic<bool> offMainThread = false;
  auto token = center.addObserver("Progress", std::nullopt, platform::NotificationDelivery::MainThread,
                                  [&](const platform::Notification& n) {
                                    if (!MainThread::isMainThread()) offMainThread = true;
                                    delivered.push_back(std::get<std::int32_t>(n.userInfo.at("sequence")));
                                  });
  int late = 0;
  auto lateToken = center.addObserver("Progress", std::nullopt, platform::NotificationDelivery::MainThread,
                                      [&](const platform::Notification&) { ++late; });
  lateToken.remove();

  std::mutex sequenceMutex;
  std::int32_t sequence = 0;
  std::atomic<int> finished = 0;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&] {
      for (int i = 0; i < kPosts; ++i) {
        // Numbered under the lock the post is made in, so numbers follow the queue.
        std::lock_guard lock(sequenceMutex);
        center.post({.name = "Progress", .userInfo = {{"sequence", sequence++}}});
      }
      ++finished;
    });
  }
  GLibEventLoop loop;
  for (int turn = 0; turn < 500 && delivered.size() < kWorkers * kPosts; ++turn) loop.runFor(10ms);
  for (auto& worker : workers) worker.join();
  ASSERT_EQ(static_cast<std::size_t>(kWorkers * kPosts), delivered.size());
  for (std::size_t i = 0; i < delivered.size(); ++i) ASSERT_EQ(static_cast<std::int32_t>(i), delivered[i]);
  EXPECT_FALSE(offMainThread);
  EXPECT_EQ(0, late);
}

}  // namespace
