/*
 * Sets up logging from the user's defaults and ties the log file to the lifetime of one LogSession
 * object. The constructor sets the level, prefix and filters, then opens the file, and only then
 * writes the header lines, so that they reach the file under the final settings. The destructor
 * writes its closing line while the file is still open, then detaches and closes it. A non-empty
 * filePath_ marks the file as opened by this session.
 */
#include "core/log/log_session.h"

#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "core/log/log.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/os_version.h"
#include "platform/system_log.h"
#include "platform/user_defaults.h"

namespace fs = std::filesystem;

namespace {

// The text entries of an array default; other entries are skipped.
std::vector<std::string> textEntries(const platform::PropertyArray& array) {
  std::vector<std::string> names;
  for (const platform::PropertyValue& value : array)
    if (const std::string* text = value.get<std::string>()) names.push_back(*text);
  return names;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += "; ";
    text += name;
  }
  return text;
}

std::string dateText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local) == 0) return {};
  return text;
}

// The empty facility gets these lines past the filters, whatever the user includes or excludes.
void header(const std::string& text) { VLogMessage(kLogNotice, "", ">>  " + text + "  <<"); }

}  // namespace

LogSession::LogSession(const platform::UserDefaults& defaults, const LogSessionInfo& info) {
  if (!defaults.boolValue("LoggingEnabled")) return;

  std::int64_t level = defaults.integerValue("LoggingLevel");
  // Stored levels are one below g_logLevel: 2 gives 3, which lets debug lines through, while 0 or
  // 7 gives 2.
  g_logLevel = (level == 1 || level == 2) ? static_cast<int>(level) + 1 : 2;

  SetLogFacilityPrefix(info.facilityPrefix);
  includes_ = textEntries(defaults.arrayValue("LoggingInclude"));
  for (const std::string& name : includes_) IncludeLogFacility(name.c_str());
  if (includes_.empty()) {
    excludes_ = textEntries(defaults.arrayValue("LoggingExclude"));
    for (const std::string& name : excludes_) ExcludeLogFacility(name.c_str());
  }

  openFile();
  // Debug lines go to the file only.
  platform::SystemLog::setLevelMask(127);

  header("Initializing Vestamar ZKT version " + info.version + " (" + info.buildVersion + ")");
  header("OS Version: " + platform::operatingSystemPrettyName());
  header("Date: " + dateText());
  header(std::string("Log level: ") + (g_logLevel >= 3 ? "DEBUG" : "INFO"));
  if (!includes_.empty()) header("Log includes: " + joined(includes_));
  if (!excludes_.empty()) header("Log excludes: " + joined(excludes_));
}

LogSession::~LogSession() {
  if (g_logLevel >= 1) header("Shutting down logging");
  // Only the file this session opened: with logging off it opened none, and
  // the open file (if any) is someone else's.
  if (!filePath_.empty()) {
    // Detaching comes before closing, because another thread may be writing until the exchange has
    // taken the lock.
    if (FILE* file = ExchangeLogFile(nullptr)) std::fclose(file);
  }
}

void LogSession::openFile() {
  try {
    fs::path folder = platform::Folders::ensure(platform::Folders::logs());
    fs::path path = folder / kFileName;
    std::error_code ignored;
    // A failed removal needs no handling here: if the old file is still there, the exclusive open
    // below fails and is reported.
    fs::remove(path, ignored);
    // "x": never write through whatever appeared at the path since the removal.
    FILE* file = std::fopen(path.c_str(), "wxe");
    if (file == nullptr) throw platform::Error("cannot create '" + path.string() + "'");
    if (FILE* replaced = ExchangeLogFile(file)) std::fclose(replaced);
    // Set last, so a failure at an earlier step leaves the path empty and the destructor closes
    // nothing.
    filePath_ = path;
  } catch (const platform::Error& e) {
    std::fprintf(stderr, "Failed to open log file (%s)\n", e.what());
  }
}
