// The volume manager's companions: one volume, the removable volumes, the
// script-facing split path and the events bridge of scripts. Volume objects
// and collections refer to their manager and must not outlive it.
#pragma once

#include <set>
#include <string>

#include "core/com/component.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/com/wide_str.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/volume_manager.h"

namespace VolumeManager {

class CQelVolumeManager;

class CQelVolumeManagerVolume final
    : public Component<CQelVolumeManagerVolume, DIQelVolumeManagerVolume, IQelVolumeManagerVolume,
                       IQelHasApplication, IQelHasParent>,
      public IQelHasParentImpl,
      public IQelHasApplicationImplParent {
 public:
  CQelVolumeManagerVolume() = default;
  CQelVolumeManagerVolume(CQelVolumeManager* manager, std::u16string volumeId);

  HRESULT GetApplication(IUnknown** application) override;
  HRESULT GetParent(IUnknown** parent) override;
  // S_FALSE with the copy (the result the scripts have always seen).
  HRESULT GetId(char16_t** id) override;
  HRESULT GetPath(char16_t** root) override;
  HRESULT GetType(std::uint32_t* type) override;

  using IQelHasApplicationImplParent::GetApplication;
  using IQelHasParentImpl::GetParent;

 private:
  CQelVolumeManager* m_manager = nullptr;  // not owned
  std::u16string m_volumeId;
};

class CQelVolumeManagerVolumes final
    : public Component<CQelVolumeManagerVolumes, DIQelVolumeManagerVolumes, IQelVolumeManagerVolumes,
                       IQelHasApplication, IQelHasParent>,
      public IQelHasParentImpl,
      public IQelHasApplicationImplParent {
 public:
  CQelVolumeManagerVolumes() = default;
  explicit CQelVolumeManagerVolumes(CQelVolumeManager* manager);

  HRESULT GetVolume(const char16_t* volumeId, InterfaceId iid, void** out) override;
  HRESULT GetIds(std::uint32_t unused, char16_t*** ids, std::uint32_t* count) override;
  HRESULT GetCount(std::uint32_t* count) override;
  HRESULT GetVolumeAt(std::uint32_t index, InterfaceId iid, void** out) override;
  HRESULT GetApplication(IUnknown** application) override;
  HRESULT GetParent(IUnknown** parent) override;
  HRESULT Item(const ScriptTaggedValue* key, void** volume) override;
  HRESULT GetIds(void** ids, std::uint32_t* count) override;

  using IQelHasApplicationImplParent::GetApplication;
  using IQelHasParentImpl::GetParent;

 private:
  std::size_t Count() const;

  CQelVolumeManager* m_manager = nullptr;  // not owned
};

class CQelVolumeManagerSplitPath final
    : public Component<CQelVolumeManagerSplitPath, DIQelVolumeManagerSplitPath, IQelHasApplication, IQelHasParent>,
      public IQelHasParentImpl,
      public IQelHasApplicationImplParent {
 public:
  HRESULT GetApplication(IUnknown** application) override;
  HRESULT GetParent(IUnknown** parent) override;
  HRESULT GetVolumeId(char16_t** id) override;
  HRESULT GetRelativePath(char16_t** path) override;

  using IQelHasApplicationImplParent::GetApplication;
  using IQelHasParentImpl::GetParent;

 private:
  WideStrArrayHolder m_volumeId;      // null: never set
  WideStrArrayHolder m_relativePath;  // null: never set
};

class CQelVolumeManagerEventsBridge final
    : public Component<CQelVolumeManagerEventsBridge, DIQelVolumeManagerEventsBridge>,
      public virtual IQelVolumeManagerEvents {
 public:
  // Scripts cannot listen yet.
  HRESULT Advise(IUnknown*) override { return E_NOTPROVIDED; }
  HRESULT Unadvise() override { return E_NOTPROVIDED; }
  HRESULT OnVolumeMounted(const char16_t*) override { return S_OK; }
  HRESULT OnVolumeUnmounted(const char16_t*, const char16_t*) override { return S_OK; }
};

// The application (as IUnknown) and the parent of an object whose
// application is its parent, in the script forms: S_FALSE when none.
HRESULT ScriptApplicationOf(IQelHasApplication& object, IUnknown** application);
HRESULT ScriptParentOf(IQelHasParent& object, IUnknown** parent);
// A new copy of `text` in `out`; S_FALSE when `text` is null.
HRESULT CopyScriptText(const char16_t* text, char16_t** out);

}  // namespace VolumeManager
