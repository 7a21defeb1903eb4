// Reads the runs of a written article stream, for the run tests.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "files/input/mem_file.h"
#include "layout/runs/run.h"
#include "layout/article/run_factory.h"

namespace layout_testing {

struct RunStream {
  explicit RunStream(std::vector<std::uint8_t> data)
      : bytes(std::move(data)), file(bytes.data(), static_cast<io::offset_t>(bytes.size())) {}
  RunStream(const RunStream&) = delete;
  RunStream& operator=(const RunStream&) = delete;

  std::unique_ptr<CRun> next(ITitle* title = nullptr, std::uint16_t state = 0) {
    return CreateRun(file, nullptr, title, nullptr, state);
  }

  std::vector<std::uint8_t> bytes;
  input::MemFile<util::op::Noop> file;
};

}  // namespace layout_testing
