#include "files/zlib/inflate_block.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/io/exceptions.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes sample(std::size_t n) {
  Bytes v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>("and the earth was without form "[i % 31] ^ (i / 509));
  return v;
}

Bytes compressed(const Bytes& content) {
  Bytes packed(::compressBound(content.size()));
  uLongf size = packed.size();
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
  input::BlockInflater inflater;
  for (std::size_t contentSize : {1u, 300u, 4096u, 70000u}) {
    const Bytes content = sample(contentSize);
    const Bytes good = compressed(content);
    struct Variant {
      std::string what;
      Bytes stream;
      std::size_t destSize;
    };
    std::vector<Variant> variants;
    variants.push_back({"good", good, contentSize});
    if (contentSize > 1) variants.push_back({"destination one short", good, contentSize - 1});
    variants.push_back({"destination one long", good, contentSize + 1});
    variants.push_back({"trailing bytes", good, contentSize});
    variants.back().stream.insert(variants.back().stream.end(), {1, 2, 3});
    for (std::size_t cut = 0; cut < good.size(); cut += cut < 12 ? 1 : good.size() / 40 + 1)
      variants.push_back({"cut to " + std::to_string(cut), Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)), contentSize});
    for (std::size_t at = 0; at < good.size(); at += at < 12 ? 1 : good.size() / 40 + 1) {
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
      EXPECT_EQ(blockResult(inflater, v.stream, v.destSize, actual), zlib);
      if (zlib == Z_OK) {
        EXPECT_EQ(actual, expected);
      }
    }
  }
}

}  // namespace
