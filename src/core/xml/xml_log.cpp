#include "core/xml/xml_log.h"

namespace XmlDom {

// The engine log is not linked in yet; these stay silent until it is.
void LogLibraryError(const char* /*message*/) {}
void LogParseFailure() {}

}  // namespace XmlDom
