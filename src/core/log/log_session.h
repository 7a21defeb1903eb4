// Logging for the life of the application: made once at start-up, it reads the
// user's logging settings, opens a fresh "VestamarZKT.log" in the logs folder
// and writes the header lines; destroying it writes the closing line and
// closes the file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class UserDefaults;
}

struct LogSessionInfo {
  std::string version;       // short version, such as "1.0"
  std::string buildVersion;  // build number
  // The system log's facility prefix (SetLogFacilityPrefix).
  std::string facilityPrefix = "com.vestamar";
};

class LogSession {
 public:
  // The file's name inside the logs folder.
  static constexpr const char* kFileName = "VestamarZKT.log";

  // Without the default LoggingEnabled, nothing changes and the level stays 0.
  // Otherwise sets g_logLevel from LoggingLevel (1 gives 2, 2 gives 3, anything
  // else 2), fills the facility filters from LoggingInclude or, only when that
  // is empty, LoggingExclude, recreates the log file and writes the header.
  // A log file that cannot be opened is reported on standard error and
  // logging goes on without it.
  LogSession(const platform::UserDefaults& defaults, const LogSessionInfo& info);
  ~LogSession();

  LogSession(const LogSession&) = delete;
  LogSession& operator=(const LogSession&) = delete;

  // The log file's path (empty when logging is off or the file failed).
  const std::filesystem::path& filePath() const { return filePath_; }
  // The facility filters read from the settings (excludes only without includes).
  const std::vector<std::string>& includes() const { return includes_; }
  const std::vector<std::string>& excludes() const { return excludes_; }

 private:
  void openFile();

  std::filesystem::path filePath_;
  std::vector<std::string> includes_;
  std::vector<std::string> excludes_;
};
