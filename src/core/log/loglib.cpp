#include "core/log/loglib.h"

#include <iostream>

#include "platform/environment.h"

namespace loglib {

Entry& Entry::place(const char* file, int line, const char* function) {
  file_ = file ? file : "";
  line_ = line;
  function_ = function;
  return *this;
}

Entry& Entry::writeHeader(const char* category) {
  std::ostream& out = *stream_;
  int noise = logger_->noise();
  if (noise > 0) {
    if (noise == 2) out << (kind_ == kTrace ? "TRACE" : kind_ == kEvent ? "EVENT" : "DEBUG") << ' ';
    out << '[';
    if (category != nullptr) out << category << '*';
    out << file_ << ':' << line_ << "] ";
  }
  if (function_ != nullptr) out << "( " << function_ << " ) ";
  return *this;
}

int Logger::noiseFrom(const std::optional<std::string>& value) {
  if (!value) return 2;
  if (*value == "NOISY" || *value == "noisy") return 2;
  if (*value == "CHATTY" || *value == "chatty") return 1;
  if (*value == "QUIET" || *value == "quiet") return 0;
  return 2;
}

bool Logger::traceFrom(const std::optional<std::string>& value) {
  if (!value) return false;
  std::string upper;
  for (char c : *value) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return upper == "1" || upper == "ON" || upper == "YES" || upper == "TRUE";
}

Logger::Logger(int noise, std::ostream& stream, bool trace)
    : noise_(noise),
      trace_(trace),
      debug_(*this, Entry::kDebug, false, stream),
      event_(*this, Entry::kEvent, true, stream),
      traceEntry_(*this, Entry::kTrace, true, stream) {}

Logger& Logger::instance() {
  // Never destroyed, so entries can be written from static destructors.
  static Logger* logger = new Logger(noiseFrom(platform::environmentValue("LOGLIB_NOISE")), std::cout,
                                      traceFrom(platform::environmentValue("LOGLIB_DEBUG")));
  return *logger;
}

}  // namespace loglib
