/*
 * Finds the next word or line boundary in a text range with ICU break iterators that are created
 * on first use. Both public lookups go through FollowingBoundary, which keeps one iterator per
 * kind over a single shared copy of the text. Changing the text or the language drops the
 * iterators and the copy, and the next lookup builds them again.
 */
#include "core/icu/word_break_iterator.h"

#include <unicode/unistr.h>

#include "core/icu/locale_tag.h"

CWordBreakIterator::CWordBreakIterator(const char16_t* start, const char16_t* end, const char16_t* languageTag)
    : start_(start), end_(end) {
  LocaleFromLanguageTag(languageTag, locale_);
}

CWordBreakIterator::CWordBreakIterator(const char16_t* languageTag) { LocaleFromLanguageTag(languageTag, locale_); }

CWordBreakIterator::~CWordBreakIterator() = default;

// Must be called again when the buffer's contents change, even at the same address, because
// lookups walk the copy in text_ once it exists.
void CWordBreakIterator::SetText(const char16_t* start, const char16_t* end) {
  start_ = start;
  end_ = end;
  DropIterators();
}

void CWordBreakIterator::SetLanguage(const char16_t* languageTag) {
  LocaleFromLanguageTag(languageTag, locale_);
  DropIterators();
}

// The iterators go first because they refer to text_.
void CWordBreakIterator::DropIterators() {
  wordIterator_.reset();
  lineIterator_.reset();
  text_.remove();
}

const char16_t* CWordBreakIterator::Following(const char16_t* position) {
  return FollowingBoundary(position, Kind::kWord);
}

const char16_t* CWordBreakIterator::FollowingLineBreak(const char16_t* position) {
  return FollowingBoundary(position, Kind::kLine);
}

const char16_t* CWordBreakIterator::FollowingBoundary(const char16_t* position, Kind kind) {
  if (start_ == nullptr || end_ < start_ || end_ - start_ > INT32_MAX) return position;
  // A reference, so the iterator made below is stored in the member and serves later calls.
  std::unique_ptr<icu::BreakIterator>& iterator = kind == Kind::kWord ? wordIterator_ : lineIterator_;
  if (iterator == nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(kind == Kind::kWord ? icu::BreakIterator::createWordInstance(locale_, status)
                                                                 : icu::BreakIterator::createLineInstance(locale_, status));
    if (made == nullptr || U_FAILURE(status)) return position;
    // The second kind reuses the copy; setting text_ again would change the string under the
    // iterator already walking it.
    if (wordIterator_ == nullptr && lineIterator_ == nullptr)
      text_.setTo(start_, static_cast<int32_t>(end_ - start_));
    made->setText(text_);
    iterator = std::move(made);
  }
  // Compared as addresses, so a position from another buffer cannot make an
  // offset that wraps.
  if (position < start_ || position >= end_) return end_;
  // following looks strictly past the offset: in "one two" word lookups from 0, 3 and 4 give 3, 4
  // and 7.
  const int32_t boundary = iterator->following(static_cast<int32_t>(position - start_));
  return boundary == icu::BreakIterator::DONE ? end_ : start_ + boundary;
}
