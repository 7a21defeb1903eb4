/*
 * Finds the language that covers the most units of a tagged text. Walk goes through the text once
 * and credits each stretch of text to the language current at that point; Answer then takes the
 * largest count. Close makes a finished tag current, Count credits the stretch since the mark, and
 * Cancel ends the current language.
 */
#include "text/tags/text_language.h"

#include <cstdint>
#include <string>
#include <vector>

#include "text/tags/plane14.h"

namespace {

constexpr unsigned kLanguageTagType = 1;
constexpr unsigned kFirstTagLetter = 32;
constexpr unsigned kCancelTag = 127;

// One pass over the text. The mark is where counting last stopped; units
// between it and a later place go to the current language once text (not
// only tags) was seen past it.
class LanguageTally {
 public:
  void Walk(const char16_t* text) {
    std::size_t i = 0;
    for (; text[i] != 0;) {
      const char16_t unit = text[i];
      const char16_t next = unit == kTagHigh ? text[i + 1] : char16_t{0};
      // A high unit just before the NUL also lands here, since next is then 0.
      if (unit != kTagHigh || next < kTagLowFirst || next > kCancelTagLow) {
        Close(i);
        plainSeen_ = true;
        ++i;
        continue;
      }
      const unsigned t = next - kTagLowFirst;
      if (t < kFirstTagLetter) {
        if (open_) Close(i);
        else Count(i);
        open_ = true;
        type_ = t;
        letters_.clear();
      } else if (t < kCancelTag) {
        if (open_) {
          Count(i);
          letters_.push_back(static_cast<char>(t));
        } else {
          // Tag letters outside an open tag count as text, two units each.
          plainSeen_ = true;
        }
      } else {
        Cancel(i);
      }
      i += 2;
    }
    if (open_) Close(i);
    else Count(i);
  }

  unicode::ustring Answer() const {
    const Language* best = nullptr;
    for (const Language& language : languages_)
      if (best == nullptr || language.count > best->count) best = &language;
    unicode::ustring code;
    if (best != nullptr)
      for (const char c : best->code) code.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return code;
  }

 private:
  struct Language {
    std::string code;
    std::uint64_t count = 0;
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  void Count(std::size_t at) {
    if (!plainSeen_) return;
    // If "abc" follows the tag for "en", the mark is at 6 and the next tag at 9, which adds 3.
    // Without a current language the units are dropped, but the mark still moves.
    if (current_ != kNone) languages_[current_].count += at - mark_;
    mark_ = at;
    plainSeen_ = false;
  }

  // Records the open tag, if any, ending at `at`.
  void Close(std::size_t at) {
    if (!open_) return;
    open_ = false;
    // A tag of another type leaves the current language in force.
    if (type_ == kLanguageTagType) {
      current_ = kNone;
      for (std::size_t k = 0; k < languages_.size() && current_ == kNone; ++k)
        if (languages_[k].code == letters_) current_ = k;
      if (current_ == kNone) {
        languages_.push_back({letters_, 0});
        current_ = languages_.size() - 1;
      }
    }
    mark_ = at;
    plainSeen_ = false;
  }

  void Cancel(std::size_t at) {
    if (!open_) {
      // Text before it is counted; its own units go with the text after it.
      Count(at);
      return;
    }
    if (!letters_.empty()) {
      Close(at);
      current_ = kNone;
    } else {
      // A LANGUAGE TAG cancelled at once ends the language without listing an empty code.
      if (type_ == kLanguageTagType) current_ = kNone;
      open_ = false;
    }
    // The mark passes the CANCEL TAG's two units, so they are not counted.
    mark_ = at + 2;
    plainSeen_ = false;
  }

  std::vector<Language> languages_;
  std::size_t current_ = kNone;
  bool open_ = false;
  unsigned type_ = 0;
  std::string letters_;
  std::size_t mark_ = 0;
  bool plainSeen_ = false;
};

}  // namespace

unicode::ustring GetLanguageTagFromText(const char16_t* text) {
  if (text == nullptr) return {};
  LanguageTally tally;
  tally.Walk(text);
  return tally.Answer();
}
