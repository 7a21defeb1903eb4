#include "core/regex/regexp_compiler.h"

#include <algorithm>

#include "core/unicode/wide_text.h"

// A two-pass compiler in the manner of Henry Spencer's regexp: the first pass
// only counts the units the program needs, the second emits them into a
// buffer of exactly that size. Nodes are referred to by their index in the
// program; while counting every node is the dummy index 0 and linking does
// nothing.

namespace detail {
namespace {

// What a parsed part is known to do.
constexpr int kWorst = 0;     // nothing known
constexpr int kHasWidth = 1;  // never matches the empty string
constexpr int kSimple = 2;    // matches exactly one unit: fit for kStar and kPlus
constexpr int kSpStart = 4;   // starts with a repetition

constexpr int32_t kNoNode = -1;

bool IsRepeat(char16_t c) { return c == u'*' || c == u'+' || c == u'?'; }

bool IsMeta(char16_t c) {
  switch (c) {
    case u'^': case u'$': case u'.': case u'[': case u'(': case u')':
    case u'|': case u'?': case u'+': case u'*': case u'\\':
      return true;
    default:
      return false;
  }
}

class Compiler {
 public:
  // Counts when code is null, else writes into code, which must have the
  // size the counting pass found.
  Compiler(const char16_t* pattern, std::vector<char16_t>* code) : parse_(pattern), code_(code) {}

  // Parses the whole pattern; false when it does not compile.
  bool Run() {
    emit(kMagic);
    if (reg(false, &flags_) == kNoNode || tooLong_) return false;
    if (!counting() && size_ != code_->size()) return false;  // the passes disagree
    return size_ <= kMaxProgramUnits;
  }

  uint32_t size() const { return size_; }
  int32_t groupCount() const { return groups_; }
  // What is known about the whole expression (after Run).
  int flags() const { return flags_; }

 private:
  bool counting() const { return code_ == nullptr; }

  void emit(char16_t unit) {
    if (!counting() && size_ < code_->size()) (*code_)[size_] = unit;
    ++size_;
  }

  // Units first..last (first may exceed last: nothing).
  void emitRange(uint32_t first, uint32_t last) {
    if (first > last) return;
    if (counting()) {
      size_ += last - first + 1;
      if (size_ > kMaxProgramUnits) tooLong_ = true;
      return;
    }
    for (uint32_t unit = first; unit <= last; ++unit) emit(static_cast<char16_t>(unit));
  }

  int32_t node(char16_t op) {
    const int32_t at = counting() ? 0 : static_cast<int32_t>(size_);
    emit(op);
    emit(0);
    emit(0);
    return at;
  }

  // Puts a node in front of the operand node, moving everything after it.
  void insertNode(char16_t op, int32_t operand) {
    if (counting() || size_ + kNodeHeaderUnits > code_->size()) {
      size_ += kNodeHeaderUnits;
      return;
    }
    auto at = code_->begin() + operand;
    std::copy_backward(at, code_->begin() + size_, code_->begin() + size_ + kNodeHeaderUnits);
    at[0] = op;
    at[1] = 0;
    at[2] = 0;
    size_ += kNodeHeaderUnits;
  }

  int32_t next(int32_t p) const {
    const char16_t* node = code_->data() + p;
    const uint32_t offset = NextOffsetOf(node);
    if (offset == 0) return kNoNode;
    return OpOf(node) == kBack ? p - static_cast<int32_t>(offset) : p + static_cast<int32_t>(offset);
  }

  // Links the last node of the chain that starts at p to val.
  void tail(int32_t p, int32_t val) {
    if (counting()) return;
    int32_t scan = p;
    for (int32_t t = next(scan); t != kNoNode; t = next(scan)) scan = t;
    const uint32_t offset = (*code_)[scan] == kBack ? scan - val : val - scan;
    (*code_)[scan + 1] = static_cast<char16_t>((offset >> 8) & 0xFF);
    (*code_)[scan + 2] = static_cast<char16_t>(offset & 0xFF);
  }

