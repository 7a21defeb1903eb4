#include "morph/agree/morph_trace.h"

#include <climits>
#include <ostream>

#include <unicode/ustring.h>

#include "core/log/loglib.h"

namespace MorphUtil {

bool MorphTraceEnabled() { return loglib::Logger::instance().traceOn(); }

void MorphTrace(const char* file, int line, const char* function, const char* label,
                const std::string& message) {
  loglib::Entry& entry = loglib::Logger::instance().traceEntry().place(file, line, function);
  entry.writeHeader(label);
  if (entry.enabled()) entry.stream() << message << "\n";
}

std::string TraceText(std::u16string_view text) {
  if (text.size() > INT32_MAX / 3) return std::string();
  std::string out(text.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                     static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return std::string();
  out.resize(static_cast<size_t>(length));
  return out;
}

}  // namespace MorphUtil
