/*
 * Turns each mount or unmount into changes of the fake system tree, followed by a check by the
 * monitor, which is built on that tree's root.
 */
#include "support/fake_media.h"

namespace vestamar::test {

FakeMedia::FakeMedia(std::filesystem::path systemRoot) : tree_(std::move(systemRoot)), monitor_(tree_.root()) {}

void FakeMedia::mount(const std::filesystem::path& folder, bool removable) {
  const int index = disks_++;
  // Indexes 0, 1 and 24 give "sdb0", "sdc0" and "sdb1", so no name repeats. The disk and its mount
  // must both be in the tree before checkMounts() runs.
  const std::string disk = "sd" + std::string(1, static_cast<char>('b' + index % 24)) + std::to_string(index / 24);
  tree_.AddDisk(disk, removable, "", "FAKE" + std::to_string(index));
  tree_.AddMount(folder.string(), "vfat", "/dev/" + disk + "1", 8, static_cast<unsigned>(16 * (index + 1) + 1));
  monitor_.checkMounts();
}

void FakeMedia::unmount(const std::filesystem::path& folder) {
  tree_.RemoveMount(folder.string());
  monitor_.checkMounts();
}

}  // namespace vestamar::test
