/*
 * Runs a compiled program over a zero-terminated text by backtracking. search() picks start
 * positions from what the compiler learned about the pattern, and tryAt() runs the nodes from each
 * one. match() and matchSequence() call each other where a choice may have to be undone or a group
 * position recorded, and share input_ as the current position. Spending the step or depth budget
 * sets limit_, which callers check before they try another alternative or start.
 */
#include "core/regex/regexp_matcher.h"

#include <algorithm>

#include "core/unicode/wide_text.h"

namespace detail {
namespace {

// State of one search. steps_ and furthest_ carry over from one start position to the next, so the
// budget covers the whole search and not each attempt.
class Matcher {
 public:
  Matcher(Program& program, const char16_t* text, bool notBol)
      : program_(program), text_(text), bol_(notBol ? nullptr : text), furthest_(text) {}

  SearchOutcome Search() {
    SearchOutcome outcome;
    outcome.matched = search();
    outcome.limit = limit_;
    return outcome;
  }

 private:
  bool search() {
    if (program_.requiredLength != 0 && !containsRequiredLiteral()) return false;
    // kBol holds at the start of the text only, so one attempt decides.
    if (program_.anchored) return tryAt(text_);
    const char16_t* s = text_;
    if (program_.firstUnit != 0) {
      for (; *s != 0; ++s) {
        if (*s != program_.firstUnit) continue;
        if (tryAt(s)) return true;
        if (gaveUp()) return false;
      }
      return false;
    }
    if (!program_.firstUnits.empty()) {
      // No match is empty here, so the terminator is never a start.
      for (; *s != 0; ++s) {
        if (!InUnitSet(program_.firstUnits, *s)) continue;
        if (tryAt(s)) return true;
        if (gaveUp()) return false;
      }
      return false;
    }
    // The terminator's position is tried too, so that "$" or an empty match can succeed there:
    // "ab" has the starts 0, 1 and 2.
    do {
      if (tryAt(s)) return true;
      if (gaveUp()) return false;
    } while (*s++ != 0);
    return false;
  }

  bool containsRequiredLiteral() const {
    const char16_t* literal = program_.code.data() + program_.requiredLiteral;
    for (const char16_t* s = text_; *s != 0; ++s) {
      if (*s == literal[0] && WideStrNCompare(s, literal, program_.requiredLength) == 0) return true;
    }
    return false;
  }

  // Group positions are cleared first because matchSequence() fills only null slots; one left from
  // a failed start would stick. The nodes begin at index 1, after kMagic.
  bool tryAt(const char16_t* at) {
    input_ = at;
    reached(at);
    const int32_t groups = std::clamp(program_.groupCount, 1, kMaxGroups);
    std::fill(program_.startp, program_.startp + groups, nullptr);
    std::fill(program_.endp, program_.endp + groups, nullptr);
    if (!match(program_.code.data() + 1)) return false;
    program_.startp[0] = at;
    program_.endp[0] = input_;
    return true;
  }

  bool gaveUp() const { return limit_ != MatchLimit::kNone; }

  bool giveUp(MatchLimit why) {
    limit_ = why;
    return false;
  }

  // Counts one step; false once the budget is spent.
  bool step(uint64_t n = 1) {
    steps_ += n;
    return steps_ <= stepLimit_ || giveUp(MatchLimit::kSteps);
  }

  // Only new ground raises the budget: reaching unit 10 allows 4194304 + 64 * 10 = 4194944 steps,
  // and going over the same text again adds nothing.
  void reached(const char16_t* p) {
    if (p <= furthest_) return;
    furthest_ = p;
    stepLimit_ = kMatchStepBase + kMatchStepsPerUnit * static_cast<uint64_t>(p - text_);
  }

  void advance(uint32_t n) {
    input_ += n;
    reached(input_);
  }

  // Whether unit is in the zero-terminated set; long sets cost steps too.
  bool inSet(const char16_t* set, char16_t unit) {
    const char16_t* p = set;
    while (*p != 0 && *p != unit) ++p;
    const auto scanned = static_cast<uint64_t>(p - set);
    // Scanning past 40 members costs 2 extra steps, past fewer than 16 none.
    if (scanned >= 16) step(scanned / 16);
    return *p != 0;
  }

  // How many units from input_ the one-unit node matches in a row; moves
  // input_ past them.
  uint32_t repeat(const char16_t* node) {
    const char16_t* scan = input_;
    const char16_t* operand = OperandOf(node);
    switch (OpOf(node)) {
      case kAny:
        while (*scan != 0) ++scan;
        break;
      case kExactly:
        while (*scan == *operand) ++scan;  // the operand unit is never 0
        break;
      case kAnyOf:
        while (*scan != 0 && inSet(operand, *scan)) ++scan;
        break;
      case kAnyBut:
        while (*scan != 0 && !inSet(operand, *scan)) ++scan;
        break;
      default:
        break;
    }
    const auto count = static_cast<uint32_t>(scan - input_);
    // Advance before charging, so the units just reached raise the budget first. A run of 5000000
    // units charged first would exceed the base of 4194304 and end the search.
    advance(count);
    step(count);
    return count;
  }

