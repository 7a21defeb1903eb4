/*
 * Compares BlockInflater and the one-shot InflateBlock with zlib. Samples are compressed with
 * zlib, then cut, flipped or given a wrong destination size. zlibResult supplies the expected code
 * and bytes, and blockResult turns the thrown ExpansionError back into a code so that both can be
 * compared directly.
 */
#include "files/zlib/inflate_block.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/io/exceptions.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes inflateSample(std::size_t n) {
  Bytes v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>("and the earth was without form "[i % 31] ^ (i / 509));
  // The text is 31 characters long and repeats, so it compresses well. The XOR changes it every
  // 509 bytes, which keeps long samples from being one uniform repetition.
  return v;
}

Bytes compressed(const Bytes& content) {
  Bytes packed(::compressBound(content.size()));
  uLongf size = packed.size();
  // EXPECT is used since ASSERT returns without a value and cannot stand in a function that
  // returns one.
  EXPECT_EQ(::compress2(packed.data(), &size, content.data(), content.size(), Z_BEST_COMPRESSION), Z_OK);
  packed.resize(size);
  return packed;
}

// What the block reader answered before whole blocks went to libdeflate:
// zlib's own code, and Z_DATA_ERROR for a block that inflates short.
int zlibResult(const Bytes& stream, std::size_t destSize, Bytes& out) {
  out.assign(destSize, 0);
  uLongf outLength = destSize;
  const int result = ::uncompress(out.data(), &outLength, stream.data(), stream.size());
  if (result != Z_OK) return result;
  return outLength == destSize ? Z_OK : Z_DATA_ERROR;
}

int blockResult(input::BlockInflater& inflater, const Bytes& stream, std::size_t destSize, Bytes& out) {
  out.assign(destSize, 0);
  try {
    inflater.inflate(stream.data(), stream.size(), out.data(), destSize);
    return Z_OK;
  } catch (const io::ExpansionError& e) {
    return e.result();
  }
}

// Every way a stored block can be spoiled (cut, a flipped bit, a wrong size)
// gives the code zlib gave, and a good block the same bytes.
TEST(BlockInflater, AgreesWithZlibOnGoodAndCorruptBlocks) {
  // One inflater serves the whole test, so a good block following a spoiled one also shows that a
  // failure leaves no state behind.
  input::BlockInflater inflater;
  for (std::size_t contentSize : {1u, 300u, 4096u, 70000u}) {
    const Bytes content = inflateSample(contentSize);
    const Bytes good = compressed(content);
    struct Variant {
      std::string what;
      Bytes stream;
      std::size_t destSize;
    };
    std::vector<Variant> variants;
    variants.push_back({"good", good, contentSize});
    // Left out for one byte of content, where the destination would have no bytes at all.
    if (contentSize > 1) variants.push_back({"destination one short", good, contentSize - 1});
    variants.push_back({"destination one long", good, contentSize + 1});
    variants.push_back({"trailing bytes", good, contentSize});
    variants.back().stream.insert(variants.back().stream.end(), {1, 2, 3});
    // The first 12 lengths are tried one by one, starting with an empty stream, as they cover the
    // zlib header and the start of the compressed data. After that at most about 40 steps cover
    // the rest: a stream of 400 bytes advances by 11. The + 1 keeps the step from being 0 for
    // streams under 40 bytes.
    for (std::size_t cut = 0; cut < good.size(); cut += cut < 12 ? 1 : good.size() / 40 + 1)
      variants.push_back({"cut to " + std::to_string(cut), Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)), contentSize});
    for (std::size_t at = 0; at < good.size(); at += at < 12 ? 1 : good.size() / 40 + 1) {
      // Each value has a single bit set, so the XOR flips a low, a middle or the top bit of the
      // byte.
      for (std::uint8_t flip : {0x01, 0x10, 0x80}) {
        Bytes spoiled = good;
        spoiled[at] ^= flip;
        variants.push_back({"bit " + std::to_string(flip) + " of byte " + std::to_string(at), spoiled, contentSize});
      }
    }
    for (const Variant& v : variants) {
      SCOPED_TRACE(std::to_string(contentSize) + " bytes, " + v.what);
      Bytes expected, actual;
      const int zlib = zlibResult(v.stream, v.destSize, expected);
      // The expected code is taken from zlib, not listed, since a flipped bit can lead to
      // different errors depending on where it falls.
      EXPECT_EQ(blockResult(inflater, v.stream, v.destSize, actual), zlib);
      // After a failure the contents of the destination are not compared, as just the code has to
      // agree.
      if (zlib == Z_OK) {
        EXPECT_EQ(actual, expected);
      }
    }
  }
}

// Whichever inflater sees the damage (the reused one of a block file or the
// one-shot call), the error carries zlib's code and one check text.
TEST(BlockInflater, FailuresReportOneCheckText) {
  const Bytes content = inflateSample(4096);
  const Bytes good = compressed(content);
  Bytes corrupt = good;
  corrupt[good.size() / 2] ^= 0xFF;
  // Ten bytes keep the two-byte zlib header intact, so the failure comes from the missing data and
  // not from the header.
  const Bytes cut(good.begin(), good.begin() + 10);
  input::BlockInflater reused;
  using Inflate = void (*)(input::BlockInflater&, const Bytes&, Bytes&);
  // Lambdas without captures convert to the plain function pointer type, so both ways fit one
  // table. The destination size travels as out.size().
  const Inflate viaReused = [](input::BlockInflater& inflater, const Bytes& stream, Bytes& out) {
    inflater.inflate(stream.data(), stream.size(), out.data(), out.size());
  };
  const Inflate viaOneShot = [](input::BlockInflater&, const Bytes& stream, Bytes& out) {
    input::InflateBlock(stream.data(), stream.size(), out.data(), out.size());
  };
  // The content is 4096 bytes. At 4095 the stream has more to give and the code is Z_BUF_ERROR; at
  // 4097 it ends early and the code is Z_DATA_ERROR. The streams are held by reference and must
  // outlive the table.
  struct Case {
    const char* what;
    Inflate inflate;
    const Bytes& stream;
    std::size_t destSize;
    int code;
  } cases[] = {
      {"corrupt, reused inflater", viaReused, corrupt, 4096, Z_DATA_ERROR},
      {"corrupt, one-shot", viaOneShot, corrupt, 4096, Z_DATA_ERROR},
      {"cut, reused inflater", viaReused, cut, 4096, Z_DATA_ERROR},
      {"cut, one-shot", viaOneShot, cut, 4096, Z_DATA_ERROR},
      {"more than its size, reused inflater", viaReused, good, 4095, Z_BUF_ERROR},
      {"more than its size, one-shot", viaOneShot, good, 4095, Z_BUF_ERROR},
      {"fewer than its size, reused inflater", viaReused, good, 4097, Z_DATA_ERROR},
      {"fewer than its size, one-shot", viaOneShot, good, 4097, Z_DATA_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sized from the case before the call, since both functions write into memory the caller
    // provides.
    Bytes out(c.destSize);
    try {
      c.inflate(reused, c.stream, out);
      ADD_FAILURE() << "inflated";
    } catch (const io::ExpansionError& e) {
      EXPECT_EQ(e.result(), c.code);
      EXPECT_STREQ(e.expression(), "ret == 0");
    }
  }
}

}  // namespace
