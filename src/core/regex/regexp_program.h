// The compiled form of a regular expression: a run of 16-bit units holding
// nodes, plus what the matcher learns about the pattern up front. Private to
// src/core/regex.
#pragma once

#include <cstdint>
#include <vector>

namespace detail {

// Node kinds. A node is three units (kind, next offset high byte, next
// offset low byte) followed by its operand.
enum NodeKind : char16_t {
  kEnd = 0,       // the match succeeds
  kBol = 1,       // start of the text only
  kEol = 2,       // the terminator only
  kAny = 3,       // any unit but the terminator
  kAnyOf = 4,     // a unit of the zero-terminated operand set
  kAnyBut = 5,    // a unit, not the terminator, outside the operand set
  kBranch = 6,    // an alternative; the operand is its sequence
  kBack = 7,      // empty; the next offset counts backwards
  kExactly = 8,   // the zero-terminated literal operand
  kNothing = 9,   // empty
  kStar = 10,     // operand node (one unit wide) zero or more times, greedy
  kPlus = 11,     // the same, one or more times
  kOpen = 100,    // kOpen + n: group n starts (1..99)
  kClose = 200,   // kClose + n: group n ends
};

inline constexpr char16_t kMagic = 156;
// Group 0 (the whole match) and groups 1..99.
inline constexpr int kMaxGroups = 100;
// Offsets are two bytes; this keeps every one of them positive and small.
inline constexpr uint32_t kMaxProgramUnits = 32766;
inline constexpr uint32_t kNodeHeaderUnits = 3;

struct Program {
  // Where each group started and ended in the text of the last attempt.
  const char16_t* startp[kMaxGroups] = {};
  const char16_t* endp[kMaxGroups] = {};
  // Number of groups plus one.
  int32_t groupCount = 0;
  // The unit every match starts with, or 0.
  char16_t firstUnit = 0;
  // Every match starts at the start of the text.
  bool anchored = false;
  // When not empty, a bit per 16-bit unit: every match starts with a unit
  // whose bit is set (and none is empty), so other positions are skipped.
  std::vector<uint64_t> firstUnits;
  // A literal every match contains: its index in code, and its length
  // (0 when there is none).
  uint32_t requiredLiteral = 0;
  uint32_t requiredLength = 0;
  // kMagic, then the nodes.
  std::vector<char16_t> code;
};

inline bool InUnitSet(const std::vector<uint64_t>& set, char16_t unit) {
  return (set[unit >> 6] >> (unit & 63)) & 1;
}

inline char16_t OpOf(const char16_t* node) { return node[0]; }
inline const char16_t* OperandOf(const char16_t* node) { return node + kNodeHeaderUnits; }
inline uint32_t NextOffsetOf(const char16_t* node) {
  return (static_cast<uint32_t>(node[1] & 0xFF) << 8) | (node[2] & 0xFF);
}
// The next node of the sequence, or null.
inline const char16_t* NextNode(const char16_t* node) {
  const uint32_t offset = NextOffsetOf(node);
  if (offset == 0) return nullptr;
  return OpOf(node) == kBack ? node - offset : node + offset;
}

}  // namespace detail
