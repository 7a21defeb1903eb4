// The catalogue's watch for newly mounted removable media: a medium that
// comes in is walked on a worker thread for any resource file; when one is
// there, the main thread either refreshes the open installer window or runs
// the tip that offers to open it ("tip|name=OpenResourceInstaller|
// optional=yes"). Mounts of volumes that are not removable start nothing.
// Main thread only; destroying the watch cancels running walks and joins them.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class MediaMonitor;
class WorkerThread;
}  // namespace platform

namespace shell {

class CommandExecutor;

inline constexpr const char* kOpenResourceInstallerTip = "tip|name=OpenResourceInstaller|optional=yes";

struct RemovableMediaWatchServices {
  platform::MediaMonitor& media;
  CommandExecutor& executor;
  // Whether the installer window is shown, and its media scan; none while
  // the installer has not been made.
  std::function<bool()> installerIsVisible;
  std::function<void()> scanRemovableMedia;
};

class RemovableMediaWatch {
 public:
  explicit RemovableMediaWatch(RemovableMediaWatchServices services);
  ~RemovableMediaWatch();
  RemovableMediaWatch(const RemovableMediaWatch&) = delete;
  RemovableMediaWatch& operator=(const RemovableMediaWatch&) = delete;

  // A volume was mounted at `mountPoint`: a removable one is walked.
  void volumeMounted(const std::string& mountPoint);
  // Worker thread: whether the volume holds a resource file anywhere.
  static bool scanVolumeForResources(const std::string& mountPoint, const std::atomic<bool>* cancel);
  // A medium with a resource came in.
  void initiateResourceInstallation();

  // Walks started and not yet joined.
  std::size_t runningScans() const { return workers_.size(); }
  // Joins the walks that have ended.
  void reapFinishedScans();

 private:
  struct Scan;

  RemovableMediaWatchServices services_;
  std::atomic<bool> cancel_{false};
  std::vector<std::unique_ptr<Scan>> workers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace shell
