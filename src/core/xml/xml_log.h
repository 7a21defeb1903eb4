// Private to the XML document model: its two log lines, kept in one place.
#pragma once

namespace XmlDom {

// An error the tree library reported ("libxml reported error: %s").
void LogLibraryError(const char* message);
// A document that could not be read ("Failed to create valid XML Document in ParseXml").
void LogParseFailure();

}  // namespace XmlDom
