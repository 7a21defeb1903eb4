/*
 * Checks CIndexManager and the CIndex base class against index files held in memory, one spelled
 * out in hex and the others made by writer helpers. A typical test gives bytes to ManagerOpened,
 * calls ReadHeader, then asks for counts, maps, names and directory entries. FindIndex comes after
 * that, since it searches the directory that the header supplied and reads a sub-index record on
 * demand. Manager and test share one file position, so some tests compare Tell around a call to
 * show whether anything was read.
 */
#include "searchindex/index_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "searchindex/format_error.h"
#include "searchindex/index_file.h"
#include "hex_bytes.h"
#include "support/byte_writer.h"
#include "support/ix_writer.h"
#include "support/meta_index_writer.h"
#include "support/vzcs_writer.h"

namespace {

using SearchUtil::CIndex;
using SearchUtil::CIndexFile;
using SearchUtil::CIndexManager;
using SearchUtil::LevelPairName;
using vestamar::test::Bytes;
using vestamar::test::IxWriter;
using vestamar::test::levelMapRecord1;
using vestamar::test::levelMapRecord2;

using vestamar::test::fromHex;

// A version-3 file, checked by hand: two directory entries, two levels, a
// map of each format, two field names, two sub-index records.
const char* const kGolden =
    // "IX", version 3, length 176, 2 sub-tables, 2 levels, 2 maps, flags 1
    "49 58 03 00 B0 00 00 00 02 00 02 00 02 00 01 00 00 00 "
    // directory: "meta" at 102, "words" at 149
    "6D 65 74 61 00 00 00 00 00 00 66 00 00 00 "
    "77 6F 72 64 73 00 00 00 00 00 95 00 00 00 "
    // document counts: 5 words, 2 verses
    "05 00 00 00 02 00 00 00 "
    // format 1 map from level 0 to 1, length 16, 2 entries: (0, 0) as
    // gamma 1, delta 1 (bits 0 0); (1, 4) as gamma 2, delta 5 (1 0 0, 1 0 1 1 0)
    "00 00 01 00 10 00 00 00 02 00 00 00 01 00 A4 01 "
    // format 2 map "verse", length 20: 3 entries, base 5, width 3; gamma 2,
    // values 1 and 2; delta 3, gamma 1, value 4
    "00 00 02 00 14 00 00 00 03 05 03 05 76 65 72 73 65 89 12 01 "
    // field names "title" (id 1) and "text" (id 2)
    "02 05 74 69 74 6C 65 04 74 65 78 74 "
    // "MI" record named "meta": no lookups, no fields, text index "words";
    // then an unknown "ZZ" record named "words"
    "4D 49 01 00 1B 00 00 00 00 00 00 00 00 00 00 00 00 6D 65 74 61 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 00 00 77 6F 72 64 73 00 00 00 00 00 "
    "5A 5A 01 00 1B 00 00 00 00 00 00 00 00 00 00 00 00 77 6F 72 64 73 00 00 00 00 00";

// Rebuilds kGolden through the writer. Comparing the two ties the writer helpers to bytes worked
// out by hand, which the tests that use the writer alone depend on.
IxWriter goldenWriter() {
  IxWriter w(3);
  w.level(5).level(2);
  // The entries code to the bits 0 0 1 0 0 1 0 1 1 0. Bits fill a byte from its lowest end, so the
  // first eight make A4 and the last two make 01, the final bytes of this record in kGolden.
  w.levelMap(levelMapRecord1(0, 1, {{0, 0}, {1, 4}}));
  w.levelMap(levelMapRecord2("verse", 3, {{5, 1}, {5, 3}, {8, 4}}));
  w.fieldNames({"title", "text"});
  vestamar::test::MetaIndexContent meta;
  meta.header.name = "meta";
  w.subIndex("meta", vestamar::test::metaIndexRecord(meta));
  w.subIndex("words", vestamar::test::indexHeader({"ZZ", 1, 27, 0, 0, 0, "words"}));
  return w;
}

// A manager over bytes in memory with its header read.
struct ManagerOpened {
  explicit ManagerOpened(Bytes data, int mode = 0)
      : bytes(std::move(data)), input(bytes.data(), bytes.size()), file(input), manager(mode) {
    // The header is left unread here, so that a test can check what ReadHeader returns or throws.
    manager.Attach(file);
  }
  // The order of these members matters: input is built from a pointer into bytes, file from input,
  // and the manager is attached to file. They are set up from top to bottom and destroyed from
  // bottom to top, so the manager goes first and the bytes go last.
  Bytes bytes;
  input::MemFile<util::op::Noop> input;
  CIndexFile file;
  CIndexManager manager;
};

// The ASSERT_ macros return from the function they stand in, so this one must return void, and
// after a fatal failure here the calling test still goes on.
void expectGoldenContent(CIndexManager& m) {
  EXPECT_EQ(m.Version(), 3);
  EXPECT_EQ(m.Flags(), 1u);
  EXPECT_EQ(m.LevelCount(), 2);
  EXPECT_EQ(m.DocumentCount(0), 5u);
  EXPECT_EQ(m.DocumentCount(1), 2u);
  EXPECT_EQ(m.DocumentCount(2), 0u);
  ASSERT_EQ(m.Directory().size(), 2u);
  EXPECT_STREQ(m.Directory()[0].name.data(), "meta");
  EXPECT_EQ(m.Directory()[0].offset, 102u);
  EXPECT_STREQ(m.Directory()[1].name.data(), "words");
  EXPECT_EQ(m.Directory()[1].offset, 149u);

  ASSERT_NE(m.FirstLevelMap(), nullptr);
  EXPECT_EQ(m.FirstLevelMap(), m.FindLevelMap(LevelPairName(0, 1)));
  EXPECT_EQ(m.FindLevelMap(LevelPairName(0, 2)), nullptr);  // a 0 unit does not end the name
  const SearchUtil::ILevelMap* verse = m.FindLevelMap(u"verse");
  ASSERT_NE(verse, nullptr);
  EXPECT_EQ(verse->MapUnit(2).unit, 8u);
  EXPECT_EQ(verse->MapUnit(1).offset, 3u);
  // Entry 1 is stored as gamma 2 and delta 5. Neither code can express 0, so format 1 stores
  // values one higher: unit step 2 - 1 = 1 and offset 5 - 1 = 4.
  EXPECT_EQ(m.FirstLevelMap()->MapUnit(1).unit, 1u);
  EXPECT_EQ(m.FirstLevelMap()->MapUnit(1).offset, 4u);

  // Ids count from 1 in stored order, which leaves 0 to mean that a name was not found. Case
  // matters.
  EXPECT_EQ(m.GetNameId(u"title"), 1u);
  EXPECT_EQ(m.GetNameId(u"text"), 2u);
  EXPECT_EQ(m.GetNameId(u"Text"), 0u);
  EXPECT_EQ(m.GetNameId(u""), 0u);
}

TEST(IndexManager, GoldenVersion3FileReadsBackPlainAndPacked) {
  const Bytes golden = fromHex(kGolden);
  EXPECT_EQ(goldenWriter().build(), golden);
  // Both rounds expect the same directory offsets, so these count in unpacked bytes even when the
  // stored file is packed.
  for (bool packed : {false, true}) {
    SCOPED_TRACE(packed ? "VZCS" : "plain");
    ManagerOpened o(packed ? vestamar::test::writeVzcs(golden, {0, 5}) : golden);
    EXPECT_EQ(o.file.IsCompressed(), packed);
    ASSERT_TRUE(o.manager.ReadHeader());
    expectGoldenContent(o.manager);
    // The meta index is made once and kept; a kind without a reader is
    // neither, and a second look reads the directory again without harm.
    CIndex* meta = o.manager.FindIndex("meta");
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->GetSignature(), CIndexManager::kMetaIndex);
    EXPECT_EQ(o.manager.FindIndex("meta"), meta);
    EXPECT_EQ(o.manager.FindIndex("words"), nullptr);
    EXPECT_EQ(o.manager.FindIndex("words"), nullptr);
    EXPECT_EQ(o.manager.FindIndex("absent"), nullptr);
  }
}

