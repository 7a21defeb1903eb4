// Small helpers shared by the XML document model's tests.
#pragma once

#include <string>
#include <vector>

#include "core/xml/xml_dom.h"

namespace xmltest {

// Parses UTF-8 text as every engine caller does (kind 1).
inline XmlDom::XmlDocument Parse(const std::string& text) {
  std::vector<char> buffer(text.begin(), text.end());
  return XmlDom::ParseXmlMemory(buffer.data(), static_cast<int>(buffer.size()), 1);
}

inline const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

inline std::string Str(const XmlDom::XmlString& s) { return s.IsNull() ? "<null>" : std::string(s.chars()); }

}  // namespace xmltest
