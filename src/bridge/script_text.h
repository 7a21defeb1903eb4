// Text between script values (UTF-8) and the engine's 16-bit strings.
#pragma once

#include <string>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"

namespace bridge {

inline unicode::ustring EngineString(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }

inline std::string ScriptString(const unicode::ustring& text) {
  return UnicodeRangeToUTF8(text.c_str(), text.c_str() + text.size());
}

}  // namespace bridge
