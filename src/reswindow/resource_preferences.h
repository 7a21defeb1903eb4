// The per-resource preference file of a resource window: one small property
// list per resource (a dictionary of string keys and string values) in the
// "Resources" folder of the user's data folder, named after the resource ID.
// The window loads it at set-up and writes it whole after every change.
//
// Numbers and flags are stored as decimal text; a flag is "0" or "1".
// Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace reswindow {

// The keys of the file.
namespace prefs {
inline constexpr const char* kActiveIndex = "com.kardo.vestamar.res.prefs.active-index";
inline constexpr const char* kZoom = "com.kardo.vestamar.res.prefs.zoom";
inline constexpr const char* kAutoSync = "com.kardo.vestamar.res.prefs.AutoSync";
// Written when the file is made; nothing reads it.
inline constexpr const char* kLocatorVisible = "com.kardo.vestamar.res.prefs.LocatorVisible";
inline constexpr const char* kContentsRsrcRect = "com.kardo.vestamar.res.prefs.ContentsRsrcRect";
inline constexpr const char* kContentsTOCRect = "com.kardo.vestamar.res.prefs.ContentsTOCRect";
inline constexpr const char* kContentsRatio = "com.kardo.vestamar.res.prefs.ContentsRatio";
inline constexpr const char* kContentsZoom = "com.kardo.vestamar.res.prefs.ContentsZoom";
inline constexpr const char* kContentsVisible = "com.kardo.vestamar.res.prefs.ContentsVisible";
inline constexpr const char* kInterlinear = "com.kardo.vestamar.res.prefs.interlinear";
inline constexpr const char* kBibleTextOnly = "com.kardo.vestamar.res.prefs.bible-text-only";
inline constexpr const char* kInlineStrongs = "com.kardo.vestamar.res.prefs.inline-strongs";
}  // namespace prefs

// The text with its first ":" replaced by "_" (HVR:46.20.10 gives
// HVR_46.20.10, a:b:c gives a_b:c); text without one stays itself.
std::string FixColon(std::string_view text);

// The file name of a resource's preferences: the ID through FixColon, then
// "/", "\\", NUL, "%" and a leading "." written as %XX, so no ID names a
// file outside the folder or a hidden one.
std::string PreferenceFileName(std::string_view resourceID);

// The folder of the files: "Resources" in the user's data folder.
std::filesystem::path PreferenceFolder();

// Leading white space, an optional sign and digits; 0 when there are no
// digits; out-of-range values stop at the int limits.
int PreferenceIntValue(std::string_view text);

class ResourcePreferences {
 public:
  using Values = std::map<std::string, std::string>;

  explicit ResourcePreferences(std::filesystem::path folder = PreferenceFolder());

  // Reads the resource's file. A missing file starts the values of a new
  // file and writes them at once. A file that is not such a property list
  // is moved aside (".bad" added to its name), logged, and replaced by a
  // new file.
  void load(const std::string& resourceID);
  // The values of a new file: the five flags off and both zooms 0.
  void reset();
  // Writes every value to the file atomically; a failure is logged and the
  // values in memory stay as they are.
  bool persist();

  const std::filesystem::path& file() const { return file_; }
  const Values& values() const { return values_; }

  const std::string* objectForKey(const std::string& key) const;
  void setObject(const std::string& key, std::string value);
  int intValueForKey(const std::string& key) const;
  void setInt(int value, const std::string& key);
  // The low 8 bits of the integer value, as a flag.
  bool boolValueForKey(const std::string& key) const;
  void setBool(bool value, const std::string& key);

 private:
  void makeFolder() const;

  std::filesystem::path folder_;
  std::filesystem::path file_;
  Values values_;
};

}  // namespace reswindow
