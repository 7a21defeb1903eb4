/*
 * Checks the explode decoder at two levels. The raw decoder pulls compressed bytes and pushes
 * expanded pieces through callbacks, which a small recording struct supplies, and reports its
 * outcome as a result code. The wrapper on top reads from an input file into a fixed buffer and
 * turns a failing code into an exception. Streams come either from a compressor or are put
 * together symbol by symbol when a test needs an exact copy distance or bit count.
 */
#include "files/implode/explode.h"

#include <gtest/gtest.h>

#include <vector>

#include "files/implode/expand_imploded.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "support/implode_writer.h"

namespace {

using vestamar::test::implode;
using vestamar::test::ImplodeOptions;
using vestamar::test::ImplodeStream;
using Source = input::MemFile<util::op::Noop>;

// The i / 41 term shifts the phase by one every 41 bytes, so repeats are plentiful but not
// endless. The - 1 keeps the terminating zero out of the text.
std::vector<std::uint8_t> text(std::size_t n) {
  static const char words[] = "and God said, let there be light: and there was light. ";
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(words[(i * 3 + i / 41) % (sizeof words - 1)]);
  return v;
}

// Feeds the stream a few bytes at a time and collects the output pieces.
struct Decoding {
  const std::vector<std::uint8_t>* input;
  std::size_t at = 0;
  // A small piece makes codes straddle the input calls, so the decoder has to carry its state from
  // one refill to the next.
  std::size_t piece = 3;
  std::vector<std::uint8_t> output;
  std::vector<unsigned> pieceSizes;
  // Largest total output the sink accepts; the default never refuses.
  std::size_t refuseAfter = SIZE_MAX;

