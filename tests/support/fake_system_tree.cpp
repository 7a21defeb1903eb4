/*
 * Keeps the mount table as lines in memory and rewrites the whole mountinfo file after each
 * change, while disks are written straight to the tree. Removing a mount therefore leaves its
 * disk's entries in place.
 */
#include "support/fake_system_tree.h"

#include <fstream>

namespace vestamar::test {
namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

FakeSystemTree::FakeSystemTree(fs::path root) : root_(std::move(root)) {
  fs::create_directories(root_ / "sys/block");
  // Writes an empty table, so that the file exists before the first mount is added.
  WriteMounts();
}

void FakeSystemTree::AddMount(const std::string& mountPoint, const std::string& fsType, const std::string& source,
                              unsigned major, unsigned minor) {
  const int id = nextId_++;
  // With id 20, a vfat mount of /dev/sdb1 at /mnt/a gives "20 1 8:17 / /mnt/a rw,relatime
  // shared:20 - vfat /dev/sdb1 rw" when major is 8 and minor 17.
  mountLines_.push_back(std::to_string(id) + " 1 " + std::to_string(major) + ":" + std::to_string(minor) + " / " +
                        mountPoint + " rw,relatime shared:" + std::to_string(id) + " - " + fsType + " " + source +
                        " rw");
  mountPoints_.push_back(mountPoint);
  WriteMounts();
}

void FakeSystemTree::RemoveMount(const std::string& mountPoint) {
  // Runs from the back so that erasing doesn't shift the entries still to be visited. The two
  // vectors are parallel, so the same index has to go from both.
  for (std::size_t i = mountPoints_.size(); i-- > 0;) {
    if (mountPoints_[i] != mountPoint) continue;
    mountPoints_.erase(mountPoints_.begin() + static_cast<std::ptrdiff_t>(i));
    mountLines_.erase(mountLines_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  WriteMounts();
}

void FakeSystemTree::WriteMounts() const {
  std::string text;
  for (const std::string& line : mountLines_) text += line + "\n";
  WriteText(root_ / "proc/self/mountinfo", text);
}

void FakeSystemTree::AddDisk(const std::string& disk, bool removable, const std::string& scsiType,
                             const std::string& serial) {
  const fs::path usbDevice = root_ / "sys/devices/pci0000:00/usb1" / ("1-" + disk);
  // The device sits three levels below the folder holding the serial, so a reader has to climb
  // from the device to find it.
  const fs::path scsiDevice = usbDevice / "host6/target6:0:0/6:0:0:0";
  fs::create_directories(scsiDevice);
  if (!serial.empty()) WriteText(usbDevice / "serial", serial + "\n");
  if (!scsiType.empty()) WriteText(scsiDevice / "type", scsiType + "\n");
  const fs::path block = root_ / "sys/block" / disk;
  fs::create_directories(block / (disk + "1"));
  WriteText(block / "removable", removable ? "1\n" : "0\n");
  // Creating the link throws if it already exists, so a disk name can be added only once to a
  // tree.
  fs::create_directory_symlink(scsiDevice, block / "device");
}

}  // namespace vestamar::test
