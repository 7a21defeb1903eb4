// A page's preferences under one preferences path (`VUserPreferences`),
// over the user default "QelUserPreferences":
//
//   { "VZKT/UserInterface/Reports": { "Layout/Grid": { "Width": "120" } } }
//
// The path's map is read once when the object is made; every change stores
// the whole map under the path again, after reading the current default, so
// objects of other paths keep their entries. Values are always text: a
// number or truth value a page stores is kept as its text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/bridge.h"
#include "platform/property_list.h"

namespace platform {
class UserDefaults;
}

namespace bridge {

class VUserPreferences final : public UserPreferences {
 public:
  static constexpr const char* kDefaultsKey = "QelUserPreferences";

  // `defaults` outlives the object; the map is the path's entry of the
  // user default, if any.
  VUserPreferences(platform::UserDefaults& defaults, std::string path);
  const platform::ScriptClass& scriptClass() const override;

  std::string getValue(const std::string& key, const std::string& name,
                       const std::string& defaultValue) const override;
  void setValue(const std::string& key, const std::string& name, const std::string& value) override;
  void deleteValue(const std::string& key, const std::string& name) override;
  bool valueExists(const std::string& key, const std::string& name) const override;
  void deleteKey(const std::string& key) override;
  std::vector<std::string> keyNames(const std::string& key) const override;

  const std::string& path() const { return path_; }

 private:
  // Stores the map under the path in the user default and saves it.
  void writeThrough();

  platform::UserDefaults& defaults_;
  std::string path_;
  // None until something is stored.
  std::optional<platform::PropertyDictionary> prefsMap_;
};

}  // namespace bridge
