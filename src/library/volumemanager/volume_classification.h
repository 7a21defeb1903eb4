// What kind of volume holds a path, and the serial number that names a
// removable medium or an optical disc wherever it is mounted. The facts come
// from the platform's mount table; the decisions are made here: the optical
// answer wins over the network answer, which wins over the media answer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/mounts.h"

namespace VolumeManager {

inline constexpr int kKindNone = 0;
inline constexpr int kKindRemovable = 2;
inline constexpr int kKindLocal = 3;
inline constexpr int kKindNetwork = 4;
inline constexpr int kKindOptical = 5;

// True for the file-system types of network volumes (nfs, cifs, sshfs, ...).
bool IsNetworkFileSystem(std::string_view fsType);

struct VolumeClassification {
  int kind = kKindNone;
  // The root the volume is known by, ending with "/": the mount point of a
  // removable or optical medium; "/" for local and network volumes, which
  // share one ID each. The path itself when nothing holds it.
  std::string root;
  std::string serial;  // removable and optical media only; may be empty
};

// The kind of the volume holding `mount`.
int GetVolumeKind(const platform::MountFacts& facts, const platform::MountEntry& mount);

// Classifies an absolute UTF-8 path against the given mount table; a relative
// or empty path, or one no mount holds, is of kind 0.
VolumeClassification ClassifyPath(const platform::MountFacts& facts,
                                  const std::vector<platform::MountEntry>& mounts, std::string_view path);

}  // namespace VolumeManager
