/*
 * Translates between absolute paths and a volume ID with a relative path, remembering where
 * volumes were seen. Split is the central step: it checks remembered roots against the current
 * mount table, classifies the path, updates the maps and fires the events. JoinPath goes the other
 * way from the remembered roots and calls Split only to look again for a known network volume that
 * is absent. An entry of m_volumes outlives its root, so an absent volume and its type stay known,
 * while m_roots leads from a root back to its ID.
 */
#include "library/volumemanager/qel_volume_manager.h"

#include <algorithm>
#include <memory>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/log/loglib.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "core/unicode/wide_text.h"
#include "library/volumemanager/volume_classification.h"
#include "library/volumemanager/volume_objects.h"

namespace VolumeManager {
namespace {

constexpr char kLogCategory[] = "VolumeManager";
constexpr std::u16string_view kLocalId = u"local:";
constexpr std::u16string_view kNetworkId = u"network:";
constexpr std::u16string_view kRemovablePrefix = u"removable:";
constexpr std::u16string_view kOpticalPrefix = u"cd:";

std::u16string TextOf(const char16_t* text) { return std::u16string(WideStrView(text)); }

// A root ends with "/"; a relative path that starts with one does not double it.
std::u16string Joined(const std::u16string& root, std::u16string_view relative) {
  std::u16string path = root;
  // One slash is dropped, and only when both sides have one: "/media/usb/" with "/a.txt" gives
  // "/media/usb/a.txt", and an empty relative path gives the root unchanged.
  if (!path.empty() && path.back() == u'/' && !relative.empty() && relative.front() == u'/') {
    relative.remove_prefix(1);
  }
  path.append(relative);
  return path;
}

// The root a "network:<root>" ID names; every network volume shares "/".
std::u16string NetworkRootOf(std::u16string_view volumeId) {
  std::u16string root(volumeId.substr(kNetworkId.size()));
  if (root.empty() || root.back() != u'/') root.push_back(u'/');
  return root;
}

// The closing slash of the root keeps siblings apart: with root "/media/usb/", the paths
// "/media/usb/a" and "/media/usb" are under it and "/media/usb2" is not.
bool IsUnder(std::u16string_view path, std::u16string_view root) {
  // Roots end with "/"; the root itself without it is under it too.
  return path.starts_with(root) || (path.size() + 1 == root.size() && root.starts_with(path));
}

}  // namespace

CQelVolumeManager::CQelVolumeManager() : m_facts(std::make_shared<platform::MountFacts>()) {
  AddEventInterface(IID_IQelVolumeManagerEvents);
}

CQelVolumeManager::~CQelVolumeManager() = default;

std::uint32_t CQelVolumeManager::TypeOf(const std::u16string& volumeId) const {
  const auto found = m_volumes.find(volumeId);
  return found == m_volumes.end() ? kVolumeNoType : found->second.type;
}

void CQelVolumeManager::Forget(const std::u16string& root) {
  const auto found = m_roots.find(root);
  if (found == m_roots.end()) return;
  const std::u16string volumeId = found->second;
  m_roots.erase(found);
  VolumeEntry& volume = m_volumes[volumeId];
  // The volume may have been seen at a newer root since: if it moved from "/media/a/" to
  // "/media/b/", forgetting the first must leave the second in place.
  if (volume.root == root) volume.root.clear();
  FireVolumeUnmounted(volumeId, root);
}

HRESULT CQelVolumeManager::Split(const std::u16string& path, std::u16string& volumeId,
                                 std::u16string& relativePath) {
  const std::string utf8Path = UnicodeRangeToUTF8(path);
  const std::vector<platform::MountEntry> mounts = m_facts->Mounts();
  // A medium taken out leaves its folder to the volume below it: a path under
  // a remembered removable root whose mount is gone is not found.
  for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it) {
    // Going backwards through the sorted map meets a nested root before the one around it:
    // "/media/a/b/" comes before "/media/a/".
    const std::u16string& root = it->first;
    if (!m_removable.contains(it->second) || !IsUnder(path, root)) continue;
    std::string mountPoint = UnicodeRangeToUTF8(root);
    if (mountPoint.size() > 1) mountPoint.pop_back();
    const bool mounted = std::any_of(mounts.begin(), mounts.end(),
                                     [&](const platform::MountEntry& m) { return m.mountPoint == mountPoint; });
    if (mounted) break;
    // The copy is needed: root refers to the key of the node that Forget erases, and Forget still
    // passes its argument to the listeners after the erase.
    Forget(std::u16string(root));
    return S_FALSE;
  }

