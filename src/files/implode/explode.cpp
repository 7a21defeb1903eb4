/*
 * Decodes an imploded stream by writing literals and back-references into a 4096-byte circular
 * window, which goes to the output function when it fills and once more at the end. Two header
 * bytes choose the literal coding and the number of low distance bits; after them each item starts
 * with one flag bit. Bits come from a small buffer refilled a byte at a time through the input
 * function. Running out of input unwinds as an internal exception that run turns into a result
 * code.
 */
#include "files/implode/explode.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace input {
namespace {

constexpr int MaxBits = 13;
constexpr unsigned WindowSize = 4096;
// The largest length that can be coded, base 264 plus eight extra bits all set (264 + 255); it
// ends the stream and is never copied.
constexpr int EndOfStreamLength = 519;

// A canonical Huffman code: the number of codes of each length and the
// symbols in code order. Codes are stored bit-inverted in the stream.
template <int Symbols>
struct Huffman {
  // Indexed by code length; entry 0 counts the symbols that have no code, and decoding never looks
  // at it.
  std::array<short, MaxBits + 1> count{};
  std::array<short, Symbols> symbol{};
  bool complete = false;
};

// Builds a code from the format's compact table of code lengths: each byte
// gives a length (low four bits) and how many symbols in a row have it
// (high four bits plus one).
template <int Symbols, std::size_t N>
constexpr Huffman<Symbols> buildCode(const std::array<unsigned char, N>& compact) {
  Huffman<Symbols> h;
  std::array<short, Symbols> length{};
  int n = 0;
  // The byte 0x23, for example, gives length 3 to the next three symbols. The tables are built as
  // constants, so one that names more than Symbols symbols does not compile.
  for (unsigned char rep : compact)
    for (int left = (rep >> 4) + 1; left > 0; --left) length[n++] = rep & 15;
  for (int s = 0; s < n; ++s) ++h.count[length[s]];
  // Tracks the unused codes: each extra bit doubles them and each code of that length takes one.
  // Lengths 1, 2, 2 give 2 - 1 = 1, then 2 - 2 = 0, which is complete.
  int left = 1;
  for (int len = 1; len <= MaxBits; ++len) {
    left <<= 1;
    left -= h.count[len];
  }
  h.complete = left == 0;
  std::array<short, MaxBits + 1> offsets{};
  // Each length's symbols start after those of all shorter lengths; lengths 1, 2, 2 start at 0 and
  // 1. The loop below then fills them in rising symbol order, which decodeSymbol relies on.
  for (int len = 1; len < MaxBits; ++len) offsets[len + 1] = offsets[len] + h.count[len];
  for (int s = 0; s < n; ++s)
    if (length[s] != 0) h.symbol[offsets[length[s]]++] = static_cast<short>(s);
  return h;
}

constexpr std::array<unsigned char, 98> LiteralLengths = {
    11, 124, 8,   7,   28,  7,   188, 13,  76,  4,  10, 8,  12, 10, 12, 10, 8,  23, 8,  9,
    7,  6,   7,   8,   7,   6,   55,  8,   23,  24, 12, 11, 7,  9,  11, 12, 6,  7,  22, 5,
    7,  24,  6,   11,  9,   6,   7,   22,  7,   11, 38, 7,  9,  8,  25, 11, 8,  11, 9,  12,
    8,  12,  5,   38,  5,   38,  5,   11,  7,   5,  6,  21, 6,  10, 53, 8,  7,  24, 10, 27,
    44, 253, 253, 253, 252, 252, 252, 13,  12,  45, 12, 45, 12, 61, 12, 45, 44, 173};
constexpr std::array<unsigned char, 6> LengthLengths = {2, 35, 36, 53, 38, 23};
constexpr std::array<unsigned char, 7> DistanceLengths = {2, 20, 53, 230, 247, 151, 248};

// Built at compile time, so the tables need no start-up step or lock.
constexpr auto LiteralCode = buildCode<256>(LiteralLengths);
constexpr auto LengthCode = buildCode<16>(LengthLengths);
constexpr auto DistanceCode = buildCode<64>(DistanceLengths);
static_assert(LiteralCode.complete && LengthCode.complete && DistanceCode.complete,
              "every bit pattern decodes, so decoding never runs out of codes");

// A copy length is the base plus the value of the extra bits: symbol 9 has base 12 and two extra
// bits, so it covers 12 to 15. Both tables share one index.
constexpr std::array<short, 16> LengthBase = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
constexpr std::array<unsigned char, 16> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

// Thrown inside the decoder when the input function has no more bytes.
struct InputExhausted {};

class Decoder {
 public:
  Decoder(ExplodeInput input, void* inputContext, ExplodeOutput output, void* outputContext)
      : input_(input), inputContext_(inputContext), output_(output), outputContext_(outputContext) {}

  int run() {
    int result;
    try {
      result = decode();
    } catch (const InputExhausted&) {
      result = ExplodeInputExhausted;
    }
    // Bytes still in the window go out even after an error, except after a refusal. A refusal here
    // replaces only a success, so an earlier error code survives.
    if (result != ExplodeOutputRefused && next_ != 0 && output_(outputContext_, window_.data(), next_) != 0 &&
        result == ExplodeOk)
      result = ExplodeOutputRefused;
    return result;
  }

