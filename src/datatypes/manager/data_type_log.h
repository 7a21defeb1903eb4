// The data type manager's entries in the engine libraries' stream logger:
// events always, traces only while tracing is on.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "core/log/loglib.h"

namespace DataTypeManager::detail {

// 16-bit text as UTF-8 for a log entry.
std::string LogText(std::u16string_view text);

}  // namespace DataTypeManager::detail

#define DATATYPE_TRACE(pieces)                                                                          \
  do {                                                                                                  \
    ::loglib::Logger& dataTypeLogger = ::loglib::Logger::instance();                                    \
    if (!dataTypeLogger.traceOn()) break;                                                               \
    ::loglib::Entry dataTypeEntry(dataTypeLogger, ::loglib::Entry::kTrace, __FILE__, __LINE__, __func__); \
    dataTypeEntry.writeHeader("DataTypeManager");                                                       \
    if (dataTypeEntry.enabled()) dataTypeEntry.stream() << pieces << "\n";                              \
  } while (0)