  const VolumeClassification found = ClassifyPath(*m_facts, mounts, utf8Path);
  // Converted to UTF-16 so that its length counts the same units as path in the substr below. With
  // "/media/usb/" (11 units), "/media/usb/a.txt" leaves "a.txt"; with "/", "/home/x" leaves
  // "home/x".
  const std::u16string root = unicode::Utf16(found.root);
  // The mount point itself, without its "/", is the volume's root.
  const std::u16string relative =
      found.kind == kKindNone || path.size() <= root.size() ? std::u16string() : path.substr(root.size());
  std::uint32_t type = kVolumeNoType;
  switch (found.kind) {
    case kKindLocal:
      volumeId = kLocalId;
      type = kVolumeLocal;
      break;
    case kKindNetwork:
      volumeId = kNetworkId;
      type = kVolumeNetwork;
      break;
    case kKindRemovable:
    case kKindOptical:
      // Without a serial a medium has no ID that would hold at another mount point, so it ends
      // like an unknown volume, with type still kVolumeNoType.
      if (found.serial.empty()) break;
      volumeId = std::u16string(found.kind == kKindRemovable ? kRemovablePrefix : kOpticalPrefix) +
                 unicode::Utf16(found.serial);
      type = found.kind == kKindRemovable ? kVolumeRemovable : kVolumeOptical;
      break;
    default:
      LOGLIB_TRACE(kLogCategory, "VolumeManager Unknown volume type at " << found.root << ". (Absolute path = \\"
                                                                        << utf8Path << "\\. Relative path = \\"
                                                                        << UnicodeRangeToUTF8(relative) << ".\\");
      break;
  }
  if (type == kVolumeNoType) {
    // Covers a medium without a serial that took the place of a remembered one at the same mount
    // point.
    Forget(root);
    volumeId.clear();
    return S_FALSE;
  }
  // Another medium in the same place: the one seen there before is gone.
  if (const auto previous = m_roots.find(root); previous != m_roots.end() && previous->second != volumeId) {
    Forget(root);
  }
  VolumeEntry& volume = m_volumes[volumeId];
  // Must be read before the root is written. A volume that already has a root, even a different
  // one, fires no mounted event.
  const bool wasAbsent = volume.root.empty();
  volume.root = root;
  volume.type = type;
  m_roots[root] = volumeId;
  // IDs are added here and never removed, so the set also holds media taken out since.
  if (type == kVolumeRemovable || type == kVolumeOptical) m_removable.insert(volumeId);
  if (wasAbsent) FireVolumeMounted(volumeId);
  relativePath = relative;
  return S_OK;
}

HRESULT CQelVolumeManager::SplitPath(const char16_t* path, char16_t** volumeId, char16_t** relativePath) {
  return MethodFrame([&] {
    if (volumeId != nullptr) *volumeId = nullptr;
    if (relativePath != nullptr) *relativePath = nullptr;
    if (volumeId == nullptr) ThrowResult(E_FAIL);
    std::u16string id;
    std::u16string relative;
    const HRESULT hr = Split(TextOf(path), id, relative);
    if (hr != S_OK) return hr;
    // Held here until the second copy has succeeded: if that one throws, the holder frees this one
    // and *volumeId stays null.
    WideStrArrayHolder idText(WideStrDupOrThrow(id.c_str()));
    if (relativePath != nullptr) *relativePath = WideStrDupOrThrow(relative.c_str());
    *volumeId = idText.release();
    return S_OK;
  });
}

