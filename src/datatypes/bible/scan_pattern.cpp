#include "datatypes/bible/scan_pattern.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <climits>

namespace DataTypeBibleImpl {
namespace {

// Deeper nesting than any record uses, or more name prefixes than all the
// records hold together, is not read as a name list.
constexpr int kMaxGroupDepth = 32;
constexpr std::size_t kMaxTreeNodes = std::size_t{1} << 17;

// Case-insensitive matching may turn one pattern character into up to three
// text characters ("ß" matches "ss").
constexpr std::size_t kCaseExpansion = 3;

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiAlnum(char16_t c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }
// ICU's "\w" among ASCII characters.
bool IsAsciiWord(char16_t c) { return IsAsciiAlnum(c) || c == u'_'; }
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c; }

// A superset of what the pattern's "[0-9]" and its names' digits match:
// every decimal digit, full-width and native ones included.
bool IsDigitUnit(char16_t c) { return IsAsciiDigit(c) || (c >= 0x80 && u_isdigit(c)); }

// Tree nodes that the names read so far may end at, ascending.
using NodeSet = std::vector<int32_t>;

void Merge(NodeSet& into, const NodeSet& from) {
  into.insert(into.end(), from.begin(), from.end());
  std::sort(into.begin(), into.end());
  into.erase(std::unique(into.begin(), into.end()), into.end());
}

// Reads an alternation of literal names with groups, "|" and "?" into a name
// tree, keeping the rest of what ScanNameShape needs. Anything else ends the
// reading as not a name list.
class NameListReader {
 public:
  explicit NameListReader(std::u16string_view text) : text_(text) {}

  struct Extent {
    std::size_t maxUnits = 0;
    bool canBeEmpty = true;
  };

  std::optional<ScanNameShape> Read() {
    ScanNameShape shape;
    tree_ = &shape.names;
    NodeSet ends;
    const Extent names = Alternation(0, {ScanNameTree::kRoot}, ends);
    if (!ok_ || at_ != text_.size() || names.canBeEmpty) return std::nullopt;
    for (int32_t node : ends) shape.names.markComplete(node);
    shape.maxNameUnits = names.maxUnits * kCaseExpansion;
    shape.asciiInside = inside_;
    return shape;
  }

 private:
  Extent Alternation(int depth, const NodeSet& from, NodeSet& to) {
    Extent all = Sequence(depth, from, to);
    while (ok_ && at_ < text_.size() && text_[at_] == u'|') {
      ++at_;
      NodeSet more;
      const Extent next = Sequence(depth, from, more);
      Merge(to, more);
      all.maxUnits = std::max(all.maxUnits, next.maxUnits);
      all.canBeEmpty = all.canBeEmpty || next.canBeEmpty;
    }
    return all;
  }

  Extent Sequence(int depth, const NodeSet& from, NodeSet& to) {
    Extent sequence;
    NodeSet current = from;
    while (ok_ && at_ < text_.size() && text_[at_] != u'|' && text_[at_] != u')') {
      NodeSet next;
      Extent atom = Atom(depth, current, next);
      if (at_ < text_.size() && text_[at_] == u'?') {
        ++at_;
        atom.canBeEmpty = true;
        Merge(next, current);
      }
      current = std::move(next);
      sequence.maxUnits += atom.maxUnits;
      sequence.canBeEmpty = sequence.canBeEmpty && atom.canBeEmpty;
    }
    to = std::move(current);
    return sequence;
  }

  Extent Atom(int depth, const NodeSet& from, NodeSet& to) {
    const char16_t c = text_[at_];
    if (c == u'(') {
      ++at_;
      if (depth >= kMaxGroupDepth || (at_ < text_.size() && text_[at_] == u'?')) return Fail();
      const Extent group = Alternation(depth + 1, from, to);
      if (at_ >= text_.size() || text_[at_] != u')') return Fail();
      ++at_;
      return group;
    }
    if (c == u'\\') {
      // Only escaped punctuation stands for itself; "\b", "\d", "\u" do not.
      if (at_ + 1 >= text_.size() || text_[at_ + 1] >= 0x80 || IsAsciiAlnum(text_[at_ + 1])) return Fail();
      at_ += 2;
      return Literal(text_[at_ - 1], from, to);
    }
    if (std::u16string_view(u"*+{}[].^$?").find(c) != std::u16string_view::npos || U16_IS_SURROGATE(c)) {
      return Fail();
    }
    ++at_;
    return Literal(c, from, to);
  }

