// How windows opened by a test or a benchmark find each other, as the
// window registry answers for the program's windows: by window key and by
// link set. Free of GoogleTest so benchmarks can use it too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reswindow/resource_controller.h"

namespace vestamar::test {

// `windows` must outlive the controllers made with `services`.
inline void LookUpWindowsIn(const std::vector<std::shared_ptr<reswindow::VResourceController>>& windows,
                            reswindow::ResourceControllerServices& services) {
  services.resourceControllerForName = [&windows](const std::string& key) -> reswindow::ResourceController* {
    for (const auto& window : windows)
      if (window->windowKey() == key) return window.get();
    return nullptr;
  };
  services.resourceControllerWithLinkSet = [&windows](const std::string& set) -> reswindow::ResourceController* {
    for (const auto& window : windows)
      if (window->linkSet() == set) return window.get();
    return nullptr;
  };
}

}  // namespace vestamar::test
