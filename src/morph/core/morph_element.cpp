#include "morph/core/morph_element.h"

#include <algorithm>

namespace MorphUtil {

MorphElement MorphElement::Single(char16_t letter) {
  MorphElement e;
  e.AddLetter(letter);
  return e;
}

void MorphElement::AddLetter(char16_t letter) {
  if (count < kMaxLetters) letters[count++] = letter;
}

bool MorphElement::Contains(char16_t letter) const {
  return Letters().find(letter) != std::u16string_view::npos;
}

bool MorphElement::MatchesLetter(const MorphElement& e, char16_t letter) {
  if (letter == u'?') return true;
  return e.Contains(letter) != (e.negated != 0);
}

bool MorphElement::MatchesAnyOf(const MorphElement& e, std::u16string_view letters) {
  bool found = false;
  for (char16_t c : e.Letters()) {
    if (letters.find(c) != std::u16string_view::npos) {
      found = true;
      break;
    }
  }
  return found != (e.negated != 0);
}

bool MorphElement::SetsMatch(const MorphElement& a, const MorphElement& b) {
  bool share = false;
  for (char16_t c : a.Letters()) {
    if (b.Contains(c)) {
      share = true;
      break;
    }
  }
  if (!a.negated && !b.negated) return share;
  return !share;
}

bool MorphElement::IsWildcard(const MorphElement* e) { return e && e->IsSingleLetter(u'?'); }

bool MorphElement::IsMissing(const MorphElement* e) { return !e || e->IsSingleLetter(u'-'); }

void MorphElementList::PadTo(size_t length, char16_t letter) {
  while (elements.size() < length) elements.push_back(MorphElement::Single(letter));
}

std::u16string MorphElementList::ToText() const {
  std::u16string text;
  for (const MorphElement& e : elements) {
    const bool set = e.IsSet();
    if (set) text += u'[';
    if (e.negated) text += u'^';
    text += e.Letters();
    if (set) text += u']';
  }
  if (restIsWildcard) text += u'*';
  return text;
}

int CompareElements(const MorphElement& left, const MorphElement& right) {
  if (left.IsSet()) {
    const bool match = right.IsSet() ? MorphElement::SetsMatch(left, right)
                                     : MorphElement::MatchesLetter(left, right.letters[0]);
    return match ? kSetsMatch : kSetsDiffer;
  }
  if (right.IsSet()) {
    return MorphElement::MatchesLetter(right, left.letters[0]) ? kSetsMatch : kSetsDiffer;
  }
  const char16_t l = left.letters[0];
  const char16_t r = right.letters[0];
  if (l == u'?' || r == u'?') return kSetsMatch;
  if (l < r) return kLeftLess;
  if (l > r) return kLeftGreater;
  return kElementsEqual;
}

namespace {

// The longer list's extra positions must all be "?" unless the shorter one
// ended with "*". Returns false at the first extra position that is not "?".
bool ExtraPositionsAreWildcards(const MorphElementList& longer, size_t from,
                                MorphCompareOutcome& outcome) {
  for (size_t i = from; i < longer.size(); ++i) {
    if (!MorphElement::IsWildcard(&longer.elements[i])) return false;
    outcome.setCompared = 1;
  }
  return true;
}

}  // namespace

void CompareCodes(const MorphElementList& left, const MorphElementList& right,
                  MorphCompareOutcome& outcome) {
  const size_t common = std::min(left.size(), right.size());
  for (size_t i = 0; i < common; ++i) {
    switch (CompareElements(left.elements[i], right.elements[i])) {
      case kLeftLess:
        outcome.less = 1;
        return;
      case kLeftGreater:
        outcome.greater = 1;
        return;
      case kSetsMatch:
        outcome.setCompared = 1;
        outcome.matched = 1;
        break;
      case kSetsDiffer:
        outcome.setCompared = 1;
        outcome.matched = 0;
        return;
      default:
        break;
    }
  }
  if (outcome.Decided()) return;

  if (left.size() == right.size()) return;
  if (left.size() < right.size()) {
    if (left.restIsWildcard) {
      outcome.setCompared = 1;
    } else if (!ExtraPositionsAreWildcards(right, common, outcome)) {
      outcome.less = 1;
    }
    if (!outcome.less && right.restIsWildcard) outcome.setCompared = 1;
    return;
  }
  if (right.restIsWildcard) {
    outcome.setCompared = 1;
  } else if (!ExtraPositionsAreWildcards(left, common, outcome)) {
    outcome.greater = 1;
  }
}

bool AgreeElements(const MorphElement* left, const MorphElement* right, uint32_t flags) {
  static const MorphElement missing = MorphElement::Single(u'-');
  if (!left) left = &missing;
  if (!right) right = &missing;

  const bool leftMissing = MorphElement::IsMissing(left);
  const bool rightMissing = MorphElement::IsMissing(right);
  if (!leftMissing && !rightMissing) {
    const bool agree = MorphElement::IsWildcard(left) || MorphElement::IsWildcard(right) ||
                       MorphElement::SetsMatch(*left, *right);
    return (flags & kAgreeNot) ? !agree : agree;
  }
  if ((flags & kAgreeNot) && leftMissing && rightMissing) return false;
  return (flags & kAgreeStrict) == 0;
}

}  // namespace MorphUtil
