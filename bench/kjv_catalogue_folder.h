// A resource folder under `root` holding the fixture record of "SAMPLE:KJV"
// (a Bible), made the catalogue's only folder in `defaults`.
#pragma once

#include <filesystem>

#include "platform/property_list.h"
#include "platform/user_defaults.h"
#include "shell/resource_fixtures.h"
#include "shell/resources/resource_manager.h"

namespace bench_support {

inline void writeKjvCatalogueFolder(const std::filesystem::path& root, platform::UserDefaults& defaults) {
  resource_fixture::Metadata kjv;
  kjv.guid = "SAMPLE:KJV";
  kjv.elements = {{"dc.title", "King James Version"}};
  kjv.type("text.monograph.bible");
  const auto folder = root / "Resources";
  resource_fixture::writeResource(folder / "kjv.qelhvr", kjv);
  defaults.set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(folder.string() + "/")});
}

}  // namespace bench_support
