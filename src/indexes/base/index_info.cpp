// "idxi", the data of a root chunk of the index file:
//
//   offset | size | meaning
//   0      | 2    | first value, signed (stored, not interpreted)
//   2      | 4    | second value (stored, not interpreted)
//   6      | 2    | third value, signed (stored, not interpreted)
//   8      | 2    | count n, signed; a negative count reads as 0
//   10     | 2n   | n language ids
#include "indexes/base/index_info.h"

#include "core/log/log.h"
#include "files/input/read_values.h"
#include "files/range/range.h"
#include "files/riff/chunk_file.h"
#include "indexes/base/index_chunks.h"

namespace indexes {
namespace {

constexpr riff::Tag kIndexInfoTag = riff::makeTag("idxi");
// The value the record keeps once "idxi" was parsed; nothing reads it.
constexpr std::int32_t kParsedMarker = 8;

}  // namespace

void CIndexInfo::SetPath(std::string_view parentPath) { path_ = riff::makeChunkPath(parentPath, kIndexInfoTag, 0, 0); }

void CIndexInfo::Clear() {
  items_.clear();
  count_ = 0;
}

bool CIndexInfo::Read(input::File& input) {
  Clear();
  const auto tree = ReadIndexTree(input);
  const riff::Chunk* chunk = FindListPart(*tree, kIndexInfoTag);
  if (chunk == nullptr) return false;
  input::Range range = riff::chunkRange(input, *chunk);
  const std::int32_t first = input::ReadValue<std::int16_t>(range);
  const std::uint32_t second = input::ReadValue<std::uint32_t>(range);
  const std::int32_t third = input::ReadValue<std::int16_t>(range);
  const std::int16_t storedCount = input::ReadValue<std::int16_t>(range);
  // A negative count would allocate a huge list; it means no languages.
  const std::size_t count = storedCount > 0 ? static_cast<std::size_t>(storedCount) : 0;
  std::vector<std::uint16_t> items = input::ReadArray<std::uint16_t>(range, count);
  firstValue_ = first;
  secondValue_ = second;
  thirdValue_ = third;
  parsedMarker_ = kParsedMarker;
  items_ = std::move(items);
  count_ = static_cast<std::int32_t>(items_.size());
  return true;
}

std::uint16_t CIndexInfo::GetItem(std::int32_t i) const {
  return i >= 0 && i < count_ ? items_[static_cast<std::size_t>(i)] : 0;
}

std::int32_t CIndexInfo::GetLanguageSlot(std::uint16_t /*languageId*/) const {
  VESTAMAR_PORT_NOTICE();
  return -1;
}

}  // namespace indexes
