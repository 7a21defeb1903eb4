/*
 * Checks the stored text lookup and the level maps, which turn a unit of one level into a unit and
 * offset of another, and the sequences that chain such maps. The tests pack records into memory
 * through LevelMapOpened and construct the objects from its file. Every load starts at the current
 * file position and moves it on, so objects must be created in the order of their records. Results
 * are compared as plain entry lists and index ranges, and damaged records must throw the right one
 * of two exception types.
 */
#include "searchindex/level_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "searchindex/format_error.h"
#include "searchindex/index_file.h"
#include "searchindex/lookup.h"
#include "support/bit_writer.h"
#include "support/byte_writer.h"
#include "support/ix_writer.h"

namespace {

using SearchUtil::CIndexFile;
using SearchUtil::CLevelMap;
using SearchUtil::CLevelMapSequence;
using SearchUtil::CTableLookup;
using SearchUtil::ILevelMap;
using SearchUtil::IndexFormatError;
using SearchUtil::LevelPairName;
using vestamar::test::BitWriter;
using vestamar::test::ByteWriter;
using vestamar::test::Bytes;
using vestamar::test::LevelMapEntries;
using vestamar::test::levelMapRecord1;
using vestamar::test::levelMapRecord2;

// Records (or any bytes) behind a 4-byte lead, opened as an index file at
// the first record.
struct LevelMapOpened {
  explicit LevelMapOpened(const std::vector<Bytes>& records) {
    ByteWriter w;
    w.text("IX").u16(3);
    for (const Bytes& r : records) w.bytes(r);
    bytes = w.take();
    // The input takes a pointer into bytes, so bytes must have its final content by now and must
    // not be resized afterwards.
    input = std::make_unique<input::MemFile<util::op::Noop>>(bytes.data(), bytes.size());
    file = std::make_unique<CIndexFile>(*input);
    file->Seek(4, 0);
  }
  Bytes bytes;
  std::unique_ptr<input::MemFile<util::op::Noop>> input;
  std::unique_ptr<CIndexFile> file;
};

// All units of a text, 0 units included (ustring comparisons stop at one).
std::u16string unitsOf(const unicode::ustring& text) { return std::u16string(text.begin(), text.end()); }

LevelMapEntries levelMapEntriesOf(const CLevelMap& map) {
  LevelMapEntries out;
  // Stops at the entry count because MapUnit does not fail past the end: it repeats the last
  // entry.
  for (std::uint32_t i = 0; i < map.GetEntryCount(); ++i) {
    const ILevelMap::Mapped m = map.MapUnit(i);
    out.emplace_back(m.unit, m.offset);
  }
  return out;
}

std::pair<std::uint32_t, std::uint32_t> rangeOf(const ILevelMap& map, std::uint32_t unit) {
  // No test expects 77 as a bound, so it would show up if UnitRange left an output unset.
  std::uint32_t first = 77, last = 77;
  map.UnitRange(unit, first, last);
  return {first, last};
}

TEST(TableLookup, FindGetTextLoadAndEnumerate) {
  LevelMapOpened f(
      {vestamar::test::lookupRecord({u"en", u"grc", u"en", u"", u"h\u00E9b"}), vestamar::test::lookupRecord({})});
  CTableLookup lookup;
  EXPECT_EQ(lookup.Find(u"en", false), -1);
  lookup.Load(*f.file);
  EXPECT_EQ(lookup.GetCount(), 5u);
  EXPECT_EQ(lookup.Find(u"en", false), 0);  // the first of two equal texts
  EXPECT_EQ(lookup.Find(u"grc", false), 1);
  EXPECT_EQ(lookup.Find(u"h\u00E9b", false), 4);
  EXPECT_EQ(lookup.Find(u"la", false), -1);
  EXPECT_EQ(lookup.GetText(1), unicode::ustring(u"grc"));
  EXPECT_TRUE(lookup.GetText(5).empty());
  EXPECT_TRUE(lookup.GetText(0xFFFFFFFF).empty());
  // With true as the second argument a missing text is added at the end, so it gets the old count,
  // 5, as its index.
  EXPECT_EQ(lookup.Find(u"la", true), 5);
  EXPECT_EQ(lookup.GetText(5), unicode::ustring(u"la"));

  std::vector<std::uint32_t> seen;
  lookup.Enumerate(
      [](std::uint32_t n, const unicode::ustring&, void* user) {
        static_cast<std::vector<std::uint32_t>*>(user)->push_back(n);
        // Returning false stops the walk. The number is recorded first, so 2 is still in the list
        // although the callback ends there.
        return n < 2;
      },
      &seen);
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{0, 1, 2}));

  const CTableLookup shared = lookup;  // copies share the entries
  // Reads the second record, which starts where the first load stopped. The copy made just before
  // loses its texts too, because both objects use the same entries.
  lookup.Load(*f.file);                // count 0 empties them
  EXPECT_EQ(lookup.Find(u"en", false), -1);
  EXPECT_EQ(shared.GetText(0), unicode::ustring());
}