  // tail() on the operand of a branch; nothing for other nodes.
  void operandTail(int32_t p, int32_t val) {
    if (counting() || p == kNoNode || (*code_)[p] != kBranch) return;
    tail(p + static_cast<int32_t>(kNodeHeaderUnits), val);
  }

  // expression: branch ("|" branch)*; a group when paren is set.
  int32_t reg(bool paren, int* flagp) {
    *flagp = kHasWidth;
    int32_t ret = kNoNode;
    int32_t groupNumber = 0;
    if (paren) {
      if (groups_ >= kMaxGroups) return kNoNode;
      groupNumber = groups_++;
      ret = node(static_cast<char16_t>(kOpen + groupNumber));
    }
    int flags;
    int32_t br = branch(&flags);
    if (br == kNoNode) return kNoNode;
    if (ret != kNoNode) {
      tail(ret, br);
    } else {
      ret = br;
    }
    if (!(flags & kHasWidth)) *flagp &= ~kHasWidth;
    *flagp |= flags & kSpStart;
    while (*parse_ == u'|') {
      ++parse_;
      br = branch(&flags);
      if (br == kNoNode) return kNoNode;
      tail(ret, br);
      if (!(flags & kHasWidth)) *flagp &= ~kHasWidth;
      *flagp |= flags & kSpStart;
    }
    const int32_t ender = node(static_cast<char16_t>(paren ? kClose + groupNumber : kEnd));
    tail(ret, ender);
    if (!counting()) {
      for (int32_t b = ret; b != kNoNode; b = next(b)) operandTail(b, ender);
    }
    if (paren) {
      if (*parse_ != u')') return kNoNode;
      ++parse_;
    } else if (*parse_ != 0) {
      return kNoNode;  // an unmatched ")"
    }
    return ret;
  }

  // branch: piece*; an empty branch matches the empty string.
  int32_t branch(int* flagp) {
    *flagp = kWorst;
    const int32_t ret = node(kBranch);
    int32_t chain = kNoNode;
    while (*parse_ != 0 && *parse_ != u'|' && *parse_ != u')') {
      int flags;
      const int32_t latest = piece(&flags);
      if (latest == kNoNode) return kNoNode;
      *flagp |= flags & kHasWidth;
      if (chain == kNoNode) {
        *flagp |= flags & kSpStart;
      } else {
        tail(chain, latest);
      }
      chain = latest;
    }
    if (chain == kNoNode) node(kNothing);
    return ret;
  }

  // piece: atom, optionally followed by "*", "+" or "?".
  int32_t piece(int* flagp) {
    int flags;
    const int32_t ret = atom(&flags);
    if (ret == kNoNode) return kNoNode;
    const char16_t op = *parse_;
    if (!IsRepeat(op)) {
      *flagp = flags;
      return ret;
    }
    if (!(flags & kHasWidth) && op != u'?') return kNoNode;  // "*" or "+" of something that can be empty
    *flagp = op != u'+' ? (kWorst | kSpStart) : (kWorst | kHasWidth);

    if (op == u'*' && (flags & kSimple)) {
      insertNode(kStar, ret);
    } else if (op == u'*') {
      // x* as (x&|), & meaning "loop back".
      insertNode(kBranch, ret);
      operandTail(ret, node(kBack));
      operandTail(ret, ret);
      tail(ret, node(kBranch));
      tail(ret, node(kNothing));
    } else if (op == u'+' && (flags & kSimple)) {
      insertNode(kPlus, ret);
    } else if (op == u'+') {
      // x+ as x(&|).
      const int32_t next = node(kBranch);
      tail(ret, next);
      tail(node(kBack), ret);
      tail(next, node(kBranch));
      tail(ret, node(kNothing));
    } else {
      // x? as (x|).
      insertNode(kBranch, ret);
      tail(ret, node(kBranch));
      const int32_t next = node(kNothing);
      tail(ret, next);
      operandTail(ret, next);
    }
    ++parse_;
    if (IsRepeat(*parse_)) return kNoNode;  // "a**", "a+?"
    return ret;
  }

