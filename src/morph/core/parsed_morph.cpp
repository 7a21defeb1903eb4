#include "morph/core/parsed_morph.h"

#include <algorithm>

namespace MorphUtil {

namespace {

bool IsSetCloser(char16_t c) { return c == u']' || c == u'}'; }

size_t ParseSet(std::u16string_view code, size_t pos, MorphElement& element) {
  size_t i = pos + 1;
  for (; i < code.size(); ++i) {
    const char16_t c = code[i];
    if (IsSetCloser(c)) return i + 1 - pos;
    if (c == u'^') {
      if (i == pos + 1) element.negated = 1;
    } else if (c != u'?' && c != u'*') {
      element.AddLetter(c);
    }
  }
  return code.size() - pos;
}

}  // namespace

size_t CParsedMorph::ParseElement(std::u16string_view code, size_t pos, MorphElement& element) {
  if (pos >= code.size()) return 0;
  const char16_t c = code[pos];
  switch (c) {
    case u'*':
      element.restIsWildcard = 1;
      return code.size() - pos;
    case u'[':
    case u'{':
      return ParseSet(code, pos, element);
    case u']':
    case u'}':
    case u'^':
      return 1;
    default:
      element.AddLetter(c);
      return 1;
  }
}

void CParsedMorph::ParseElements(std::u16string_view code, MorphElementList& list) {
  size_t pos = 0;
  while (pos < code.size()) {
    MorphElement element;
    pos += ParseElement(code, pos, element);
    if (element.count > 0) {
      list.elements.push_back(element);
    } else if (element.restIsWildcard) {
      list.restIsWildcard = 1;
      if (list.empty()) list.elements.push_back(MorphElement::Single(u'?'));
      break;
    }
  }
}

bool CParsedMorph::Parse(const MorphText& text) {
  Clear();
  ResetSchemeFields();
  const std::u16string_view whole = text.view();
  if (whole.empty()) return false;
  text_ = text;

  const size_t dot = whole.find(u'.');
  if (dot == std::u16string_view::npos) return false;
  std::u16string prefix(whole.substr(0, dot));
  std::u16string code(whole.substr(dot + 1));
  const bool goOn = OnBeforeParseReference(prefix, code);
  prefix_ = MakeText(prefix);
  code_ = MakeText(code);
  if (!goOn) return false;

  ParseElements(code, elements_);
  if (elements_.empty()) return false;
  return Validate();
}

void CParsedMorph::AppendElements(size_t n, char16_t letter) {
  elements_.elements.insert(elements_.elements.end(), n, MorphElement::Single(letter));
}

void CParsedMorph::InsertElements(size_t index, size_t n, char16_t letter) {
  auto& list = elements_.elements;
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), n, MorphElement::Single(letter));
}

void CParsedMorph::Clear() {
  elements_.Clear();
  prefix_ = MorphText();
  code_ = MorphText();
  text_ = MorphText();
}

MorphText CParsedMorph::GetNormalizedText() const {
  std::u16string text = elements_.ToText();
  OnFormatText(text);
  return MakeText(text);
}

bool CParsedMorph::OnBeforeParseReference(std::u16string&, std::u16string&) { return true; }

bool CParsedMorph::Validate() { return true; }

void CParsedMorph::OnFormatText(std::u16string&) const {}

char16_t CParsedMorph::FirstLetter() const {
  const MorphElement* first = elements_.At(0);
  return first ? first->letters[0] : 0;
}

bool CParsedMorph::IsPaddable() const {
  const MorphElement* first = elements_.At(0);
  return first && first->IsSingleLetter() && !elements_.restIsWildcard;
}

}  // namespace MorphUtil