TEST(TableLookup, CountsPastTheFileAreRefusedAndKeepTheOldEntries) {
  // A record is a 32-bit count, then for each text a 16-bit length and its 16-bit units. The cases
  // claim too many texts, a second text of 65535 units, and two units where one byte is left. A
  // load that replaced entries as it went would lose the old text.
  const Bytes cases[] = {
      ByteWriter().u32(0x7FFFFFFF).u16(1).u16('a').take(),
      ByteWriter().u32(2).u16(1).u16('a').u16(0xFFFF).u16('b').take(),
      ByteWriter().u32(1).u16(2).u8('a').take(),
  };
  for (const Bytes& stored : cases) {
    LevelMapOpened f({vestamar::test::lookupRecord({u"kept"}), stored});
    CTableLookup lookup;
    lookup.Load(*f.file);
    EXPECT_THROW(lookup.Load(*f.file), io::OverrunError);
    EXPECT_EQ(lookup.Find(u"kept", false), 0);
  }
}

TEST(LevelMap, StoredExamples) {
  // Base unit 5, width 3: n = 2 with values 1 and 2; then delta 3 and n = 1
  // with value 4.
  LevelMapOpened two({levelMapRecord2("verse", 3, {{5, 1}, {5, 3}, {8, 4}})});
  CLevelMap format2(*two.file);
  EXPECT_EQ(format2.GetFormat(), 2);
  EXPECT_EQ(format2.GetName(), unicode::ustring(u"verse"));
  // Format 2 stores offsets as steps within a group: 1, then 1 + 2 = 3. The unit step 3 leads from
  // 5 to 8, where the offsets start afresh at 4.
  EXPECT_EQ(levelMapEntriesOf(format2), (LevelMapEntries{{5, 1}, {5, 3}, {8, 4}}));
  EXPECT_EQ(two.file->Tell(), two.file->Length());

  // Gamma 1 and delta 1 are the entry (0, 0).
  LevelMapOpened one({levelMapRecord1(0, 2, {{0, 0}, {0, 7}, {3, 0}})});
  CLevelMap format1(*one.file);
  EXPECT_EQ(format1.GetFormat(), 1);
  EXPECT_EQ(format1.GetFromLevel(), 0);
  EXPECT_EQ(format1.GetToLevel(), 2);
  // The name is the unit 0, a dash and the unit 2. The length 3 must be given, as the literal
  // would otherwise end at its leading 0 unit.
  EXPECT_EQ(unitsOf(format1.GetName()), std::u16string(u"\0-\x02", 3));
  EXPECT_EQ(format1.GetName().size(), 3u);
  EXPECT_EQ(levelMapEntriesOf(format1), (LevelMapEntries{{0, 0}, {0, 7}, {3, 0}}));
  EXPECT_EQ(format1.MapUnit(3).unit, 3u);  // past the end: the last entry
  EXPECT_EQ(format1.MapUnit(0xFFFFFFFF).unit, 3u);
}

TEST(LevelMap, RandomMapsRoundTripInBothFormats) {
  // The fixed seed gives the same maps in every run, so a failing round can be repeated.
  std::mt19937 random(68);
  for (int round = 0; round < 20; ++round) {
    LevelMapEntries entries;
    std::uint32_t unit = random() % 50;
    const int groups = 1 + static_cast<int>(random() % 60);
    for (int g = 0; g < groups; ++g) {
      std::uint32_t offset = 0;
      for (int n = 1 + static_cast<int>(random() % 9); n > 0; --n) {
        // Steps stay below 900 and so fit the width of 10 bits, which holds up to 1023, passed to
        // the format 2 writer below.
        offset += random() % 900;
        entries.emplace_back(unit, offset);
      }
      // The step is at least 1, so units rise from group to group and two groups cannot merge. Odd
      // rounds use steps of 1 to 3, even rounds up to 70000.
      unit += 1 + random() % (round % 2 ? 3 : 70000);
    }
    SCOPED_TRACE(round);
    LevelMapOpened f({levelMapRecord1(1, 2, entries), levelMapRecord2("m", 10, entries)});
    CLevelMap first(*f.file);
    CLevelMap second(*f.file);
    EXPECT_EQ(levelMapEntriesOf(first), entries);
    EXPECT_EQ(levelMapEntriesOf(second), entries);
  }
}

