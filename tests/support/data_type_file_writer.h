// Writer of data type and pericope files for tests: a zlib block file whose
// content is an EFS volume with an XML header blob.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/vzcs_writer.h"

namespace vestamar::test {

struct DataFileEntry {
  std::string path;
  std::string text;
};

// headerXml becomes the volume's header blob as it stands.
std::vector<std::uint8_t> writeDataTypeFile(std::string_view headerXml, const std::vector<DataFileEntry>& entries,
                                            VzcsLayout layout = {0, 9});

}  // namespace vestamar::test
