// A fake system tree for the mount facts: /proc/self/mountinfo and the /sys
// entries of block devices under a temporary root (TempHome's), laid out as
// the kernel lays them out: /sys/block/<disk>/device links to the device in
// /sys/devices, the serial sits on an ancestor (the USB device).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vestamar::test {

class FakeSystemTree {
 public:
  explicit FakeSystemTree(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // One mountinfo line; `mountPoint` as the kernel writes it (escaped).
  void AddMount(const std::string& mountPoint, const std::string& fsType, const std::string& source,
                unsigned major, unsigned minor);
  // A disk with one partition "<disk>1". `scsiType` is "" for none; an empty
  // serial writes none.
  void AddDisk(const std::string& disk, bool removable, const std::string& scsiType, const std::string& serial);
  // Drops every mount whose point is `mountPoint`.
  void RemoveMount(const std::string& mountPoint);
  // Writes the mount table as it stands.
  void WriteMounts() const;

 private:
  std::filesystem::path root_;
  std::vector<std::string> mountLines_;
  std::vector<std::string> mountPoints_;
  int nextId_ = 20;
};

}  // namespace vestamar::test
