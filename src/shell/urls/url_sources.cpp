/*
 * Answers which files the URL handlers may open. CatalogueUrlSources reads the catalogue and the
 * settings afresh at each call, and the free functions check a requested path against what a
 * source lists. Those checks work on canonical paths, so a link is judged by the file it leads to.
 */
#include "shell/urls/url_sources.h"

#include <system_error>

#include "core/fs/file_system.h"
#include "frontend/registry.h"
#include "platform/folders.h"
#include "platform/user_defaults.h"
#include "shell/resources/resource_manager.h"

namespace shell::urls {
namespace fs = std::filesystem;

std::vector<std::string> CatalogueUrlSources::resourceFilePaths() const {
  std::vector<std::string> paths;
  // Before the catalogue is registered the list is empty, so cataloguedResourceFile finds nothing.
  if (!frontend::isRegistered<ResourceManager>()) return paths;
  const ResourceManager& catalogue = frontend::implementation<ResourceManager>();
  for (const ResourceRef& entry : catalogue.installedResources()) {
    if (entry == nullptr) continue;
    for (const ResourceRef& file : catalogue.allPathsForResourceID(entry->resourceID()))
      if (file != nullptr) paths.push_back(file->fullPathToFile());
  }
  return paths;
}

std::vector<fs::path> CatalogueUrlSources::dataRoots() const {
  std::vector<fs::path> roots{platform::Folders::dataRoot()};
  // Settings values that are not strings are skipped; the data root stays first in the list.
  for (const platform::PropertyValue& value : defaults_.arrayValue(kResourcePathsKey))
    if (const std::string* folder = value.get<std::string>()) roots.emplace_back(*folder);
  return roots;
}

fs::path CatalogueUrlSources::systemData() const { return platform::Folders::systemData(); }

std::optional<fs::path> cataloguedResourceFile(const UrlSources& sources, const std::string& path) {
  const std::optional<fs::path> wanted = CanonicalRegularFile(path);
  if (!wanted) return std::nullopt;
  // Only files of the same name can be the same file: canonicalise only those.
  const fs::path name = wanted->filename();
  for (const std::string& recorded : sources.resourceFilePaths()) {
    const fs::path candidate(recorded);
    std::error_code error;
    // A recorded link may have a different name from its target: "a.qelhvr" pointing to
    // "KJV.qelhvr" must pass this filter to be compared.
    if (candidate.filename() != name && !fs::is_symlink(candidate, error)) continue;
    const std::optional<fs::path> canonical = CanonicalRegularFile(candidate);
    if (canonical && *canonical == *wanted) return wanted;
  }
  return std::nullopt;
}

std::optional<fs::path> fileUnderDataRoots(const UrlSources& sources, const std::string& path) {
  return RegularFileBelowRoots(sources.dataRoots(), path);
}

std::optional<fs::path> fileInsideRoot(const fs::path& root, const std::string& relative) {
  const fs::path steps(relative);
  // Joining an absolute path would replace the root, and an empty one would name the root itself.
  if (relative.empty() || steps.is_absolute()) return std::nullopt;
  // Refuses ".." even where it would stay inside, as in "a/../b.html".
  for (const fs::path& step : steps)
    if (step == "..") return std::nullopt;
  const std::optional<fs::path> file = CanonicalRegularFile(root / steps);
  if (!file || !IsBelowFolder(*file, root)) return std::nullopt;
  return file;
}

}  // namespace shell::urls
