/*
 * Decides which kind of volume holds a path. ClassifyPath finds the mount that holds the path,
 * asks the platform for its block device, lets KindOf weigh file system and device, and then picks
 * the root and serial that go with the kind. GetVolumeKind gives the same verdict for a mount
 * already at hand. Nothing is kept between calls.
 */
#include "library/volumemanager/volume_classification.h"

#include <algorithm>
#include <array>

namespace VolumeManager {
namespace {

// One table for network file systems; FUSE types are named "fuse.<program>".
constexpr std::array<std::string_view, 17> kNetworkFileSystems = {
    "9p",         "afs",         "ceph",        "cifs",        "coda",         "davfs",
    "fuse.davfs2", "fuse.glusterfs", "fuse.rclone", "fuse.s3fs", "fuse.sshfs", "glusterfs",
    "ncpfs",      "nfs",         "nfs4",        "smb3",        "smbfs"};

std::string WithTrailingSlash(std::string path) {
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path;
}

}  // namespace

bool IsNetworkFileSystem(std::string_view fsType) {
  return std::find(kNetworkFileSystems.begin(), kNetworkFileSystems.end(), fsType) != kNetworkFileSystems.end();
}

namespace {

int KindOf(const platform::MountEntry& mount, const std::optional<platform::BlockDeviceFacts>& device) {
  // Three partial answers, fresh for every classification.
  int optical = kKindNone;
  const int network = IsNetworkFileSystem(mount.fsType) ? kKindNetwork : kKindNone;
  int media = kKindLocal;  // a mount without a block device (tmpfs, overlay) is local
  if (network == kKindNone && device) {
    if (device->optical) optical = kKindOptical;
    media = device->removable ? kKindRemovable : kKindLocal;
  }
  // The device is examined only when the file system is not a network one, so optical and network
  // are never both set here. Optical must be tested before media, because a drive that is both
  // optical and removable sets both answers.
  if (optical != kKindNone) return optical;
  if (network != kKindNone) return network;
  return media;
}

}  // namespace

int GetVolumeKind(const platform::MountFacts& facts, const platform::MountEntry& mount) {
  return KindOf(mount, facts.DeviceOf(mount));
}

VolumeClassification ClassifyPath(const platform::MountFacts& facts,
                                  const std::vector<platform::MountEntry>& mounts, std::string_view path) {
  VolumeClassification result;
  result.root = std::string(path);
  if (path.empty() || path.front() != '/') return result;
  const platform::MountEntry* mount = platform::MountHolding(mounts, path);
  if (mount == nullptr) return result;
  const auto device = facts.DeviceOf(*mount);
  result.kind = KindOf(*mount, device);
  if (result.kind == kKindRemovable || result.kind == kKindOptical) {
    result.root = WithTrailingSlash(mount->mountPoint);
    // The device is present here: KindOf answers removable or optical only when it was given one.
    result.serial = device->serial;
  } else {
    result.root = "/";
  }
  return result;
}

}  // namespace VolumeManager