  int32_t atom(int* flagp) {
    *flagp = kWorst;
    const char16_t c = *parse_;
    switch (c) {
      case u'^':
        ++parse_;
        return node(kBol);
      case u'$':
        ++parse_;
        return node(kEol);
      case u'.':
        ++parse_;
        *flagp |= kHasWidth | kSimple;
        return node(kAny);
      case u'[':
        ++parse_;
        return bracket(flagp);
      case u'(': {
        ++parse_;
        int flags;
        const int32_t ret = reg(true, &flags);
        if (ret == kNoNode) return kNoNode;
        *flagp |= flags & (kHasWidth | kSpStart);
        return ret;
      }
      case 0:
      case u'|':
      case u')':
      case u'?':
      case u'+':
      case u'*':
        return kNoNode;  // a repetition of nothing; the others cannot reach here
      case u'\\': {
        ++parse_;
        if (*parse_ == 0) return kNoNode;
        const int32_t ret = node(kExactly);
        emit(*parse_++);
        emit(0);
        *flagp |= kHasWidth | kSimple;
        return ret;
      }
      default: {
        uint32_t length = 0;
        while (parse_[length] != 0 && !IsMeta(parse_[length])) ++length;
        // Leave the last unit of a run to a repetition that follows it.
        if (length > 1 && IsRepeat(parse_[length])) --length;
        *flagp |= kHasWidth;
        if (length == 1) *flagp |= kSimple;
        const int32_t ret = node(kExactly);
        for (; length > 0; --length) emit(*parse_++);
        emit(0);
        return ret;
      }
    }
  }

  // After "[": members up to "]". A "]" or "-" written first is a member;
  // a backslash makes the next unit a member; "a-b" adds a..b.
  int32_t bracket(int* flagp) {
    int32_t ret;
    if (*parse_ == u'^') {
      ret = node(kAnyBut);
      ++parse_;
    } else {
      ret = node(kAnyOf);
    }
    if (*parse_ == u']' || *parse_ == u'-') emit(*parse_++);
    while (*parse_ != 0 && *parse_ != u']') {
      if (*parse_ == u'-') {
        ++parse_;
        if (*parse_ == u']' || *parse_ == 0) {
          emit(u'-');
          continue;
        }
        // The unit written just before the "-" starts the range and is
        // already a member.
        const char16_t first = parse_[-2];
        char16_t last = *parse_;
        if (last == u'\\') {
          ++parse_;
          last = *parse_;
          if (last == 0) return kNoNode;
        }
        if (first > last) return kNoNode;
        emitRange(uint32_t{first} + 1, last);
        if (tooLong_) return kNoNode;
        ++parse_;
      } else if (*parse_ == u'\\') {
        ++parse_;
        if (*parse_ == 0) return kNoNode;
        emit(*parse_++);
      } else {
        emit(*parse_++);
      }
    }
    emit(0);
    if (*parse_ != u']') return kNoNode;
    ++parse_;
    *flagp |= kHasWidth | kSimple;
    return ret;
  }

