/*
 * Checks reading of bit-packed values and of gamma and delta codes, from a buffer that holds all
 * its bytes and from a streaming one that refills a window. The function held makes the first
 * kind; Source plays the stream behind the second and records each fill, so tests can see which
 * bytes were asked for. Most streams are written with BitWriter and read back. A failed read must
 * throw and leave the position where it was, and the valid bits may not exceed the bytes held.
 */
#include "searchindex/packed_bit_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/util/runtime_error.h"
#include "searchindex/format_error.h"
#include "support/bit_writer.h"

namespace {

using SearchUtil::CPackedBitBuffer;
using SearchUtil::CStreamingPackedBitBuffer;
using SearchUtil::IndexFormatError;
using SearchUtil::ReadDeltaCode;
using SearchUtil::ReadGammaCode;
using vestamar::test::BitWriter;
using Bytes = std::vector<std::uint8_t>;

// A whole-stream buffer holding bytes, all bits valid.
std::unique_ptr<CPackedBitBuffer> held(const Bytes& bytes) {
  auto buffer = std::make_unique<CPackedBitBuffer>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), buffer->GetBuffer());
  buffer->SetBitLength(bytes.size() * 8);
  return buffer;
}

// The stream behind a streaming buffer, recording every fill.
struct Source {
  struct Fill {
    std::uint32_t offset, count;
  };
  explicit Source(Bytes stream) : bytes(std::move(stream)) {}

  Bytes bytes;
  std::vector<Fill> fills;
  std::uint32_t shortBy = 0;  // delivers this many bytes less than asked

  // The buffer calls this with the user pointer it was given, which is the Source itself. The
  // request is recorded as asked, before it is shortened. Offset plus count must lie within bytes,
  // since nothing here cuts them down.
  static std::uint32_t fill(std::uint8_t* window, std::uint32_t offset, std::uint32_t count, void* user) {
    auto* self = static_cast<Source*>(user);
    self->fills.push_back({offset, count});
    // Taking the smaller of the two keeps the subtraction from wrapping: asked for 5 bytes with
    // shortBy at 10, it delivers 0.
    const std::uint32_t delivered = count - std::min(count, self->shortBy);
    std::memcpy(window, self->bytes.data() + offset, delivered);
    return delivered;
  }
  // The stream keeps a pointer to this Source, which must therefore stay in place for as long as
  // the stream is read.
  std::unique_ptr<CStreamingPackedBitBuffer> open(std::uint32_t window) {
    return std::make_unique<CStreamingPackedBitBuffer>(&Source::fill, this, static_cast<std::uint32_t>(bytes.size()),
                                                       window);
  }
};

std::uint32_t readBits(CPackedBitBuffer& b, unsigned width) {
  std::uint32_t v = 0;
  b.Read(v, width);
  return v;
}

TEST(PackedBitBuffer, ValuesComeLeastSignificantBitFirst) {
  // 0xB4 is 10110100, so from the lowest bit up the stream is 0 0 1 0 1 1 0 1. Bits 2 to 4 are 1 0
  // 1, which is 5, and so are bits 5 to 7.
  auto b4 = held({0xB4});
  EXPECT_EQ(b4->Seek(2, 0), 2u);
  EXPECT_EQ(readBits(*b4, 3), 5u);
  EXPECT_EQ(readBits(*b4, 3), 5u);
  EXPECT_EQ(b4->Tell(), 8u);

  auto one = held({0x01});
  for (std::uint64_t p = 0; p < 8; ++p) {
    // Starting from 7 shows that the whole value is overwritten, not just its lowest bit.
    std::uint32_t bit = 7;
    one->ReadAt(p, bit, 1);
    EXPECT_EQ(bit, p == 0 ? 1u : 0u) << "position " << p;
  }
  EXPECT_EQ(one->Tell(), 0u);

  // Taken in steps of four bits the stream is 0, A, C, B, D, 0. From bit 4 on, twelve bits are A,
  // C and B with the lowest first, so 0xBCA, a value that crosses a byte border.
  auto three = held({0xA0, 0xBC, 0x0D});
  three->Seek(4, 0);
  EXPECT_EQ(readBits(*three, 12), 0xBCAu);
  EXPECT_EQ(readBits(*three, 4), 0xDu);
  EXPECT_EQ(three->GetByteLength(), 3u);
}

