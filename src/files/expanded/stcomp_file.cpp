// Stream-expanded file, all values little-endian:
//
//   offset | size | meaning
//   -------+------+--------------------------------------------------------
//        0 |    2 | version, 1
//        2 |    2 | block size: what an imploded record expands to
//        4 |      | records: kind (1), then a 16-bit word whose top bit
//          |      | marks the last record and whose other bits give the
//          |      | length n of the record's data, then n bytes: stored
//          |      | content for kind 0, an imploded block otherwise
#include "files/expanded/stcomp_file.h"

#include <algorithm>
#include <cstring>

#include "files/implode/expand_imploded.h"
#include "files/implode/explode.h"
#include "files/input/errors.h"
#include "files/input/mem_file.h"
#include "files/input/read_values.h"
#include "files/io/exceptions.h"

namespace input {
namespace {

constexpr std::uint16_t LastRecordFlag = 0x8000;

}  // namespace

StCompFile::StCompFile(File& source) { expand(source); }

StCompFile::~StCompFile() = default;

void StCompFile::expand(File& source) {
  version_ = ReadValue<std::uint16_t>(source);
  if (version_ != 1) throw BagfileLoadingError();
  blockSize_ = ReadValue<std::uint16_t>(source);

  while (!lastRecord_) {
    const auto kind = ReadValue<std::uint8_t>(source);
    const auto word = ReadValue<std::uint16_t>(source);
    lastRecord_ = (word & LastRecordFlag) != 0;
    readRecord(source, kind, word & ~LastRecordFlag);
  }
  setLength(static_cast<io::offset_t>(content_.size()));
  setPosition(0);
}

void StCompFile::readRecord(File& source, std::uint8_t kind, io::offset_t dataLength) {
  const io::offset_t expandedLength = kind == 0 ? dataLength : blockSize_;
  const std::size_t start = content_.size();
  VESTAMAR_CHECK(start + expandedLength <= MaxLength, io::Exception());

  const std::vector<std::uint8_t> data = ReadArray<std::uint8_t>(source, dataLength);
  content_.resize(start + expandedLength);
  if (kind == 0) {
    if (dataLength > 0) std::memcpy(content_.data() + start, data.data(), dataLength);
    return;
  }
  // Expanded from the record's own bytes only, so a broken record cannot
  // read on into the next one.
  MemFile<util::op::Noop> record(data.data(), dataLength);
  std::vector<std::uint8_t> scratch(std::max<io::offset_t>(dataLength, 1));
  const std::size_t written =
      ExpandImploded(record, scratch.data(), dataLength, content_.data() + start, expandedLength);
  if (written != expandedLength) throw io::ExpansionError(ExplodeInputExhausted);
}

void StCompFile::rawRead(void* dest, io::offset_t bytes) {
  std::uint64_t end = std::uint64_t{position()} + bytes;
  if (end > length()) throw io::OverrunError(length(), position(), end);
  if (bytes > 0) std::memcpy(dest, content_.data() + position(), bytes);
}

}  // namespace input
