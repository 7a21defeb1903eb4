/*
 * Runs engine text through ICU's normalizers and transliterators and brings the results back as
 * engine strings. Both transforms first settle the unit count with UnitCount, give an empty string
 * when it is 0, and return the input text when ICU cannot supply the transform.
 */
#include "core/icu/icu_text.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>

#include <memory>

#include "core/icu/locale_tag.h"
#include "core/log/log.h"

namespace {

// A positive length is taken as it is, embedded 0 units included; only a negative one triggers the
// scan, so "abc" with -1 gives 3.
unicode::ustring::size_type UnitCount(const char16_t* text, int32_t length) {
  if (text == nullptr || length == 0) return 0;
  if (length > 0) return static_cast<unicode::ustring::size_type>(length);
  unicode::ustring::size_type n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// These instances are shared and owned by ICU; they must not be deleted.
const icu::Normalizer2* NormalizerFor(int mode, UErrorCode& status) {
  switch (mode) {
    case kNormalizeNFD: return icu::Normalizer2::getNFDInstance(status);
    case kNormalizeNFKD: return icu::Normalizer2::getNFKDInstance(status);
    case kNormalizeNFKC: return icu::Normalizer2::getNFKCInstance(status);
    default: return icu::Normalizer2::getNFCInstance(status);
  }
}

}  // namespace

unicode::ustring UnicodeStringToUString(const icu::UnicodeString& text) {
  const int32_t length = text.length();
  if (length == 0) return {};
  // The engine's string is NUL-terminated text: it ends at an embedded 0.
  const char16_t* units = text.getBuffer();
  int32_t n = 0;
  while (n < length && units[n] != 0) ++n;
  return unicode::ustring(units, static_cast<unicode::ustring::size_type>(n));
}

unicode::ustring NormalizeUString(const char16_t* text, int32_t length, int mode) {
  const unicode::ustring::size_type count = UnitCount(text, length);
  if (count == 0) return {};
  unicode::ustring unchanged(text, text + count);
  // Only the NUL scan can yield a count this large; the cast to int32_t below would not hold it.
  if (count > static_cast<uint32_t>(INT32_MAX)) return unchanged;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = NormalizerFor(mode, status);
  if (normalizer == nullptr || U_FAILURE(status)) return unchanged;
  // The alias is valid only while the caller's text is; the result goes to a separate string
  // because normalize needs distinct source and destination.
  const icu::UnicodeString source(false, text, static_cast<int32_t>(count));  // read-only alias, no copy
  icu::UnicodeString normalized;
  normalizer->normalize(source, normalized, status);
  if (U_FAILURE(status)) return unchanged;
  return unicode::ustring(normalized.getBuffer(), normalized.getBuffer() + normalized.length());
}

unicode::ustring TransliterateString(const char16_t* text, int32_t length, const char16_t* identifier) {
  const unicode::ustring::size_type count = UnitCount(text, length);
  if (count == 0) return {};
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> transliterator;
  // With a null identifier status stays successful and the pointer stays empty, so the null test
  // below is what catches this case.
  if (identifier != nullptr) {
    transliterator.reset(icu::Transliterator::createInstance(icu::UnicodeString(identifier), UTRANS_FORWARD, status));
  }
  if (transliterator == nullptr || U_FAILURE(status)) {
    if (LogLevelEnabled(kLogError)) {
      LogMessage(kLogError, "TransliterateString", "Failed to create transliterator '%s'! Returning string unchanged.",
                 NarrowAsciiId(identifier).c_str());
    }
    return unicode::ustring(text, text + count);
  }
  // This constructor copies the units, and transliterate then edits that copy in place.
  icu::UnicodeString result(text, static_cast<int32_t>(count));
  transliterator->transliterate(result);
  // Unlike NormalizeUString, this cuts the result at its first 0 unit.
  return UnicodeStringToUString(result);
}