// A gamma code is a run of ones, a zero, and then as many bits as the run had ones, below a
// leading 1. In 11010 the run is 2 and the bits 1 0 are worth 1, so 4 + 1 = 5. A delta code gives
// the number of bits as a gamma code first: 100 is 2, so one bit follows, and 1001 is 2 + 1 = 3.
TEST(PackedBitBuffer, GammaAndDeltaCodes) {
  struct Case {
    const char* bits;  // in stream order
    bool delta;
    std::uint32_t value;
  } cases[] = {
      {"0", false, 1},
      {"101", false, 3},
      {"11010", false, 5},
      {"1001", true, 3},  // gamma 2, then the bit 1
      {"0", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    BitWriter w;
    for (const char* p = c.bits; *p; ++p) w.bits(*p == '1', 1);
    auto b = held(w.data());
    EXPECT_EQ(c.delta ? ReadDeltaCode(*b) : ReadGammaCode(*b), c.value);
    // The writer's bytes may hold more bits than the code, so the position must stop exactly at
    // its end.
    EXPECT_EQ(b->Tell(), std::strlen(c.bits));
  }
}

TEST(PackedBitBuffer, SeekOrigins) {
  auto b = held({1, 2, 3});
  b->Seek(5, 0);
  // From 5, three further is 8; one back from the end of 24 bits is 23.
  EXPECT_EQ(b->Seek(3, 1), 8u);
  EXPECT_EQ(b->Seek(-1, 2), 23u);
  EXPECT_EQ(b->Seek(4, 7), 4u);  // any other origin counts from the start

  Source source{Bytes(10000)};
  auto s = source.open(4096);
  EXPECT_EQ(s->Seek(0, 2), 80000u);
  EXPECT_EQ(s->Seek(-8, 1), 79992u);
}

TEST(StreamingPackedBitBuffer, RefillsTheWindowWhereTheReadIsAndNoFurtherThanTheEnd) {
  Source source{Bytes(10000)};
  source.bytes[5000] = 0x5A;
  source.bytes[9000] = 0xC3;
  auto s = source.open(4096);
  ASSERT_EQ(source.fills.size(), 1u);
  EXPECT_EQ(source.fills[0].offset, 0u);
  EXPECT_EQ(source.fills[0].count, 4096u);

  s->Seek(5000 * 8, 0);
  EXPECT_EQ(readBits(*s, 8), 0x5Au);
  EXPECT_EQ(source.fills.back().offset, 5000u);
  EXPECT_EQ(source.fills.back().count, 4096u);
  // A second stream on the same source has its own window, so the fill it causes leaves the window
  // of s alone. At byte 9000 only 1000 bytes remain, and no more than those may be asked for.
  auto fresh = source.open(4096);
  fresh->Seek(9000 * 8, 0);
  EXPECT_EQ(readBits(*fresh, 8), 0xC3u);
  EXPECT_EQ(source.fills.back().offset, 9000u);
  EXPECT_EQ(source.fills.back().count, 1000u);
  s->Seek(9000 * 8, 0);
  EXPECT_EQ(readBits(*s, 8), 0xC3u);  // still inside the window from byte 5000

  // Inside the window: no refill; before it: a refill, and the position
  // stays where it was.
  const std::size_t fills = source.fills.size();
  // This read covers bits 3 to 22 from byte 8000, inside the window that runs from byte 5000 to
  // 9095. It ends at 8000 * 8 + 23, the position that ReadAt must leave untouched below.
  s->Seek(8000 * 8 + 3, 0);
  readBits(*s, 20);
  EXPECT_EQ(source.fills.size(), fills);
  std::uint32_t v;
  s->ReadAt(100 * 8, v, 8);
  EXPECT_EQ(source.fills.size(), fills + 1);
  EXPECT_EQ(source.fills.back().offset, 100u);
  EXPECT_EQ(s->Tell(), 8000u * 8 + 23);
}

// Random widths and codes written by the writer read back from a held buffer
// and from streams with windows of several sizes, one narrower than a value.
TEST(PackedBitBuffer, RoundTripsThroughTheWriter) {
  std::mt19937 random(20261213);
  struct Item {
    char kind;  // 'w' w-bit value, 'g' gamma, 'd' delta
    unsigned width;
    std::uint32_t value;
  };
  std::vector<Item> items;
  BitWriter w;
  // The edges lie around the powers of two, where the run of ones grows by one, and go up to the
  // largest value a code may give.
  const std::uint32_t edges[] = {1, 2, 3, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
  for (std::uint32_t e : edges) {
    items.push_back({'g', 0, e});
    items.push_back({'d', 0, e});
  }
  for (int i = 0; i < 6000; ++i) {
    const unsigned width = 1 + random() % 32;
    // The shift keeps the top bits, so the value fits its width exactly; as width is at least 1,
    // it never shifts by 32.
    const std::uint32_t value = static_cast<std::uint32_t>(random()) >> (32 - width);
    switch (i % 3) {
      case 0: items.push_back({'w', width, value}); break;
      // Neither code can express 0, so the value is made odd here and raised to at least 1 below.
      case 1: items.push_back({'g', 0, value | 1}); break;
      default: items.push_back({'d', 0, std::max<std::uint32_t>(1, value)});
    }
  }
  for (const Item& item : items) {
    if (item.kind == 'w') w.bits(item.value, item.width);
    if (item.kind == 'g') w.gamma(item.value);
    if (item.kind == 'd') w.delta(item.value);
  }
  // The data must be longer than several windows of 4096 bytes, or the largest window would hardly
  // be refilled.
  ASSERT_GT(w.data().size(), 3 * 4096u);

  auto check = [&](CPackedBitBuffer& b) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Item& item = items[i];
      const std::uint32_t got = item.kind == 'w' ? readBits(b, item.width)
                                : item.kind == 'g' ? ReadGammaCode(b)
                                                   : ReadDeltaCode(b);
      if (got != item.value) {
        ADD_FAILURE() << "item " << i << " (" << item.kind << ") read " << got << ", wrote " << item.value;
        // After one wrong item the position is off and the rest would fail too, so the check stops
        // at the first.
        return;
      }
    }
    EXPECT_EQ(b.Tell(), w.bitLength());
  };
  auto whole = held(w.data());
  check(*whole);
  // A 32-bit value that starts inside a byte spans five bytes. Windows of 3 and 1 bytes cannot
  // hold it at once, so a single read has to be put together from several fills.
  for (std::uint32_t window : {4096u, 7u, 3u, 1u}) {
    SCOPED_TRACE("window " + std::to_string(window));
    Source source{w.data()};
    auto s = source.open(window);
    check(*s);
  }
}

