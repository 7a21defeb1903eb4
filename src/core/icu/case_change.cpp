/*
 * Changes the case of UTF-16 text by two separate routes. Upper and lower case go through MapCase,
 * which hands the whole text to ICU with the tag's locale. Title case checks the locale's language
 * first and, for English, runs a TitleCaser: a state machine that reads one unit at a time, holds
 * a lower-case word back in word_ until its end is known, and copies other units straight to out_.
 * The hold is needed because a capital or digit further on means the word must stay as written.
 */
#include "core/icu/case_change.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "core/icu/char_category.h"
#include "core/icu/locale_tag.h"

namespace {

using unicode::ustring;

// Short words English titles leave in lower case, sorted for binary search.
constexpr std::array<std::u16string_view, 17> kEnglishMinorWords = {
    u"a",  u"an", u"and", u"as", u"at", u"but", u"by", u"for", u"from",
    u"in", u"into", u"nor", u"of", u"on", u"or", u"the", u"to"};

bool IsEnglishMinorWord(std::u16string_view word) {
  static_assert(std::ranges::is_sorted(kEnglishMinorWords));
  // The search compares exact units, so the word must already be in lower case; FlushWord passes
  // only words gathered from lower-case letters and marks.
  return std::ranges::binary_search(kEnglishMinorWords, word);
}

enum class CaseMap { kUpper, kLower };

ustring MapCase(const char16_t* text, int32_t length, const char16_t* languageTag, CaseMap map) {
  if (text == nullptr || length <= 0) return {};
  icu::Locale locale;
  LocaleFromLanguageTag(languageTag, locale);
  icu::UnicodeString mapped(text, length);
  if (map == CaseMap::kUpper) {
    mapped.toUpper(locale);
  } else {
    mapped.toLower(locale);
  }
  // The length is read from the mapped string because full mapping can grow the text: "ß" (1 unit)
  // becomes "SS" (2 units).
  return ustring(mapped.getBuffer(), mapped.getBuffer() + mapped.length());
}

// Final punctuation and other punctuation, such as the apostrophe, are not breaks. In "don't" the
// "t" therefore stays in the token and the result is "Don't", not "Don'T".
bool IsBreak(int category) {
  return MajorCategory(category) == kMajorSeparator || category == kCategoryDashPunctuation ||
         category == kCategoryOpenPunctuation || category == kCategoryInitialPunctuation;
}

bool IsLetterOrNumber(int category) {
  return MajorCategory(category) == kMajorLetter || MajorCategory(category) == kMajorNumber;
}

// The title caser proper: one pass, emitting as it goes.
class TitleCaser {
 public:
  TitleCaser(const char16_t* text, int32_t length) : text_(text), end_(FindEnd(text, length)) {}

  // Good for one run per object: the result is moved out, and state_ and force_ are not set back.
  ustring Run() {
    for (pos_ = 0; pos_ < end_; ++pos_) {
      const char16_t u = text_[pos_];
      const int category = GetCharCategory(u);
      switch (state_) {
        case State::kBetweenWords: BetweenWords(u, category); break;
        case State::kInToken: InToken(u, category); break;
        case State::kInWord: InWord(u, category); break;
      }
    }
    // A word that runs to the end of the text met no unit that ended it, so it is still held in
    // word_.
    if (state_ == State::kInWord) FlushWord();
    return std::move(out_);
  }

 private:
  enum class State { kBetweenWords, kInWord, kInToken };

  static size_t FindEnd(const char16_t* text, int32_t length) {
    size_t n = 0;
    while (n < static_cast<size_t>(length) && text[n] != 0) ++n;
    return n;
  }

  // After a "-" just emitted: true (having emitted and skipped "day") when
  // "day" follows, so "seventh-day" keeps its lower-case "day".
  bool TakeDayAfterHyphen(char16_t u) {
    // The hyphen and "day" take 4 units; with fewer left there is no match, and the reads below
    // stay inside the text.
    if (u != u'-' || end_ - pos_ < 4) return false;
    if (text_[pos_ + 1] != u'd' || text_[pos_ + 2] != u'a' || text_[pos_ + 3] != u'y') return false;
    out_.append(text_ + pos_ + 1, 3);
    // Leaves pos_ on the "y"; the loop in Run then steps past it.
    pos_ += 3;
    return true;
  }

