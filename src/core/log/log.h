// The engine log. Each line goes to the system log under the key
// "<prefix>.<facility>" (the prefix "com.vestamar" unless the application sets
// another) and, while a log file is open, to that file.
//
// Callers test the level before building any argument:
//   if (LogLevelEnabled(kLogError)) LogMessage(kLogError, "MmapFile", "...", ...);
#pragma once

#include <cstdio>
#include <string_view>

// Line levels: the syslog numbers.
inline constexpr int kLogError = 3;
inline constexpr int kLogWarning = 4;
inline constexpr int kLogNotice = 5;
inline constexpr int kLogInfo = 6;
inline constexpr int kLogDebug = 7;

// What callers log: 0 nothing; 1 errors, warnings and notices; 2 also
// information; 3 also debug lines. 0 until the application sets logging up.
extern int g_logLevel;
// The open log file, or null. Opened and closed by the logging session.
FILE* CurrentLogFile();
// Makes `file` (null for none) the log file and hands back the one it
// replaces, which no thread writes to any more once this returns: the caller
// may close it.
FILE* ExchangeLogFile(FILE* file);

// True when g_logLevel lets lines of this level through.
inline bool LogLevelEnabled(int level) {
  if (level >= kLogDebug) return g_logLevel >= 3;
  if (level == kLogInfo) return g_logLevel >= 2;
  return g_logLevel >= 1;
}

// Writes one line. Applies the facility filters but no level test; never
// reports failure. The formatted text is written as it stands.
void LogMessage(int level, const char* facility, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The application's own log call: the same line, except that an empty facility
// always passes the filters.
void VLogMessage(int level, std::string_view facility, std::string_view message);

// The reverse-domain prefix of the system log's facility key. Set at start-up,
// before other threads log.
void SetLogFacilityPrefix(std::string_view prefix);

// Facility filters. Once a name is included, only included facilities are
// written and the exclude set no longer counts.
void IncludeLogFacility(const char* facility);
void ExcludeLogFacility(const char* facility);
// Empties both sets and makes them inactive again.
void ClearLogFacilities();

// The notice of an operation this platform does not provide:
// "***  PORT: <file>:<line>" at error level under "Port", when errors are logged.
void LogPortNotice(const char* file, int line);
#define VESTAMAR_PORT_NOTICE() LogPortNotice(__FILE__, __LINE__)