TEST(PackedBitBuffer, HostileReadsAreFormatErrorsThatMoveNothing) {
  const Bytes forty = BitWriter().ones(40).bits(0, 8).data();
  const Bytes thirtyTwo = BitWriter().ones(32).bits(0, 1).bits(0, 32).data();
  // A gamma value of 33 announces 32 more bits below the leading 1, so the result would be at
  // least 2^32.
  const Bytes deltaTooLong = BitWriter().gamma(33).bits(0, 32).data();
  struct Case {
    const char* fault;
    Bytes bytes;
    std::int64_t at;  // where the read starts
    std::function<void(CPackedBitBuffer&)> read;
  } cases[] = {
      {"a gamma run of 40 one-bits", forty, 0, [](CPackedBitBuffer& b) { ReadGammaCode(b); }},
      {"a delta whose gamma run is 40 one-bits", forty, 0, [](CPackedBitBuffer& b) { ReadDeltaCode(b); }},
      {"a gamma code of 2^32", thirtyTwo, 0, [](CPackedBitBuffer& b) { ReadGammaCode(b); }},
      {"a delta code of 2^32 or more", deltaTooLong, 0, [](CPackedBitBuffer& b) { ReadDeltaCode(b); }},
      {"a gamma code cut by the end", BitWriter().ones(7).data(), 0, [](CPackedBitBuffer& b) { ReadGammaCode(b); }},
      {"a delta code cut by the end", BitWriter().gamma(20).bits(0, 3).data(), 0,
       [](CPackedBitBuffer& b) { ReadDeltaCode(b); }},
      {"a width of 33", Bytes(8), 0, [](CPackedBitBuffer& b) { readBits(b, 33); }},
      {"a read past the valid bits", Bytes(2), 9, [](CPackedBitBuffer& b) { readBits(b, 8); }},
      {"a read at the end", Bytes(2), 16, [](CPackedBitBuffer& b) { readBits(b, 1); }},
      {"a read far past the end", Bytes(2), -1, [](CPackedBitBuffer& b) { readBits(b, 8); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    auto b = held(c.bytes);
    Source source{c.bytes};
    auto s = source.open(3);
    for (CPackedBitBuffer* buffer : {b.get(), static_cast<CPackedBitBuffer*>(s.get())}) {
      // The expected position is what Seek returned, not c.at, because -1 cannot come back as such
      // in an unsigned position. The code readers have already moved over part of the code when
      // they fail, so they must go back to it.
      const std::uint64_t at = buffer->Seek(c.at, 0);
      EXPECT_THROW(c.read(*buffer), IndexFormatError);
      EXPECT_EQ(buffer->Tell(), at);
    }
  }
}

TEST(StreamingPackedBitBuffer, ReadsAtOrPastTheStreamsEndAndShortFillsAreFormatErrors) {
  Source source{Bytes(100, 0xFF)};
  auto s = source.open(16);
  std::uint32_t v = 0;
  s->Seek(0, 2);
  EXPECT_THROW(s->Read(v, 1), IndexFormatError);
  EXPECT_EQ(s->Tell(), 800u);
  // Bit 799 is the last of 800, so two bits from there are one too many, while the single bit
  // below can be read.
  EXPECT_THROW(s->ReadAt(799, v, 2), IndexFormatError);
  s->ReadAt(799, v, 1);
  EXPECT_EQ(v, 1u);
  s->Read(v, 0);  // an empty read at the end is no read
  EXPECT_EQ(v, 0u);

  Source shortSource{Bytes(100, 0xFF)};
  // The opening fill asks for 32 bytes and gets 22, which is no error by itself. At byte 95 only 5
  // remain to be asked for and none is delivered, so the read fails and the position stays at 95 *
  // 8 = 760.
  shortSource.shortBy = 10;
  auto shortStream = shortSource.open(32);
  shortStream->Seek(8 * 95, 0);
  EXPECT_THROW(shortStream->Read(v, 8), IndexFormatError);
  EXPECT_EQ(shortStream->Tell(), 760u);

  Source empty{Bytes()};
  auto none = empty.open(4096);
  // With nothing in the stream, opening it must not ask for a fill at all.
  EXPECT_TRUE(empty.fills.empty());
  EXPECT_THROW(none->Read(v, 1), IndexFormatError);
}

}  // namespace

namespace {

TEST(PackedBitBuffer, TheValidBitsNeverPassTheHeldBytes) {
  CPackedBitBuffer b(2);
  b.SetBitLength(16);
  // The length may also be lowered again; nine bits still take two bytes.
  b.SetBitLength(9);
  EXPECT_EQ(b.GetByteLength(), 2u);
  EXPECT_THROW(b.SetBitLength(17), util::RuntimeError);
  // Rounding this length up to bytes by adding 7 would wrap to 6 and give 0 bytes, which would
  // seem to fit. It must be refused like 17, and the length of 9 must stay as it was.
  EXPECT_THROW(b.SetBitLength(~std::uint64_t{0}), util::RuntimeError);
  EXPECT_EQ(b.GetBitLength(), 9u);
}

}  // namespace