  Extent Literal(char16_t c, const NodeSet& from, NodeSet& to) {
    to.clear();
    if (c >= 0x80) {
      for (int32_t node : from) tree_->markOpen(node);
    } else {
      if (!IsAsciiAlnum(c)) inside_.set(c);
      for (int32_t node : from) {
        const int32_t child = tree_->addChild(node, AsciiLower(c));
        if (child < 0) return Fail();
        to.push_back(child);
      }
      std::sort(to.begin(), to.end());
    }
    return Extent{1, false};
  }

  Extent Fail() {
    ok_ = false;
    at_ = text_.size();
    return {};
  }

  std::u16string_view text_;
  std::size_t at_ = 0;
  bool ok_ = true;
  std::bitset<128> inside_;
  ScanNameTree* tree_ = nullptr;
};

// Every "(" of a pattern of the records' shape opens a group (the name part
// has no character classes and the tail's hold no parenthesis): make each
// one not capture.
std::u16string WithoutCaptures(std::u16string_view pattern) {
  std::u16string rewritten;
  rewritten.reserve(pattern.size() * 2);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    rewritten += pattern[i];
    if (pattern[i] == u'\\' && i + 1 < pattern.size()) {
      rewritten += pattern[++i];
    } else if (pattern[i] == u'(') {
      rewritten += u"?:";
    }
  }
  return rewritten;
}

icu::RegexPattern* CompileIgnoringCase(std::u16string_view source, UParseError& parseError, UErrorCode& status) {
  icu::RegexPattern* compiled =
      icu::RegexPattern::compile(icu::UnicodeString(source.data(), static_cast<int32_t>(source.size())),
                                 UREGEX_CASE_INSENSITIVE, parseError, status);
  if (U_FAILURE(status)) {
    delete compiled;
    return nullptr;
  }
  if (compiled == nullptr) status = U_MEMORY_ALLOCATION_ERROR;
  return compiled;
}

}  // namespace

int32_t ScanNameTree::child(int32_t index, char16_t unit) const {
  for (const auto& [childUnit, child] : node(index).children) {
    if (childUnit == unit) return child;
  }
  return -1;
}

int32_t ScanNameTree::addChild(int32_t index, char16_t unit) {
  const int32_t existing = child(index, unit);
  if (existing >= 0) return existing;
  if (nodes_.size() >= kMaxTreeNodes) return -1;
  const auto added = static_cast<int32_t>(nodes_.size());
  nodes_.emplace_back();
  nodes_[static_cast<std::size_t>(index)].children.emplace_back(unit, added);
  return added;
}

std::optional<ScanNameShape> ReadScanNameShape(std::u16string_view pattern) {
  constexpr std::u16string_view kHead = u"\\b(";
  if (pattern.size() < kHead.size() + 1 + kScanPatternTail.size() || !pattern.starts_with(kHead) ||
      !pattern.ends_with(kScanPatternTail)) {
    return std::nullopt;
  }
  const std::size_t close = pattern.size() - kScanPatternTail.size() - 1;
  if (pattern[close] != u')') return std::nullopt;
  return NameListReader(pattern.substr(kHead.size(), close - kHead.size())).Read();
}

std::unique_ptr<ScanPattern> ScanPattern::Compile(std::u16string_view source, UErrorCode& status,
                                                  UParseError& parseError) {
  status = U_ZERO_ERROR;
  parseError = UParseError{};
  // Each "(" may become "(?:".
  if (source.size() > INT32_MAX / 3) {
    status = U_INDEX_OUTOFBOUNDS_ERROR;
    return nullptr;
  }
  std::unique_ptr<ScanPattern> pattern(new ScanPattern);
  pattern->shape_ = ReadScanNameShape(source);
  if (pattern->shape_) {
    // The same pattern with groups that capture nothing: ICU copies every
    // capture slot at each alternative it tries, which made it ten times
    // slower, and no one reads the groups.
    pattern->regex_.reset(CompileIgnoringCase(WithoutCaptures(source), parseError, status));
    if (pattern->regex_ != nullptr) return pattern;
    // Report ICU's complaint about the pattern as written.
    status = U_ZERO_ERROR;
    parseError = UParseError{};
  }
  pattern->regex_.reset(CompileIgnoringCase(source, parseError, status));
  if (pattern->regex_ == nullptr) return nullptr;
  return pattern;
}

ScanMatcher::ScanMatcher(const ScanPattern& pattern, std::u16string_view text) : pattern_(pattern), text_(text) {
  UErrorCode status = U_ZERO_ERROR;
  utext_.adoptInstead(
      utext_openUChars(nullptr, text_.empty() ? u"" : text_.data(), static_cast<int64_t>(text_.size()), &status));
  if (U_SUCCESS(status)) matcher_.reset(pattern_.regex().matcher(status));
  if (U_SUCCESS(status) && matcher_ == nullptr) status = U_MEMORY_ALLOCATION_ERROR;
  if (U_SUCCESS(status)) {
    matcher_->reset(utext_.getAlias());
    matcher_->setTimeLimit(kScanTimeLimit, status);
    matcher_->setStackLimit(kScanStackLimit, status);
  }
  stopStatus_ = U_FAILURE(status) ? status : U_ZERO_ERROR;
}

