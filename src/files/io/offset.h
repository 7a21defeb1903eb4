#pragma once

#include <cstdint>

namespace io {

// Positions and lengths inside input files: no file is larger than 4 GiB - 1.
using offset_t = std::uint32_t;

}  // namespace io
