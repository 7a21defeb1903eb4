// Removable media: which are mounted now, and news of each mount and unmount.
// The list is read from the mount table and the block devices' facts
// (mounts.h) under a system root that tests replace by a fake tree; the news
// comes from comparing the table with the one seen last, whenever something
// says it may have changed: GIO's mount monitor (`GioMountWatch`) in the
// program, the tests' fake media by hand. Main thread only.
//
// The program reads the system root from VESTAMAR_SYSTEM_ROOT ("/" when it
// is unset), so that a test can run the whole program over a fake tree.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mounts.h"

namespace platform {

class MediaMonitor {
 public:
  // `systemRoot` is "/" on a real machine.
  explicit MediaMonitor(std::filesystem::path systemRoot = "/");
  virtual ~MediaMonitor() = default;
  // VESTAMAR_SYSTEM_ROOT, else "/".
  static std::filesystem::path programSystemRoot();
  const std::filesystem::path& systemRoot() const { return root_; }
  MediaMonitor(const MediaMonitor&) = delete;
  MediaMonitor& operator=(const MediaMonitor&) = delete;

  // The mount points of the removable media mounted now, in mount-table
  // order: a disk whose "removable" attribute is 1, an optical disc, or a
  // volume the desktop mounted for the user under /media or /run/media.
  std::vector<std::string> removableMediaPaths() const;

  // Reads the mount table and tells of each mount point that went away
  // (onUnmounted), then of each new one (onMounted), removable or not.
  void checkMounts();

  std::function<void(const std::string& mountPoint)> onMounted;
  std::function<void(const std::string& mountPoint)> onUnmounted;

 private:
  std::filesystem::path root_;
  MountFacts facts_;
  std::vector<std::string> known_;
};

// Calls MediaMonitor::checkMounts on the main thread whenever GIO's mount
// monitor reports a change of the mount table; over a fake system tree,
// whenever its mount table file changes. Made and destroyed on the main
// thread, which runs GLib's default main context.
class GioMountWatch {
 public:
  explicit GioMountWatch(MediaMonitor& monitor);
  ~GioMountWatch();
  GioMountWatch(const GioMountWatch&) = delete;
  GioMountWatch& operator=(const GioMountWatch&) = delete;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace platform
