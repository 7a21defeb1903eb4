// "LibrarySystem.QelLibrarySystemFactory": makes library systems for
// callers that create it by ProgID, one per root path asked for (each uses
// the same fixed folders), and keeps them: they are deleted with the factory.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/com/component.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/library.h"

namespace LibrarySystem {

class CQelLibrarySystem;

class CQelLibrarySystemFactory final
    : public Component<CQelLibrarySystemFactory, DIQelLibrarySystemFactory, IQelLibrarySystemFactory,
                       IQelLibrarySystemFactoryProcess> {
 public:
  CQelLibrarySystemFactory();
  ~CQelLibrarySystemFactory() override;

  // The system folder with a closing "/" (both interfaces).
  HRESULT GetSystemFolder(char16_t** folder) override;
  // DIQelLibrarySystemFactory: hands the system out as DIQelLibrarySystem.
  HRESULT OpenLibrarySystem(const char16_t* rootPath, void** out) override;
  // IQelLibrarySystemFactory: the system of that root path, made on first
  // request; its parent is the factory.
  HRESULT OpenLibrarySystem(const char16_t* rootPath, InterfaceId iid, void** out) override;
  // IQelLibrarySystemFactoryProcess
  HRESULT GetProcessId(std::int32_t* id) override;

 private:
  struct SystemEntry {
    std::unique_ptr<CQelLibrarySystem> system;
    std::unique_ptr<IQelCycleChildAgent> agent;
  };

  std::u16string m_systemFolder;
  std::map<std::u16string, SystemEntry> m_systems;
};

}  // namespace LibrarySystem
