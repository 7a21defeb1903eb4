/*
 * Implements the objects that the volume manager hands to its callers. A volume holds just an ID
 * and a pointer to its manager, and asks the manager for path and type on each call, so its
 * answers follow the volume as it comes and goes. The collection works the same way on the
 * manager's live set of removable IDs and copies nothing. The free functions at the top give all
 * three script-facing classes the same S_OK or S_FALSE answers for application, parent and text.
 */
#include "library/volumemanager/volume_objects.h"

#include <iterator>
#include <memory>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/unicode/wide_text.h"
#include "library/volumemanager/qel_volume_manager.h"

namespace VolumeManager {

HRESULT ScriptApplicationOf(IQelHasApplication& object, IUnknown** application) {
  if (application == nullptr) return S_FALSE;
  const HRESULT hr =
      MethodFrame([&] { return object.GetApplication(IID_IUnknown, reinterpret_cast<void**>(application)); });
  // A failure and a missing application look the same to the script: both become S_FALSE.
  return hr == S_OK && *application != nullptr ? S_OK : S_FALSE;
}

HRESULT ScriptParentOf(IQelHasParent& object, IUnknown** parent) {
  if (parent == nullptr) return S_FALSE;
  return object.GetParent(IID_IUnknown, reinterpret_cast<void**>(parent)) == S_OK && *parent != nullptr ? S_OK
                                                                                                        : S_FALSE;
}

HRESULT CopyScriptText(const char16_t* text, char16_t** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    // Null means there is no text; an empty string is still copied and answers S_OK.
    if (text == nullptr) return S_FALSE;
    *out = WideStrDupOrThrow(text);
    return S_OK;
  });
}

// Volume

CQelVolumeManagerVolume::CQelVolumeManagerVolume(CQelVolumeManager* manager, std::u16string volumeId)
    : m_manager(manager), m_volumeId(std::move(volumeId)) {
  SetParent(static_cast<IQelVolumeManager*>(manager));
}

HRESULT CQelVolumeManagerVolume::GetApplication(IUnknown** application) {
  return ScriptApplicationOf(*this, application);
}

HRESULT CQelVolumeManagerVolume::GetParent(IUnknown** parent) { return ScriptParentOf(*this, parent); }

HRESULT CQelVolumeManagerVolume::GetId(char16_t** id) {
  return MethodFrame([&] {
    InitOutPointer(id);
    *id = WideStrDupOrThrow(m_volumeId.c_str());
    return S_FALSE;
  });
}

HRESULT CQelVolumeManagerVolume::GetPath(char16_t** root) {
  return MethodFrame([&] {
    InitOutPointer(root);
    if (m_manager == nullptr) ThrowResult(E_FAIL);
    // The null relative path asks for the root alone. An absent removable volume gives S_FALSE
    // here, which is handed on as it is.
    const HRESULT hr = m_manager->JoinPath(m_volumeId.c_str(), nullptr, root);
    ThrowIfFailedSeeLog(hr);
    return hr;
  });
}

HRESULT CQelVolumeManagerVolume::GetType(std::uint32_t* type) {
  return MethodFrame([&] {
    if (type == nullptr) ThrowResult(E_POINTER);
    *type = m_manager == nullptr ? kVolumeNoType : m_manager->TypeOf(m_volumeId);
  });
}

// Volumes

CQelVolumeManagerVolumes::CQelVolumeManagerVolumes(CQelVolumeManager* manager) : m_manager(manager) {
  SetParent(static_cast<IQelVolumeManager*>(manager));
}

std::size_t CQelVolumeManagerVolumes::Count() const {
  // Counts each removable or optical ID the manager has seen, whether or not the medium is present
  // now.
  return m_manager == nullptr ? 0 : m_manager->RemovableIds().size();
}

HRESULT CQelVolumeManagerVolumes::GetVolume(const char16_t* volumeId, InterfaceId iid, void** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    // The ID is not looked up, unlike in the manager's own GetVolume: a volume object is made for
    // an unknown ID too, and its GetType then reports kVolumeNoType.
    auto volume = std::make_unique<CQelVolumeManagerVolume>(m_manager, std::u16string(WideStrView(volumeId)));
    ThrowIfFailed(volume->QueryInterface(iid, out));
    if (*out != nullptr) volume.release();  // the caller owns it now
  });
}

