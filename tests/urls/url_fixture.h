// The URL handlers' tests: a fixture library in a temporary folder and the
// sources that let the handlers read it (the resource file catalogued, the
// data root, the system data).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/urls/url_sources.h"
#include "support/temp_home.h"
#include "support/url_library_writer.h"

namespace url_testing {

struct FixtureSources final : shell::urls::UrlSources {
  std::vector<std::string> resources;
  std::vector<std::filesystem::path> roots;
  std::filesystem::path system;

  std::vector<std::string> resourceFilePaths() const override { return resources; }
  std::vector<std::filesystem::path> dataRoots() const override { return roots; }
  std::filesystem::path systemData() const override { return system; }
};

struct UrlLibraryFixture {
  vestamar::test::TempHome home;
  vestamar::test::UrlLibrary library = vestamar::test::writeUrlLibrary(home.root() / "lib");
  FixtureSources sources = makeSources(library);

  static FixtureSources makeSources(const vestamar::test::UrlLibrary& library) {
    FixtureSources sources;
    sources.resources = {library.resource.string()};
    sources.roots = {library.dataRoot};
    sources.system = library.systemData;
    return sources;
  }
};

}  // namespace url_testing
