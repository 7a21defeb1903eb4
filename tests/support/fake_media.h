// Removable media for tests: folders of a temporary tree mounted and unmounted
// by hand. Each mount adds a disk to a fake system tree (removable or not),
// writes the mount table and tells the media monitor, which reads that tree as
// it reads the real one.
//
//   FakeMedia media(home.root() / "system");
//   media.mount(stick);            // monitor().onMounted(stick) runs
//   media.unmount(stick);
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/media_monitor.h"
#include "support/fake_system_tree.h"

namespace vestamar::test {

class FakeMedia {
 public:
  explicit FakeMedia(std::filesystem::path systemRoot);

  platform::MediaMonitor& monitor() { return monitor_; }
  // Mounts the folder as a medium of its own: a removable disk, or a fixed
  // one when `removable` is false.
  void mount(const std::filesystem::path& folder, bool removable = true);
  void unmount(const std::filesystem::path& folder);

 private:
  FakeSystemTree tree_;
  platform::MediaMonitor monitor_;
  int disks_ = 0;
};

}  // namespace vestamar::test