  // Matches the sequence from node on at input_; on failure input_ may have
  // moved (callers restore it).
  bool match(const char16_t* node) {
    if (depth_ >= kMatchDepthLimit) return giveUp(MatchLimit::kDepth);
    ++depth_;
    const bool matched = matchSequence(node);
    --depth_;
    return matched;
  }

  // Follows the next links in a loop and recurses only for alternatives, repetitions and groups,
  // which keeps plain sequences from using up depth.
  bool matchSequence(const char16_t* scan) {
    while (scan) {
      if (!step()) return false;
      const char16_t* next = NextNode(scan);
      const char16_t op = OpOf(scan);
      switch (op) {
        case kBol:
          if (input_ != bol_) return false;
          break;
        case kEol:
          if (*input_ != 0) return false;
          break;
        case kAny:
          if (*input_ == 0) return false;
          advance(1);
          break;
        case kExactly: {
          const char16_t* literal = OperandOf(scan);
          if (*literal != *input_) return false;
          const uint32_t length = WideStrLen(literal);
          if (length > 1 && WideStrNCompare(literal, input_, length) != 0) return false;
          advance(length);
          break;
        }
        case kAnyOf:
          if (*input_ == 0 || !inSet(OperandOf(scan), *input_)) return false;
          advance(1);
          break;
        case kAnyBut:
          if (*input_ == 0 || inSet(OperandOf(scan), *input_)) return false;
          advance(1);
          break;
        case kNothing:
        case kBack:
          break;
        case kBranch:
          if (!next || OpOf(next) != kBranch) {
            next = OperandOf(scan);  // a single alternative: no choice to undo
          } else {
            // An alternative's operand links on to whatever follows the branches, so true here
            // means the rest of the program matched as well. For (a|ab)c on "abc", "a" succeeds
            // but "c" then fails on "b"; input_ goes back and "ab" is tried.
            do {
              const char16_t* save = input_;
              if (match(OperandOf(scan))) return true;
              if (gaveUp()) return false;
              input_ = save;
              scan = NextNode(scan);
            } while (scan && OpOf(scan) == kBranch);
            return false;
          }
          break;
        case kStar:
        case kPlus: {
          // Take as many as possible, then give back one at a time; when a
          // literal follows, only try where its first unit is next.
          const char16_t nextUnit = next && OpOf(next) == kExactly ? *OperandOf(next) : 0;
          const uint32_t least = op == kStar ? 0 : 1;
          const char16_t* save = input_;
          uint32_t count = repeat(OperandOf(scan));
          if (gaveUp()) return false;
          // For a*ab on "aaab", count starts at 3, where "b" is not the wanted "a"; at 2 the
          // literal "ab" fits.
          while (count >= least) {
            input_ = save + count;
            if (nextUnit == 0 || *input_ == nextUnit) {
              if (match(next)) return true;
              if (gaveUp()) return false;
            }
            // count is unsigned and least is 0 for kStar, so without the zero test the decrement
            // would wrap and the loop go on.
            if (count == 0 || !step()) return false;
            --count;
          }
          return false;
        }
        case kEnd:
          return true;
        default:
          if (op > kOpen && op < kOpen + kMaxGroups) {
            // Recorded on the way back, so a group in a loop keeps its
            // last iteration.
            const int group = op - kOpen;
            const char16_t* save = input_;
            if (!match(next)) return false;
            // The last iteration returns first and fills the slot; earlier ones find it taken. For
            // (a|b)* on "ab", group 1 starts at 1. A failed path records nothing, so there is
            // nothing to undo.
            if (!program_.startp[group]) program_.startp[group] = save;
            return true;
          }
          if (op > kClose && op < kClose + kMaxGroups) {
            const int group = op - kClose;
            const char16_t* save = input_;
            if (!match(next)) return false;
            if (!program_.endp[group]) program_.endp[group] = save;
            return true;
          }
          return false;  // not a node kind: a damaged program
      }
      scan = next;
    }
    return false;  // a sequence without an end: a damaged program
  }

  Program& program_;
  const char16_t* const text_;
  // Where kBol matches; null under notBol, which no input position equals.
  const char16_t* const bol_;
  // After a successful match() from tryAt(), this is the end of the match.
  const char16_t* input_ = nullptr;
  const char16_t* furthest_;
  uint64_t steps_ = 0;
  uint64_t stepLimit_ = kMatchStepBase;
  uint32_t depth_ = 0;
  MatchLimit limit_ = MatchLimit::kNone;
};

}  // namespace

// A null text or a program without kMagic reports no match and no limit. Positions are written
// into the program, so searches running at the same time must not share one.
SearchOutcome SearchProgram(Program& program, const char16_t* text, bool notBol) {
  if (!text || program.code.empty() || program.code[0] != kMagic) return {};
  return Matcher(program, text, notBol).Search();
}

}  // namespace detail
