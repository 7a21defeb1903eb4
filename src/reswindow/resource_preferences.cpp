/*
 * Keeps one resource's settings as strings in a map and stores that map in a property list named
 * after the resource. load comes first: it picks the file and fills the map from it, or from reset
 * when the file is missing or unusable. The typed getters and setters go through objectForKey and
 * setObject and touch memory only, so a change reaches the disk when persist is called. Before a
 * load, or after one with an empty ID, there is no path and persist writes nothing.
 */
#include "reswindow/resource_preferences.h"

#include <climits>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "platform/atomic_save.h"
#include "platform/folders.h"
#include "platform/property_list.h"

namespace reswindow {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefsFacility = "Resource";

void logPrefs(int level, const std::string& text) {
  if (LogLevelEnabled(level)) VLogMessage(level, kPrefsFacility, text);
}

// The values of a property list of one string dictionary; nothing, with the
// reason, when the text is not one. Values of other kinds are left out.
std::optional<ResourcePreferences::Values> parseValues(const std::string& text, std::string& reason) {
  platform::PropertyValue root;
  try {
    root = platform::readPropertyList(text);
  } catch (const std::exception& error) {
    reason = error.what();
    return std::nullopt;
  }
  // The text may parse and still have another kind of value at its root, which counts as a failure
  // too.
  const platform::PropertyDictionary* dictionary = root.get<platform::PropertyDictionary>();
  if (dictionary == nullptr) {
    reason = "the property list does not hold a dictionary";
    return std::nullopt;
  }
  ResourcePreferences::Values values;
  for (const auto& [key, value] : *dictionary) {
    if (const std::string* string = value.get<std::string>()) values.emplace(key, *string);
  }
  return values;
}

}  // namespace

std::string FixColon(std::string_view text) {
  std::string fixed(text);
  if (const std::size_t colon = fixed.find(':'); colon != std::string::npos) fixed[colon] = '_';
  return fixed;
}

std::string PreferenceFileName(std::string_view resourceID) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string fixed = FixColon(resourceID);
  std::string name;
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    const char c = fixed[i];
    // "%" is escaped as well, so an ID that already contains "%2F" becomes "%252F" and cannot meet
    // the name made from "/". A dot matters only in first place: ".a.b" becomes "%2Ea.b".
    if (c == '/' || c == '\\' || c == '\0' || c == '%' || (c == '.' && i == 0)) {
      name += '%';
      // High half first, then low: "/" is 0x2F, which gives 2 and 15, hence "%2F".
      name += kHex[static_cast<unsigned char>(c) >> 4];
      name += kHex[static_cast<unsigned char>(c) & 15];
    } else {
      name += c;
    }
  }
  return name;
}

fs::path PreferenceFolder() { return platform::Folders::resourcePreferences(); }

int PreferenceIntValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                             text[i] == '\f' || text[i] == '\v'))
    ++i;
  bool negative = false;
  // One sign at most is taken, so "+-5" stops at the "-" and gives 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Held at 2147483648, one above INT_MAX, so a long run of digits cannot overflow and
    // "-2147483648" still comes out exactly as INT_MIN. Without a minus sign the same value is cut
    // to INT_MAX below.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

ResourcePreferences::ResourcePreferences(fs::path folder) : folder_(std::move(folder)) {}

void ResourcePreferences::makeFolder() const {
  // A failure shows when the file is written.
  std::error_code error;
  // The error_code form does not throw, and a folder that already exists is no error.
  fs::create_directories(folder_, error);
}

void ResourcePreferences::load(const std::string& resourceID) {
  // Cleared first, so no value of a previously loaded resource survives, whichever way this load
  // ends.
  values_.clear();
  if (resourceID.empty()) {
    // No file names no resource: the values live in memory only.
    file_.clear();
    reset();
    return;
  }
  file_ = folder_ / PreferenceFileName(resourceID);
  makeFolder();
  std::error_code error;
  if (!fs::exists(file_, error)) {
    reset();
    persist();
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string reason;
  std::optional<Values> values;
  if (!in) reason = "the file cannot be read";
  else values = parseValues(text.str(), reason);
  if (values) {
    // Taken as they are, without filling in defaults: a key absent from the file stays absent and
    // reads as 0 or false.
    values_ = std::move(*values);
    return;
  }
  // Keep the damaged file for whoever wants to look at it, and go on with a
  // good one, so that later changes are saved.
  fs::path aside = file_;
  aside += ".bad";
  // Only a file is moved: a folder of that name is left alone, and the
  // writes that fail on it are logged.
  if (fs::is_regular_file(file_, error)) fs::rename(file_, aside, error);
  else error = std::make_error_code(std::errc::is_a_directory);
  logPrefs(kLogError, "Resource preferences " + file_.string() + " could not be read (" + reason + "); " +
                          (error ? "starting afresh" : "moved to " + aside.string()));
  reset();
  persist();
}

// Sets its seven keys and leaves other keys alone; load gets a clean set because it empties the
// map beforehand.
void ResourcePreferences::reset() {
  setBool(false, prefs::kInlineStrongs);
  setBool(false, prefs::kBibleTextOnly);
  setBool(false, prefs::kLocatorVisible);
  setBool(false, prefs::kAutoSync);
  setBool(false, prefs::kContentsVisible);
  setInt(0, prefs::kZoom);
  setInt(0, prefs::kContentsZoom);
}

bool ResourcePreferences::persist() {
  if (file_.empty()) return false;
  makeFolder();
  platform::PropertyDictionary dictionary;
  for (const auto& [key, value] : values_) dictionary.emplace(key, platform::PropertyValue(value));
  try {
    platform::saveFileAtomically(file_, platform::writePropertyList(platform::PropertyValue(std::move(dictionary))));
    return true;
  } catch (const std::exception&) {
    // The description is of the exception now being handled, so it has to be asked for inside the
    // handler.
    logPrefs(kLogError,
             "Could not write resource preferences to " + file_.string() + ": " + util::DescribeCurrentException());
    return false;
  }
}

// The pointer leads into the map: a later setObject for the key changes the string behind it, and
// a load ends its life.
const std::string* ResourcePreferences::objectForKey(const std::string& key) const {
  auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

void ResourcePreferences::setObject(const std::string& key, std::string value) { values_[key] = std::move(value); }

int ResourcePreferences::intValueForKey(const std::string& key) const {
  const std::string* text = objectForKey(key);
  return text == nullptr ? 0 : PreferenceIntValue(*text);
}

void ResourcePreferences::setInt(int value, const std::string& key) { setObject(key, std::to_string(value)); }

bool ResourcePreferences::boolValueForKey(const std::string& key) const {
  // Only the low byte counts: 256 reads as false, 257 as true, and -1 as true because its low byte
  // is 255.
  return (static_cast<unsigned>(intValueForKey(key)) & 0xFFu) != 0;
}

void ResourcePreferences::setBool(bool value, const std::string& key) { setObject(key, value ? "1" : "0"); }

}  // namespace reswindow
