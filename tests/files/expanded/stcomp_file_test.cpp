/*
 * Checks a file made of consecutive stored or imploded records, where the last record is marked
 * instead of counted in a header. Constructing the file expands the records, so malformed streams
 * fail there and not on a later read. Afterwards the joined content is read back like any other
 * input file. The tests build streams with a writer, compare the whole content, and tell expansion
 * failures from other loading errors by type and code.
 */
#include "files/expanded/stcomp_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "files/input/errors.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "support/byte_writer.h"
#include "support/expanded_writer.h"
#include "support/implode_writer.h"

namespace {

using vestamar::test::StreamExpandedWriter;
using StcompSource = input::MemFile<util::op::Noop>;

// The seed shifts the starting letter, so records built with different seeds differ and a swapped
// or repeated record shows up. The i / 700 term is added before the cast and slowly changes the
// bytes along a long record.
std::vector<std::uint8_t> stcompSample(std::size_t n, int seed = 0) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>("language table "[(i + seed) % 15] + i / 700);
  return v;
}

std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Seeks to the start first, so the result does not depend on earlier reads, and asks for exactly
// length() bytes.
std::vector<std::uint8_t> contentOf(input::File& file) {
  std::vector<std::uint8_t> out(file.length());
  file.seek(0);
  file.readBytes(out.data(), out.size());
  return out;
}

TEST(StCompFile, SingleStoredLastRecord) {
  const auto bytes = StreamExpandedWriter(4096).stored(stcompSample(37)).build();
  StcompSource source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  input::StCompFile file(source);
  EXPECT_EQ(file.length(), 37u);
  EXPECT_EQ(contentOf(file), stcompSample(37));
  // The source must be used up to its last byte: nothing is left over after the record marked as
  // last.
  EXPECT_TRUE(source.atEnd());
}

TEST(StCompFile, TwoImplodedRecordsMakeTwoBlocks) {
  // Very different compressed sizes, the same expanded size.
  const auto first = std::vector<std::uint8_t>(4096, 'a');
  const auto second = stcompSample(4096, 3);
  // The records shrink to different sizes, but each has to fill a 4096-byte block, which puts the
  // second at offset 4096 of the 8192.
  const auto bytes = StreamExpandedWriter(4096).imploded(first).imploded(second).build();
  StcompSource source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  input::StCompFile file(source);
  EXPECT_EQ(file.length(), 8192u);
  EXPECT_EQ(contentOf(file), concat({first, second}));
}

TEST(StCompFile, MixedRecordsAndContentBeyondTheFirstBuffer) {
  // Stored records longer than the block size and more than 16384 bytes in
  // all: the content grows as needed.
  const auto a = stcompSample(1000), b = stcompSample(9000, 1), c = stcompSample(9000, 2), d = stcompSample(1000, 4);
  // The total is 1000 + 9000 + 9000 + 1000 = 20000 bytes. The block size of 1000 binds the
  // imploded records only; a stored record may be nine times as long.
  const auto bytes = StreamExpandedWriter(1000).imploded(a).stored(b).stored(c).imploded(d).build();
  StcompSource source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  input::StCompFile file(source);
  EXPECT_EQ(file.length(), 20000u);
  EXPECT_EQ(contentOf(file), concat({a, b, c, d}));

  std::uint8_t byte;
  file.seek(20000);
  EXPECT_THROW(file.readBytes(&byte, 1), io::OverrunError);
  EXPECT_EQ(file.position(), 20000u);
}

TEST(StCompFile, RefusesBadStreams) {
  using vestamar::test::implode;
  const auto full = stcompSample(512);
  const auto fullImploded = implode(full);
  // 32767 + 32767 + 2 = 65536, one byte past the limit. The first two records alone, at 65534,
  // would still fit.
  auto longRecord =
      StreamExpandedWriter(0x7FFF).stored(stcompSample(0x7FFF)).stored(stcompSample(0x7FFF)).stored(stcompSample(2));

  // An imploded record must expand to exactly the block size: 500 bytes of 512 give code 2, and
  // 513 give code 1. The record cut to 9 bytes is followed by a stored one, so code 2 also shows
  // that the decoder does not run on into the next record.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int expansionCode;  // 0: not an expansion error
  } cases[] = {
      {"version 2", StreamExpandedWriter(512, 2).stored(full).build(), 0},
      {"content past 65535 bytes", longRecord.build(), 0},
      {"imploded record shorter than the block size",
       StreamExpandedWriter(512).raw(1, implode(stcompSample(500))).build(), 2},
      {"imploded record longer than the block size",
       StreamExpandedWriter(512).raw(1, implode(stcompSample(513))).build(), 1},
      {"imploded record cut short",
       StreamExpandedWriter(512)
           .raw(1, std::vector<std::uint8_t>(fullImploded.begin(), fullImploded.begin() + 9))
           .stored(full)
           .build(),
       2},
      {"empty imploded record", StreamExpandedWriter(512).raw(1, {}).build(), 2},
  };
  // A code of 0 in the table means that one of the two other exception types is expected, so each
  // handler also fails the case if the wrong kind of error arrives.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StcompSource source(c.bytes.data(), static_cast<io::offset_t>(c.bytes.size()));
    try {
      input::StCompFile file(source);
      ADD_FAILURE() << "expanded";
    } catch (const io::ExpansionError& e) {
      EXPECT_EQ(e.result(), c.expansionCode);
    } catch (const input::BagfileLoadingError&) {
      EXPECT_EQ(c.expansionCode, 0);
    } catch (const io::Exception&) {
      EXPECT_EQ(c.expansionCode, 0);
    }
  }

  // No last record: the source runs out.
  auto endless = StreamExpandedWriter(512).stored(full).build();
  // Clears the top bit of byte 6, which marks the only record as the last one. The reader then
  // looks for another record and finds no more bytes.
  endless[6] &= 0x7F;
  StcompSource source(endless.data(), static_cast<io::offset_t>(endless.size()));
  EXPECT_THROW(input::StCompFile file(source), io::OverrunError);
}

}  // namespace
