// How the resource objects hand texts out: new copies through an out
// pointer, and lists as a count and a new array of new copies. The out
// arguments are cleared first; a null one is E_POINTER.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/com/wide_str.h"
#include "core/interfaces/unknown.h"
#include "core/unicode/ustring.h"

namespace ResUtil {

inline unicode::ustring TextOf(const char16_t* text) {
  return text != nullptr ? unicode::ustring(text) : unicode::ustring();
}

inline std::u16string_view ViewOf(const unicode::ustring& text) { return {text.c_str(), text.size()}; }

inline void HandOutText(const unicode::ustring& text, char16_t** out) {
  WideStrResultBuilder results;
  *out = results.text(ViewOf(text));
  results.handOut();
}

// A count and a new array of new texts; the out arguments were cleared.
inline void HandOutList(const std::vector<unicode::ustring>& texts, std::uint32_t* count, char16_t*** out) {
  WideStrResultBuilder results;
  const char16_t** list = results.list(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) list[i] = results.text(ViewOf(texts[i]));
  results.handOut();
  *out = const_cast<char16_t**>(list);
  *count = static_cast<std::uint32_t>(texts.size());
}

inline HRESULT ClearTextOut(char16_t** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  return S_OK;
}

inline HRESULT ClearListOut(std::uint32_t* count, char16_t*** out) {
  if (count != nullptr) *count = 0;
  if (out != nullptr) *out = nullptr;
  if (count == nullptr || out == nullptr) return E_POINTER;
  return S_OK;
}

}  // namespace ResUtil