TEST(LevelMap, UnitRanges) {
  LevelMapOpened f({levelMapRecord2("a", 4, {{5, 0}, {5, 1}, {8, 0}}),
                    levelMapRecord2("b", 4, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {4, 0}}),
                    levelMapRecord2("one", 4, {{7, 0}}), levelMapRecord2("none", 4, {})});
  CLevelMap small(*f.file);
  CLevelMap shared(*f.file);
  CLevelMap one(*f.file);
  CLevelMap none(*f.file);
  // A missing unit gives an empty range, with first one above last. For unit 6 in small, the first
  // entry above is number 2, hence 2 and 1. Where that would put first at 0, it is raised to 1,
  // since last is unsigned and could not go below 0.
  struct Case {
    const CLevelMap* map;
    std::uint32_t unit, first, last;
  } cases[] = {
      {&shared, 3, 4, 7},  // a unit held by entries 4 to 7
      {&shared, 0, 0, 0},
      {&shared, 4, 8, 8},
      {&small, 5, 0, 1},
      {&small, 8, 2, 2},
      {&small, 6, 2, 1},  // missing: empty, before the first entry above
      {&small, 4, 1, 0},  // below every unit: never below 1
      {&small, 9, 2, 1},  // above every unit: the last entry and the one before
      {&small, 0xFFFFFFFF, 2, 1},
      {&one, 7, 0, 0},
      {&one, 3, 1, 0},
      {&one, 9, 1, 0},
      {&none, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("unit " + std::to_string(c.unit));
    EXPECT_EQ(rangeOf(*c.map, c.unit), std::make_pair(c.first, c.last));
  }
  EXPECT_EQ(none.MapUnit(4).unit, 0u);
}

TEST(LevelMapSequence, ChainsSumOffsetsAndWalkRangesBack) {
  // Level 0 (words) -> 1 (verses) -> 2 (chapters), stored out of order.
  std::vector<std::unique_ptr<CLevelMap>> maps;
  LevelMapOpened f({levelMapRecord1(1, 2, {{0, 0}, {0, 10}, {1, 0}}),
                    levelMapRecord1(0, 1, {{0, 0}, {0, 3}, {1, 0}, {1, 4}, {1, 9}, {2, 0}})});
  maps.push_back(std::make_unique<CLevelMap>(*f.file));
  maps.push_back(std::make_unique<CLevelMap>(*f.file));

  const CLevelMapSequence words(maps, 0, 2);
  EXPECT_EQ(words.GetChainLength(), 2u);
  EXPECT_EQ(unitsOf(words.GetName()), unitsOf(LevelPairName(0, 2)));
  struct Case {
    std::uint32_t word, chapter, offset;
  } cases[] = {{0, 0, 0}, {1, 0, 3}, {3, 0, 14}, {4, 0, 19}, {5, 1, 0}, {99, 1, 0}};
  // Word 3 lies in verse 1 at offset 4, and verse 1 starts at offset 10 in chapter 0, which makes
  // 10 + 4 = 14. Word 99 is past the end and is treated as the last word, 5.
  for (const Case& c : cases) {
    const ILevelMap::Mapped m = words.MapUnit(c.word);
    EXPECT_EQ(m.unit, c.chapter) << "word " << c.word;
    EXPECT_EQ(m.offset, c.offset) << "word " << c.word;
  }
  // Chapter 0 is verses 0-1, which are words 0-4; chapter 1 is verse 2, word 5.
  EXPECT_EQ(rangeOf(words, 0), std::make_pair(0u, 4u));
  EXPECT_EQ(rangeOf(words, 1), std::make_pair(5u, 5u));

  const CLevelMapSequence direct(maps, 1, 2);
  EXPECT_EQ(direct.GetChainLength(), 1u);
  EXPECT_EQ(rangeOf(direct, 0), std::make_pair(0u, 1u));

  const CLevelMapSequence same(maps, 2, 2);
  EXPECT_EQ(same.GetChainLength(), 0u);
  EXPECT_EQ(same.MapUnit(9).unit, 9u);
  EXPECT_EQ(same.MapUnit(9).offset, 0u);
  EXPECT_EQ(rangeOf(same, 9), std::make_pair(9u, 9u));

  // No map ends at level 5. The sequence then passes units through unchanged, just as for equal
  // levels, and the chain length is 0 in both cases, so neither tells them apart.
  const CLevelMapSequence unreachable(maps, 0, 5);
  EXPECT_EQ(unreachable.GetChainLength(), 0u);
  EXPECT_EQ(unreachable.MapUnit(4).unit, 4u);
}

