// A catalogue face that holds nothing: every answer empty. Test fakes derive
// from it and answer only what their tests ask.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/shell.h"

namespace vestamar::test {

// Each override gives a fixed answer and keeps no state, so calls can come in any order and repeat
// without changing a result. A lookup by id gives a null reference, list queries give a fresh
// empty vector and yes/no queries give false. A derived fake overrides just the calls its test
// depends on.
class CatalogueStub : public shell::ResourceManager {
 public:
  shell::ResourceRef resourceForResourceID(const std::string&) const override { return nullptr; }
  std::vector<shell::ResourceRef> installedResources() const override { return {}; }
  std::vector<shell::ResourceRef> openResources() const override { return {}; }
  std::vector<shell::ResourceRef> lastInstalledResources() const override { return {}; }
  bool resourcesHaveChanged() const override { return false; }
  bool cachesHaveBeenCleared() const override { return false; }
  bool isBibleResource(const std::string&) const override { return false; }
  std::vector<shell::ResourceRef> allPathsForResourceID(const std::string&) const override { return {}; }
  std::vector<std::string> resourceIDsWithTypePrefix(const std::string&) const override { return {}; }
  std::vector<std::string> allOfType(const std::string&) const override { return {}; }
  std::vector<std::string> bibleResourceIDs() override { return {}; }
  // There is no script object behind the stub, so a test whose code dereferences the librarian
  // must override this.
  std::shared_ptr<platform::ScriptHostObject> librarian() override { return nullptr; }
};

}  // namespace vestamar::test
