/*
 * Keeps one library system per root path text and hands it out through its agent, with the factory
 * as parent. The first request for a path makes the system and its agent and stores both; later
 * requests go straight to the stored agent.
 */
#include "library/system/qel_library_system_factory.h"

#include <unistd.h>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/unicode/wide_text.h"
#include "library/system/qel_library_system.h"
#include "platform/folders.h"

namespace LibrarySystem {

// Unlike the folder text of the system itself, this one ends in a slash: "/data/qel" becomes
// "/data/qel/".
CQelLibrarySystemFactory::CQelLibrarySystemFactory()
    : m_systemFolder(FolderText(platform::Folders::systemData().string()) + u"/") {}

// Defaulted here because deleting the kept systems needs the full CQelLibrarySystem type.
CQelLibrarySystemFactory::~CQelLibrarySystemFactory() = default;

HRESULT CQelLibrarySystemFactory::GetSystemFolder(char16_t** folder) {
  return MethodFrame([&] {
    InitOutPointer(folder);
    *folder = WideStrDupOrThrow(m_systemFolder.c_str());
  });
}

HRESULT CQelLibrarySystemFactory::OpenLibrarySystem(const char16_t* rootPath, void** out) {
  return OpenLibrarySystem(rootPath, IID_DIQelLibrarySystem, out);
}

HRESULT CQelLibrarySystemFactory::OpenLibrarySystem(const char16_t* rootPath, InterfaceId iid, void** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    const std::u16string key(WideStrView(rootPath));
    IUnknown* self = this;
    // The path serves only as a key and is compared as exact text, so "/a" and "/a/" give two
    // systems.
    auto found = m_systems.find(key);
    if (found == m_systems.end()) {
      SystemEntry entry;
      entry.system = std::make_unique<CQelLibrarySystem>();
      void* agent = nullptr;
      ThrowIfFailed(static_cast<IQelCycleChild*>(entry.system.get())->GetAgent(IID_IQelCycleChildAgent, &agent));
      if (agent == nullptr) ThrowResult(E_FAIL);
      entry.agent.reset(static_cast<IQelCycleChildAgent*>(agent));
      // Entered only once the agent is there, so a failure above frees the new system and leaves
      // the map unchanged.
      found = m_systems.emplace(key, std::move(entry)).first;
    }
    ThrowIfFailed(found->second.agent->GetChild(self, iid, out));
  });
}

HRESULT CQelLibrarySystemFactory::GetProcessId(std::int32_t* id) {
  if (id == nullptr) return E_POINTER;
  *id = static_cast<std::int32_t>(::getpid());
  return S_OK;
}

const ClassRegistration<CQelLibrarySystemFactory> kRegisterFactory(CLSID_LibrarySystem_QelLibrarySystemFactory);

}  // namespace LibrarySystem
