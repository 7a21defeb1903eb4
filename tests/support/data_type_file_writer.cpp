#include "support/data_type_file_writer.h"

#include "support/efs_writer.h"

namespace vestamar::test {

std::vector<std::uint8_t> writeDataTypeFile(std::string_view headerXml, const std::vector<DataFileEntry>& entries,
                                            VzcsLayout layout) {
  EfsWriter volume;
  volume.headerBlob(std::vector<std::uint8_t>(headerXml.begin(), headerXml.end()));
  for (const DataFileEntry& entry : entries) volume.file(entry.path, entry.text);
  return writeVzcs(volume.build(), layout);
}

}  // namespace vestamar::test
