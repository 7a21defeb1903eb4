// The menus' morphology service over the registered bridge::MorphUtil: the
// application's menus are made before they are first validated, and the
// service answers nothing while none is registered.
#pragma once

#include <string>
#include <vector>

#include "frontend/registry.h"
#include "shell/menus/window_openers.h"

namespace app {

class RegisteredMorphology final : public shell::MorphologyService {
 public:
  std::vector<std::string> getDataTypes(const std::string& language) override {
    return frontend::isRegistered<bridge::MorphUtil>() ? frontend::implementation<bridge::MorphUtil>().getDataTypes(language)
                                                       : std::vector<std::string>{};
  }
  std::vector<std::string> getResourcesOfDataType(const std::string& dataType) override {
    return frontend::isRegistered<bridge::MorphUtil>()
               ? frontend::implementation<bridge::MorphUtil>().getResourcesOfDataType(dataType)
               : std::vector<std::string>{};
  }
  bool isMorphBibleResource(const std::string& resourceID) override {
    return frontend::isRegistered<bridge::MorphUtil>() &&
           frontend::implementation<bridge::MorphUtil>().isMorphBibleResource(resourceID);
  }
};

}  // namespace app
