// The state of one background job (`VJobCallback`): the worker that does the
// job starts and finishes it, the main thread shows its progress and may
// cancel it. Every change of the status is made under the lock; reads are
// atomic and take no lock, so a reader may see a change one step late.
//
//   auto job = std::make_shared<VJobCallback>([] { panel.jobEnded(); });
//   job->startJob();                  // worker
//   ... if (job->jobStatus() != JobCallback::kRunning) stop ...
//   job->finishJob(true);             // worker; the receiver runs on the main thread
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "frontend/shell.h"

namespace shell {

class VJobCallback final : public JobCallback {
 public:
  // A job nobody is told about when it ends.
  VJobCallback() = default;
  // `receiver` is called on the main thread, without waiting for it, each
  // time the job finishes (cancelled or not).
  explicit VJobCallback(std::function<void()> receiver) : receiver_(std::move(receiver)) {}
  VJobCallback(const VJobCallback&) = delete;
  VJobCallback& operator=(const VJobCallback&) = delete;

  void startJob();
  // The status becomes succeeded or failed, unless the job was cancelled,
  // which it stays; answers whether it changed.
  bool finishJob(bool success);
  // A running job becomes cancelled; answers whether it did.
  bool abortJob() override;
  std::int32_t jobStatus() const override { return status_.load(std::memory_order_acquire); }

 private:
  std::mutex statusLock_;
  std::atomic<std::int32_t> status_{kMade};
  const std::function<void()> receiver_;
};

}  // namespace shell
