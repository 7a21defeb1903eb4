// Helpers shared by the reference map tests.
#pragma once

#include <memory>
#include <vector>

#include "files/input/mem_file.h"
#include "refs/maps/ref_map.h"
#include "support/ref_map_writer.h"

namespace refs::testing {

// Reads a map from the bytes of a ".VMP" file.
inline bool loadMapBytes(CRefMap& map, const std::vector<std::uint8_t>& bytes) {
  input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
  return map.Load(file, "memory.VMP");
}

inline std::unique_ptr<CRefMap> loadMap(const vestamar::test::RefMapSpec& spec) {
  auto map = std::make_unique<CRefMap>();
  const std::vector<std::uint8_t> bytes = vestamar::test::refMapFile(spec);
  if (!loadMapBytes(*map, bytes)) return nullptr;
  return map;
}

}  // namespace refs::testing