 private:
  unsigned char nextByte() {
    if (left_ == 0) {
      left_ = input_(inputContext_, &in_);
      if (left_ == 0) throw InputExhausted();
    }
    --left_;
    return *in_++;
  }

  // The next `need` bits, least significant first.
  int bits(int need) {
    // Callers ask for at most 8 bits and at most 7 are left over, so the buffer cannot overflow.
    // With 3 bits held and 8 wanted, one byte goes in at bit 3 and 3 bits remain. A need of 0
    // returns 0 without touching the input.
    std::uint32_t value = bitBuffer_;
    while (bitCount_ < need) {
      value |= std::uint32_t{nextByte()} << bitCount_;
      bitCount_ += 8;
    }
    bitBuffer_ = value >> need;
    bitCount_ -= need;
    return static_cast<int>(value & ((1u << need) - 1));
  }

  template <int Symbols>
  int decodeSymbol(const Huffman<Symbols>& h) {
    // first is the lowest code of the current length and index the number of symbols with shorter
    // codes. With lengths 1, 2, 2, the stream bits 0, 1 invert to code 2; at length 2 first is 2
    // and index is 1, so the result is symbol[1].
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= MaxBits; ++len) {
      code |= bits(1) ^ 1;
      int count = h.count[len];
      if (code < first + count) return h.symbol[index + (code - first)];
      index += count;
      first += count;
      first <<= 1;
      code <<= 1;
    }
    return -1;  // unreachable with complete codes
  }

  // Returns non-zero when the output function refused the window.
  bool flushIfFull() {
    if (next_ < WindowSize) return false;
    if (output_(outputContext_, window_.data(), next_) != 0) return true;
    // The bytes stay in place for later copies to read; only the write position returns to the
    // start. From now on the whole window holds output, so every distance up to 4096 is valid.
    next_ = 0;
    first_ = false;
    return false;
  }

  int decode() {
    const int literalCoding = bits(8);
    if (literalCoding > 1) return ExplodeBadLiteralCoding;
    const int dictionary = bits(8);
    if (dictionary < 4 || dictionary > 6) return ExplodeBadDictionarySize;

    for (;;) {
      if (bits(1)) {
        int symbol = decodeSymbol(LengthCode);
        if (symbol < 0) return ExplodeDistanceTooFar;
        int length = LengthBase[symbol] + bits(LengthExtra[symbol]);
        if (length == EndOfStreamLength) break;
        // A copy of length 2 has only two low distance bits, so it reaches back at most 63 * 4 + 3
        // + 1 = 256 bytes.
        const int shift = length == 2 ? 2 : dictionary;
        int high = decodeSymbol(DistanceCode);
        if (high < 0) return ExplodeDistanceTooFar;
        unsigned distance = (static_cast<unsigned>(high) << shift) + bits(shift) + 1;
        // Until the first flush only next_ bytes have been written, and the rest of the window is
        // uninitialised.
        if (first_ && distance > next_) return ExplodeDistanceTooFar;
        do {
          // The window is circular: a copy from before its start wraps round.
          unsigned from = next_ >= distance ? next_ - distance : next_ + WindowSize - distance;
          // Stops at whichever of the two positions meets the window's end first. With next_ 4090,
          // distance 10 and length 20, the rounds copy 6, 10 and 4 bytes, with a flush after the
          // first.
          unsigned copy = std::min<unsigned>(WindowSize - std::max(next_, from), length);
          // Byte by byte and forwards, because the ranges may overlap: distance 1 repeats the last
          // byte.
          for (unsigned i = 0; i < copy; ++i) window_[next_++] = window_[from++];
          length -= static_cast<int>(copy);
          if (flushIfFull()) return ExplodeOutputRefused;
        } while (length != 0);
      } else {
        int symbol = literalCoding ? decodeSymbol(LiteralCode) : bits(8);
        if (symbol < 0) return ExplodeDistanceTooFar;
        window_[next_++] = static_cast<unsigned char>(symbol);
        if (flushIfFull()) return ExplodeOutputRefused;
      }
    }
    return ExplodeOk;
  }

  ExplodeInput input_;
  void* inputContext_;
  ExplodeOutput output_;
  void* outputContext_;
  // Points into memory owned by the input function, which must stay valid until that function is
  // called again.
  const unsigned char* in_ = nullptr;
  unsigned left_ = 0;
  std::uint32_t bitBuffer_ = 0;
  int bitCount_ = 0;
  std::array<unsigned char, WindowSize> window_;
  // Both the write position and the number of bytes not yet handed out.
  unsigned next_ = 0;
  bool first_ = true;
};

}  // namespace

int Explode(ExplodeInput input, void* inputContext, ExplodeOutput output, void* outputContext) {
  Decoder decoder(input, inputContext, output, outputContext);
  return decoder.run();
}

}  // namespace input