  void BetweenWords(char16_t u, int category) {
    if (category == kCategoryLowercaseLetter) {
      word_.assign(1, u);
      state_ = State::kInWord;
      return;
    }
    out_.push_back(u);
    // A break leaves force_ as it was, so in "(the end)" the bracket does not use up the start of
    // the text and "the" becomes "The".
    if (IsBreak(category)) {
      TakeDayAfterHyphen(u);
      return;
    }
    state_ = State::kInToken;
    if (IsLetterOrNumber(category)) {
      force_ = false;
    } else if (u == u':') {
      force_ = true;
    }
  }

  void InToken(char16_t u, int category) {
    out_.push_back(u);
    if (IsBreak(category)) {
      if (!TakeDayAfterHyphen(u)) state_ = State::kBetweenWords;
    } else if (IsLetterOrNumber(category)) {
      force_ = false;
    } else if (u == u':') {
      force_ = true;
    }
  }

  void InWord(char16_t u, int category) {
    // A combining mark belongs to the letter before it, so it must not end the word.
    if (category == kCategoryLowercaseLetter || MajorCategory(category) == kMajorMark) {
      word_.push_back(u);
      return;
    }
    if (IsLetterOrNumber(category)) {
      // Capitals or digits inside: the word is a name or code, left alone.
      out_.append(word_);
      word_.clear();
      out_.push_back(u);
      force_ = false;
      state_ = State::kInToken;
      return;
    }
    FlushWord();
    out_.push_back(u);
    state_ = IsBreak(category) ? State::kBetweenWords : State::kInToken;
    // The token goes on after "day", so in "seventh-days" the final "s" is copied as it stands.
    if (TakeDayAfterHyphen(u)) state_ = State::kInToken;
    // In "note: the end" the colon sets the flag, the space keeps it, and "the" becomes "The"; the
    // space after "the" clears it again.
    force_ = u == u':';
  }

  void FlushWord() {
    if (word_.empty()) return;
    if (force_ || !IsEnglishMinorWord(std::u16string_view(word_.c_str(), word_.size()))) {
      // The simple mapping yields one code point for one, so a leading "ß" stays "ß" here, unlike
      // in MapCase.
      out_.push_back(static_cast<char16_t>(u_totitle(word_.c_str()[0])));
      out_.append(word_, 1);
    } else {
      out_.append(word_);
    }
    word_.clear();
  }

  const char16_t* text_;
  size_t end_;
  size_t pos_ = 0;
  State state_ = State::kBetweenWords;
  bool force_ = true;  // capitalise the next word even when minor
  ustring word_;
  ustring out_;
};

}  // namespace

ustring ToUpperCase(const char16_t* text, int32_t length, const char16_t* languageTag) {
  return MapCase(text, length, languageTag, CaseMap::kUpper);
}

ustring ToUpperCase(const ustring& text, const char16_t* languageTag) {
  return ToUpperCase(text.c_str(), static_cast<int32_t>(text.size()), languageTag);
}

ustring ToLowerCase(const char16_t* text, int32_t length, const char16_t* languageTag) {
  return MapCase(text, length, languageTag, CaseMap::kLower);
}

ustring ToLowerCase(const ustring& text, const char16_t* languageTag) {
  return ToLowerCase(text.c_str(), static_cast<int32_t>(text.size()), languageTag);
}

ustring ToTitleCase(const char16_t* text, int32_t length, const char16_t* languageTag) {
  // A negative length must stop here: FindEnd casts it to size_t, where -1 would turn into a huge
  // count.
  if (text == nullptr || length <= 0) return {};
  icu::Locale locale;
  LocaleFromLanguageTag(languageTag, locale);
  // Only English has minor words; other languages keep their own
  // capitalisation rules, which the text already follows.
  if (std::string_view(locale.getLanguage()) != "en") return ustring(text, static_cast<ustring::size_type>(length));
  return TitleCaser(text, length).Run();
}

ustring ToTitleCase(const ustring& text, const char16_t* languageTag) {
  return ToTitleCase(text.c_str(), static_cast<int32_t>(text.size()), languageTag);
}
