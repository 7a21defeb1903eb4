// Moves of CStockDataTypes by the references of one navigation data type:
// the reference or unit at a position, how a position stands to them, and
// steps forward and back. For a hierarchical type and a level L from 1, a
// unit is a run of position-tree entries whose values share their first L
// levels.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "core/log/assertion.h"
#include "resource/names/data_type_names.h"
#include "resource/stock/numeric_data_type.h"
#include "resource/stock/stock_data_types.h"
#include "resource/stock/stock_data_types_cache.h"

namespace ResUtil {

using SearchUtil::CArticleOffsetRange;
using SearchUtil::CNavigationIndex;
using SearchUtil::CTerm;
using Entry = CNavigationIndex::RangePosition;

namespace {

// Cap for lookups where the first entry, or just whether there is one, is enough. The level walks
// pass kNoLimit instead, because the value they need may sit in any overlapping entry.
constexpr std::uint32_t kFewEntries = 10;

// (article, offset) of either end, for comparisons.
std::pair<std::uint32_t, std::uint32_t> StartOf(const CArticleOffsetRange& r) {
  return {r.StartArticle(), r.StartOffset()};
}
std::pair<std::uint32_t, std::uint32_t> EndOf(const CArticleOffsetRange& r) { return {r.EndArticle(), r.EndOffset()}; }

CArticleOffsetRange EmptyAtStart(const CArticleOffsetRange& r) {
  return {r.StartArticle(), r.StartOffset(), r.StartArticle(), r.StartOffset()};
}
// Marks the place behind the last entry: the result of a forward move that runs out of entries,
// and the starting place of a backward move from behind them.
CArticleOffsetRange EmptyAtEnd(const CArticleOffsetRange& r) {
  return {r.EndArticle(), r.EndOffset(), r.EndArticle(), r.EndOffset()};
}

bool SameStart(const CArticleOffsetRange& a, const CArticleOffsetRange& b) { return StartOf(a) == StartOf(b); }

// The position lies within `outer`: it starts no earlier and ends no later.
bool LiesWithin(const CArticleOffsetRange& position, const CArticleOffsetRange& first,
                const CArticleOffsetRange& lastEnding) {
  return StartOf(position) >= StartOf(first) && EndOf(position) <= EndOf(lastEnding);
}

std::uint32_t Level(std::int32_t level) { return level < 0 ? 0 : static_cast<std::uint32_t>(level); }

// Values are chosen by their level counts in the alphanumeric reading,
// whatever the data type's syntax.
std::uint32_t LevelCount(const CTerm& value) {
  CNumericDataType read(true);
  read.ParseLevels(value.c_str());
  return read.GetLevelCount();
}

// The first readable value with the most levels.
const CTerm* DeepestValue(const std::vector<CTerm>& values) {
  const CTerm* deepest = nullptr;
  std::uint32_t most = 0;
  for (const CTerm& value : values) {
    const std::uint32_t levels = LevelCount(value);
    // With > from 0, a value without levels is not picked and the first of equals stays: counts 1,
    // 3, 3 pick the second value, and counts of 0 alone give null.
    if (levels > most) {
      most = levels;
      deepest = &value;
    }
  }
  return deepest;
}

// The first value with exactly `levels` levels.
const CTerm* ValueWithLevels(const std::vector<CTerm>& values, std::uint32_t levels) {
  for (const CTerm& value : values)
    if (LevelCount(value) == levels) return &value;
  return nullptr;
}

// Scans one entry's values for the value with the most levels, a later one
// winning a tie, and stops at the first with exactly L levels.
void ScanForLevel(const std::vector<CTerm>& values, std::uint32_t level, const CTerm*& best, std::uint32_t& most) {
  for (const CTerm& value : values) {
    const std::uint32_t levels = LevelCount(value);
    // best and most carry over from one entry to the next. For L = 2 and counts 1, 2, 3 the second
    // value is taken and the third not reached, yet a later entry with 3 levels still replaces it.
    if (levels > 0 && levels >= most) {
      best = &value;
      most = levels;
    }
    if (levels == level) return;
  }
}

}  // namespace

// One call's view of a data type's position tree, with the readings of its
// values.
class CStockDataTypes::UnitWalk {
 public:
  UnitWalk(CNavigationIndex& index, const unicode::ustring& name, const Span& span, int syntax)
      : index_(index), name_(name), span_(span), alphanumeric_(syntax == kSyntaxAlphanumericHierarchy) {}

