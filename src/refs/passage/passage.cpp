/*
 * Keeps a passage as a flat list in which a range takes two neighbouring elements. Normalise pairs
 * these into entries, hands each to addSingle or addRange, which keep the entries ascending by
 * start, and then flattens them again. The two parse functions walk such a list through a position
 * that the caller holds.
 */
#include "refs/passage/passage.h"

#include <algorithm>

#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"

namespace refs {

char CPsgElem::GetSeparator() const {
  switch (kind_) {
    case kRange: return '-';
    case kSemicolon: return ';';
    case kComma: return ',';
    default: return 0;
  }
}

void CPsgElem::SetSeparator(char separator) {
  switch (separator) {
    case 0: kind_ = kNone; break;
    case '-': kind_ = kRange; break;
    case ';': kind_ = kSemicolon; break;
    case ',': kind_ = kComma; break;
    default: break;
  }
}

int32_t CPsgElem::SetFromBookChapterVerse(int book, int chapter, int verse, char separator, const CRefMap& map) {
  SetSeparator(separator);
  return map.GetReferenceNumber(book, chapter, verse, number_);
}

void CPassage::SetMap(std::string_view mapName) { map_ = TheRefMaps().FindMap(mapName); }

void CPassage::SetSize(int32_t count) { elements_.resize(static_cast<std::size_t>(std::max(count, 0))); }

void CPassage::SetCount(int32_t count) {
  SetSize(count);
  // Nothing follows the last element, so a "-" or list separator left there by a cut must go.
  if (!elements_.empty()) elements_.back().SetSeparator(0);
  elements_.shrink_to_fit();
}

namespace {

// One entry of the normalised list: a single reference or a range.
struct Entry {
  CPsgElem start;
  CPsgElem end;  // the range's end; unused for a single
  bool range = false;

  RefNumber first() const { return start.GetNumber(); }
  RefNumber last() const { return range ? end.GetNumber() : start.GetNumber(); }
};

// The element that was last has no separator, yet sorting may move it forward, where it needs one.
// SetCount clears the separator of whichever element ends up last.
CPsgElem withListSeparator(CPsgElem element) {
  if (element.GetSeparator() == 0) element.SetSeparator(',');
  return element;
}

// A number past the end is appended without a search. In the list 5, 8 to 12, the number 6 goes in
// before 8, while 5 and 10 are dropped as already covered.
void addSingle(std::vector<Entry>& list, const CPsgElem& element) {
  const RefNumber number = element.GetNumber();
  if (list.empty() || list.back().last() < number) {
    list.push_back({element, {}, false});
    return;
  }
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (number < it->first()) {
      list.insert(it, {element, {}, false});
      return;
    }
    if (number <= it->last()) return;  // equal to a single, or inside a range
  }
  list.push_back({element, {}, false});
}

void addRange(std::vector<Entry>& list, CPsgElem start, CPsgElem end) {
  if (start.GetNumber() == end.GetNumber()) {
    // Passes the end because the start carries "-", which would turn the single into the start of
    // a range.
    addSingle(list, end);
    return;
  }
  if (start.GetNumber() < end.GetNumber() && (list.empty() || start.GetNumber() > list.back().last())) {
    list.push_back({start, end, true});
    return;
  }
  if (start.GetNumber() > end.GetNumber()) {
    const RefNumber low = end.GetNumber();
    // Only the numbers change places, so "-" stays with the first element and the list separator
    // with the second.
    end.SetNumber(start.GetNumber());
    start.SetNumber(low);
  }
  start.SetSeparator('-');
  const RefNumber a = start.GetNumber();
  const RefNumber b = end.GetNumber();
  const Entry incoming{start, end, true};
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (!it->range) {
      const RefNumber s = it->first();
      if (a > s) continue;
      // Beside a single 10, the range 3 to 7 is placed before it, while 5 to 12 takes its place.
      if (a < s && b < s) {
        list.insert(it, incoming);
      } else {
        *it = incoming;  // starts at the single, or covers it
      }
      return;
    }
    const RefNumber c = it->first();
    const RefNumber d = it->last();
    if (a > d) continue;
    if (a == c) {
      if (b > d) it->end = end;
    } else if (a < c) {
      if (b < c) {
        list.insert(it, incoming);
      } else if (b > d) {
        *it = incoming;
      } else {
        // Keeps the old end and its separator: 5 to 9 meeting 8 to 12 gives 5 to 12.
        it->start.SetNumber(a);  // ends inside the other range, or with it
      }
    } else if (b > d) {
      // Here 8 to 12 meeting 5 to 8 gives 5 to 12; a range wholly inside the other changes
      // nothing.
      it->end = end;  // starts inside the other range, or at its end
    }
    return;
  }
  list.push_back(incoming);
}

}  // namespace

void CPassage::Normalise() {
  if (elements_.size() < 2) return;
  std::vector<Entry> list;
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    const CPsgElem element = withListSeparator(elements_[i]);
    if (element.StartsRange() && i + 1 < elements_.size()) {
      addRange(list, element, withListSeparator(elements_[i + 1]));
      ++i;
    } else {
      addSingle(list, element);
    }
  }
  std::vector<CPsgElem> merged;
  for (const Entry& entry : list) {
    merged.push_back(entry.start);
    if (entry.range) merged.push_back(entry.end);
  }
  elements_ = std::move(merged);
  SetCount(GetCount());
}

int ParsePassageElement(const CPassage& passage, int32_t& position, CRef& start, CRef& end) {
  if (position < 0 || position >= passage.GetCount()) return -1;
  const CPsgElem& element = passage.ElementAt(position);
  if (!element.StartsRange()) {
    start.SetNumber(element.GetNumber());
    end.SetNumber(element.GetNumber());
    position += 1;
    return 0;
  }
  // Answers before start, end or position is changed.
  if (position + 1 >= passage.GetCount()) return -1;  // a range without its end
  start.SetNumber(element.GetNumber());
  end.SetNumber(passage.ElementAt(position + 1).GetNumber());
  position += 2;
  return 0;
}

int ParseFirstPassageElement(const CPassage& passage, int32_t& position, CRef& start, CRef& end) {
  position = 0;
  return ParsePassageElement(passage, position, start, end);
}

}  // namespace refs
