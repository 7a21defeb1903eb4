// The job callback's status changes, and its receiver on the main thread.
#include <gtest/gtest.h>

#include <thread>

#include "shell/util/job_callback.h"
#include "platform/main_thread.h"

namespace shell {
namespace {


TEST(JobCallback, StatusChangesFollowTheirRules) {
  // Each case: the acts in order ('s' start, 'a' abort, 'y' finish with
  // success, 'n' finish with failure), each act's answer ('-' for start), and
  // the final status.
  const struct {
    const char* acts;
    const char* answers;
    std::int32_t status;
  } cases[] = {
      {"", "", JobCallback::kMade},
      {"a", "0", JobCallback::kMade},            // abort before start: no
      {"ay", "01", JobCallback::kSucceeded},     // ... then finish still sets 4
      {"an", "01", JobCallback::kFailed},        // ... or 8
      {"s", "-", JobCallback::kRunning},
      {"sy", "-1", JobCallback::kSucceeded},
      {"sn", "-1", JobCallback::kFailed},
      {"say", "-10", JobCallback::kCancelled},   // a cancelled job stays so
      {"san", "-10", JobCallback::kCancelled},
      {"saa", "-10", JobCallback::kCancelled},   // a second abort: no
      {"sya", "-10", JobCallback::kSucceeded},   // a finished job is not cancelled
  };
  for (const auto& c : cases) {
    VJobCallback job;
    std::string answers;
    for (const char* act = c.acts; *act != '\0'; ++act) {
      switch (*act) {
        case 's': job.startJob(); answers += '-'; break;
        case 'a': answers += job.abortJob() ? '1' : '0'; break;
        case 'y': answers += job.finishJob(true) ? '1' : '0'; break;
        case 'n': answers += job.finishJob(false) ? '1' : '0'; break;
      }
    }
    EXPECT_EQ(answers, c.answers) << c.acts;
    EXPECT_EQ(job.jobStatus(), c.status) << c.acts;
  }
}

TEST(JobCallback, TheReceiverRunsOnTheMainThreadEvenWhenCancelled) {
  platform::MainThread::setUp();
  for (bool cancel : {false, true}) {
    int calls = 0;
    bool onMainThread = false;
    auto job = std::make_shared<VJobCallback>([&] {
      ++calls;
      onMainThread = platform::MainThread::isMainThread();
    });
    std::thread worker([&] {
      job->startJob();
      while (cancel && job->jobStatus() == JobCallback::kRunning) std::this_thread::yield();
      job->finishJob(true);
    });
    if (cancel) {
      while (job->jobStatus() != JobCallback::kRunning) std::this_thread::yield();
      EXPECT_TRUE(job->abortJob());
    }
    worker.join();
    // Posted, never waited for: nothing runs until the main thread serves it.
    EXPECT_EQ(calls, 0);
    platform::MainThread::pump();
    EXPECT_EQ(calls, 1) << cancel;
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(job->jobStatus(), cancel ? JobCallback::kCancelled : JobCallback::kSucceeded);
  }
}

}  // namespace
}  // namespace shell
