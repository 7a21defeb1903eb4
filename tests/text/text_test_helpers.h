// Small readers shared by the text tests.
#pragma once

#include <cstddef>
#include <string>

#include "text/lstring/lstring.h"

namespace texttest {

// The characters of a CLString, whatever its form.
inline std::u16string Chars(const CLString& s) {
  std::u16string out;
  for (int i = 0; i < s.GetLength(); ++i) out.push_back(s.GetAt(i));
  return out;
}

// How many port notices a captured log holds.
inline std::size_t PortNotices(const std::string& log) {
  std::size_t n = 0;
  for (std::size_t at = log.find("***  PORT: "); at != std::string::npos; at = log.find("***  PORT: ", at + 1)) ++n;
  return n;
}

}  // namespace texttest