HRESULT CQelVolumeManager::JoinPath(const char16_t* volumeId, const char16_t* relativePath, char16_t** path) {
  if (path == nullptr) ThrowResult(E_POINTER);
  *path = nullptr;
  const std::u16string id = TextOf(volumeId);
  const std::u16string_view relative = WideStrView(relativePath);
  std::u16string joined;
  const auto known = m_volumes.find(id);
  if (known != m_volumes.end() && !known->second.root.empty()) {
    // The remembered root is used as it stands, without a look at the mount table; it is Split
    // that notices a medium is gone.
    joined = Joined(known->second.root, relative);
  } else if (id.starts_with(u"local")) {
    // Every fixed volume is "local:", at "/".
    VolumeEntry& volume = m_volumes[id];
    // Recorded in m_volumes alone, with no m_roots entry and no event.
    volume.root = u"/";
    volume.type = kVolumeLocal;
    joined = Joined(volume.root, relative);
  } else if (known != m_volumes.end() && id.starts_with(u"network")) {
    // Known but not present: look again where it would be.
    const std::u16string probe = Joined(NetworkRootOf(id), relative);
    std::u16string splitId;
    std::u16string splitRelative;
    // Split may find some other volume at the probe, so its success is not enough: the root is
    // non-empty again only if this very ID was found. The iterator stays valid because Split adds
    // to m_volumes but never erases from it.
    if (Split(probe, splitId, splitRelative) != S_OK || known->second.root.empty()) return S_FALSE;
    joined = Joined(known->second.root, relative);
  } else if (known != m_volumes.end()) {
    return S_FALSE;
  } else if (id.starts_with(u"cd") || id.starts_with(u"removable")) {
    return S_FALSE;
  } else if (id.starts_with(u"network")) {
    VolumeEntry& volume = m_volumes[id];
    volume.root = NetworkRootOf(id);
    volume.type = kVolumeNetwork;
    joined = Joined(volume.root, relative);
  } else {
    joined = id;  // a full path passes as it is
  }
  *path = WideStrDupOrThrow(joined.c_str());
  return S_OK;
}

HRESULT CQelVolumeManager::GetVolume(const char16_t* volumeId, InterfaceId iid, void** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    const std::u16string id = TextOf(volumeId);
    if (!m_volumes.contains(id)) {
      // Called for its side effect: JoinPath enters a first-seen local or network ID in m_volumes.
      // It enters nothing for an unknown removable or optical ID or a full path, which the next
      // test turns into S_FALSE.
      WideStrArrayHolder ignored;
      JoinPath(volumeId, nullptr, ignored.receive());
    }
    if (!m_volumes.contains(id)) return S_FALSE;
    auto volume = std::make_unique<CQelVolumeManagerVolume>(this, id);
    ThrowIfFailed(volume->QueryInterface(iid, out));
    if (*out != nullptr) volume.release();  // the caller owns it now
    return S_OK;
  });
}

HRESULT CQelVolumeManager::GetVolumes(InterfaceId iid, void** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    auto volumes = std::make_unique<CQelVolumeManagerVolumes>(this);
    ThrowIfFailed(volumes->QueryInterface(iid, out));
    if (*out == nullptr) return S_FALSE;
    volumes.release();  // the caller owns it now
    return S_OK;
  });
}

HRESULT CQelVolumeManager::GetApplication(IUnknown** application) {
  return ScriptApplicationOf(*this, application);
}

HRESULT CQelVolumeManager::GetParent(IUnknown** parent) { return ScriptParentOf(*this, parent); }

HRESULT CQelVolumeManager::GetVolumes(void** volumes) { return GetVolumes(IID_DIQelVolumeManagerVolumes, volumes); }

HRESULT CQelVolumeManager::GetVolume(const char16_t* volumeId, void** volume) {
  return GetVolume(volumeId, IID_DIQelVolumeManagerVolume, volume);
}

HRESULT CQelVolumeManager::CreateSplitPath(const char16_t* /*path*/, void** splitPath) {
  return MethodFrame([&] {
    InitOutPointer(splitPath);
    auto object = std::make_unique<CQelVolumeManagerSplitPath>();
    // Set before the object is handed out, because the split path reaches its application through
    // its parent.
    object->SetParent(static_cast<IQelVolumeManager*>(this));
    ThrowIfFailed(object->QueryInterface(IID_DIQelVolumeManagerSplitPath, splitPath));
    object.release();  // the caller owns it now
  });
}

const ClassRegistration<CQelVolumeManager> kRegisterVolumeManager(CLSID_VolumeManager_QelVolumeManager);

}  // namespace VolumeManager
