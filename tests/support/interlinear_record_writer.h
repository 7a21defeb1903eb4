// Writers of the interlinear stack records of article streams, for tests:
// each writes the u16 type code and the record (layouts at the top of
// src/layout/interlinear/interlinear_run.h). Component runs are given as
// written run records (run_record_writer.h). Optional fields store a value
// instead of the true one, for broken records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/byte_writer.h"
#include "support/run_record_writer.h"

namespace vestamar::test {

inline constexpr std::uint16_t kPackedStackType = 257;
inline constexpr std::uint16_t kLineMaskStackType = 513;
inline constexpr std::uint16_t kSegmentStackType = 514;

using RunRecord = std::vector<std::uint8_t>;

// Type 257: marker-separated values and the runs of lines 0, 1, ...
struct PackedStackSpec {
  std::uint16_t flags = 0;
  std::string values;  // starts with the marker to carry values
  std::vector<RunRecord> runs;
  std::optional<std::int16_t> runCount;
};
void writePackedStack(ByteWriter& w, const PackedStackSpec& spec);

struct StackLineSpec {
  bool present = true;  // the line's bit in the mask
  std::vector<RunRecord> runs;
  std::optional<std::int16_t> runCount;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> segments;  // type 514 with option 0x0001
};

// Types 513 and 514: a line mask (made from the lines' presence unless
// given) and the present lines' runs.
struct LineStackSpec {
  std::uint16_t type = kLineMaskStackType;
  RunHeaderSpec header;  // type 514; type 513 writes only its flags
  std::uint16_t options = 0;  // type 514
  std::uint32_t length = 0xFFFFFFFF;
  std::vector<StackLineSpec> lines;
  std::optional<std::uint32_t> mask;
  std::optional<std::int16_t> lineCount;
};
void writeLineStack(ByteWriter& w, const LineStackSpec& spec);

// One written text run record (type 17), for component runs.
RunRecord textRunRecord(const std::u16string& text, std::uint16_t flags = 0, std::uint16_t format = 0);

}  // namespace vestamar::test
