/*
 * Builds compressed test streams bit by bit. An item starts with a flag bit, 0 for a literal and 1
 * for a length, and its fields go through put(), which packs them into bytes low bit first. The
 * code tables are expanded on first use and shared by all streams. implode() searches the input
 * for earlier matches and turns the result into copy() and literal() calls. finish() belongs last,
 * because it writes the end code into the stream.
 */
#include "support/implode_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>

namespace vestamar::test {
namespace {

// The format's fixed codes, as compact tables of code lengths: each byte is
// a length (low four bits) for (high four bits + 1) symbols in a row.
constexpr std::uint8_t LiteralLengths[] = {
    11, 124, 8,   7,   28,  7,   188, 13,  76,  4,  10, 8,  12, 10, 12, 10, 8,  23, 8,  9,
    7,  6,   7,   8,   7,   6,   55,  8,   23,  24, 12, 11, 7,  9,  11, 12, 6,  7,  22, 5,
    7,  24,  6,   11,  9,   6,   7,   22,  7,   11, 38, 7,  9,  8,  25, 11, 8,  11, 9,  12,
    8,  12,  5,   38,  5,   38,  5,   11,  7,   5,  6,  21, 6,  10, 53, 8,  7,  24, 10, 27,
    44, 253, 253, 253, 252, 252, 252, 13,  12,  45, 12, 45, 12, 61, 12, 45, 44, 173};
constexpr std::uint8_t LengthLengths[] = {2, 35, 36, 53, 38, 23};
constexpr std::uint8_t DistanceLengths[] = {2, 20, 53, 230, 247, 151, 248};
constexpr unsigned LengthBase[16] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
constexpr int LengthExtra[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

struct Code {
  std::uint32_t bits;
  int length;
};

// Canonical codes: shorter codes first, symbols in order within a length.
template <std::size_t N>
std::vector<Code> canonicalCodes(const std::uint8_t (&compact)[N]) {
  std::vector<int> lengths;
  for (std::uint8_t rep : compact)
    for (int i = 0; i <= rep >> 4; ++i) lengths.push_back(rep & 15);
  std::vector<Code> codes(lengths.size());
  std::uint32_t next = 0;
  // Codes count up within a length, and the shift moves on to the next one: lengths 2, 1, 2 give
  // symbol 1 the code 0, then symbols 0 and 2 the codes 10 and 11.
  for (int length = 1; length <= 13; ++length) {
    for (std::size_t s = 0; s < lengths.size(); ++s)
      if (lengths[s] == length) codes[s] = Code{next++, length};
    next <<= 1;
  }
  return codes;
}

const std::vector<Code>& literalCodes() {
  static const std::vector<Code> codes = canonicalCodes(LiteralLengths);
  return codes;
}
const std::vector<Code>& lengthCodes() {
  static const std::vector<Code> codes = canonicalCodes(LengthLengths);
  return codes;
}
const std::vector<Code>& distanceCodes() {
  static const std::vector<Code> codes = canonicalCodes(DistanceLengths);
  return codes;
}

}  // namespace

ImplodeStream::ImplodeStream(std::uint8_t literalCoding, std::uint8_t dictionaryCode)
    : literalCoding_(literalCoding), dictionaryCode_(dictionaryCode) {
  bytes_.push_back(literalCoding);
  bytes_.push_back(dictionaryCode);
}

void ImplodeStream::put(std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) {
    bitBuffer_ |= ((value >> i) & 1u) << bitCount_;
    if (++bitCount_ == 8) {
      bytes_.push_back(static_cast<std::uint8_t>(bitBuffer_));
      bitBuffer_ = 0;
      bitCount_ = 0;
    }
  }
}

// Codes go most significant bit first, each bit inverted.
void ImplodeStream::putCode(std::uint32_t code, int length) {
  // Bits go to put() one at a time because it would otherwise send the lowest first: code 10 of
  // length 2 comes out as 0, 1.
  for (int i = length - 1; i >= 0; --i) put(((code >> i) & 1u) ^ 1u, 1);
}

void ImplodeStream::putLength(unsigned length) {
  int symbol = 15;
  while (symbol > 0 && LengthBase[symbol] > length) --symbol;
  // Symbol 0 (3) sorts before symbol 1 (2): pick the exact one for short lengths.
  if (length == 2) symbol = 1;
  // Without this, 3 would stay at symbol 1, whose base is 2 and which has no extra bits to hold
  // the difference.
  if (length == 3) symbol = 0;
  put(1, 1);
  putCode(lengthCodes()[symbol].bits, lengthCodes()[symbol].length);
  put(length - LengthBase[symbol], LengthExtra[symbol]);
}

ImplodeStream& ImplodeStream::literal(std::uint8_t byte) {
  put(0, 1);
  if (literalCoding_ == 1)
    putCode(literalCodes()[byte].bits, literalCodes()[byte].length);
  else
    put(byte, 8);
  return *this;
}

ImplodeStream& ImplodeStream::copy(unsigned length, unsigned distance) {
  if (length < 2 || length > 518) throw std::invalid_argument("implode copy length out of range");
  const int shift = length == 2 ? 2 : dictionaryCode_;
  // Both checks come before the first put(), so a rejected copy leaves the stream as it was. The
  // limit also keeps d >> shift below 64, the size of the distance table.
  if (distance < 1 || distance > (64u << shift)) throw std::invalid_argument("implode copy distance out of range");
  putLength(length);
  const unsigned d = distance - 1;
  // With shift 4, distance 300 gives d = 299: code 18, then the low bits 11.
  putCode(distanceCodes()[d >> shift].bits, distanceCodes()[d >> shift].length);
  put(d & ((1u << shift) - 1), shift);
  return *this;
}

std::vector<std::uint8_t> ImplodeStream::finish() {
  // 519 is base 264 plus 255 in the extra bits, one above the longest copy, and no distance
  // follows it.
  putLength(519);
  std::vector<std::uint8_t> out = bytes_;
  if (bitCount_ > 0) out.push_back(static_cast<std::uint8_t>(bitBuffer_));
  return out;
}

// Up to seven bits still waiting in bitBuffer_ are left out.
std::vector<std::uint8_t> ImplodeStream::unfinished() const { return bytes_; }

std::vector<std::uint8_t> implode(const std::vector<std::uint8_t>& data, ImplodeOptions options) {
  ImplodeStream stream(options.literalCoding, options.dictionaryCode);
  const std::size_t window = std::size_t{64} << options.dictionaryCode;
  // Earlier positions by their first two bytes, newest first.
  std::vector<std::ptrdiff_t> head(65536, -1), previous(data.size(), -1);
  auto remember = [&](std::size_t p) {
    if (p + 1 >= data.size()) return;
    const unsigned key = data[p] | data[p + 1] << 8;
    previous[p] = head[key];
    head[key] = static_cast<std::ptrdiff_t>(p);
  };
  std::size_t i = 0;
  while (i < data.size()) {
    unsigned bestLength = 0, bestDistance = 0;
    if (options.copies && i + 1 < data.size()) {
      std::ptrdiff_t candidate = head[data[i] | data[i + 1] << 8];
      for (int steps = 0; candidate >= 0 && steps < 32; ++steps, candidate = previous[candidate]) {
        const std::size_t distance = i - static_cast<std::size_t>(candidate);
        // Candidates only get farther away along the chain, so the rest are out of reach too.
        if (distance > window) break;
        unsigned length = 0;
        // The match may run past i into itself: in five equal bytes, position 1 matches position 0
        // for length 4 at distance 1.
        while (length < 518 && i + length < data.size() && data[i + length] == data[i + length - distance])
          ++length;
        // copy() refuses such a pair, but an older candidate may still match longer, so the search
        // goes on.
        if (length == 2 && distance > 256) continue;
        if (length > bestLength) {
          bestLength = length;
          bestDistance = static_cast<unsigned>(distance);
        }
      }
    }
    const std::size_t step = bestLength >= 2 ? bestLength : 1;
    if (bestLength >= 2)
      stream.copy(bestLength, bestDistance);
    else
      stream.literal(data[i]);
    // Positions inside a copy are entered too, and only after the search, so that none finds
    // itself at distance 0.
    for (std::size_t p = i; p < i + step; ++p) remember(p);
    i += step;
  }
  return stream.finish();
}

}  // namespace vestamar::test
