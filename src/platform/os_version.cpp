/*
 * Names the running system for display, preferring the distribution's own name from os-release and
 * falling back to the kernel's name and release from uname().
 */
#include "platform/os_version.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

namespace platform {
namespace {

// A value of os-release: shell-like, optionally in single or double quotes,
// with backslash escapes inside double quotes.
std::string unquoted(std::string_view value) {
  // Single quotes keep backslashes as they are, so the content is returned unchanged.
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
    return std::string(value.substr(1, value.size() - 2));
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
  std::string text;
  value = value.substr(1, value.size() - 2);
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash is dropped and the character after it kept: a\"b becomes a"b. One at the very
    // end stays.
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    text.push_back(value[i]);
  }
  return text;
}

}  // namespace

std::string operatingSystemVersion() {
  utsname names{};
  if (uname(&names) != 0) return "unknown";
  return std::string(names.sysname) + " " + names.release;
}

std::string osReleasePrettyName(std::string_view text) {
  constexpr std::string_view kKey = "PRETTY_NAME=";
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline leaves the text empty, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.substr(0, kKey.size()) == kKey) return unquoted(line.substr(kKey.size()));
  }
  return {};
}

std::string operatingSystemPrettyName() {
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream file(path);
    if (!file) continue;
    std::ostringstream text;
    text << file.rdbuf();
    std::string name = osReleasePrettyName(text.str());
    // A file that opens but gives no name, or an empty one, passes the search on to the next path.
    if (!name.empty()) return name;
  }
  return operatingSystemVersion();
}

}  // namespace platform
