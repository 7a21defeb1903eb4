/*
 * Reads a counted list of byte paths into a fresh list, leaving each path unresolved and its term
 * null.
 */
#include "searchindex/term_lookup_path.h"

namespace SearchUtil {

void CTermLookupPathIO::Read(CIndexFile& file, CTermLookupPathList& list) {
  input::PositionGuard guard(file.Input());
  std::uint32_t count = 0;
  file.ReadVarUInt(count);
  input::CheckItemCount(file.Input(), count, 1);  // every path costs at least its length byte
  CTermLookupPathList read;
  read.holdsPaths = true;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto length = input::ReadValue<std::uint8_t>(file.Input());
    std::vector<std::uint8_t>& path = read.paths.emplace_back().path;
    path = input::ReadArray<std::uint8_t>(file.Input(), length);
    // The length goes back in front: stored bytes 2, 7, 4 give the path {2, 7, 4}.
    path.insert(path.begin(), length);
  }
  list = std::move(read);
  guard.keep();
}

}  // namespace SearchUtil
