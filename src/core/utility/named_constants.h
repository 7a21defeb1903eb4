// A table of named integer constants that a script wrapper hands to scripts.
#pragma once

#include <cstdint>
#include <map>

#include "core/unicode/ustring.h"

class NamedConstants {
 public:
  std::map<unicode::ustring, std::int32_t> values;
};