  const char16_t* parse_;
  std::vector<char16_t>* code_;
  uint32_t size_ = 0;
  int32_t groups_ = 1;
  bool tooLong_ = false;
  int flags_ = kWorst;
};

constexpr size_t kUnitSetWords = 65536 / 64;

void AddUnit(std::vector<uint64_t>& set, char16_t unit) { set[unit >> 6] |= uint64_t{1} << (unit & 63); }

// Adds the units a one-unit node can match; false for kAny, which takes
// nearly every unit, so that knowing the first unit gains nothing.
bool AddUnitsOf(const char16_t* node, std::vector<uint64_t>& set) {
  const char16_t* operand = OperandOf(node);
  switch (OpOf(node)) {
    case kExactly:
      AddUnit(set, operand[0]);
      return true;
    case kAnyOf:
      for (const char16_t* p = operand; *p != 0; ++p) AddUnit(set, *p);
      return true;
    case kAnyBut: {
      std::vector<uint64_t> excluded(kUnitSetWords);
      for (const char16_t* p = operand; *p != 0; ++p) AddUnit(excluded, *p);
      excluded[0] |= 1;  // the terminator is never matched
      for (size_t i = 0; i < kUnitSetWords; ++i) set[i] |= ~excluded[i];
      return true;
    }
    default:
      return false;
  }
}

// The units a match can start with: every node reachable from the start
// without consuming a unit is followed (groups, alternatives, optional and
// starred items, loops back), and the first consuming node of each path
// adds what it can match. Empty when a match may consume nothing first (it
// can be empty, or needs only the end of the text), when it may start with
// any unit, or when the program is not understood: then every position is
// tried, as without the set.
std::vector<uint64_t> FirstUnitsOf(const Program& program) {
  std::vector<uint64_t> set(kUnitSetWords);
  const char16_t* const code = program.code.data();
  const size_t size = program.code.size();
  std::vector<bool> seen(size);
  std::vector<const char16_t*> pending{code + 1};
  while (!pending.empty()) {
    const char16_t* node = pending.back();
    pending.pop_back();
    if (!node || node < code + 1 || node + kNodeHeaderUnits > code + size) return {};
    const auto at = static_cast<size_t>(node - code);
    if (seen[at]) continue;
    seen[at] = true;
    const char16_t op = OpOf(node);
    const char16_t* next = NextNode(node);
    switch (op) {
      case kExactly:
      case kAnyOf:
      case kAnyBut:
        AddUnitsOf(node, set);
        break;
      case kStar:
        if (!AddUnitsOf(OperandOf(node), set)) return {};
        pending.push_back(next);
        break;
      case kPlus:
        if (!AddUnitsOf(OperandOf(node), set)) return {};
        break;
      case kBranch:
        // The matcher tries each alternative of a chain; a lone branch is
        // entered directly. Either way each alternative runs on to the end.
        pending.push_back(OperandOf(node));
        if (next && OpOf(next) == kBranch) pending.push_back(next);
        break;
      case kBol:
      case kNothing:
      case kBack:
        pending.push_back(next);
        break;
      default:
        if ((op > kOpen && op < kOpen + kMaxGroups) || (op > kClose && op < kClose + kMaxGroups)) {
          pending.push_back(next);
          break;
        }
        return {};  // kEnd, kEol, kAny or a damaged program
    }
  }
  return set;
}

// First unit, anchoring, first-unit set and required literal.
void LearnAboutMatches(Program& program, int flags) {
  const char16_t* first = program.code.data() + 1;  // the first top-level branch
  const char16_t* after = NextNode(first);
  const bool oneAlternative = after && OpOf(after) == kEnd;
  if (oneAlternative) {
    const char16_t* scan = OperandOf(first);
    if (OpOf(scan) == kExactly) {
      program.firstUnit = *OperandOf(scan);
    } else if (OpOf(scan) == kBol) {
      program.anchored = true;
    }
  }
  if (program.firstUnit == 0 && !program.anchored) program.firstUnits = FirstUnitsOf(program);
  if (!oneAlternative || !(flags & kSpStart)) return;
  // A leading repetition makes every position a likely start; look for the
  // longest literal at the top level, which every match must contain (the
  // later one on equal lengths): a text without it is refused in one pass.
  const char16_t* longest = nullptr;
  uint32_t length = 0;
  for (const char16_t* scan = OperandOf(first); scan; scan = NextNode(scan)) {
    if (OpOf(scan) != kExactly) continue;
    const uint32_t n = WideStrLen(OperandOf(scan));
    if (n >= length) {
      longest = OperandOf(scan);
      length = n;
    }
  }
  if (longest) {
    program.requiredLiteral = static_cast<uint32_t>(longest - program.code.data());
    program.requiredLength = length;
  }
}

}  // namespace

std::unique_ptr<Program> CompileRegExp(const char16_t* pattern) {
  if (!pattern) return nullptr;
  Compiler counter(pattern, nullptr);
  if (!counter.Run()) return nullptr;

  auto program = std::make_unique<Program>();
  program->code.assign(counter.size(), 0);
  Compiler writer(pattern, &program->code);
  if (!writer.Run()) return nullptr;
  program->groupCount = writer.groupCount();
  LearnAboutMatches(*program, writer.flags());
  return program;
}

}  // namespace detail
