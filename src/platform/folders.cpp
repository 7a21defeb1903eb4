#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <system_error>

#include "platform/environment.h"
#include "platform/error.h"

#ifndef VESTAMAR_INSTALL_PREFIX
#define VESTAMAR_INSTALL_PREFIX "/usr/local"
#endif
#ifndef VESTAMAR_SOURCE_DATA_DIR
#define VESTAMAR_SOURCE_DATA_DIR VESTAMAR_INSTALL_PREFIX "/share/vestamar/system"
#endif

namespace fs = std::filesystem;

namespace platform {
namespace {

// $<xdgVariable>, else $HOME/<fallback>; relative XDG values are ignored as the
// base-directory rules require.
fs::path xdgBase(const char* xdgVariable, const char* fallback) {
  if (auto value = environmentValue(xdgVariable)) {
    fs::path p(*value);
    if (p.is_absolute()) return p;
  }
  return Folders::home() / fallback;
}

fs::path overrideOr(const char* variable, const fs::path& otherwise) {
  if (auto value = environmentValue(variable)) return fs::path(*value);
  return otherwise;
}

bool isFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

}  // namespace

fs::path Folders::home() {
  if (auto value = environmentValue("HOME")) return fs::path(*value);
  if (const passwd* pw = getpwuid(geteuid()); pw != nullptr && pw->pw_dir != nullptr)
    return fs::path(pw->pw_dir);
  return fs::path("/");
}

fs::path Folders::dataRoot() {
  if (auto value = environmentValue("VESTAMAR_DATA")) return fs::path(*value);
  fs::path user = xdgBase("XDG_DATA_HOME", ".local/share") / "vestamar";
  if (isFolder(user)) return user;
  fs::path shared = fs::path(VESTAMAR_INSTALL_PREFIX) / "share" / "vestamar";
  if (isFolder(shared)) return shared;
  return user;
}

fs::path Folders::systemData() {
#ifdef VESTAMAR_INSTALLED_LAYOUT
  fs::path otherwise = fs::path(VESTAMAR_INSTALL_PREFIX) / "share" / "vestamar" / "system";
#else
  fs::path otherwise = fs::path(VESTAMAR_SOURCE_DATA_DIR);
#endif
  return overrideOr("VESTAMAR_SYSTEM", otherwise);
}

fs::path Folders::engineSystemData() { return systemData() / "QWSystem"; }

fs::path Folders::preferences() {
  return overrideOr("VESTAMAR_CONFIG", xdgBase("XDG_CONFIG_HOME", ".config") / "vestamar");
}

fs::path Folders::caches() {
  return overrideOr("VESTAMAR_CACHE", xdgBase("XDG_CACHE_HOME", ".cache") / "vestamar");
}

fs::path Folders::logs() {
  return overrideOr("VESTAMAR_LOG", xdgBase("XDG_STATE_HOME", ".local/state") / "vestamar");
}

fs::path Folders::userResources() {
  return xdgBase("XDG_DATA_HOME", ".local/share") / "vestamar" / "Resources";
}

fs::path Folders::userData() {
  return overrideOr("VESTAMAR_USER_DATA", xdgBase("XDG_DATA_HOME", ".local/share") / "vestamar");
}

fs::path Folders::resourcePreferences() { return userData() / "Resources"; }

const fs::path& Folders::ensure(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return folder;
  if (fs::exists(folder, ec))
    throw Error("cannot create folder '" + folder.string() + "': a file of that name is in the way");
  fs::create_directories(folder, ec);
  if (ec) throw Error("cannot create folder '" + folder.string() + "': " + ec.message());
  return folder;
}

}  // namespace platform
