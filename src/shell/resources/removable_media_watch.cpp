/*
 * Turns a mount event into an offer to install: the monitor's callback starts one worker thread
 * per removable volume, the worker looks for a resource file, and a find is passed back to the
 * main thread. The scans share one cancel flag, raised by the destructor, and each carries its own
 * finished flag so that ended threads can be joined without a wait.
 */
#include "shell/resources/removable_media_watch.h"

#include <algorithm>
#include <utility>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "frontend/shell.h"
#include "platform/main_thread.h"
#include "platform/media_monitor.h"
#include "shell/installer/media_walk.h"

namespace shell {

struct RemovableMediaWatch::Scan {
  std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
  std::unique_ptr<platform::WorkerThread> thread;
};

RemovableMediaWatch::RemovableMediaWatch(RemovableMediaWatchServices services) : services_(std::move(services)) {
  services_.media.onMounted = [this](const std::string& mountPoint) { volumeMounted(mountPoint); };
}

RemovableMediaWatch::~RemovableMediaWatch() {
  // The hook goes first so that no new scan starts, then the flags turn late results away and
  // cancel the walks; the joins come last because the threads still use this object.
  services_.media.onMounted = nullptr;
  *alive_ = false;
  cancel_ = true;
  for (auto& scan : workers_) scan->thread->join();
}

void RemovableMediaWatch::volumeMounted(const std::string& mountPoint) {
  reapFinishedScans();
  const std::vector<std::string> removable = services_.media.removableMediaPaths();
  if (std::find(removable.begin(), removable.end(), mountPoint) == removable.end()) return;
  auto scan = std::make_unique<Scan>();
  scan->thread = std::make_unique<platform::WorkerThread>(
      [this, mountPoint, finished = scan->finished, alive = std::weak_ptr<bool>(alive_)] {
        try {
          if (scanVolumeForResources(mountPoint, &cancel_)) {
            platform::MainThread::run([this, &alive] {
              if (auto flag = alive.lock(); flag && *flag) initiateResourceInstallation();
            });
          }
        } catch (const platform::MainThreadUnavailable&) {
          // The program is ending.
        } catch (...) {
          if (LogLevelEnabled(kLogError))
            VLogMessage(kLogError, "Installer", "Scanning " + mountPoint + " failed: " + util::DescribeCurrentException());
        }
        // Set last, after a failure too, so that reapFinishedScans() joins threads that have
        // nothing left to do but return.
        finished->store(true);
      });
  workers_.push_back(std::move(scan));
}

bool RemovableMediaWatch::scanVolumeForResources(const std::string& mountPoint, const std::atomic<bool>* cancel) {
  bool found = false;
  walkResourceFiles(mountPoint, [&](const std::filesystem::path&) {
    found = true;
    return false;
  }, cancel);
  return found;
}

void RemovableMediaWatch::initiateResourceInstallation() {
  // A visible installer rules out the tip, even when no scan callback is set.
  if (services_.installerIsVisible && services_.installerIsVisible()) {
    if (services_.scanRemovableMedia) services_.scanRemovableMedia();
    return;
  }
  services_.executor.executeCommandString(kOpenResourceInstallerTip);
}

void RemovableMediaWatch::reapFinishedScans() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if ((*it)->finished->load()) {
      (*it)->thread->join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace shell
