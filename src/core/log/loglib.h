// The engine libraries' stream logger: entries written with stream operators
// to standard output, tagged and placed by source file and line. Its noise
// comes from the environment variable LOGLIB_NOISE ("QUIET" 0, "CHATTY" 1,
// "NOISY" 2, all-upper or all-lower case; 2 otherwise), its debug switch from
// LOGLIB_DEBUG ("1", "ON", "YES" or "TRUE", any case; off otherwise), both read
// once. Trace entries are written only with the switch on.
//
//   LOGLIB_EVENT("index", "loaded " << count << " keys");
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace loglib {

class Logger;

class Entry {
 public:
  enum Kind { kDebug = 1, kEvent = 2, kTrace = 4 };

  Entry(const Logger& logger, int kind, bool enabled, std::ostream& stream)
      : logger_(&logger), kind_(kind), enabled_(enabled), stream_(&stream) {}

  // Sets where the next entry comes from; function may be null.
  Entry& place(const char* file, int line, const char* function);

  // Writes "TAG [category*file:line] ( function ) " as the noise allows and
  // returns the entry.
  Entry& writeHeader(const char* category);

  bool enabled() const { return enabled_; }
  int kind() const { return kind_; }
  std::ostream& stream() const { return *stream_; }
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const char* function() const { return function_; }

 private:
  const Logger* logger_;
  int kind_;
  bool enabled_;
  std::ostream* stream_;
  std::string file_;
  int line_ = -1;
  const char* function_ = nullptr;
};

class Logger {
 public:
  // The process's logger, made on first use with the noise of LOGLIB_NOISE
  // and standard output. Meant for one thread at a time.
  static Logger& instance();

  // Noise from the variable's value; 2 for no value or an unknown one.
  static int noiseFrom(const std::optional<std::string>& value);

  // The debug switch from the variable's value.
  static bool traceFrom(const std::optional<std::string>& value);

  Logger(int noise, std::ostream& stream, bool trace = false);
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  int noise() const { return noise_; }
  bool traceOn() const { return trace_; }
  // For tests that read trace entries.
  void setTraceOn(bool on) { trace_ = on; }

  Entry& debugEntry() { return debug_; }
  Entry& eventEntry() { return event_; }
  Entry& traceEntry() { return traceEntry_; }

 private:
  int noise_;
  bool trace_ = false;
  Entry debug_;
  Entry event_;
  Entry traceEntry_;
};

}  // namespace loglib

// Writes one event entry: header, then the stream insertions and "\n".
#define LOGLIB_EVENT(category, pieces)                                        \
  do {                                                                        \
    ::loglib::Entry& loglibEntry =                                            \
        ::loglib::Logger::instance().eventEntry().place(__FILE__, __LINE__, nullptr); \
    loglibEntry.writeHeader(category);                                        \
    if (loglibEntry.enabled()) loglibEntry.stream() << pieces << "\n";        \
  } while (0)

// Writes one trace entry placed at the calling function, when the debug
// switch is on: header, then the stream insertions and "\n".
#define LOGLIB_TRACE(category, pieces)                                        \
  do {                                                                        \
    if (!::loglib::Logger::instance().traceOn()) break;                       \
    ::loglib::Entry& loglibEntry =                                            \
        ::loglib::Logger::instance().traceEntry().place(__FILE__, __LINE__, __func__); \
    loglibEntry.writeHeader(category);                                        \
    if (loglibEntry.enabled()) loglibEntry.stream() << pieces << "\n";        \
  } while (0)