  CNumericDataType Read(const CTerm& value, bool alphanumeric) const {
    CNumericDataType read(alphanumeric);
    read.SetName(name_);
    read.ParseLevels(value.c_str());
    return read;
  }
  // In the data type's own reading.
  CNumericDataType Read(const CTerm& value) const { return Read(value, alphanumeric_); }

  std::vector<Entry> Overlapping(const CArticleOffsetRange& position, std::uint32_t limit) const {
    std::vector<Entry> found;
    index_.FindRangesIntersecting(name_, position, found, limit);
    return found;
  }
  std::vector<Entry> Starting(const CArticleOffsetRange& position, std::uint32_t limit) const {
    std::vector<Entry> found;
    index_.FindRangesStartingAt(name_, position, found, limit);
    return found;
  }
  std::vector<Entry> Ending(const CArticleOffsetRange& position, std::uint32_t limit) const {
    std::vector<Entry> found;
    index_.FindRangesEndingAt(name_, position, found, limit);
    return found;
  }
  // The last entry ordered at or before the position, the first after it.
  std::pair<Entry, Entry> Bounds(const CArticleOffsetRange& position) const {
    return index_.FindRangeBracket(name_, position);
  }
  Entry Next(const Entry& entry) const { return index_.NextRange(name_, entry); }
  Entry Previous(const Entry& entry) const { return index_.PreviousRange(name_, entry); }
  bool IsFirst(const Entry& entry) const { return Previous(entry).IsEnd(); }

  std::optional<CArticleOffsetRange> PrefixSpan(const CNumericDataType& value) const {
    CArticleOffsetRange span;
    if (!index_.FindKeyPrefixSpan(value.Render().view(), span)) return std::nullopt;
    return span;
  }

  // The value at level L of a position (see GetReferenceRange).
  std::optional<CNumericDataType> ValueAtLevel(const CArticleOffsetRange& position, std::uint32_t level) const {
    const CTerm* best = nullptr;
    std::uint32_t most = 0;
    const std::vector<Entry> overlapping = Overlapping(position, CNavigationIndex::kNoLimit);
    // All overlapping entries are scanned, as nested references may hold the deeper value. Only
    // when none overlaps does the entry before the position stand in, so a gap belongs to the unit
    // before it.
    for (const Entry& entry : overlapping) ScanForLevel(entry.GetValue(), level, best, most);
    if (overlapping.empty()) {
      const Entry lower = Bounds(position).first;
      if (!lower.IsEnd()) ScanForLevel(lower.GetValue(), level, best, most);
    }
    if (best == nullptr) return std::nullopt;
    CNumericDataType value = Read(*best);
    value.SetLevelCount(level);
    // The value chosen may have fewer than L levels, so the count is tested after the cut. A value
    // 3:16, with levels 3 and 16, is cut to 3 for L = 1.
    if (value.GetLevelCount() != level) return std::nullopt;
    return value;
  }

  int Relation(const CArticleOffsetRange& position, std::uint32_t level) const;
  std::int32_t Forward(CArticleOffsetRange position, std::uint32_t level, std::int32_t wanted, std::int32_t steps,
                       CArticleOffsetRange& range) const;
  std::int32_t Back(CArticleOffsetRange position, std::uint32_t level, std::int32_t wanted, std::int32_t steps,
                    CArticleOffsetRange& range) const;

  const Span& span() const { return span_; }

 private:
  // range is the place reported to the caller and entry the tree position to go on from. They can
  // differ at the start of Forward, where range is still the position asked about.
  struct Unit {
    CArticleOffsetRange range;
    CNumericDataType value;
    Entry entry;
  };
  bool NextUnit(Entry& walk, Unit& current, std::uint32_t level) const;
  bool PreviousUnit(Unit& current, std::uint32_t level, bool startsInside) const;

