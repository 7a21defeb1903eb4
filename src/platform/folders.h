// Where the program keeps its files. Each folder comes from its environment
// variable when set, otherwise from the XDG base-directory default.
#pragma once

#include <filesystem>

namespace platform {

class Folders {
 public:
  // Shared library data: the root whose sub-folders are data-file categories.
  // VESTAMAR_DATA, else the first existing of $XDG_DATA_HOME/vestamar and
  // <prefix>/share/vestamar, else $XDG_DATA_HOME/vestamar.
  static std::filesystem::path dataRoot();
  // Data shipped with the program. VESTAMAR_SYSTEM, else the source tree's
  // data/ in a build tree, or <prefix>/share/vestamar/system when installed.
  static std::filesystem::path systemData();
  // The engine's own system data inside it ("QWSystem"): reference maps,
  // book names, scripture schemes, the language table and language list.
  static std::filesystem::path engineSystemData();
  // VESTAMAR_CONFIG, else $XDG_CONFIG_HOME/vestamar.
  static std::filesystem::path preferences();
  // VESTAMAR_CACHE, else $XDG_CACHE_HOME/vestamar.
  static std::filesystem::path caches();
  // VESTAMAR_LOG, else $XDG_STATE_HOME/vestamar.
  static std::filesystem::path logs();
  // The user's own resources: $XDG_DATA_HOME/vestamar/Resources.
  static std::filesystem::path userResources();
  // What the program keeps for the user besides preferences, caches and
  // logs (per-resource preferences, favourites, bookmarks, workspaces,
  // collections). VESTAMAR_USER_DATA, else $XDG_DATA_HOME/vestamar.
  static std::filesystem::path userData();
  // The per-resource preference files: userData()/Resources.
  static std::filesystem::path resourcePreferences();

  // The user's home folder: $HOME, else the password database entry.
  static std::filesystem::path home();

  // Creates the folder and its parents when missing; returns it. Throws
  // platform::Error naming the folder when it cannot be created or is a file.
  static const std::filesystem::path& ensure(const std::filesystem::path& folder);
};

}  // namespace platform
