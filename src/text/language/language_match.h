// Choosing among entries labelled with language tags (en, en-US, zh-Hant-TW,
// x-klingon). Tags are compared without any registry: only where they split
// and ASCII letters ignoring case count.
//
// A tag's primary part runs up to its last '-' (a leading private-use "x-"
// does not count as one), or is the whole tag: en-US gives en, zh-Hant-TW
// gives zh-Hant, x-klingon gives x-klingon. A candidate fits a request's
// primary part when it begins with it and goes on with '-' or ends there.
//
// Scores, best first:
//   6  the whole tags are equal;
//   5  the candidate is the request's primary part alone (en for en-US);
//   4  the request is its primary part alone and the candidate adds a part
//      (en-GB for en);
//   3  both add different parts (en-GB for en-US);
//   2  the primary parts differ and the candidate is empty (untagged);
//   1  the primary parts differ.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/unicode/ustring.h"
#include "core/unicode/wide_text.h"

class LanguageTagRequest {
 public:
  static constexpr int32_t kExactScore = 6;

  explicit LanguageTagRequest(std::u16string_view tag);

  // 1 to 6, as above.
  int32_t Score(std::u16string_view candidate) const;

  const unicode::ustring& tag() const { return tag_; }
  // The length of the primary part.
  uint32_t primaryLength() const { return primaryLength_; }

 private:
  unicode::ustring tag_;
  uint32_t primaryLength_;
};

// The score of one candidate against one requested tag.
int32_t LanguageMatchScore(std::u16string_view request, std::u16string_view candidate);

// The tags of a preference list (tags separated by spaces, most preferred
// first). Runs of spaces give no empty tags; a list without any tag gives one
// empty tag.
std::vector<unicode::ustring> SplitLanguageList(std::u16string_view list);

namespace detail {
inline std::u16string_view TagView(std::u16string_view tag) { return tag; }
inline std::u16string_view TagView(const unicode::ustring& tag) { return tag.view(); }
inline std::u16string_view TagView(const char16_t* tag) { return WideStrView(tag); }
}  // namespace detail

// The element of [first, last) whose tag (tagOf(element): a string view, a
// ustring or a 16-bit C string) fits the request best: the first one with the
// highest score, so the first element when nothing fits; last for an empty
// range. Stops at the first exact match.
template <class Iterator, class TagOf>
Iterator BestLanguageMatch(const LanguageTagRequest& request, Iterator first, Iterator last,
                           TagOf&& tagOf) {
  Iterator best = last;
  int32_t bestScore = 0;
  for (; first != last && bestScore < LanguageTagRequest::kExactScore; ++first) {
    const auto& tag = tagOf(*first);
    const int32_t score = request.Score(detail::TagView(tag));
    if (score > bestScore) {
      best = first;
      bestScore = score;
    }
  }
  return best;
}

// The element that fits a preference list best. Each tag of the list finds its
// own best element; the list is then read in order of preference, a tag taking
// over only with a strictly higher score, and the first tag that fits exactly
// or by its whole primary part (5 or 6) ends the reading. Last for an empty
// range.
template <class Iterator, class TagOf>
Iterator BestLanguageMatchForList(std::u16string_view languageList, Iterator first, Iterator last,
                                  TagOf&& tagOf) {
  if (first == last) return last;
  struct Preference {
    LanguageTagRequest request;
    Iterator best;
    int32_t score;
  };
  std::vector<Preference> preferences;
  for (const unicode::ustring& tag : SplitLanguageList(languageList)) {
    preferences.push_back({LanguageTagRequest(detail::TagView(tag)), last, 0});
  }
  for (Iterator element = first; element != last; ++element) {
    const auto& tag = tagOf(*element);
    const std::u16string_view candidate = detail::TagView(tag);
    for (Preference& preference : preferences) {
      if (preference.score == LanguageTagRequest::kExactScore) continue;
      const int32_t score = preference.request.Score(candidate);
      if (score > preference.score) {
        preference.best = element;
        preference.score = score;
      }
    }
  }
  const Preference* chosen = &preferences.front();
  int32_t chosenScore = 0;
  for (const Preference& preference : preferences) {
    if (preference.score > chosenScore) {
      chosen = &preference;
      chosenScore = preference.score;
    }
    if (chosenScore >= 5) break;
  }
  return chosen->best;
}
