// Reads arbitrary bytes as a mount table and asks which mount holds a few
// paths. Every mount read must have an absolute mount point; a crash or an
// entry without one is a finding.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "entry_points.h"
#include "platform/mounts.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(mountinfo)(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto mounts = platform::ParseMountInfo(text);
  for (const platform::MountEntry& mount : mounts) {
    if (mount.mountPoint.empty() || mount.mountPoint.front() != '/') std::abort();
  }
  for (std::string_view path : {"/", "/media/u/STICK/f", "/home/a b/c", "relative"}) {
    if (const platform::MountEntry* mount = platform::MountHolding(mounts, path)) {
      if (!path.starts_with(mount->mountPoint)) std::abort();
    }
  }
  return 0;
}
