// The mounts of this machine and the facts of their block devices, read from
// /proc/self/mountinfo and /sys under a root that tests replace by a fake
// tree. Nothing is cached: every question reads the current table, so a
// medium taken out is seen at once.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct MountEntry {
  std::string mountPoint;  // absolute, escapes ("\040") decoded
  std::string fsType;      // "ext4", "nfs4", "fuse.sshfs", ...
  std::string source;      // "/dev/sdb1", "server:/export", "tmpfs", ...
  unsigned major = 0;
  unsigned minor = 0;
};

// The entries of a mountinfo text, in order; malformed lines are skipped.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// The entry whose mount point holds `path` most closely (the last such entry
// wins, as later mounts hide earlier ones). `path` must be absolute.
const MountEntry* MountHolding(const std::vector<MountEntry>& mounts, std::string_view path);

struct BlockDeviceFacts {
  bool removable = false;  // the disk's "removable" attribute is 1
  bool optical = false;    // an "sr" disk or a SCSI device of type 5
  std::string serial;      // empty when none is known
};

class MountFacts {
 public:
  // `systemRoot` is "/" on a real machine.
  explicit MountFacts(std::filesystem::path systemRoot = "/");

  std::vector<MountEntry> Mounts() const;
  // The facts of the block device behind a mount; none for a mount without
  // one (network, tmpfs, overlay).
  std::optional<BlockDeviceFacts> DeviceOf(const MountEntry& mount) const;

 private:
  std::filesystem::path root_;
};

}  // namespace platform
