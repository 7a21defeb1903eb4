// What the script objects over the engine resource share for each call:
// texts to and from the engine's 16-bit form, and engine calls that may
// raise (a C++ exception or a thrown result code), read as failures.
#pragma once

#include <exception>
#include <string>

#include "core/interfaces/unknown.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"

namespace bridge {

inline unicode::ustring Wide(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }

// An engine text as UTF-8; "" for none.
inline std::string Narrow(const char16_t* text) {
  return text != nullptr ? UnicodeRangeToUTF8(std::u16string_view(text)) : std::string();
}

template <class Call>
HRESULT Guarded(Call call) {
  try {
    return call();
  } catch (const std::exception&) {
    return E_FAIL;
  } catch (long) {
    return E_FAIL;
  }
}

}  // namespace bridge
