// "VolumeManager.QelVolumeManager", the library system's feature
// "VolumeManager": turns a path into a volume ID and a path on that volume
// ("local:", "network:", "removable:<serial>", "cd:<serial>") and back,
// remembers where each volume was last seen and tells listeners when a
// volume comes or goes. The maps are unguarded: one thread at a time.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/com/advise_impl.h"
#include "core/com/component.h"
#include "core/com/cycle_child.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/volume_manager.h"
#include "platform/mounts.h"

namespace VolumeManager {

// Sends the manager's events to the listeners advised under
// IQelVolumeManagerEvents, in the order they were advised.
template <class T>
class CQelVolumeManagerEventsSource {
 protected:
  void FireVolumeMounted(const std::u16string& volumeId) {
    for (IQelVolumeManagerEvents* sink : Sinks()) sink->OnVolumeMounted(volumeId.c_str());
  }
  void FireVolumeUnmounted(const std::u16string& volumeId, const std::u16string& root) {
    for (IQelVolumeManagerEvents* sink : Sinks()) sink->OnVolumeUnmounted(volumeId.c_str(), root.c_str());
  }

 private:
  // A copy, so a listener may unadvise while it is told.
  std::vector<IQelVolumeManagerEvents*> Sinks() const {
    std::vector<IQelVolumeManagerEvents*> sinks;
    for (IUnknown* sink : static_cast<const T*>(this)->EventSinks()) {
      if (auto* events = InterfaceCast<IQelVolumeManagerEvents>(sink)) sinks.push_back(events);
    }
    return sinks;
  }
};

class CQelVolumeManager final
    : public Component<CQelVolumeManager, IQelVolumeManager, IQelAdvise, IQelHasApplication, IQelHasParent,
                       IQelHasParentInit, IQelCycleChild>,
      public IQelAdviseImpl,
      public CQelVolumeManagerEventsSource<CQelVolumeManager>,
      public CObjectRootCycleChild<CQelVolumeManager>,
      public IQelHasApplicationImplParent,
      public IQelHasParentImpl,
      public virtual DIQelVolumeManager {
 public:
  struct VolumeEntry {
    std::u16string root;  // empty while the volume is not present
    std::uint32_t type = kVolumeNoType;
  };

  CQelVolumeManager();
  ~CQelVolumeManager() override;

  // Tests classify against a fake system tree.
  void SetMountFacts(std::shared_ptr<const platform::MountFacts> facts) { m_facts = std::move(facts); }

  // IQelVolumeManager, DIQelVolumeManager
  HRESULT JoinPath(const char16_t* volumeId, const char16_t* relativePath, char16_t** path) override;
  HRESULT SplitPath(const char16_t* path, char16_t** volumeId, char16_t** relativePath) override;
  HRESULT GetVolumes(InterfaceId iid, void** out) override;
  HRESULT GetVolume(const char16_t* volumeId, InterfaceId iid, void** out) override;
  HRESULT GetApplication(IUnknown** application) override;
  HRESULT GetParent(IUnknown** parent) override;
  HRESULT GetVolumes(void** volumes) override;
  HRESULT CreateSplitPath(const char16_t* path, void** splitPath) override;
  HRESULT GetVolume(const char16_t* volumeId, void** volume) override;

  using IQelHasApplicationImplParent::GetApplication;
  using IQelHasParentImpl::GetParent;

  // The type code of a volume; kVolumeNoType for an unknown ID.
  std::uint32_t TypeOf(const std::u16string& volumeId) const;
  const std::set<std::u16string>& RemovableIds() const { return m_removable; }

 private:
  friend class CQelVolumeManagerEventsSource<CQelVolumeManager>;
  std::span<IUnknown* const> EventSinks() const { return SinksOf(IID_IQelVolumeManagerEvents); }

  // The body of SplitPath; throws.
  HRESULT Split(const std::u16string& path, std::u16string& volumeId, std::u16string& relativePath);
  // The volume at `root` is gone: forget the root and tell the listeners.
  void Forget(const std::u16string& root);

  std::shared_ptr<const platform::MountFacts> m_facts;
  std::map<std::u16string, VolumeEntry> m_volumes;
  std::set<std::u16string> m_removable;
  std::map<std::u16string, std::u16string> m_roots;  // root -> volume ID last seen there
};

}  // namespace VolumeManager