HRESULT CQelVolumeManagerVolumes::GetIds(std::uint32_t /*unused*/, char16_t*** ids, std::uint32_t* count) {
  return MethodFrame([&] {
    InitOutPointer(ids);
    if (count == nullptr) ThrowResult(E_POINTER);
    *count = static_cast<std::uint32_t>(Count());
  });
}

HRESULT CQelVolumeManagerVolumes::GetIds(void** ids, std::uint32_t* count) {
  return GetIds(0, reinterpret_cast<char16_t***>(ids), count);
}

HRESULT CQelVolumeManagerVolumes::GetCount(std::uint32_t* count) {
  return MethodFrame([&] {
    if (count == nullptr) ThrowResult(E_POINTER);
    *count = static_cast<std::uint32_t>(Count());
  });
}

HRESULT CQelVolumeManagerVolumes::GetVolumeAt(std::uint32_t index, InterfaceId iid, void** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    // Also guards the use of m_manager below, since Count is 0 without a manager.
    if (index >= Count()) return S_FALSE;
    const auto& ids = m_manager->RemovableIds();
    // The index follows the sorted order of the set, so it can shift when a new medium is seen.
    // With "removable:11" and "removable:22", index 1 is "removable:22"; once "cd:5" is added,
    // index 1 is "removable:11".
    return GetVolume(std::next(ids.begin(), index)->c_str(), iid, out);
  });
}

HRESULT CQelVolumeManagerVolumes::GetApplication(IUnknown** application) {
  return ScriptApplicationOf(*this, application);
}

HRESULT CQelVolumeManagerVolumes::GetParent(IUnknown** parent) { return ScriptParentOf(*this, parent); }

HRESULT CQelVolumeManagerVolumes::Item(const ScriptTaggedValue* key, void** volume) {
  return MethodFrame([&] {
    InitOutPointer(volume);
    if (key == nullptr) return S_FALSE;
    // Stands for a negative index, which matches neither branch below. A key that is not tagged as
    // text is read as an index.
    HRESULT hr = S_FALSE;
    if (key->tag == ScriptTaggedValue::kText) {
      hr = GetVolume(key->text, IID_DIQelVolumeManagerVolume, volume);
    } else if (key->integer >= 0) {
      hr = GetVolumeAt(static_cast<std::uint32_t>(key->integer), IID_DIQelVolumeManagerVolume, volume);
    }
    ThrowIfFailed(hr);
    return *volume != nullptr ? S_OK : S_FALSE;
  });
}

// Split path

HRESULT CQelVolumeManagerSplitPath::GetApplication(IUnknown** application) {
  return ScriptApplicationOf(*this, application);
}

HRESULT CQelVolumeManagerSplitPath::GetParent(IUnknown** parent) { return ScriptParentOf(*this, parent); }

// A holder that is still null answers S_FALSE, so a script can tell an unset part from an empty
// one.
HRESULT CQelVolumeManagerSplitPath::GetVolumeId(char16_t** id) { return CopyScriptText(m_volumeId.get(), id); }

HRESULT CQelVolumeManagerSplitPath::GetRelativePath(char16_t** path) {
  return CopyScriptText(m_relativePath.get(), path);
}

// A default-constructed volume or collection has a null manager, which is why the methods above
// test for it.
const ClassRegistration<CQelVolumeManagerVolume> kRegisterVolume(CLSID_VolumeManager_QelVolumeManagerVolume);
const ClassRegistration<CQelVolumeManagerVolumes> kRegisterVolumes(CLSID_VolumeManager_QelVolumeManagerVolumes);
const ClassRegistration<CQelVolumeManagerSplitPath> kRegisterSplitPath(CLSID_VolumeManager_QelVolumeManagerSplitPath);
const ClassRegistration<CQelVolumeManagerEventsBridge> kRegisterEventsBridge(
    CLSID_VolumeManager_QelVolumeManagerEventsBridge);

}  // namespace VolumeManager
