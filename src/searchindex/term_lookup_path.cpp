#include "searchindex/term_lookup_path.h"

namespace SearchUtil {

void CTermLookupPathIO::Read(CIndexFile& file, CTermLookupPathList& list) {
  std::uint32_t count = 0;
  file.ReadVarUInt(count);
  file.RequireItems(count, 1);  // every path costs at least its length byte
  CTermLookupPathList read;
  read.holdsPaths = true;
  read.paths.resize(count);
  for (auto& path : read.paths) {
    std::uint8_t length = 0;
    file.ReadBytes(&length, 1);
    file.RequireItems(length, 1);
    path.path.resize(std::size_t{length} + 1);
    path.path[0] = length;
    if (length > 0) file.ReadBytes(path.path.data() + 1, length);
  }
  list = std::move(read);
}

}  // namespace SearchUtil
