// Trace entries of the morphology code, written only while the engine
// libraries' trace switch is on. Build the message only after asking.
#pragma once

#include <string>
#include <string_view>

namespace MorphUtil {

bool MorphTraceEnabled();
void MorphTrace(const char* file, int line, const char* function, const char* label,
                const std::string& message);
// A 16-bit text as UTF-8 for the 8-bit trace stream.
std::string TraceText(std::u16string_view text);

}  // namespace MorphUtil
