/*
 * Checks the maps that lead from a letter, book or scripture key to a pair of first and count.
 * Test entries are turned into chunk bytes, ReadBytes feeds them to the map's Read through a
 * memory file, and Find turns Lookup's answer into an optional. Read discards the old contents
 * even when it adds nothing or throws. Letter and book maps are looked up with 16-bit keys,
 * scripture maps with 32-bit ones.
 */
#include "indexes/maps/entry_maps.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "support/index_file_writer.h"

namespace indexes {
namespace {

using vestamar::test::entryMapData;
using vestamar::test::IndexBytes;
using vestamar::test::MapEntry;
using vestamar::test::scriptureMapData;

template <typename Map>
void ReadBytes(Map& map, const IndexBytes& bytes) {
  // The file lives for this call alone, and callers often pass temporary bytes, so the map must
  // hold its own copies once Read returns.
  input::MemFile<util::op::Noop> file(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  map.Read(file);
}

template <typename Map, typename Key>
std::optional<IndexEntry> Find(const Map& map, Key key) {
  IndexEntry entry;
  if (!map.Lookup(key, entry.first, entry.count)) return std::nullopt;
  return entry;
}

TEST(EntryMapTest, ReadsLetterMaps) {
  struct Case {
    const char* name;
    std::vector<MapEntry> entries;
    // When given, this is written as the chunk's count in place of the real number of entries.
    std::optional<std::int16_t> storedCount;
    int expectedCount;
  };
  const Case cases[] = {
      {"count 0", {}, {}, 0},
      {"two letters", {{'a', 0, 3}, {'b', 3, 2}}, {}, 2},
      // A negative count adds nothing, whatever follows it.
      {"negative count", {{'a', 0, 3}}, std::int16_t{-1}, 0},
      // The same key twice: the later entry replaces the earlier.
      {"repeated key", {{'a', 0, 3}, {'a', 7, 1}}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWCharToIndexEntryMap map;
    map.Add('z', 9, 9);  // Read replaces what was there
    ReadBytes(map, entryMapData(c.entries, c.storedCount));
    EXPECT_EQ(map.GetCount(), c.expectedCount);
    EXPECT_FALSE(Find(map, std::uint16_t{'z'}));
  }
  CWCharToIndexEntryMap map;
  ReadBytes(map, entryMapData({{'a', 0, 3}, {'a', 7, 1}, {0x05D0, 10, 4}}));
  // The count of 1 in the table cannot show which 'a' won; first being 7 and not 0 does.
  EXPECT_EQ(Find(map, std::uint16_t{'a'})->first, 7);
  EXPECT_EQ(Find(map, std::uint16_t{0x05D0})->count, 4);
  EXPECT_FALSE(Find(map, std::uint16_t{'b'}));
}

TEST(EntryMapTest, SecondReadReplacesTheFirst) {
  CWCharToIndexEntryMap map;
  ReadBytes(map, entryMapData({{'a', 0, 3}, {'b', 3, 2}}));
  ReadBytes(map, entryMapData({{'c', 5, 1}}));
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_FALSE(Find(map, std::uint16_t{'a'}));
  EXPECT_EQ(Find(map, std::uint16_t{'c'})->first, 5);
}

TEST(EntryMapTest, TruncatedChunkThrowsAndKeepsNothing) {
  IndexBytes bytes = entryMapData({{'a', 0, 3}, {'b', 3, 2}});
  // Cuts the chunk at each length from 0 to one byte short. Some cuts fall after the complete
  // entry for 'a', and even that entry must not stay in the map, nor the 'z' added before.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    SCOPED_TRACE(size);
    CWCharToIndexEntryMap map;
    map.Add('z', 1, 1);
    const IndexBytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_THROW(ReadBytes(map, cut), io::OverrunError);
    EXPECT_EQ(map.GetCount(), 0);
  }
}

TEST(EntryMapTest, ScriptureMapHasWideKeys) {
  CScrToIndexEntryMap map;
  ReadBytes(map, scriptureMapData({{0x01000000, 0, 50}, {0x42000000, 50, 7}}));
  EXPECT_EQ(map.GetCount(), 2);
  EXPECT_EQ(Find(map, std::uint32_t{0x42000000})->count, 7);
  // The whole 32-bit key has to match: 0x42 alone does not find 0x42000000.
  EXPECT_FALSE(Find(map, std::uint32_t{0x42}));
  // A negative count also clears the two entries from the read before.
  ReadBytes(map, scriptureMapData({}, std::int16_t{-5}));
  EXPECT_EQ(map.GetCount(), 0);
}

TEST(EntryMapTest, BookMapIsALetterMap) {
  CRefNumToIndexEntryMap map;
  map.Add(0x1234, 2, 3);
  // Adding an existing key overwrites its entry, so the count stays 1 and first becomes 4.
  map.Add(0x1234, 4, 5);
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_EQ(Find(map, std::uint16_t{0x1234})->first, 4);
  map.RemoveAll();
  EXPECT_TRUE(map.IsEmpty());
}

}  // namespace
}  // namespace indexes
