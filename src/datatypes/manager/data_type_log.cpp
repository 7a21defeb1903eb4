/*
 * Converts 16-bit text to UTF-8 so that log entries can stream it.
 */
#include "datatypes/manager/data_type_log.h"

#include "core/unicode/utf8.h"

namespace DataTypeManager::detail {

std::string LogText(std::u16string_view text) { return UnicodeRangeToUTF8(text.data(), text.data() + text.size()); }

}  // namespace DataTypeManager::detail
