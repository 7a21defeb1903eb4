// Reading what a clipboard writer produced, for the copy tests.
#pragma once

#include <cstring>
#include <string>

#include "layout/copy/copy_data.h"

namespace copy_testing {

// The bytes of a complete writer, the closing zeros included.
inline std::string Bytes(const CCopyData& sink) {
  const std::uint8_t* data = sink.GetBuffer();
  return data == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(data), sink.GetLength());
}

// The 16-bit text of a complete writer without its closing NUL unit.
inline std::u16string Units(const CCopyData& sink) {
  const std::string bytes = Bytes(sink);
  std::u16string units(bytes.size() / 2, u'\0');
  std::memcpy(units.data(), bytes.data(), units.size() * 2);
  if (!units.empty() && units.back() == 0) units.pop_back();
  return units;
}

// The text of 16-bit units below 0x80 as 8-bit text, '?' for others.
inline std::string Narrow(const std::u16string& units) {
  std::string out;
  out.reserve(units.size());
  for (const char16_t unit : units) out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  return out;
}

// Begin, the writing, End; the text.
template <class Write>
std::u16string Copied(std::uint32_t flags, Write&& write) {
  CCopyData sink(flags, nullptr, nullptr);
  sink.Begin();
  write(sink);
  sink.End();
  return Units(sink);
}

}  // namespace copy_testing
