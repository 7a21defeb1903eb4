#include "library/preferences/preference_paths.h"

#include <filesystem>

#include "core/unicode/utf8.h"

namespace Preferences {

std::optional<std::string> PreferenceFilePath(const std::string& folder, std::u16string_view name) {
  std::u16string relative;
  relative.reserve(name.size());
  for (char16_t unit : name) {
    if (unit == u'\\') continue;
    if (unit == 0) return std::nullopt;
    relative.push_back(unit);
  }
  if (!relative.empty() && relative.front() == u'/') return std::nullopt;
  const std::string utf8 = UnicodeRangeToUTF8(relative.data(), relative.data() + relative.size());
  const std::filesystem::path pieces(utf8);
  for (const std::filesystem::path& piece : pieces) {
    if (piece == "..") return std::nullopt;
  }
  // What is left can only name something below the folder; the lexical check
  // guards that promise against anything the loop above missed.
  const std::filesystem::path base = std::filesystem::path(folder).lexically_normal();
  const std::filesystem::path file =
      (std::filesystem::path(folder + "/" + utf8 + ".qelprf")).lexically_normal();
  const std::filesystem::path inside = file.lexically_relative(base);
  if (inside.empty() || *inside.begin() == "..") return std::nullopt;
  return folder + "/" + utf8 + ".qelprf";
}

}  // namespace Preferences
