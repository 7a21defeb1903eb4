// The volume manager's interfaces: a file path as a volume ID and a path on
// that volume, and back; volume objects; the removable volumes; events when a
// volume comes or goes. Texts are NUL-terminated; text results are new
// strings the caller deletes.
#pragma once

#include <cstdint>

#include "core/interfaces/script_value.h"
#include "core/interfaces/unknown.h"

// Type codes of volumes (the manager's own, not the system cache's).
inline constexpr std::uint32_t kVolumeLocal = 1;
inline constexpr std::uint32_t kVolumeNetwork = 2;
inline constexpr std::uint32_t kVolumeRemovable = 4;
inline constexpr std::uint32_t kVolumeOptical = 8;
inline constexpr std::uint32_t kVolumeNoType = 0x80000000u;

VESTAMAR_DECLARE_INTERFACE(IQelVolumeManager);
class IQelVolumeManager : public virtual IUnknown {
 public:
  // S_OK with the path; S_FALSE when the volume is not present.
  virtual HRESULT JoinPath(const char16_t* volumeId, const char16_t* relativePath, char16_t** path) = 0;
  // S_OK with both results; S_FALSE when no volume holds the path.
  virtual HRESULT SplitPath(const char16_t* path, char16_t** volumeId, char16_t** relativePath) = 0;
  // A new collection of the removable volumes.
  virtual HRESULT GetVolumes(InterfaceId iid, void** out) = 0;
  // A new volume object; S_FALSE for a volume the manager does not know.
  virtual HRESULT GetVolume(const char16_t* volumeId, InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelVolumeManager);
class DIQelVolumeManager : public virtual IUnknown {
 public:
  virtual HRESULT GetApplication(IUnknown** application) = 0;
  virtual HRESULT GetParent(IUnknown** parent) = 0;
  virtual HRESULT GetVolumes(void** volumes) = 0;
  virtual HRESULT JoinPath(const char16_t* volumeId, const char16_t* relativePath, char16_t** path) = 0;
  virtual HRESULT CreateSplitPath(const char16_t* path, void** splitPath) = 0;
  virtual HRESULT GetVolume(const char16_t* volumeId, void** volume) = 0;
};

// Implemented by listeners; results are ignored.
VESTAMAR_DECLARE_INTERFACE(IQelVolumeManagerEvents);
class IQelVolumeManagerEvents : public virtual IUnknown {
 public:
  virtual HRESULT OnVolumeMounted(const char16_t* volumeId) = 0;
  virtual HRESULT OnVolumeUnmounted(const char16_t* volumeId, const char16_t* formerRoot) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelVolumeManagerVolume);
class IQelVolumeManagerVolume : public virtual IUnknown {
 public:
  virtual HRESULT GetId(char16_t** id) = 0;
  virtual HRESULT GetPath(char16_t** root) = 0;
  virtual HRESULT GetType(std::uint32_t* type) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelVolumeManagerVolume);
class DIQelVolumeManagerVolume : public virtual IUnknown {
 public:
  virtual HRESULT GetApplication(IUnknown** application) = 0;
  virtual HRESULT GetParent(IUnknown** parent) = 0;
  virtual HRESULT GetId(char16_t** id) = 0;
  virtual HRESULT GetPath(char16_t** root) = 0;
  virtual HRESULT GetType(std::uint32_t* type) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelVolumeManagerVolumes);
class IQelVolumeManagerVolumes : public virtual IUnknown {
 public:
  virtual HRESULT GetVolume(const char16_t* volumeId, InterfaceId iid, void** out) = 0;
  // The count of removable volume IDs; the array stays null.
  virtual HRESULT GetIds(std::uint32_t unused, char16_t*** ids, std::uint32_t* count) = 0;
  virtual HRESULT GetCount(std::uint32_t* count) = 0;
  // S_FALSE when the index is not below the count.
  virtual HRESULT GetVolumeAt(std::uint32_t index, InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelVolumeManagerVolumes);
class DIQelVolumeManagerVolumes : public virtual IUnknown {
 public:
  virtual HRESULT GetApplication(IUnknown** application) = 0;
  virtual HRESULT GetParent(IUnknown** parent) = 0;
  virtual HRESULT GetCount(std::uint32_t* count) = 0;
  // A text gives the volume of that ID, a number the volume at that index.
  virtual HRESULT Item(const ScriptTaggedValue* key, void** volume) = 0;
  virtual HRESULT GetIds(void** ids, std::uint32_t* count) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelVolumeManagerSplitPath);
class DIQelVolumeManagerSplitPath : public virtual IUnknown {
 public:
  virtual HRESULT GetApplication(IUnknown** application) = 0;
  virtual HRESULT GetParent(IUnknown** parent) = 0;
  // S_FALSE (and null) while the text is not set.
  virtual HRESULT GetVolumeId(char16_t** id) = 0;
  virtual HRESULT GetRelativePath(char16_t** path) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelVolumeManagerEventsBridge);
class DIQelVolumeManagerEventsBridge : public virtual IUnknown {
 public:
  virtual HRESULT Advise(IUnknown* object) = 0;
  virtual HRESULT Unadvise() = 0;
};