TEST(IndexManager, FieldNameFilter) {
  ManagerOpened o(IxWriter(3).level(1).fieldNames({"a", "b", "c", "a"}).build());
  ASSERT_TRUE(o.manager.ReadHeader());
  EXPECT_EQ(o.manager.GetNameId(u"b"), 2u);
  EXPECT_EQ(o.manager.GetNameId(u"a"), 4u);  // a repeated name keeps its last id
  EXPECT_TRUE(o.manager.IsNameIdSelected(0));
  EXPECT_FALSE(o.manager.IsNameIdSelected(2));
  // The filter works on ids: b gives 2, and the unknown name selects nothing further. A later call
  // replaces the set, so the empty list below deselects id 2 again.
  o.manager.SetNameFilter({u"b", u"unknown"});
  struct Case {
    std::uint32_t id;
    bool selected;
  } cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {4, false}};
  for (const Case& c : cases) EXPECT_EQ(o.manager.IsNameIdSelected(c.id), c.selected) << "id " << c.id;
  o.manager.SetNameFilter({});
  EXPECT_FALSE(o.manager.IsNameIdSelected(2));
}

// A wrong version or signature makes ReadHeader return false without throwing, and the manager
// keeps its starting values: the rejected files store a document count of 9, but 0 is read back.
TEST(IndexManager, HeaderVersionsAndRejectedFiles) {
  struct Case {
    const char* what;
    Bytes file;
    bool accepted;
    std::uint32_t flags;
  } cases[] = {
      {"version 1: no flags word", IxWriter(1).level(9).levelMap(levelMapRecord1(0, 1, {{0, 0}})).build(), true, 0},
      {"version 2: no flags word", IxWriter(2).level(9).levelMap(levelMapRecord1(0, 1, {{0, 0}})).build(), true, 0},
      {"version 3 with flags", IxWriter(3).flags(6).level(9).levelMap(levelMapRecord1(0, 1, {{0, 0}})).build(), true, 6},
      {"version 0", IxWriter(0).level(9).build(), false, 0},
      {"version 4", IxWriter(4).level(9).build(), false, 0},
      {"not IX", IxWriter(3).signature(0x4958).level(9).build(), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManagerOpened o(c.file);
    EXPECT_EQ(o.manager.ReadHeader(), c.accepted);
    EXPECT_EQ(o.manager.DocumentCount(0), c.accepted ? 9u : 0u);
    EXPECT_EQ(o.manager.FirstLevelMap() != nullptr, c.accepted);
    EXPECT_EQ(o.manager.Flags(), c.flags);
    EXPECT_EQ(o.manager.FindIndex("meta"), nullptr);
  }
}

TEST(IndexManager, NewManagers) {
  CIndexManager reader;
  EXPECT_EQ(reader.LevelCount(), 1);
  EXPECT_EQ(reader.DocumentCount(0), 0u);
  EXPECT_EQ(reader.Version(), 0);
  EXPECT_EQ(reader.FirstLevelMap(), nullptr);
  EXPECT_EQ(reader.FindIndex("meta"), nullptr);  // nothing attached
  // With no maps loaded the caller still gets a sequence object with an empty chain, not a null
  // pointer.
  EXPECT_EQ(reader.NewLevelMapSequence(0, 1)->GetChainLength(), 0u);
  CIndexManager writer(1);
  EXPECT_EQ(writer.Version(), 3);

  // Write mode never reads sub-indexes from the file.
  ManagerOpened o(goldenWriter().build(), 1);
  ASSERT_TRUE(o.manager.ReadHeader());
  // Noted after ReadHeader, which moves the position. The same bytes do give a meta index in mode
  // 0, so the null below comes from the mode.
  const std::uint32_t after = o.file.Tell();
  EXPECT_EQ(o.manager.FindIndex("meta"), nullptr);
  EXPECT_EQ(o.file.Tell(), after);
}

TEST(IndexManager, DirectoryNames) {
  // A full 10-byte name has no terminator; an empty name never matches.
  ManagerOpened o(IxWriter(3)
                      .level(1)
                      .subIndex("abcdefghij", vestamar::test::indexHeader({"ZZ", 1, 27, 0, 0, 0, "abcdefghij"}))
                      .subIndex("", vestamar::test::indexHeader({"ZZ", 1, 27, 0, 0, 0, ""}))
                      .build());
  ASSERT_TRUE(o.manager.ReadHeader());
  EXPECT_STREQ(o.manager.Directory()[0].name.data(), "abcdefghij");
  EXPECT_STREQ(o.manager.Directory()[1].name.data(), "");
  const std::uint32_t after = o.file.Tell();
  EXPECT_EQ(o.manager.FindIndex(""), nullptr);
  // The first ten characters equal a stored name, so the lookup must not cut its argument to the
  // field width before comparing.
  EXPECT_EQ(o.manager.FindIndex("abcdefghijk"), nullptr);
  EXPECT_EQ(o.manager.FindIndex(nullptr), nullptr);
  EXPECT_EQ(o.file.Tell(), after);  // nothing matched, nothing read
  EXPECT_EQ(o.manager.FindIndex("abcdefghij"), nullptr);
  // After an unknown kind the file stands at the first byte of the record, not behind its header.
  EXPECT_EQ(o.file.Tell(), o.manager.Directory()[0].offset);  // matched, read, unknown kind
}

TEST(IndexManager, HostileHeadersFailCleanlyAndKeepNothing) {
  Bytes zeroLengthMap = levelMapRecord1(0, 1, {{0, 0}});
  std::fill(zeroLengthMap.begin() + 4, zeroLengthMap.begin() + 8, 0);
  // storedCounts replaces the sub-table, level and map counts, in that order, and nullopt leaves a
  // count true. At 14 bytes an entry, 65535 directory entries would need 917490 bytes.
  struct Case {
    const char* fault;
    Bytes file;
    bool overrun;  // else a format error
  } cases[] = {
      {"directory past the file", IxWriter(3).level(1).storedCounts(0xFFFF, std::nullopt, std::nullopt).build(), true},
      {"document counts past the file", IxWriter(3).level(1).storedCounts(std::nullopt, 0xFFFF, std::nullopt).build(), true},
      {"level maps past the file", IxWriter(3).level(1).storedCounts(std::nullopt, std::nullopt, 0xFFFF).build(), true},
      {"a map record of length 0", IxWriter(3).level(1).levelMap(zeroLengthMap).build(), false},
      {"field names past the file",
       [] {
         Bytes b = IxWriter(3).level(1).fieldNames({"a"}).build();
         // Turns the count of 1 into 127, so the reader looks for more names after the last byte.
         b[b.size() - 3] = 0x7F;  // the count, then "a" as 01 61
         return b;
       }(),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ManagerOpened o(c.file);
    if (c.overrun) {
      EXPECT_THROW(o.manager.ReadHeader(), io::OverrunError);
    } else {
      EXPECT_THROW(o.manager.ReadHeader(), SearchUtil::IndexFormatError);
    }
    // The version is stored ahead of the faulty part, so a 0 here shows that values read before
    // the throw are not kept.
    EXPECT_EQ(o.manager.Version(), 0);
    EXPECT_EQ(o.manager.DocumentCount(0), 0u);
    EXPECT_EQ(o.manager.FirstLevelMap(), nullptr);
    EXPECT_TRUE(o.manager.Directory().empty());
  }
}

TEST(IndexManager, EveryTruncationOfTheGoldenFileFailsCleanly) {
  const Bytes golden = fromHex(kGolden);
  // The header ends with the field names at byte 102.
  for (std::size_t size = 4; size < 102; ++size) {
    SCOPED_TRACE(size);
    ManagerOpened o(Bytes(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(size)));
    EXPECT_THROW(o.manager.ReadHeader(), io::Exception);
    EXPECT_EQ(o.manager.FirstLevelMap(), nullptr);
  }
  // Past the header, a cut record fails only when it is looked for.
  for (std::size_t size = 102; size < golden.size(); ++size) {
    SCOPED_TRACE(size);
    ManagerOpened o(Bytes(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(size)));
    EXPECT_TRUE(o.manager.ReadHeader());
    // The meta record covers bytes 102 to 148: a 27-byte header and 20 bytes more. From size 149
    // on it is whole and loads, though the words record behind it is still cut. ReadHeader accepts
    // directory offsets that lie past the end of the data.
    if (size < 149) {
      EXPECT_THROW(o.manager.FindIndex("meta"), io::OverrunError);
    } else {
      EXPECT_NE(o.manager.FindIndex("meta"), nullptr);
    }
  }
}

TEST(IndexManager, MapLoopsGiveEmptySequences) {
  // The chain is sought backwards from the target level, taking the first stored map that ends
  // there. Record order therefore decides the result: the map from 2 to 1 comes before the one
  // from 0 to 1 and hides it.
  ManagerOpened o(IxWriter(3)
                      .level(4)
                      .levelMap(levelMapRecord1(1, 2, {{0, 0}}))
                      .levelMap(levelMapRecord1(2, 1, {{0, 0}}))
                      .levelMap(levelMapRecord1(0, 1, {{0, 0}, {0, 1}}))
                      .build());
  ASSERT_TRUE(o.manager.ReadHeader());
  // The first map that ends at 1 starts at 2, whose first map starts at 1...
  EXPECT_EQ(o.manager.NewLevelMapSequence(0, 2)->GetChainLength(), 0u);
  // An empty chain maps a unit to itself. The map from 0 to 1 would have turned unit 1 into 0.
  EXPECT_EQ(o.manager.NewLevelMapSequence(0, 2)->MapUnit(1).unit, 1u);
  EXPECT_EQ(o.manager.NewLevelMapSequence(1, 2)->GetChainLength(), 1u);
}

// A sub-index of no particular kind, to show what every kind inherits.
class PlainIndex : public CIndex {
 public:
  using CIndex::CIndex;
  // The base Load runs while the file still stands at the start of the record; reading the header
  // then moves it 27 bytes on.
  void Load(CIndexFile& file) override {
    CIndex::Load(file);
    ReadIndexHeader(file);
  }
};

TEST(Index, BaseFieldsAndTheStoredHeader) {
  CIndexManager manager;
  PlainIndex fresh(&manager, nullptr);
  EXPECT_STREQ(fresh.GetName(), "");
  EXPECT_EQ(fresh.GetFlags(), 4u);
  EXPECT_EQ(fresh.GetTermFormat(), 4u);
  EXPECT_EQ(fresh.GetOptions(), 0xFF);
  EXPECT_EQ(fresh.GetOffset(), CIndex::kNotLoaded);
  EXPECT_EQ(fresh.GetIndexManager(), &manager);
  EXPECT_EQ(fresh.GetBaseIndex(), nullptr);

  EXPECT_EQ(fresh.SetFlags(0x1, 0x1), 5u);
  // The term format sits in bits 1 and 2 of the flags. Clearing them in 5 leaves 1, and putting in
  // 2 makes 3, so bit 0 survives.
  EXPECT_EQ(fresh.SetTermFormat(0x2), 3u);
  EXPECT_EQ(fresh.SetFlags(0xFFFFFFF0, 0x0000FF00), 0xFF03u);
  // SetName keeps nine characters, whereas a name read from a file can fill all ten, as the loaded
  // index below shows.
  fresh.SetName("averylongname");
  EXPECT_STREQ(fresh.GetName(), "averylong");

  Bytes bytes = vestamar::test::ByteWriter().text("IX").u16(0).take();
  // The third value, 99, exceeds the 27 bytes present, yet Load succeeds and stops at 4 + 27 = 31,
  // so it does not steer the reading.
  const Bytes header = vestamar::test::indexHeader({"WD", 2, 99, 0x7, 0xABCD, 0x21, "0123456789"});
  bytes.insert(bytes.end(), header.begin(), header.end());
  input::MemFile<util::op::Noop> in(bytes.data(), bytes.size());
  CIndexFile file(in);
  file.Seek(4, 0);
  PlainIndex loaded(&manager, &fresh);
  loaded.Load(file);
  EXPECT_EQ(loaded.GetOffset(), 4u);
  // W is 57 and D is 44 in hex, and the low byte comes first.
  EXPECT_EQ(loaded.GetSignature(), 0x4457);
  EXPECT_EQ(loaded.GetVersion(), 2);
  EXPECT_EQ(loaded.GetFlags(), 7u);
  EXPECT_EQ(loaded.GetTermFormat(), 6u);
  EXPECT_EQ(loaded.GetOptionWord(), 0xABCDu);
  EXPECT_EQ(loaded.GetOptions(), 0x21);
  EXPECT_STREQ(loaded.GetName(), "0123456789");
  EXPECT_EQ(loaded.GetBaseIndex(), &fresh);
  EXPECT_EQ(file.Tell(), 31u);
}

}  // namespace
