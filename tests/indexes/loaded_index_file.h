// An index file built by the tests' writer and read from memory.
#pragma once

#include <cstdint>
#include <vector>

#include "files/input/mem_file.h"
#include "support/index_file_writer.h"

namespace indexes::testing {

struct LoadedIndexFile {
  explicit LoadedIndexFile(std::vector<std::uint8_t> data)
      : bytes(std::move(data)), file(bytes.data(), static_cast<io::offset_t>(bytes.size())) {}
  explicit LoadedIndexFile(const vestamar::test::IndexFileWriter& writer) : LoadedIndexFile(writer.build()) {}
  LoadedIndexFile(const LoadedIndexFile&) = delete;
  LoadedIndexFile& operator=(const LoadedIndexFile&) = delete;

  std::vector<std::uint8_t> bytes;
  input::MemFile<util::op::Noop> file;
};

}  // namespace indexes::testing
