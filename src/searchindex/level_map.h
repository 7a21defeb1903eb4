// Level maps: for each unit of a finer level of the indexed text, the unit of
// a coarser level that holds it and its offset inside that unit. Postings are
// numbered in the finest units; a map, or a chain of maps, turns a posting's
// unit into its document and a document back into its range of finer units.
//
// Stored record (at the reader's position; records follow each other by
// their stored lengths):
//   offset | size | meaning
//   0      | 2    | tag (not read)
//   2      | 2    | version: 1 selects format 1, any other value format 2
//   4      | 4    | record length in bytes, these 8 included
//   format 1:
//   8      | 2    | entry count
//   10     | 2    | from level (the finer)
//   12     | 2    | to level (the coarser)
//   14     | ...  | bit stream: per entry, unit = gamma - 1, offset = delta - 1
//   format 2:
//   8      | var  | varint entry count, varint base unit, 1 byte bit width w,
//          |      | string name
//   ...    | ...  | bit stream of groups sharing a unit: every group but the
//          |      | first starts with a delta code added to the previous unit
//          |      | (the first group's unit is the base unit); then a gamma
//          |      | code n and n w-bit values whose running sums, from 0 in
//          |      | each group, are the offsets. Groups follow until the
//          |      | entry count is reached.
// The bit stream runs to the end of the record (packed_bit_buffer.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/unicode/ustring.h"

namespace SearchUtil {

class CIndexFile;

class ILevelMap {
 public:
  struct Mapped {
    std::uint32_t unit;
    std::uint32_t offset;
  };

  virtual ~ILevelMap() = default;
  // By reference: the name of a map from or to level 0 holds a 0 unit,
  // which a copy of a ustring would drop.
  virtual const unicode::ustring& GetName() const = 0;
  // Where finer unit i lies.
  virtual Mapped MapUnit(std::uint32_t i) const = 0;
  // The finer units [first, last] that lie in coarser unit u; first = last +
  // 1 when there are none.
  virtual void UnitRange(std::uint32_t u, std::uint32_t& first, std::uint32_t& last) const = 0;
};

class CLevelMap : public ILevelMap {
 public:
  // Reads one record at the file's position and leaves the file at the
  // record's end. A record whose stored length is shorter than its header or
  // passes the end of the file, or whose entries would pass its end, throws
  // an io::Exception.
  explicit CLevelMap(CIndexFile& file);

  const unicode::ustring& GetName() const override { return name_; }
  // An i at or past the end is taken as the last entry; an empty map gives
  // (0, 0).
  Mapped MapUnit(std::uint32_t i) const override;
  void UnitRange(std::uint32_t u, std::uint32_t& first, std::uint32_t& last) const override;

  int GetFormat() const { return format_; }
  std::uint16_t GetFromLevel() const { return fromLevel_; }
  std::uint16_t GetToLevel() const { return toLevel_; }
  std::size_t GetEntryCount() const { return entries_.size(); }

 private:
  void ReadFormat1(CIndexFile& file, std::uint64_t recordEnd);
  void ReadFormat2(CIndexFile& file, std::uint64_t recordEnd);

  std::vector<Mapped> entries_;  // sorted by unit
  int format_ = 1;
  std::uint16_t count_ = 0;
  std::uint16_t fromLevel_ = 0;
  std::uint16_t toLevel_ = 0;
  unicode::ustring name_;
};

// The chain of level maps from one level to another, taken from a manager's
// maps: the first map starts at the from level, the last ends at the to
// level. When no chain joins the two levels (or they are equal) the chain is
// empty and every unit maps to itself at offset 0.
class CLevelMapSequence : public ILevelMap {
 public:
  CLevelMapSequence(const std::vector<std::unique_ptr<CLevelMap>>& maps, std::uint16_t from, std::uint16_t to);

  const unicode::ustring& GetName() const override { return name_; }
  // Through every map of the chain; the offsets met on the way are summed.
  Mapped MapUnit(std::uint32_t i) const override;
  // The last map's range, then walked back through the earlier maps.
  void UnitRange(std::uint32_t u, std::uint32_t& first, std::uint32_t& last) const override;

  std::size_t GetChainLength() const { return chain_.size(); }

 private:
  std::uint16_t from_;
  std::uint16_t to_;
  unicode::ustring name_;
  std::vector<const CLevelMap*> chain_;
};

// The name of a map between two levels: the from level, "-", the to level,
// as three 16-bit units.
unicode::ustring LevelPairName(std::uint16_t from, std::uint16_t to);

}  // namespace SearchUtil
