/*
 * Scores how well a language tag fits a requested one and splits preference lists into tags. A
 * request finds the length of its primary part once, on construction, and reuses it for each
 * candidate, so many candidates can be scored cheaply. Nothing is shared between requests.
 */
#include "text/language/language_match.h"

namespace {

// Units are equal when identical or the same ASCII letter in either case.
bool SameUnit(char16_t a, char16_t b) {
  const auto lower = [](char16_t u) -> char16_t { return u >= u'A' && u <= u'Z' ? u + 32 : u; };
  return lower(a) == lower(b);
}

bool SameUnits(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameUnit(a[i], b[i])) return false;
  }
  return true;
}

// Only a lower-case "x-" marks a requested private-use tag.
uint32_t PrimaryLengthOfRequest(std::u16string_view tag) {
  // Skips the dash of "x-" itself: "x-a-b" has its last dash at 3 and gives 3.
  const size_t prefix = tag.starts_with(u"x-") ? 2 : 0;
  const size_t dash = tag.rfind(u'-');
  return static_cast<uint32_t>(dash != std::u16string_view::npos && dash >= prefix ? dash : tag.size());
}

}  // namespace

LanguageTagRequest::LanguageTagRequest(std::u16string_view tag)
    : tag_(tag.data(), tag.data() + tag.size()), primaryLength_(PrimaryLengthOfRequest(tag)) {}

int32_t LanguageTagRequest::Score(std::u16string_view candidate) const {
  const std::u16string_view request = tag_.view();
  const size_t primary = primaryLength_;
  // The size is tested before candidate[primary] is read. For "en", the candidate "eng" fails
  // because 'g' follows instead of a dash.
  const bool fitsPrimary = candidate.size() >= primary &&
                           (candidate.size() == primary || candidate[primary] == u'-') &&
                           SameUnits(candidate.substr(0, primary), request.substr(0, primary));
  if (!fitsPrimary) return candidate.empty() ? 2 : 1;
  if (SameUnits(candidate, request)) return 6;
  if (candidate.size() == primary) return 5;
  if (request.size() == primary) return 4;
  return 3;
}

int32_t LanguageMatchScore(std::u16string_view request, std::u16string_view candidate) {
  return LanguageTagRequest(request).Score(candidate);
}

std::vector<unicode::ustring> SplitLanguageList(std::u16string_view list) {
  std::vector<unicode::ustring> tags;
  size_t start = 0;
  while (start < list.size()) {
    if (list[start] == u' ') {
      ++start;
      continue;
    }
    size_t end = list.find(u' ', start);
    if (end == std::u16string_view::npos) end = list.size();
    tags.emplace_back(list.data() + start, list.data() + end);
    start = end;
  }
  // BestLanguageMatchForList takes the front of its preferences unasked, so the result must not be
  // empty.
  if (tags.empty()) tags.emplace_back();
  return tags;
}
