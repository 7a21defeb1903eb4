// What the URL handlers may read: the catalogue's resource files, the
// library's data roots and the program's system data. Handlers open nothing
// else, whatever a URL names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class UserDefaults;
}

namespace shell::urls {

class UrlSources {
 public:
  virtual ~UrlSources() = default;
  // The recorded path of every file of every catalogued resource ID.
  // Called from any thread.
  virtual std::vector<std::string> resourceFilePaths() const = 0;
  // The folders whose files qelfile serves: the library's data root and the
  // catalogue's resource folders. Called from any thread.
  virtual std::vector<std::filesystem::path> dataRoots() const = 0;
  // The data shipped with the program, which holds the page folders.
  virtual std::filesystem::path systemData() const = 0;
};

// The program's sources: the registered catalogue (none before it is made),
// the data root, the resource folders of the user's settings and the
// program's system data.
class CatalogueUrlSources final : public UrlSources {
 public:
  explicit CatalogueUrlSources(const platform::UserDefaults& defaults) : defaults_(defaults) {}
  std::vector<std::string> resourceFilePaths() const override;
  std::vector<std::filesystem::path> dataRoots() const override;
  std::filesystem::path systemData() const override;

 private:
  const platform::UserDefaults& defaults_;
};

// The canonical path of `path` when it is a regular file the catalogue
// records (compared after canonicalising both); nothing otherwise.
std::optional<std::filesystem::path> cataloguedResourceFile(const UrlSources& sources, const std::string& path);
// The canonical path of `path` when it is a regular file inside one of the
// data roots; nothing otherwise.
std::optional<std::filesystem::path> fileUnderDataRoots(const UrlSources& sources, const std::string& path);
// The canonical path of `relative` inside `root` when it is a regular file
// there; nothing for an absolute path, a ".." step, or a file that a link
// leads out of the root.
std::optional<std::filesystem::path> fileInsideRoot(const std::filesystem::path& root, const std::string& relative);

}  // namespace shell::urls
