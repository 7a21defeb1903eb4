/*
 * Creates a unique folder and redirects the environment to it, with setVariable noting each
 * variable's old value for the destructor to put back. The environment belongs to the whole
 * process, so objects whose lifetimes overlap must end in reverse order.
 */
#include "support/temp_home.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace vestamar::test {

TempHome::TempHome() {
  std::string pattern = (fs::temp_directory_path() / "vestamar-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  // Must be set before the variables below, whose folders are derived from it.
  root_ = name.data();
  setVariable("HOME", root_.string());
  setVariable("XDG_DATA_HOME", dataHome().string());
  setVariable("XDG_CONFIG_HOME", configHome().string());
  setVariable("XDG_CACHE_HOME", cacheHome().string());
  setVariable("XDG_STATE_HOME", stateHome().string());
  for (const char* v : {"VESTAMAR_DATA", "VESTAMAR_SYSTEM", "VESTAMAR_CONFIG", "VESTAMAR_CACHE", "VESTAMAR_LOG",
                        "VESTAMAR_USER_DATA"})
    setVariable(v, std::nullopt);
}

TempHome::~TempHome() {
  for (const auto& [name, value] : saved_) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
  // With an error_code a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void TempHome::setVariable(const std::string& name, const std::optional<std::string>& value) {
  // Only the first change saves the old value, so setting a variable twice still restores the
  // original. An empty optional records that it was unset.
  if (!saved_.contains(name)) {
    const char* old = std::getenv(name.c_str());
    saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
  }
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
}

}  // namespace vestamar::test