  int explode(const std::vector<std::uint8_t>& stream) {
    input = &stream;
    // The member called input does not hide the namespace here, since a name before :: is looked
    // up among namespaces and types only. Both callbacks get this struct back through their
    // context pointer.
    return input::Explode(
        [](void* context, const unsigned char** data) -> unsigned {
          auto& run = *static_cast<Decoding*>(context);
          // Seven remaining bytes are handed out as 3, 3, 1 and then 0. Returning 0 is how the
          // decoder learns that the input has ended.
          std::size_t n = std::min(run.piece, run.input->size() - run.at);
          *data = run.input->data() + run.at;
          run.at += n;
          return static_cast<unsigned>(n);
        },
        this,
        [](void* context, const unsigned char* data, unsigned length) -> int {
          auto& run = *static_cast<Decoding*>(context);
          // Tested before appending, so a refused piece leaves no trace in output. The nonzero
          // return makes the decoder stop.
          if (run.output.size() + length > run.refuseAfter) return 1;
          run.output.insert(run.output.end(), data, data + length);
          run.pieceSizes.push_back(length);
          return 0;
        },
        this);
  }
};

TEST(Explode, RoundTripsEveryCodingAndDictionarySize) {
  struct Case {
    std::size_t length;
    // The lengths include the empty stream, a single byte, and 4096 and 4097, either side of the
    // largest output piece.
    ImplodeOptions options;
  } cases[] = {
      {0, {0, 6, true}},      {1, {0, 4, false}},    {300, {0, 4, false}}, {300, {1, 4, false}},
      {5000, {0, 4, true}},   {5000, {0, 5, true}},  {9000, {0, 6, true}}, {9000, {1, 6, true}},
      {4096, {1, 5, true}},   {4097, {0, 6, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " bytes, coding " << int(c.options.literalCoding)
                                    << ", dictionary " << int(c.options.dictionaryCode));
    const auto data = text(c.length);
    Decoding run;
    EXPECT_EQ(run.explode(implode(data, c.options)), input::ExplodeOk);
    EXPECT_EQ(run.output, data);
    for (unsigned size : run.pieceSizes) EXPECT_LE(size, 4096u);
  }
}

TEST(Explode, CopiesReachBackAcrossTheWindowEdge) {
  // A run of 6000 bytes repeating with period 4000: copies made after the
  // first window was handed out read from before its start.
  std::vector<std::uint8_t> data = text(4000);
  // Copied out first because a vector may not insert a range of its own elements into itself.
  std::vector<std::uint8_t> again(data.begin(), data.begin() + 2000);
  data.insert(data.end(), again.begin(), again.end());
  ImplodeStream stream(0, 6);
  for (std::size_t i = 0; i < 4000; ++i) stream.literal(data[i]);
  // Four copies of 500 bytes write offsets 4000 to 5999 from 0 to 1999. Output leaves in pieces of
  // at most 4096 bytes, so the later copies need bytes that were already handed out.
  for (int i = 0; i < 4; ++i) stream.copy(500, 4000);
  stream.copy(2, 3);  // the shortest copy uses its own distance width
  // Mirrors the copy of length 2 at distance 3: with 6000 bytes present, this appends byte 5997
  // and the next line byte 5998.
  data.push_back(data[data.size() - 3]);
  data.push_back(data[data.size() - 3]);
  Decoding run;
  EXPECT_EQ(run.explode(stream.finish()), input::ExplodeOk);
  EXPECT_EQ(run.output, data);
}

TEST(Explode, ResultCodes) {
  const auto data = text(600);
  auto valid = implode(data);
  auto badCoding = valid;
  badCoding[0] = 2;
  auto badDictionary = valid;
  badDictionary[1] = 7;
  // Only one byte has been written when the copy asks for distance 2.
  auto tooFar = ImplodeStream(0, 4).literal('a').copy(4, 2).finish();
  auto cutShort = std::vector<std::uint8_t>(valid.begin(), valid.end() - 40);

  struct Case {
    const char* name;
    std::vector<std::uint8_t> stream;
    std::size_t refuseAfter;
    int result;
  } cases[] = {
      {"valid", valid, SIZE_MAX, input::ExplodeOk},
      {"literal coding byte 2", badCoding, SIZE_MAX, input::ExplodeBadLiteralCoding},
      {"dictionary byte 7", badDictionary, SIZE_MAX, input::ExplodeBadDictionarySize},
      {"distance before the output's start", tooFar, SIZE_MAX, input::ExplodeDistanceTooFar},
      {"data cut short", cutShort, SIZE_MAX, input::ExplodeInputExhausted},
      {"empty input", {}, SIZE_MAX, input::ExplodeInputExhausted},
      {"output refused", valid, 100, input::ExplodeOutputRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoding run;
    run.refuseAfter = c.refuseAfter;
    EXPECT_EQ(run.explode(c.stream), c.result);
  }
}

TEST(Explode, HandsOutWaitingBytesAfterAnError) {
  const auto data = text(100);
  // 100 literals take 900 bits, which is 112 whole bytes and 4 bits over. Those 896 bits hold 99
  // literals of 9 bits and 5 bits of the last one, which is lost with the partial byte.
  auto stream = ImplodeStream(0, 6);
  for (std::uint8_t b : data) stream.literal(b);
  Decoding run;
  // 100 literals of 9 bits: the whole bytes written hold 99 of them.
  EXPECT_EQ(run.explode(stream.unfinished()), input::ExplodeInputExhausted);
  EXPECT_EQ(run.output, std::vector<std::uint8_t>(data.begin(), data.begin() + 99));
}

TEST(ExpandImploded, ExpandsFromTheSourcePosition) {
  const auto data = text(3000);
  auto bytes = std::vector<std::uint8_t>{9, 9, 9};
  const auto stream = implode(data);
  bytes.insert(bytes.end(), stream.begin(), stream.end());
  Source source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  // Skips the three filler bytes. Expansion starts at the current position, so without the seek
  // they would be taken for the stream's header.
  source.seek(3);
  std::vector<std::uint8_t> scratch(100), out(3000);
  EXPECT_EQ(input::ExpandImploded(source, scratch.data(), 100, out.data(), out.size()), 3000u);
  EXPECT_EQ(out, data);
}

TEST(ExpandImploded, FailuresCarryTheDecoderCode) {
  const auto data = text(3000);
  auto stream = implode(data);
  // Codes 1 and 2 stand for output that does not fit and input that ends early; a negative code
  // reports a bad header byte. The capacity of 2999 is one byte short.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t capacity;
    int code;
  } cases[] = {
      {"capacity too small", stream, 2999, 1},
      {"cut short", std::vector<std::uint8_t>(stream.begin(), stream.begin() + 20), 3000, 2},
      {"bad coding", std::vector<std::uint8_t>{5, 6, 0, 0}, 3000, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Source source(c.bytes.data(), static_cast<io::offset_t>(c.bytes.size()));
    std::vector<std::uint8_t> scratch(64), out(c.capacity);
    try {
      input::ExpandImploded(source, scratch.data(), scratch.size(), out.data(), out.size());
      ADD_FAILURE() << "expanded";
    } catch (const io::ExpansionError& e) {
      EXPECT_EQ(e.result(), c.code);
      EXPECT_STREQ(e.what(), "");
    }
  }
}

}  // namespace
