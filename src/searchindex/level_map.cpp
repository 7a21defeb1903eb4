#include "searchindex/level_map.h"

#include <algorithm>

#include "searchindex/format_error.h"
#include "searchindex/index_file.h"
#include "searchindex/packed_bit_buffer.h"

namespace SearchUtil {
namespace {

constexpr std::uint32_t kRecordHeaderBytes = 8;
constexpr unsigned kMaxValueWidth = 32;

// The bit stream from the file's position to the record's end.
std::unique_ptr<CPackedBitBuffer> ReadBitStream(CIndexFile& file, std::uint64_t recordEnd) {
  SEARCHINDEX_FORMAT_CHECK(file.Tell() <= recordEnd, "a level map header passes the end of its record");
  const auto stored = input::ReadArray<std::uint8_t>(file.Input(), static_cast<std::size_t>(recordEnd - file.Tell()));
  auto bits = std::make_unique<CPackedBitBuffer>(stored.size());
  std::copy(stored.begin(), stored.end(), bits->GetBuffer());
  bits->SetBitLength(std::uint64_t{stored.size()} * 8);
  return bits;
}

}  // namespace

unicode::ustring LevelPairName(std::uint16_t from, std::uint16_t to) {
  // Block appends keep the units as they are, a level 0 included.
  unicode::ustring name;
  name.append(1, static_cast<char16_t>(from));
  name.append(1, u'-');
  name.append(1, static_cast<char16_t>(to));
  return name;
}

CLevelMap::CLevelMap(CIndexFile& file) {
  const std::uint32_t start = file.Tell();
  std::uint16_t tagAndVersion[2];
  std::uint32_t length = 0;
  file.ReadUInt16(tagAndVersion, 2);
  file.ReadUInt32(length);
  SEARCHINDEX_FORMAT_CHECK(length >= kRecordHeaderBytes, "a level map record shorter than its header");
  input::CheckItemCount(file.Input(), length - kRecordHeaderBytes, 1);
  const std::uint64_t recordEnd = std::uint64_t{start} + length;

  format_ = tagAndVersion[1] == 1 ? 1 : 2;
  if (format_ == 1) {
    ReadFormat1(file, recordEnd);
  } else {
    ReadFormat2(file, recordEnd);
  }
  file.SeekTo(recordEnd);
}

void CLevelMap::ReadFormat1(CIndexFile& file, std::uint64_t recordEnd) {
  std::uint16_t fields[3];
  file.ReadUInt16(fields, 3);
  count_ = fields[0];
  fromLevel_ = fields[1];
  toLevel_ = fields[2];
  name_ = LevelPairName(fromLevel_, toLevel_);

  auto bits = ReadBitStream(file, recordEnd);
  std::vector<Mapped> entries;
  entries.reserve(count_);
  for (std::uint16_t i = 0; i < count_; ++i) {
    const std::uint32_t unit = ReadGammaCode(*bits) - 1;
    const std::uint32_t offset = ReadDeltaCode(*bits) - 1;
    entries.push_back({unit, offset});
  }
  entries_ = std::move(entries);
}

void CLevelMap::ReadFormat2(CIndexFile& file, std::uint64_t recordEnd) {
  std::uint32_t count = 0;
  std::uint32_t unit = 0;
  file.ReadVarUInt(count);
  file.ReadVarUInt(unit);
  const auto width = input::ReadValue<std::uint8_t>(file.Input());
  file.ReadString(name_);
  SEARCHINDEX_FORMAT_CHECK(width <= kMaxValueWidth, "a level map value wider than 32 bits");

  auto bits = ReadBitStream(file, recordEnd);
  // Every entry a writer stores costs at least one bit (a group of one entry
  // in a delta and a gamma code, or a value of width 1 or more), so a count
  // beyond the bits is no map; checked before anything is sized for it.
  SEARCHINDEX_FORMAT_CHECK(count <= bits->GetBitLength() + 1, "more level map entries than its record holds");
  std::vector<Mapped> entries;
  entries.reserve(count);
  bool firstGroup = true;
  while (entries.size() < count) {
    if (!firstGroup) {
      const std::uint32_t step = ReadDeltaCode(*bits);
      SEARCHINDEX_FORMAT_CHECK(step <= 0xFFFFFFFFu - unit, "level map units past 32 bits");
      unit += step;
    }
    firstGroup = false;
    // Only the entries still missing are taken from a group.
    const std::uint32_t inGroup = std::min<std::uint64_t>(ReadGammaCode(*bits), count - entries.size());
    std::uint32_t offset = 0;
    for (std::uint32_t i = 0; i < inGroup; ++i) {
      std::uint32_t value = 0;
      bits->Read(value, width);
      offset += value;
      entries.push_back({unit, offset});
    }
  }
  entries_ = std::move(entries);
}

ILevelMap::Mapped CLevelMap::MapUnit(std::uint32_t i) const {
  if (entries_.empty()) return {0, 0};
  return entries_[std::min<std::size_t>(i, entries_.size() - 1)];
}

void CLevelMap::UnitRange(std::uint32_t u, std::uint32_t& first, std::uint32_t& last) const {
  const auto byUnit = [](const Mapped& entry, std::uint32_t unit) { return entry.unit < unit; };
  const auto unitBelow = [](std::uint32_t unit, const Mapped& entry) { return unit < entry.unit; };
  const auto lower = std::lower_bound(entries_.begin(), entries_.end(), u, byUnit);
  const auto upper = std::upper_bound(entries_.begin(), entries_.end(), u, unitBelow);
  if (lower != upper) {
    first = static_cast<std::uint32_t>(lower - entries_.begin());
    last = static_cast<std::uint32_t>(upper - entries_.begin() - 1);
    return;
  }
  // No entry in u: the empty range just before the first entry above u,
  // kept between 1 and the last entry.
  const std::int64_t lastEntry = static_cast<std::int64_t>(entries_.size()) - 1;
  const std::int64_t above = upper - entries_.begin();
  first = static_cast<std::uint32_t>(std::max<std::int64_t>(1, std::min(above, lastEntry)));
  last = first - 1;
}

CLevelMapSequence::CLevelMapSequence(const std::vector<std::unique_ptr<CLevelMap>>& maps, std::uint16_t from,
                                     std::uint16_t to)
    : from_(from), to_(to), name_(LevelPairName(from, to)) {
  if (from == to) return;
  // Walk back from the to level without recursion. A chain can use each map
  // at most once, so a longer walk is a loop of maps (or a map from a level
  // to itself) and leaves the chain empty.
  std::vector<const CLevelMap*> reversed;
  std::uint16_t target = to;
  while (reversed.size() < maps.size()) {
    const auto found = std::find_if(maps.begin(), maps.end(),
                                    [&](const std::unique_ptr<CLevelMap>& map) { return map->GetToLevel() == target; });
    if (found == maps.end()) return;
    reversed.push_back(found->get());
    if ((*found)->GetFromLevel() == from) {
      chain_.assign(reversed.rbegin(), reversed.rend());
      return;
    }
    target = (*found)->GetFromLevel();
  }
}

ILevelMap::Mapped CLevelMapSequence::MapUnit(std::uint32_t i) const {
  Mapped result{i, 0};
  for (const CLevelMap* map : chain_) {
    const Mapped step = map->MapUnit(result.unit);
    result.unit = step.unit;
    result.offset += step.offset;
  }
  return result;
}

void CLevelMapSequence::UnitRange(std::uint32_t u, std::uint32_t& first, std::uint32_t& last) const {
  if (chain_.empty()) {
    first = last = u;
    return;
  }
  chain_.back()->UnitRange(u, first, last);
  for (auto map = chain_.rbegin() + 1; map != chain_.rend(); ++map) {
    std::uint32_t ignored = 0;
    std::uint32_t newFirst = 0;
    std::uint32_t newLast = 0;
    (*map)->UnitRange(first, newFirst, ignored);
    (*map)->UnitRange(last, ignored, newLast);
    first = newFirst;
    last = newLast;
  }
}

}  // namespace SearchUtil
