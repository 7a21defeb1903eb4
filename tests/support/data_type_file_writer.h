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

// A library data file as the file manager reads it: `document` is the main
// entry "main.xml".
std::vector<std::uint8_t> writeLibraryDataFile(std::string_view document);

// Hostile data files of about 13 KB whose zlib block header claims 1 GiB of
// content, of which only the first 1 MiB block inflates: in one the volume's
// header blob claims nearly all of it, in the other the main document named
// by the header (ref="main.xml") does.
enum class ClaimingPart { kHeaderBlob, kMainDocument };
std::vector<std::uint8_t> writeClaimingDataFile(ClaimingPart part);

}  // namespace vestamar::test
