/*
 * Maps class names to creator functions behind one mutex per registry. Registration, creation and
 * listing are friend functions that reach the hidden table directly, and each takes the lock while
 * it reads or changes the map.
 */
#include "core/com/class_registry.h"

#include <functional>
#include <map>
#include <mutex>

#include "core/interfaces/unknown.h"

// Filled at start-up and then mostly read; the lock keeps later
// registrations (tests) safe beside readers on other threads.
struct ClassRegistry::Table {
  mutable std::mutex mutex;
  std::map<std::string, ClassCreator, std::less<>> creators;
};

ClassRegistry::ClassRegistry() : table_(std::make_unique<Table>()) {}
// Defined here because destroying the unique_ptr needs the complete Table.
ClassRegistry::~ClassRegistry() = default;

ClassRegistry& GetClassRegistry() {
  static ClassRegistry registry;
  return registry;
}

bool RegisterClassName(ClassRegistry& registry, const char* progId, ClassCreator creator) {
  if (progId == nullptr || creator == nullptr) return false;
  ClassRegistry::Table& table = *registry.table_;
  std::lock_guard lock(table.mutex);
  // emplace does not overwrite, so a duplicate name returns false.
  return table.creators.emplace(progId, creator).second;
}

IUnknown* CreateObjectByName(ClassRegistry& registry, const char* progId) {
  if (progId == nullptr) return nullptr;
  ClassCreator creator = nullptr;
  {
    // The lock ends with this block, before the creator runs, so a creator may use the registry
    // itself without deadlock.
    ClassRegistry::Table& table = *registry.table_;
    std::lock_guard lock(table.mutex);
    const auto found = table.creators.find(std::string_view(progId));
    if (found == table.creators.end()) return nullptr;
    creator = found->second;
  }
  return creator();
}

std::vector<std::string> RegisteredProgIds(const ClassRegistry& registry) {
  const ClassRegistry::Table& table = *registry.table_;
  std::lock_guard lock(table.mutex);
  // Names are copied, so the result stays valid after unlocking.
  std::vector<std::string> names;
  names.reserve(table.creators.size());
  for (const auto& [name, creator] : table.creators) names.push_back(name);
  return names;
}