TEST(LevelMapSequence, LoopsOfMapsLeaveTheChainEmpty) {
  std::vector<std::unique_ptr<CLevelMap>> maps;
  LevelMapOpened f({levelMapRecord1(1, 2, {{0, 0}}), levelMapRecord1(2, 1, {{0, 0}}), levelMapRecord1(3, 3, {{0, 0}})});
  for (int i = 0; i < 3; ++i) maps.push_back(std::make_unique<CLevelMap>(*f.file));
  EXPECT_EQ(CLevelMapSequence(maps, 0, 2).GetChainLength(), 0u);  // 2 <- 1 <- 2 <- ...
  EXPECT_EQ(CLevelMapSequence(maps, 0, 3).GetChainLength(), 0u);  // a map from 3 to itself
  // The first map that ends at 1 starts at 2, the wanted level, so the search is over before the
  // loop matters.
  EXPECT_EQ(CLevelMapSequence(maps, 2, 1).GetChainLength(), 1u);
}

TEST(LevelMap, GroupsGiveOnlyTheEntriesStillMissing) {
  // The stored count is 3; one group claims 5 entries but holds only 3
  // values in the record: the map takes 3 and reads no further.
  BitWriter bits;
  // The values are steps of 1, 2 and 3 in 4 bits each, which add up to the offsets 1, 3 and 6.
  bits.gamma(5).bits(1, 4).bits(2, 4).bits(3, 4);
  ByteWriter body;
  body.varint(3).varint(9).u8(4).varString("g").bytes(bits.data());
  ByteWriter record;
  // The length counts the whole record, so the 8 bytes of this header are added to the body.
  record.u16(0).u16(2).u32(static_cast<std::uint32_t>(8 + body.size())).bytes(body.data());
  LevelMapOpened f({record.take()});
  CLevelMap map(*f.file);
  EXPECT_EQ(levelMapEntriesOf(map), (LevelMapEntries{{9, 1}, {9, 3}, {9, 6}}));
}

TEST(LevelMap, BrokenRecordsAreClearErrors) {
  const Bytes good = levelMapRecord2("x", 3, {{1, 1}, {1, 2}, {4, 0}});
  auto withLength = [](Bytes record, std::uint32_t length) {
    // Bytes 4 to 7 hold the record length, low byte first. The rest stays as it was, so a case
    // tests the length alone.
    for (int i = 0; i < 4; ++i) record[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    return record;
  };
  struct Case {
    const char* fault;
    Bytes record;
    bool overrun;  // else a format error
  } cases[] = {
      {"length 0", withLength(good, 0), false},
      {"length shorter than the record header", withLength(good, 7), false},
      {"length past the end of the file", withLength(good, 1000), true},
      {"format 1 header longer than its record", withLength(levelMapRecord1(0, 1, {{0, 0}}), 10), false},
      {"entries past the record", withLength(good, static_cast<std::uint32_t>(good.size() - 1)), false},
      {"a count beyond the record's bits", levelMapRecord2("x", 0, {{1, 0}}, 0xFFFFFFFF), false},
      {"a width of 33", levelMapRecord2("x", 33, {}, 1), false},
      {"units past 32 bits", levelMapRecord2("x", 1, {{0xFFFFFFF0, 0}, {0xFFFFFFFF, 0}}), false},
      {"truncated header", Bytes{0, 0, 2, 0, 20}, true},
  };
  // Units that pass 32 bits need a delta the writer cannot make; spoil one.
  {
    BitWriter bits;
    // The step 0x20 on top of the base unit 0xFFFFFFF0 gives 0x100000010, which no longer fits 32
    // bits.
    bits.gamma(1).bits(0, 1).delta(0x20).gamma(1).bits(0, 1);
    ByteWriter body;
    body.varint(2).varint(0xFFFFFFF0).u8(1).varString("x").bytes(bits.data());
    ByteWriter r;
    r.u16(0).u16(2).u32(static_cast<std::uint32_t>(8 + body.size())).bytes(body.data());
    // Index 7 is the "units past 32 bits" row, so adding or moving rows above it means changing
    // this number.
    cases[7].record = r.take();
  }
  // A read off the end of the file gives OverrunError; a record that contradicts itself while the
  // file goes on gives IndexFormatError.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    LevelMapOpened f({c.record});
    if (c.overrun) {
      EXPECT_THROW(CLevelMap{*f.file}, io::OverrunError);
    } else {
      EXPECT_THROW(CLevelMap{*f.file}, IndexFormatError);
    }
  }
}

}  // namespace
