/*
 * Filters, formats and writes log lines to the system log and, while one is set, to the log file.
 * Both logging calls test the facility filters first and then meet in writeLine, which sends the
 * text to the two destinations in turn. The file pointer is shared between threads and is read,
 * swapped and written only under its slot's lock. The filters and the prefix have no lock, so they
 * must be set before other threads log.
 */
#include "core/log/log.h"

#include <sys/time.h>

#include <cstdarg>
#include <ctime>
#include <mutex>
#include <set>
#include <string>

#include "core/log/log_line.h"
#include "platform/system_log.h"

int g_logLevel = 0;

namespace {

// Lines come from worker threads while the main thread opens, swaps and
// closes the file: each write holds the lock, so no file is closed under one.
struct LogFileSlot {
  std::mutex lock;
  FILE* file = nullptr;
};

LogFileSlot& logFileSlot() {
  static LogFileSlot slot;
  return slot;
}

// An ordered set of facility names that counts once its first name is added.
struct FacilitySet {
  // The transparent std::less<> lets a string_view be looked up without building a std::string.
  std::set<std::string, std::less<>> names;
  bool active = false;
};

// Filled at start-up on the main thread, read afterwards from any thread.
struct FacilityFilters {
  FacilitySet includes;
  FacilitySet excludes;
};

FacilityFilters& filters() {
  static FacilityFilters instance;
  return instance;
}

std::string& facilityPrefix() {
  static std::string prefix = "com.vestamar";
  return prefix;
}

// An active include set decides alone: with "A" included and "A" also excluded, "A" passes and "B"
// does not.
bool facilityPasses(std::string_view facility) {
  const FacilityFilters& f = filters();
  if (f.includes.active) return f.includes.names.count(facility) != 0;
  if (f.excludes.active) return f.excludes.names.count(facility) == 0;
  return true;
}

std::string formatText(const char* format, va_list args) {
  // Measuring uses up a va_list, so it runs on a copy and leaves args intact for the second pass.
  va_list measuring;
  va_copy(measuring, args);
  int size = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  if (size <= 0) return {};
  std::string text(static_cast<size_t>(size), '\0');
  // The size given includes the terminator, which lands on the string's own: "abc" measures 3 and
  // is written with room for 4.
  if (std::vsnprintf(text.data(), text.size() + 1, format, args) != size) return {};
  return text;
}

void writeLine(int level, std::string_view facility, std::string_view text) {
  std::string key = facilityPrefix();
  key.append(".").append(facility);
  platform::SystemLog::write(level, key, text);

  // Skips the time and formatting work when no file is open. The lock is released again here, so
  // the pointer must be tested once more below, under the lock held for the write.
  if (CurrentLogFile() == nullptr) return;
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  std::string line = FormatLogLine(local, now.tv_usec, level, facility, text);
  LogFileSlot& slot = logFileSlot();
  std::lock_guard<std::mutex> held(slot.lock);
  if (slot.file == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), slot.file);
  std::fflush(slot.file);
}

}  // namespace

FILE* CurrentLogFile() {
  LogFileSlot& slot = logFileSlot();
  std::lock_guard<std::mutex> held(slot.lock);
  return slot.file;
}

FILE* ExchangeLogFile(FILE* file) {
  LogFileSlot& slot = logFileSlot();
  std::lock_guard<std::mutex> held(slot.lock);
  std::swap(slot.file, file);
  return file;
}

void LogMessage(int level, const char* facility, const char* format, ...) {
  // A null facility becomes an empty one and, unlike in VLogMessage, still has to pass the
  // filters.
  if (facility == nullptr) facility = "";
  if (!facilityPasses(facility)) return;
  std::string text;
  if (format != nullptr) {
    va_list args;
    va_start(args, format);
    text = formatText(format, args);
    va_end(args);
  }
  writeLine(level, facility, text);
}

void VLogMessage(int level, std::string_view facility, std::string_view message) {
  if (!facility.empty() && !facilityPasses(facility)) return;
  writeLine(level, facility, message);
}

void SetLogFacilityPrefix(std::string_view prefix) { facilityPrefix() = prefix; }

void IncludeLogFacility(const char* facility) {
  if (facility == nullptr) return;
  FacilitySet& set = filters().includes;
  set.names.insert(facility);
  set.active = true;
}

void ExcludeLogFacility(const char* facility) {
  if (facility == nullptr) return;
  FacilitySet& set = filters().excludes;
  set.names.insert(facility);
  set.active = true;
}

void ClearLogFacilities() { filters() = FacilityFilters{}; }

void LogPortNotice(const char* file, int line) {
  if (LogLevelEnabled(kLogError)) LogMessage(kLogError, "Port", "***  PORT: %s:%d", file, line);
}
