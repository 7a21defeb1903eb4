#include "support/data_type_file_writer.h"

#include "support/byte_writer.h"
#include "support/efs_writer.h"

namespace vestamar::test {

std::vector<std::uint8_t> writeDataTypeFile(std::string_view headerXml, const std::vector<DataFileEntry>& entries,
                                            VzcsLayout layout) {
  EfsWriter volume;
  volume.headerBlob(std::vector<std::uint8_t>(headerXml.begin(), headerXml.end()));
  for (const DataFileEntry& entry : entries) volume.file(entry.path, entry.text);
  return writeVzcs(volume.build(), layout);
}

std::vector<std::uint8_t> writeLibraryDataFile(std::string_view document) {
  return writeDataTypeFile(R"(<dtf ref="main.xml"/>)", {{"main.xml", std::string(document)}});
}

std::vector<std::uint8_t> writeClaimingDataFile(ClaimingPart part) {
  constexpr std::uint32_t kClaimed = std::uint32_t{1} << 30;
  constexpr std::uint32_t kBlockShift = 20;
  constexpr std::uint32_t kNameWidth = 32;
  ByteWriter volume;
  if (part == ClaimingPart::kHeaderBlob) {
    volume.tag("VEFS").u32(EfsWriter::Version_1_0).zeros(12).u64(kClaimed - 64).zeros(4);
  } else {
    const std::string header = R"(<dtf name="Claiming" ref="main.xml"/>)";
    writeEfsHeader(volume, kNameWidth, std::vector<std::uint8_t>(header.begin(), header.end()));
    constexpr std::uint32_t kDocumentAt = 4096;
    volume.u32(1);
    writeEfsEntry(volume, kDocumentAt, kClaimed - kDocumentAt, u"main.xml", kNameWidth);
    volume.zeros(kDocumentAt - volume.size());
    volume.text("<document>");
  }
  std::vector<std::uint8_t> firstBlock = volume.take();
  firstBlock.resize(std::size_t{1} << kBlockShift, ' ');
  return writeClaimingVzcs(firstBlock, kClaimed, kBlockShift);
}

}  // namespace vestamar::test
