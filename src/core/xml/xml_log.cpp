/*
 * Writes the XML model's two log lines, each skipped unless the global log level is at least 1.
 */
#include "core/xml/xml_log.h"

#include "core/log/log.h"

namespace XmlDom {

void LogLibraryError(const char* message) {
  if (g_logLevel >= 1) LogMessage(kLogError, "XmlDom", "libxml reported error: %s", message);
}

void LogParseFailure() {
  if (g_logLevel >= 1) LogMessage(kLogWarning, "XmlDom", "Failed to create valid XML Document in ParseXml");
}

}  // namespace XmlDom
