#include "morph/agree/morph_trace.h"

#include <ostream>

#include "core/log/loglib.h"
#include "core/unicode/utf8.h"

namespace MorphUtil {

bool MorphTraceEnabled() { return loglib::Logger::instance().traceOn(); }

void MorphTrace(const char* file, int line, const char* function, const char* label,
                const std::string& message) {
  if (!MorphTraceEnabled()) return;
  loglib::Entry entry(loglib::Logger::instance(), loglib::Entry::kTrace, file, line, function);
  entry.writeHeader(label);
  if (entry.enabled()) entry.stream() << message << "\n";
}

std::string TraceText(std::u16string_view text) {
  return UnicodeRangeToUTF8(text.data(), text.data() + text.size());
}

}  // namespace MorphUtil