bool ScanMatcher::Next(ScanMatch& match) {
  const std::size_t size = text_.size();
  if (U_FAILURE(stopStatus_)) return false;
  if (!pattern_.shape()) {
    for (; frontier_ < size; ++frontier_) {
      if (MayStartAt(frontier_) && TryAt(frontier_, match)) return true;
      if (U_FAILURE(stopStatus_)) return false;
    }
    return false;
  }
  while (frontier_ < size) {
    std::size_t digit = frontier_;
    while (digit < size && !IsDigitUnit(text_[digit])) ++digit;
    if (digit == size) break;
    for (std::size_t start = WindowStart(digit); start <= digit; ++start) {
      if (MayStartAt(start) && TryAt(start, match)) return true;
      if (U_FAILURE(stopStatus_)) return false;
    }
    frontier_ = digit + 1;
  }
  frontier_ = size;
  return false;
}

bool ScanMatcher::TryAt(std::size_t start, ScanMatch& match) {
  UErrorCode status = U_ZERO_ERROR;
  const bool found = matcher_->lookingAt(static_cast<int64_t>(start), status);
  if (U_SUCCESS(status) && found) {
    match.start = static_cast<std::size_t>(matcher_->start64(status));
    match.end = static_cast<std::size_t>(matcher_->end64(status));
  }
  if (U_FAILURE(status)) {
    stopStatus_ = status;
    stopPosition_ = start;
    return false;
  }
  if (!found) return false;
  // An empty match (only a pattern of another shape can give one) moves on
  // by one, as ICU's own search does.
  frontier_ = match.end > match.start ? match.end : match.end + 1;
  return true;
}

// Whether a match could start here. ICU never starts inside a surrogate
// pair. With the name shape known, a start must be a word boundary ("\b",
// decided here only when both characters around it are ASCII) where a name
// and the start of the tail stand.
bool ScanMatcher::MayStartAt(std::size_t position) const {
  const char16_t c = text_[position];
  if (U16_IS_TRAIL(c) && position > 0 && U16_IS_LEAD(text_[position - 1])) return false;
  if (!pattern_.shape()) return true;
  if (c < 0x80) {
    const bool boundary = position == 0
                              ? IsAsciiWord(c)
                              : text_[position - 1] >= 0x80 || IsAsciiWord(c) != IsAsciiWord(text_[position - 1]);
    if (!boundary) return false;
  }
  return NameMayStartAt(position);
}

// Whether some name, ignoring case, stands at `position` and is followed by
// the start of the tail. Text outside ASCII, and names that go on outside
// ASCII, are left to ICU.
bool ScanMatcher::NameMayStartAt(std::size_t position) const {
  const ScanNameTree& names = pattern_.shape()->names;
  int32_t node = ScanNameTree::kRoot;
  for (std::size_t at = position;; ++at) {
    const ScanNameTree::Node& here = names.node(node);
    if (here.open || (here.complete && TailMayStartAt(at))) return true;
    if (at >= text_.size() || text_[at] >= 0x80) return at < text_.size();
    node = names.child(node, AsciiLower(text_[at]));
    if (node < 0) return false;
  }
}

// "\.? *" and a digit.
bool ScanMatcher::TailMayStartAt(std::size_t position) const {
  if (position < text_.size() && text_[position] == u'.') ++position;
  while (position < text_.size() && text_[position] == u' ') ++position;
  return position < text_.size() && IsDigitUnit(text_[position]);
}

// The earliest start of a match whose first digit is at `digit`: what stands
// between them is a name (no digit in it), then an optional "." and spaces.
std::size_t ScanMatcher::WindowStart(std::size_t digit) const {
  const ScanNameShape& shape = *pattern_.shape();
  std::size_t start = digit;
  while (start > frontier_ && text_[start - 1] == u' ') --start;
  if (start > frontier_ && text_[start - 1] == u'.') --start;
  const std::size_t limit = start - frontier_ > shape.maxNameUnits ? start - shape.maxNameUnits : frontier_;
  while (start > limit) {
    const char16_t c = text_[start - 1];
    if (c < 0x80 && !IsAsciiLetter(c) && !shape.asciiInside.test(c)) break;
    --start;
  }
  return start;
}

}  // namespace DataTypeBibleImpl
