// Entry maps: the run of header entries (first entry index, entry count)
// that belongs to one book, one first letter or one scripture number. The
// maps own their entries.
//
// "bmap" and "lmap" chunk data:
//   offset | size | meaning
//   0      | 4    | ignored
//   4      | 2    | count c, signed; a negative count means no entries
//   6      | 10c  | c times: 16-bit key, 32-bit first entry, 32-bit entry count
//
// "smap" chunk data: the same with 32-bit keys (12 bytes an entry).
#pragma once

#include <cstdint>

#include "core/collections/ptr_maps.h"
#include "files/input/file.h"

namespace indexes {

struct IndexEntry {
  std::int32_t first = 0;
  std::int32_t count = 0;
};

// The map of entries over a pointer map with keys of type Key.
template <typename PtrMap, typename Key>
class IndexEntryMap : public PtrMap {
 public:
  IndexEntryMap() : PtrMap(kBlockSize) {}
  ~IndexEntryMap() override { RemoveAll(); }
  IndexEntryMap(const IndexEntryMap&) = delete;
  IndexEntryMap& operator=(const IndexEntryMap&) = delete;

  // Replaces an entry already at the key.
  void Add(Key key, std::int32_t first, std::int32_t count);
  bool Lookup(Key key, std::int32_t& first, std::int32_t& count) const;
  void RemoveAll();
  // Replaces every entry by those of the chunk data at the input's position.
  // A truncated chunk throws io::OverrunError and leaves the map empty.
  void Read(input::File& input);

 private:
  static constexpr std::int32_t kBlockSize = 10;
};

extern template class IndexEntryMap<CMapWordToPtr, std::uint16_t>;
extern template class IndexEntryMap<CMapDWordToPtr, std::uint32_t>;

// 16-bit key -> entry (the letter map of a phrase index).
class CWCharToIndexEntryMap : public IndexEntryMap<CMapWordToPtr, std::uint16_t> {};

// Reference number -> entry (the book map of the reference index).
class CRefNumToIndexEntryMap : public CWCharToIndexEntryMap {};

// 32-bit scripture number -> entry (the scripture map).
class CScrToIndexEntryMap : public IndexEntryMap<CMapDWordToPtr, std::uint32_t> {};

}  // namespace indexes