  CNavigationIndex& index_;
  const unicode::ustring& name_;
  const Span& span_;
  bool alphanumeric_;
};

// Decides by the deepest overlapping value if there is one, and otherwise by the entries that end
// here and the entry before the position.
int CStockDataTypes::UnitWalk::Relation(const CArticleOffsetRange& position, std::uint32_t level) const {
  const std::vector<Entry> overlapping = Overlapping(position, CNavigationIndex::kNoLimit);
  const CTerm* deepest = nullptr;
  std::uint32_t most = 0;
  for (const Entry& entry : overlapping) {
    const CTerm* value = DeepestValue(entry.GetValue());
    if (value == nullptr) continue;
    if (const std::uint32_t levels = LevelCount(*value); levels > most) {
      most = levels;
      deepest = value;
    }
  }
  const std::vector<Entry> ending = Ending(position, CNavigationIndex::kNoLimit);

  if (deepest != nullptr) {
    CNumericDataType value = Read(*deepest);
    value.SetLevelCount(level);
    int code = kRelationNone;
    const std::optional<CArticleOffsetRange> unit = PrefixSpan(value);
    // A start is only noted, since a unit that ends at the same place still turns it into
    // kRelationEndAndStart. A position further inside returns at once. When the prefix has no
    // span, kRelationNone stays unless such an end is found.
    if (unit && SameStart(position, *unit)) code = kRelationStart;
    else if (unit && LiesWithin(position, *unit, *unit)) return kRelationInside;
    // Does a unit end here: one before this value at some level?
    for (CNumericDataType before = value; before.GetLevelCount() > 0;) {
      if (before.Step(CNumericDataType::kPreviousSibling, false)) {
        for (const Entry& entry : ending) {
          for (const CTerm& text : entry.GetValue()) {
            CNumericDataType held = Read(text);
            held.SetLevelCount(before.GetLevelCount());
            if (held.Equals(before)) return kRelationEndAndStart;
          }
        }
      }
      if (!before.Step(CNumericDataType::kParent, false)) break;
    }
    return code;
  }

  const CTerm* best = nullptr;
  most = 0;
  for (const Entry& entry : ending) ScanForLevel(entry.GetValue(), level, best, most);
  if (best != nullptr) {
    CNumericDataType value = Read(*best);
    if (value.GetLevelCount() == level) return kRelationEnd;
    // The end of a deeper value need not end its unit: with L = 1 an entry 3:16 that ends here
    // counts only when the span of the keys under 3 ends here too.
    if (value.GetLevelCount() > level) {
      value.SetLevelCount(level);
      const std::optional<CArticleOffsetRange> unit = PrefixSpan(value);
      if (unit && EndOf(*unit) == EndOf(position)) return kRelationEnd;
    }
  }
  // A gap after a readable entry counts as inside that entry's unit. It is between units only with
  // no entry before it or one without a readable value.
  const Entry lower = Bounds(position).first;
  return lower.IsEnd() || DeepestValue(lower.GetValue()) == nullptr ? kRelationBetween : kRelationInside;
}

// Moves current on to the next entry that opens another unit. Entries that start where current
// does, repeat its value or cannot be read are passed over. On false current is unchanged and
// Forward supplies the end.
bool CStockDataTypes::UnitWalk::NextUnit(Entry& walk, Unit& current, std::uint32_t level) const {
  for (; !walk.IsEnd(); walk = Next(walk)) {
    if (SameStart(walk.GetKey(), current.range)) continue;
    const std::vector<CTerm>& values = walk.GetValue();
    std::optional<CNumericDataType> next;
    if (const CTerm* exact = ValueWithLevels(values, level)) {
      CNumericDataType value = Read(*exact, true);
      if (value.Equals(current.value)) continue;
      next = value;
    } else if (const CTerm* deepest = DeepestValue(values)) {
      CNumericDataType value = Read(*deepest, true);
      if (value.GetLevelCount() > level) {
        value.SetLevelCount(level);
        // With L = 1 and current 3, an entry 3:17 is cut to 3 and passed over, and 4:1 becomes the
        // unit 4. A current value with fewer than L levels skips the comparison, so the next
        // deeper entry opens a unit.
        if (current.value.GetLevelCount() >= level && current.value.Equals(value)) continue;
      }
      next = value;
    } else {
      continue;
    }
    current = {walk.GetKey(), *next, walk};
    walk = Next(walk);
    return true;
  }
  return false;
}

bool CStockDataTypes::UnitWalk::PreviousUnit(Unit& current, std::uint32_t level, bool startsInside) const {
  // Starting inside a unit whose first entry opens the tree, that entry is
  // the unit's start; otherwise nothing lies before the first entry, nor
  // before entries that start with it.
  if (IsFirst(current.entry)) return startsInside;
  if (!startsInside && SameStart(current.range, span_.first.GetKey())) return false;
  // candidate is the earliest entry seen so far of the unit being walked back through. It becomes
  // the answer when an entry of another unit is met, which shows that the unit starts at the
  // candidate.
  std::optional<Unit> candidate;
  if (startsInside) candidate = current;
  for (Entry entry = current.entry;;) {
    entry = Previous(entry);
    if (entry.IsEnd()) return false;  // a tree whose first entry moved: nothing sound to answer
    if (!SameStart(entry.GetKey(), current.range)) {
      const std::vector<CTerm>& values = entry.GetValue();
      if (const CTerm* exact = ValueWithLevels(values, level)) {
        CNumericDataType value = Read(*exact, false);
        // An entry with exactly L levels opens its unit, so it is the answer if it belongs to the
        // candidate's unit; otherwise the candidate was already the start.
        if (!candidate || candidate->value.PrefixEquals(value, level)) current = {entry.GetKey(), value, entry};
        else current = *candidate;
        return true;
      }
      if (const CTerm* deepest = DeepestValue(values)) {
        CNumericDataType value = Read(*deepest, false);
        // With L = 1 and candidate 3:1, the entry 2:25 closes unit 3. It is not used up: the next
        // call starts from the candidate's entry and reads it again.
        if (candidate && (value.GetLevelCount() < level || !candidate->value.PrefixEquals(value, level))) {
          current = *candidate;
          return true;
        }
        candidate = Unit{entry.GetKey(), value, entry};
      }
    }
    if (IsFirst(entry)) {
      // No entry lies further back, so the first one is the answer even if it was passed over
      // above for its start or its unreadable values. In the latter case the old value is kept.
      if (candidate && candidate->entry == entry) {
        current = *candidate;
      } else {
        const CTerm* deepest = DeepestValue(entry.GetValue());
        current = {entry.GetKey(), deepest != nullptr ? Read(*deepest, false) : current.value, entry};
      }
      return true;
    }
  }
}

std::int32_t CStockDataTypes::UnitWalk::Forward(CArticleOffsetRange position, std::uint32_t level,
                                                std::int32_t wanted, std::int32_t steps,
                                                CArticleOffsetRange& range) const {
  const Entry upper = Bounds(position).second;
  if (upper.IsEnd()) return steps;
  const CTerm* deepest = DeepestValue(upper.GetValue());
  if (deepest == nullptr) return 0;  // nothing to measure units by
  Unit current{position, Read(*deepest), upper};
  // An entry with at most L levels opens a unit by itself. A deeper one may continue the unit the
  // position is in, which the test below finds out.
  bool moveIsStep = current.value.GetLevelCount() <= level;
  current.value.SetLevelCount(level);
  if (!moveIsStep && !SameStart(upper.GetKey(), position)) {
    // From inside the last entry of a unit the next entry opens the next
    // unit: reaching it is the first step, not the unit to step past.
    const Entry lower = Bounds(position).first;
    const CTerm* here = lower.IsEnd() ? nullptr : DeepestValue(lower.GetValue());
    if (here != nullptr) {
      CNumericDataType value = Read(*here);
      value.SetLevelCount(level);
      // With L = 1, moving from 3:16 to 4:1 is a step. Moving from 3:15 to 3:16 is not, and the
      // loop below then looks for the first entry after unit 3.
      moveIsStep = !value.Equals(current.value);
    }
  }
  if (moveIsStep && !SameStart(upper.GetKey(), position) && steps < wanted) {
    ++steps;
    current.range = upper.GetKey();
  }
  Entry walk = upper;
  while (steps < wanted) {
    // Reaching the end counts as a step too. With two units left and wanted 5, steps goes from 0
    // to 3 and range is empty at the end of the last entry.
    ++steps;
    if (!NextUnit(walk, current, level)) {
      current.range = EmptyAtEnd(span_.last.GetKey());
      break;
    }
  }
  range = current.range;
  return steps;
}

std::int32_t CStockDataTypes::UnitWalk::Back(CArticleOffsetRange position, std::uint32_t level, std::int32_t wanted,
                                             std::int32_t steps, CArticleOffsetRange& range) const {
  const Entry lower = Bounds(position).first;
  if (lower.IsEnd()) return steps;
  const CArticleOffsetRange& first = span_.first.GetKey();
  if (StartOf(position) <= StartOf(first)) {
    AssertionInfo info(
        "! (SearchUtil::CArticleOffsetRangeCompare()(aor, rInfo.itFirst->first, dtCompareStartsEqual | "
        "dtCompareStartsBefore) & (dtCompareStartsEqual | dtCompareStartsBefore))",
        __FILE__, __LINE__);
    ReportAssertion(info);
  }
  const CTerm* deepest = DeepestValue(lower.GetValue());
  if (deepest == nullptr) return 0;  // nothing to measure units by
  Unit current{lower.GetKey(), Read(*deepest), lower};
  // If the entry before lies deeper than L, its unit's start is still to be found and reaching the
  // entry is no step. An entry with at most L levels is a start and counts at once.
  const bool startsInside = current.value.GetLevelCount() > level;
  if (!startsInside && steps < wanted) ++steps;
  for (bool firstStep = true; steps < wanted; firstStep = false) {
    // Only the first step may end at the start of the unit the position is in; after it current is
    // a unit start. With L = 1, a walk from 3:16 gives 3:1 first and 2:1 second.
    if (!PreviousUnit(current, level, firstStep && startsInside)) {
      if (!SameStart(current.range, first)) {
        AssertionInfo info(
            "SearchUtil::CArticleOffsetRangeCompare()(finddata.aorLast, rInfo.itFirst->first, "
            "dtCompareStartsEqual) & dtCompareStartsEqual",
            __FILE__, __LINE__);
        ReportAssertion(info);
      }
      break;
    }
    ++steps;
  }
  range = current.range;
  return steps;
}

bool CStockDataTypes::GetReferenceRange(const CArticleOffsetRange& position, const unicode::ustring& name,
                                        std::int32_t level, CArticleOffsetRange& range) {
  if (name.empty() || IsTopicOrTextName(name)) return false;
  CNavigationIndex* index = IndexOf(name);
  const Span* span = index != nullptr ? SpanOf(name) : nullptr;
  if (span == nullptr || !span->HasEntries() || !LiesWithin(position, span->first.GetKey(), span->last.GetKey()))
    return false;
  const int syntax = GetSyntax(name);
  const UnitWalk walk(*index, name, *span, syntax);
  const std::uint32_t l = Level(level);
  if (l > 0 && (syntax == kSyntaxNumericHierarchy || syntax == kSyntaxAlphanumericHierarchy)) {
    if (const std::optional<CNumericDataType> value = walk.ValueAtLevel(position, l)) {
      const std::optional<CArticleOffsetRange> unit = walk.PrefixSpan(*value);
      if (!unit) return false;
      range = *unit;
      return true;
    }
  }
  const std::vector<Entry> overlapping = walk.Overlapping(position, kFewEntries);
  if (overlapping.empty()) return false;
  range = overlapping.front().GetKey();
  return true;
}

int CStockDataTypes::GetPositionRelation(const CArticleOffsetRange& position, const unicode::ustring& name,
                                         std::int32_t level) {
  if (name.empty() || IsTopicOrTextName(name)) return kRelationNone;
  CNavigationIndex* index = IndexOf(name);
  const Span* span = index != nullptr ? SpanOf(name) : nullptr;
  if (span == nullptr || !span->HasEntries()) return kRelationNone;
  // The start decides at the front edge and the end at the back edge, so a position that starts
  // early and runs into the first entry is still kRelationBeforeFirst.
  if (StartOf(position) < StartOf(span->first.GetKey())) return kRelationBeforeFirst;
  if (EndOf(position) > EndOf(span->last.GetKey())) return kRelationAfterLast;
  const int syntax = GetSyntax(name);
  const UnitWalk walk(*index, name, *span, syntax);
  const std::uint32_t l = Level(level);
  if (l > 0 && (syntax == kSyntaxNumericHierarchy || syntax == kSyntaxAlphanumericHierarchy))
    return walk.Relation(position, l);

  const bool starts = !walk.Starting(position, kFewEntries).empty();
  const bool ends = !walk.Ending(position, kFewEntries).empty();
  if (starts) return ends ? kRelationEndAndStart : kRelationStart;
  if (ends) return kRelationEnd;
  return walk.Overlapping(position, kFewEntries).empty() ? kRelationBetween : kRelationInside;
}

std::int32_t CStockDataTypes::FindReferenceOffset(const CArticleOffsetRange& position, const unicode::ustring& name,
                                                  std::int32_t level, std::int32_t count, CArticleOffsetRange& range) {
  // The sign of count is the direction. The returned number of steps may be smaller than asked
  // for, and the returns ahead of the walk leave range untouched.
  if (count == 0 || name.empty() || IsTopicOrTextName(name)) return 0;
  CNavigationIndex* index = IndexOf(name);
  const Span* span = index != nullptr ? SpanOf(name) : nullptr;
  if (span == nullptr || !span->HasEntries()) return 0;
  const CArticleOffsetRange& first = span->first.GetKey();
  const CArticleOffsetRange& lastEnding = span->last.GetKey();
  // The absolute value of INT32_MIN does not fit 32 bits, so it is capped at INT32_MAX.
  const std::int32_t wanted = count == INT32_MIN ? INT32_MAX : std::abs(count);

  CArticleOffsetRange from = position;
  std::int32_t steps = 0;
  if (!LiesWithin(from, first, lastEnding)) {
    // Coming in from outside counts as the first step, so a count of 3 has 2 left once the first
    // entry's start is reached.
    if (count > 0 && StartOf(from) < StartOf(first)) {
      from = EmptyAtStart(first);
      steps = 1;
    } else if (count < 0 && StartOf(from) > StartOf(lastEnding)) {
      from = EmptyAtEnd(lastEnding);
      steps = 1;
    }
    // A position not brought in above, such as one behind the last entry with count above 0, ends
    // here with 0 steps.
    if (!LiesWithin(from, first, lastEnding)) return steps;
  }

  const int syntax = GetSyntax(name);
  const UnitWalk walk(*index, name, *span, syntax);
  const std::uint32_t l = Level(level);
  if (l > 0 && (syntax == kSyntaxNumericHierarchy || syntax == kSyntaxAlphanumericHierarchy))
    return count > 0 ? walk.Forward(from, l, wanted, steps, range) : walk.Back(from, l, wanted, steps, range);

  const auto [lower, upper] = walk.Bounds(from);
  if (count > 0) {
    Entry entry = upper;
    if (entry.IsEnd()) return steps;
    if (!SameStart(entry.GetKey(), from) && steps < wanted) ++steps;
    while (steps < wanted) {
      ++steps;
      const Entry next = walk.Next(entry);
      if (next.IsEnd()) {
        range = EmptyAtEnd(entry.GetKey());
        return steps;
      }
      entry = next;
    }
    range = entry.GetKey();
    return steps;
  }
  Entry entry = lower;
  if (entry.IsEnd()) return steps;
  // After coming in from behind, steps is already 1, so the last entry is not counted twice.
  if (steps < wanted) ++steps;
  while (steps < wanted) {
    const Entry previous = walk.Previous(entry);
    // Backwards the first entry is the limit, with no extra step: wanted 5 with the second entry
    // as lower gives 2 steps and the first entry.
    if (previous.IsEnd()) break;
    entry = previous;
    ++steps;
  }
  range = entry.GetKey();
  return steps;
}

// True only for a position that starts exactly where the last entry ends, such as the empty place
// a forward move ends on.
bool CStockDataTypes::IsPastLastReference(const CArticleOffsetRange& position, const unicode::ustring& name) {
  if (name.empty() || IsTopicOrTextName(name) || IndexOf(name) == nullptr) return false;
  const Span* span = SpanOf(name);
  if (span == nullptr || !span->HasEntries()) return false;
  const CArticleOffsetRange& lastEnding = span->last.GetKey();
  // An empty last reference starts where it ends.
  return StartOf(position) == EndOf(lastEnding) && StartOf(lastEnding) != EndOf(lastEnding);
}

}  // namespace ResUtil
