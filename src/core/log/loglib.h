// The engine libraries' stream logger: entries written with stream operators
// to standard output, tagged and placed by source file and line. Its noise
// comes from the environment variable LOGLIB_NOISE ("QUIET" 0, "CHATTY" 1,
// "NOISY" 2, all-upper or all-lower case; 2 otherwise), its debug switch from
// LOGLIB_DEBUG ("1", "ON", "YES" or "TRUE", any case; off otherwise), both read
// once. Trace entries are written only with the switch on.
//
// Any thread may write: an entry is built on the writer's side and reaches
// the stream whole, in one write under the logger's lock, so lines of
// several threads never interleave.
//
//   LOGLIB_EVENT("index", "loaded " << count << " keys");
#pragma once

#include <atomic>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace loglib {

class Logger;
namespace detail {
struct EntryText;
}

// One entry under way: its header and text gather on the writer's side and
// go to the logger's stream as one write when the entry ends.
class Entry {
 public:
  enum Kind { kDebug = 1, kEvent = 2, kTrace = 4 };

  // An entry of `kind` placed at file:line; function may be null.
  Entry(Logger& logger, int kind, const char* file, int line, const char* function);
  ~Entry();
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

  // Writes "TAG [category*file:line] ( function ) " as the noise allows and
  // returns the entry.
  Entry& writeHeader(const char* category);

  // Debug entries are off; events and traces are on (traces are written
  // only while the debug switch is on, which their writers check).
  bool enabled() const { return enabled_; }
  std::ostream& stream();

 private:
  Logger& logger_;
  int kind_;
  bool enabled_;
  const char* file_;
  int line_;
  const char* function_;
  // The thread's spare text, or own_ while the spare is taken.
  detail::EntryText* text_;
  std::unique_ptr<detail::EntryText> own_;
};

class Logger {
 public:
  // The process's logger, made on first use with the noise of LOGLIB_NOISE
  // and standard output.
  static Logger& instance();

  // Noise from the variable's value; 2 for no value or an unknown one.
  static int noiseFrom(const std::optional<std::string>& value);

  // The debug switch from the variable's value.
  static bool traceFrom(const std::optional<std::string>& value);

  Logger(int noise, std::ostream& stream, bool trace = false);
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  int noise() const { return noise_; }
  bool traceOn() const { return trace_.load(std::memory_order_relaxed); }
  // For tests that read trace entries.
  void setTraceOn(bool on) { trace_.store(on, std::memory_order_relaxed); }

  // Whether entries of the kind are written at all.
  static bool enabled(int kind) { return kind != Entry::kDebug; }

  // Writes one finished entry to the stream, whole.
  void write(std::string_view text);

 private:
  int noise_;
  std::atomic<bool> trace_;
  std::mutex mutex_;
  std::ostream& stream_;
};

}  // namespace loglib

// Writes one event entry: header, then the stream insertions and "\n".
#define LOGLIB_EVENT(category, pieces)                                                                   \
  do {                                                                                                   \
    ::loglib::Entry loglibEntry(::loglib::Logger::instance(), ::loglib::Entry::kEvent, __FILE__, __LINE__, \
                                nullptr);                                                                \
    loglibEntry.writeHeader(category).stream() << pieces << "\n";                                       \
  } while (0)

// Writes one trace entry placed at the calling function, when the debug
// switch is on: header, then the stream insertions and "\n".
#define LOGLIB_TRACE(category, pieces)                                                                   \
  do {                                                                                                   \
    if (!::loglib::Logger::instance().traceOn()) break;                                                  \
    ::loglib::Entry loglibEntry(::loglib::Logger::instance(), ::loglib::Entry::kTrace, __FILE__, __LINE__, \
                                __func__);                                                               \
    loglibEntry.writeHeader(category).stream() << pieces << "\n";                                       \
  } while (0)
