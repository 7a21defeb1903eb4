// Errors of the reference map tables.
#pragma once

#include <string>

#include "core/util/runtime_error.h"
#include "files/riff/tag.h"

namespace refs {

// The chunk form of reference map (".VMP") and conversion (".RCM") files.
inline constexpr riff::Tag kMapFileForm = riff::makeTag("VMAP");

// A reference map or conversion file whose contents break the format's rules.
class MapFormatError : public util::RuntimeError {
 public:
  using RuntimeError::RuntimeError;
};

// A map was required but neither the name asked for nor "Default" is loaded.
class NoDefaultMapError : public util::RuntimeError {
 public:
  NoDefaultMapError() : RuntimeError("no reference map named \"Default\" is loaded") {}
};

}  // namespace refs
