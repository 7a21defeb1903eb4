/*
 * Checks the reader for index files: variable-length integers, strings, ranges, arrays,
 * fixed-width values and seeking. Tests build bytes with ByteWriter, open them through OpenIndex,
 * seek past the four leading bytes and read. Besides the values they check the position, because a
 * refused read is generally expected to leave the file where the read began. A compressed copy of
 * a long sample must read exactly like the plain bytes, and counts larger than the file must be
 * refused without allocating for them.
 */
#include "searchindex/index_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/util/runtime_error.h"
#include "files/input/errors.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "searchindex/format_error.h"
#include "searchindex/lookup.h"
#include "searchindex/term.h"
#include "searchindex/term_lookup_path.h"
#include "support/byte_writer.h"
#include "support/heap_watch.h"
#include "support/vzcs_writer.h"

namespace {

using SearchUtil::CArticleOffsetRange;
using SearchUtil::CIndexFile;
using vestamar::test::ByteWriter;
using Bytes = std::vector<std::uint8_t>;

// An index file over bytes in memory; everything lives as long as it.
struct OpenIndex {
  // The members are initialised in declaration order, each from the one before. `data` has been
  // moved from by then, so the input must be built from the member `bytes`.
  explicit OpenIndex(Bytes data) : bytes(std::move(data)), input(bytes.data(), bytes.size()), index(input) {}
  Bytes bytes;
  input::MemFile<util::op::Noop> input;
  CIndexFile index;
};

// Four bytes that are not "VZCS", so that what follows is read plainly.
ByteWriter plainFile() { return std::move(ByteWriter().text("IX").u16(0)); }

// Every kind of read, in the order writeSample writes them, as one text.
std::string readSample(CIndexFile& f) {
  // Values, byte counts and positions all go into one text, so comparing two texts also shows a
  // reader that returns the right values but takes the wrong number of bytes.
  std::string out;
  std::uint32_t magic = 0;
  f.ReadUInt32(magic);
  out += std::to_string(magic) + ";";
  // The number of rounds and the order of the reads must match writeSample; the format carries no
  // tags that would reveal a mismatch.
  for (int round = 0; round < 40; ++round) {
    std::uint32_t v = 0;
    const std::size_t n = f.ReadVarUInt(v);
    out += std::to_string(v) + "/" + std::to_string(n) + ";";
    unicode::ustring s;
    out += std::to_string(f.ReadString(s)) + ":";
    for (char16_t u : s) out += std::to_string(u) + ",";
    f.ReadWideString(s);
    for (char16_t u : s) out += std::to_string(u) + ",";
    CArticleOffsetRange r;
    f.ReadRange(r);
    out += std::to_string(r.StartArticle()) + "." + std::to_string(r.StartOffset()) + "-" +
           std::to_string(r.EndArticle()) + "." + std::to_string(r.EndOffset()) + ";";
    std::vector<std::uint32_t> a;
    f.ReadVarUIntArray(a);
    for (std::uint32_t x : a) out += std::to_string(x) + ",";
    std::uint16_t pair[2];
    f.ReadUInt16(pair, 2);
    float real = 0;
    f.ReadFloat32(&real, 1);
    out += std::to_string(pair[0]) + std::to_string(pair[1]) + std::to_string(real) + "@" + std::to_string(f.Tell()) + "\n";
  }
  return out;
}

Bytes writeSample() {
  ByteWriter w;
  // A file beginning with "VZCS" would be opened as compressed; this value does not spell that in
  // either byte order.
  w.u32(0x58490001);
  for (std::uint32_t round = 0; round < 40; ++round) {
    // The product wraps at 32 bits and is then shifted, which spreads the values over different
    // encoded lengths: round 0 gives 0, round 1 gives 1327217880 in five bytes, and round 31
    // leaves a single bit. The remainder keeps the shift below 32, where it would be undefined.
    w.varint(round * 2654435761u >> (round % 32));
    // Empty strings come every third round here and every fourth round below, so they occur alone
    // and together. The others hold characters of one, two and four bytes, which a block edge can
    // split.
    w.varString(round % 3 == 0 ? "" : "in principio \xC3\xA9 \xF0\x9D\x84\x9E");
    w.varWideString(round % 4 == 0 ? u"" : u"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA");
    w.varRange(round, round * 1000, round + 1, 0xFFFFFFFF - round);
    // Each byte carries seven bits, so 127 and 128 lie on either side of the step from one byte to
    // two, and 16383 and 16384 on either side of the step to three.
    w.varintArray({round, 127, 128, 16383, 16384, 0xFFFFFFFF});
    w.u16(static_cast<std::uint16_t>(round)).u16(0xFFFF);
    float real = 0.5f * static_cast<float>(round);
    std::uint32_t bits;
    // Copies the float's bits into an integer, since converting the value would lose the fraction.
    std::memcpy(&bits, &real, 4);
    w.u32(bits);
  }
  return w.take();
}

TEST(IndexFile, ZlibBlockCopyReadsLikeThePlainFileAcrossBlockEdges) {
  const Bytes plain = writeSample();
  OpenIndex reference(plain);
  EXPECT_FALSE(reference.index.IsCompressed());
  const std::string expected = readSample(reference.index);
  EXPECT_EQ(reference.index.Tell(), plain.size());

  struct Layout {
    std::uint32_t prefix, shift;
  } layouts[] = {{0, 6}, {5, 6}, {3, 4}, {0, 12}};
  // Smaller shifts cut the sample into more blocks, so their edges fall inside more of the values;
  // the prefixes vary what comes before the packed data.
  for (const Layout& layout : layouts) {
    SCOPED_TRACE("prefix " + std::to_string(layout.prefix) + ", block shift " + std::to_string(layout.shift));
    OpenIndex packed(vestamar::test::writeVzcs(plain, {layout.prefix, layout.shift}));
    EXPECT_TRUE(packed.index.IsCompressed());
    // Length and Tell count unpacked bytes, so callers can use stored offsets without knowing
    // whether the file is compressed.
    EXPECT_EQ(packed.index.Length(), plain.size());
    EXPECT_EQ(readSample(packed.index), expected);
  }
}

TEST(IndexFile, OpeningLeavesTheInputWhereItWas) {
  Bytes bytes = plainFile().u32(7).take();
  input::MemFile<util::op::Noop> in(bytes.data(), bytes.size());
  // Opening has to look at the first four bytes to recognise a compressed file, and must then
  // return to the position it found, here 6.
  in.seek(6);
  CIndexFile index(in);
  EXPECT_EQ(index.Tell(), 6u);

  // Three bytes cannot hold the four-byte mark, so opening fails; even then the input is put back
  // to 1.
  Bytes tiny{'V', 'Z', 'C'};
  input::MemFile<util::op::Noop> short_(tiny.data(), tiny.size());
  short_.seek(1);
  EXPECT_THROW(CIndexFile{short_}, io::OverrunError);
  EXPECT_EQ(short_.position(), 1u);
}

TEST(IndexFile, VarUInts) {
  struct Case {
    Bytes stored;
    std::uint32_t value;
    std::size_t taken;
  } cases[] = {
      {{0x00}, 0, 1},
      {{0x7F}, 127, 1},
      {{0x80, 0x01}, 128, 2},
      {{0xAC, 0x02}, 300, 2},
      {{0x80, 0x80, 0x01}, 16384, 3},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 0xFFFFFFFF, 5},
      // Redundant groups are still one value.
      {{0x80, 0x80, 0x80, 0x80, 0x00}, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The low seven bits come first and the high bit says that more follow: AC 02 is 44 + (2 << 7)
    // = 300. The extra 0x55 lets a reader that goes one byte too far show up in the position
    // instead of failing at the end.
    OpenIndex f(plainFile().bytes(c.stored).u8(0x55).take());
    f.index.Seek(4, 0);
    // Starting from 1 proves that the cases whose value is 0 really write it.
    std::uint32_t value = 1;
    EXPECT_EQ(f.index.ReadVarUInt(value), c.taken);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(f.index.Tell(), 4 + c.taken);
  }
}

TEST(IndexFile, BadVarUIntsFailWithoutConsumingAnything) {
  // The fifth byte may add only four bits: 0x10 there would mean 2^32. A fifth byte that asks for
  // another is a format error even when the file ends right after it, so that check comes before
  // any attempt to read a sixth.
  struct Case {
    const char* fault;
    Bytes stored;
    bool overrun;  // else a format error
  } cases[] = {
      {"six bytes", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, false},
      {"fifth byte continues", {0x80, 0x80, 0x80, 0x80, 0x80}, false},
      {"above 0xFFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF, 0x10}, false},
      {"cut after one byte", {0x80}, true},
      {"cut after four bytes", {0xFF, 0xFF, 0xFF, 0xFF}, true},
      {"nothing left", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    OpenIndex f(plainFile().bytes(c.stored).take());
    f.index.Seek(4, 0);
    std::uint32_t value = 99;
    if (c.overrun) {
      EXPECT_THROW(f.index.ReadVarUInt(value), io::OverrunError);
    } else {
      EXPECT_THROW(f.index.ReadVarUInt(value), SearchUtil::IndexFormatError);
    }
    // A failed read still writes to its output: the 99 is replaced by 0, while the position goes
    // back to the first byte.
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(f.index.Tell(), 4u);
  }
}

TEST(IndexFile, Strings) {
  OpenIndex f(plainFile()
                  .varString("")
                  .varString("G\xC3\xA9n \xF0\x9D\x84\x9E")  // é and a code point above U+FFFF
                  .varString("\xF8\x88\x80\x80\x80")         // above U+10FFFF
                  .varWideString(u"")
                  .varWideString(u"\u05D0\xD834\xDD1E")
                  .take());
  f.index.Seek(4, 0);
  unicode::ustring s(u"old");
  EXPECT_EQ(f.index.ReadString(s), 1u);
  EXPECT_TRUE(s.empty());
  // The result counts the length prefix too: nine bytes of text and one for the length. The
  // character above U+FFFF becomes two UTF-16 units.
  EXPECT_EQ(f.index.ReadString(s), 10u);
  EXPECT_EQ(s, unicode::ustring(u"G\u00E9n \xD834\xDD1E"));
  // The whole five-byte sequence becomes one replacement character, not one for each byte.
  EXPECT_EQ(f.index.ReadString(s), 6u);
  EXPECT_EQ(s, unicode::ustring(u"\uFFFD"));
  s = u"old";
  f.index.ReadWideString(s);
  EXPECT_TRUE(s.empty());
  f.index.ReadWideString(s);
  EXPECT_EQ(s, unicode::ustring(u"\u05D0\xD834\xDD1E"));
  EXPECT_EQ(f.index.Tell(), f.index.Length());
}

// Counts that the file cannot hold are refused before anything is sized
// for them, and the position stays at the count.
TEST(IndexFile, CountsPastTheEndAreRefusedBeforeSizing) {
  struct Case {
    const char* fault;
    Bytes stored;
    int kind;  // 0 string, 1 wide string, 2 varint array
  } cases[] = {
      {"wide string of 0x7FFFFFFF units in 10 bytes", ByteWriter().varint(0x7FFFFFFF).u8(0).take(), 1},
      {"wide string one unit short", ByteWriter().varint(3).u16(1).u16(2).u8(3).take(), 1},
      {"string of 4 GiB", ByteWriter().varint(0xFFFFFFFF).text("abc").take(), 0},
      {"string one byte short", ByteWriter().varint(4).text("abc").take(), 0},
      {"array of more varints than bytes", ByteWriter().varint(0x10000000).u8(1).u8(2).take(), 2},
      {"array whose last varint is cut", ByteWriter().varint(2).u8(1).u8(0x80).take(), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    OpenIndex f(plainFile().bytes(c.stored).take());
    f.index.Seek(4, 0);
    unicode::ustring text(u"kept");
    std::vector<std::uint32_t> values{7};
    // The array with a cut last varint passes a check of its count, since two values could fit in
    // two bytes, and fails only at the second one. The caller's array must still be unchanged and
    // the position back at the count.
    switch (c.kind) {
      case 0:
        EXPECT_THROW(f.index.ReadString(text), io::OverrunError);
        break;
      case 1:
        EXPECT_THROW(f.index.ReadWideString(text), io::OverrunError);
        EXPECT_EQ(text, unicode::ustring(u"kept"));
        break;
      default:
        EXPECT_THROW(f.index.ReadVarUIntArray(values), io::OverrunError);
        EXPECT_EQ(values, std::vector<std::uint32_t>{7});
    }
    EXPECT_EQ(f.index.Tell(), 4u);
  }
}

// The index's counted records read their counts through the same checks as
// every other reader: a hostile count is refused with io::OverrunError before
// anything is sized by it, and the file stays at the record.
TEST(IndexFile, HostileCountsOfEveryRecordAllocateNothingForThem) {
  using SearchUtil::CStandardIO;
  struct Case {
    const char* fault;
    Bytes stored;
    void (*read)(CIndexFile&);
    // The lookup table is the one record here that is not required to return to its start; its
    // count is also a fixed four bytes instead of a varint.
    bool staysAtTheRecord = true;
  } cases[] = {
      {"string of 4 GiB", ByteWriter().varint(0xFFFFFFFF).text("abc").take(),
       [](CIndexFile& f) {
         unicode::ustring text;
         f.ReadString(text);
       }},
      {"wide string of 0x7FFFFFFF units", ByteWriter().varint(0x7FFFFFFF).u16(1).take(),
       [](CIndexFile& f) {
         unicode::ustring text;
         f.ReadWideString(text);
       }},
      {"varint array of 2^28 values", ByteWriter().varint(0x10000000).u8(1).take(),
       [](CIndexFile& f) {
         std::vector<std::uint32_t> values;
         f.ReadVarUIntArray(values);
       }},
      {"range list of 2^30 ranges", ByteWriter().varint(0x40000000).varRange(1, 2, 3, 4).take(),
       [](CIndexFile& f) {
         std::vector<CArticleOffsetRange> ranges;
         CStandardIO<std::vector<CArticleOffsetRange>>::Read(f, ranges);
       }},
      {"term list of 2^30 terms", ByteWriter().varint(0x40000000).varString("a").take(),
       [](CIndexFile& f) {
         std::vector<SearchUtil::CTerm> terms;
         SearchUtil::CTermVectorIO(SearchUtil::CTermIO(SearchUtil::kTermEncodingUtf8)).Read(f, terms);
       }},
      {"lookup path list of 2^30 paths", ByteWriter().varint(0x40000000).u8(0).take(),
       [](CIndexFile& f) {
         SearchUtil::CTermLookupPathList list;
         SearchUtil::CTermLookupPathIO::Read(f, list);
       }},
      {"lookup table of 2^32 - 1 texts", ByteWriter().u32(0xFFFFFFFF).u16(0).take(),
       [](CIndexFile& f) { SearchUtil::CTableLookup().Load(f); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    OpenIndex f(plainFile().bytes(c.stored).take());
    f.index.Seek(4, 0);
    // Created after the file is open, so the bytes and the input are not counted, only what the
    // read allocates.
    vestamar::test::HeapWatch heap;
    EXPECT_THROW(c.read(f.index), io::OverrunError);
    if (c.staysAtTheRecord) {
      EXPECT_EQ(f.index.Tell(), 4u);
    }
    // Each count asks for gigabytes; what the reader holds besides the error
    // is a few small objects.
    if (vestamar::test::HeapWatch::available()) {
      EXPECT_LT(heap.peakBytes(), 4096u);
    }
  }
}

TEST(IndexFile, EveryTruncationOfARecordFailsCleanly) {
  const Bytes whole = plainFile()
                          .varString("verbum")
                          .varWideString(u"lux")
                          .varRange(1, 300, 2, 70000)
                          .varintArray({1, 200, 70000})
                          .u32(9)
                          .take();
  // Starts at 4 because a shorter file would already fail to open, outside the expected throw. The
  // final four-byte integer makes even a cut of one byte matter, so each length up to whole.size()
  // - 1 must fail in one of the reads.
  for (std::size_t size = 4; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    OpenIndex f(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
    f.index.Seek(4, 0);
    EXPECT_THROW(
        {
          unicode::ustring s;
          f.index.ReadString(s);
          f.index.ReadWideString(s);
          CArticleOffsetRange r;
          f.index.ReadRange(r);
          std::vector<std::uint32_t> a;
          f.index.ReadVarUIntArray(a);
          std::uint32_t last;
          f.index.ReadUInt32(last);
        },
        io::Exception);
  }
}

TEST(IndexFile, SeekOrigins) {
  OpenIndex f(plainFile().zeros(16).take());  // 20 bytes
  // Origin 0 counts from the start, 1 from the current position and 2 from the end: -4 from the
  // end of 20 bytes gives 16. Seek returns the new position.
  struct Case {
    std::int32_t from;  // position before the seek
    std::int32_t offset;
    int origin;
    std::uint32_t expected;
  } cases[] = {
      {7, 3, 0, 3}, {7, 3, 1, 10}, {7, 0, 1, 7}, {7, -4, 2, 16}, {7, -7, 1, 0},
      {0, 20, 0, 20},  // the length itself is a position
      {3, 0, 2, 20},  {3, 17, 1, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + " from origin " + std::to_string(c.origin));
    f.index.Seek(c.from, 0);
    EXPECT_EQ(f.index.Seek(c.offset, c.origin), c.expected);
    EXPECT_EQ(f.index.Tell(), c.expected);
  }

  f.index.Seek(5, 0);
  EXPECT_THROW(f.index.Seek(21, 0), io::OverrunError);
  EXPECT_THROW(f.index.Seek(1, 2), io::OverrunError);
  // The target, 0x7FFFFFFF + 20, does not fit in a signed 32-bit integer; it must be refused as
  // past the end, not wrapped into a negative position.
  EXPECT_THROW(f.index.Seek(0x7FFFFFFF, 2), io::OverrunError);
  EXPECT_EQ(f.index.Tell(), 5u);
}

TEST(IndexFile, BadSeeksReportTheirAssertions) {
  OpenIndex f(plainFile().zeros(16).take());
  f.index.Seek(5, 0);
  struct Case {
    std::int32_t offset;
    int origin;
    const char* expression;
    const char* message;
  } cases[] = {
      {2, 3, "false", "invalid seek origin"},
      {2, -1, "false", "invalid seek origin"},
      {-1, 0, "npos >= 0", ""},
      {-6, 1, "npos >= 0", ""},
      {-21, 2, "npos >= 0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + " from origin " + std::to_string(c.origin));
    try {
      f.index.Seek(c.offset, c.origin);
      // Reached only if Seek returned normally; without it a missing assertion would go unnoticed
      // until the position check.
      ADD_FAILURE() << "no assertion";
    } catch (const util::RuntimeError& e) {
      ASSERT_NE(e.expression(), nullptr);
      EXPECT_STREQ(e.expression(), c.expression);
      EXPECT_EQ(e.message(), c.message);
    }
    EXPECT_EQ(f.index.Tell(), 5u);
  }
}

TEST(IndexFile, FixedWidthReadsAndChaining) {
  OpenIndex f(plainFile().u32(0xDEADBEEF).u32(42).u16(0xABCD).u8(0xFF).take());
  std::uint32_t a = 0, b = 0;
  f.index.Seek(4, 0);
  f.index.ReadUInt32(a).ReadUInt32(b);
  EXPECT_EQ(a, 0xDEADBEEFu);
  EXPECT_EQ(b, 42u);
  std::uint16_t two[2];
  // Three bytes are left and two values need four, so nothing is taken, not even the first value
  // that would have fitted.
  EXPECT_THROW(f.index.ReadUInt16(two, 2), io::OverrunError);
  EXPECT_EQ(f.index.Tell(), 12u);
  float reals[2];
  // This many four-byte floats come to 2^64 + 4 bytes, more than a 64-bit size can hold, and the
  // read must still end as an overrun at the same position.
  EXPECT_THROW(f.index.ReadFloat32(reals, 0x4000000000000001ull), io::OverrunError);
  EXPECT_EQ(f.index.Tell(), 12u);
}

TEST(IndexFile, RangesAndTheirStandardReader) {
  OpenIndex f(plainFile().varRange(3, 128, 0xFFFFFFFF, 0).varRange(1, 2, 3, 4).take());
  f.index.Seek(4, 0);
  CArticleOffsetRange r;
  f.index.ReadRange(r);
  EXPECT_EQ(r, CArticleOffsetRange(3, 128, 0xFFFFFFFF, 0));
  // Both readers share one encoding, so the second range is read from where ReadRange stopped. The
  // first range mixes the largest 32-bit value with 0 to show that its fields are kept as stored.
  SearchUtil::CStandardIO<CArticleOffsetRange>::Read(f.index, r);
  EXPECT_EQ(r, CArticleOffsetRange(1, 2, 3, 4));
}

TEST(IndexFile, CloseReleasesTheUnpackingLayerAndLaterReadsThrow) {
  OpenIndex packed(vestamar::test::writeVzcs(writeSample(), {0, 6}));
  ASSERT_TRUE(packed.index.IsCompressed());
  // Closing drops the input as well as the unpacking, so a later read reports an unset input
  // instead of returning packed bytes.
  packed.index.Close();
  EXPECT_FALSE(packed.index.IsCompressed());
  std::uint32_t v;
  EXPECT_THROW(packed.index.ReadVarUInt(v), input::UnsetInputError);
  packed.index.Close();  // twice is harmless
}

}  // namespace
