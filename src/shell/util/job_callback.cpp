/*
 * Moves a job's status to running and on to an end state, under one lock so that a finish and a
 * cancel cannot both win. If abortJob comes first, finishJob(true) leaves kCancelled in place and
 * answers false, yet still posts the receiver.
 */
#include "shell/util/job_callback.h"

#include "core/log/log.h"
#include "platform/main_thread.h"

namespace shell {

void VJobCallback::startJob() {
  if (LogLevelEnabled(kLogInfo)) VLogMessage(kLogInfo, "JobCallback", "Job Callback: Started job");
  std::lock_guard lock(statusLock_);
  status_.store(kRunning, std::memory_order_release);
}

bool VJobCallback::finishJob(bool success) {
  bool changed = false;
  {
    std::lock_guard lock(statusLock_);
    // The lock already orders the writers, so a relaxed load is enough here.
    if (status_.load(std::memory_order_relaxed) != kCancelled) {
      status_.store(success ? kSucceeded : kFailed, std::memory_order_release);
      changed = true;
    }
  }
  // Outside the lock: the receiver may read the status or cancel again.
  if (receiver_) {
    try {
      platform::MainThread::post(receiver_);
    } catch (const platform::MainThreadUnavailable&) {
      // Shutting down: nobody is left to tell.
      if (LogLevelEnabled(kLogWarning)) VLogMessage(kLogWarning, "JobCallback", "Job Callback: main thread gone");
    }
  }
  return changed;
}

bool VJobCallback::abortJob() {
  std::lock_guard lock(statusLock_);
  // A job not yet started or already ended is left as it is.
  if (status_.load(std::memory_order_relaxed) != kRunning) return false;
  status_.store(kCancelled, std::memory_order_release);
  return true;
}

}  // namespace shell
