// The text operations of the word index: case folding, mark reduction and
// stemming, applied alike to stored words and to query words.
#include <cstring>
#include <string>

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "core/log/log.h"
#include "searchindex/text/ugaritic_normalizer.h"
#include "searchindex/word_index.h"

namespace SearchUtil {
namespace {

constexpr char32_t kCombiningDiaeresis = 0x0308;

// Hands a finished result to the caller: into the caller's buffer when it
// fits with its terminator, else into a new one.
void Deliver(std::u16string_view result, char16_t* buffer, std::int32_t capacity,
             std::unique_ptr<char16_t[]>& allocated, std::int32_t& resultLength) {
  resultLength = static_cast<std::int32_t>(result.size());
  char16_t* out = buffer;
  if (buffer == nullptr || capacity < 0 || result.size() + 1 > static_cast<std::size_t>(capacity)) {
    allocated = std::make_unique<char16_t[]>(result.size() + 1);
    out = allocated.get();
  } else {
    allocated.reset();
  }
  std::memcpy(out, result.data(), result.size() * sizeof(char16_t));
  out[result.size()] = u'\0';
}

void DeliverEmpty(char16_t* buffer, std::int32_t capacity, std::unique_ptr<char16_t[]>& allocated,
                  std::int32_t& resultLength) {
  allocated.reset();
  resultLength = 0;
  if (buffer != nullptr && capacity > 0) buffer[0] = u'\0';
}

// Words written in Ugaritic (or its legacy private-use form) are not
// lower-cased but read as standard Ugaritic letters.
bool IsUgariticStart(char32_t c) {
  return (c >= 0x10380 && c <= 0x1039F) || (c >= 0xFFA00 && c <= 0xFFEFF) || c == 0x12228 || c == 0x122D7;
}

void AppendCodePoint(std::u16string& out, char32_t c) {
  if (c > 0xFFFF) {
    out += static_cast<char16_t>(U16_LEAD(c));
    out += static_cast<char16_t>(U16_TRAIL(c));
  } else {
    out += static_cast<char16_t>(c);
  }
}

std::u16string FoldText(const char16_t* text, std::int32_t length) {
  UChar32 first = 0;
  std::int32_t at = 0;
  U16_NEXT(text, at, length, first);
  std::u16string out;
  if (IsUgariticStart(static_cast<char32_t>(first))) {
    CUgariticNormalizer normalizer;
    normalizer.Init(text, text + length);
    for (char32_t c = normalizer.Next(); c != 0; c = normalizer.Next())
      AppendCodePoint(out, c == 0xFFC00 ? 0x1038C : c);
    return out;
  }
  const char* locale = icu::Locale::getDefault().getName();
  UErrorCode status = U_ZERO_ERROR;
  out.resize(static_cast<std::size_t>(length));
  std::int32_t needed = u_strToLower(out.data(), length, text, length, locale, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    out.resize(static_cast<std::size_t>(needed));
    needed = u_strToLower(out.data(), needed, text, length, locale, &status);
  }
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return std::u16string(text, static_cast<std::size_t>(length));
  out.resize(static_cast<std::size_t>(needed));
  return out;
}

bool KeepsDiaeresis(std::uint16_t version, const char16_t* languageTag) {
  return version > 2 && languageTag != nullptr && languageTag[0] == u'd' && languageTag[1] == u'e';
}

std::u16string WithoutMarks(const char16_t* text, std::int32_t length, bool keepDiaeresis) {
  const icu::UnicodeString source(false, text, length);
  icu::UnicodeString normalized;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  if (U_SUCCESS(status)) nfd->normalize(source, normalized, status);
  if (U_FAILURE(status)) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, "SearchUtil", "ReduceMark: Failed to normalize string (error %d: %s)!",
                 static_cast<int>(status), u_errorName(status));
    normalized = source;
  }
  std::u16string out;
  out.reserve(static_cast<std::size_t>(normalized.length()));
  const char16_t* units = normalized.getBuffer();
  const std::int32_t count = normalized.length();
  for (std::int32_t i = 0; i < count;) {
    UChar32 c = 0;
    U16_NEXT(units, i, count, c);
    const std::int32_t mask = U_GET_GC_MASK(c);
    const bool mark = (mask & (U_GC_MN_MASK | U_GC_ME_MASK | U_GC_MC_MASK)) != 0;
    if (!mark || (keepDiaeresis && static_cast<char32_t>(c) == kCombiningDiaeresis))
      AppendCodePoint(out, static_cast<char32_t>(c));
  }
  return out;
}

bool AllLetters(const char16_t* text, std::int32_t length) {
  for (std::int32_t i = 0; i < length; ++i)
    if ((U_GET_GC_MASK(text[i]) & U_GC_L_MASK) == 0) return false;
  return true;
}

}  // namespace

void CWordIndex::FoldCase(const char16_t* text, std::int32_t length, char16_t* buffer, std::int32_t capacity,
                          std::unique_ptr<char16_t[]>& allocated, std::int32_t& resultLength,
                          const char16_t* /*languageTag*/) {
  if (text == nullptr || length <= 0) return DeliverEmpty(buffer, capacity, allocated, resultLength);
  Deliver(FoldText(text, length), buffer, capacity, allocated, resultLength);
}

void CWordIndex::ReduceMark(const char16_t* text, std::int32_t length, char16_t* buffer, std::int32_t capacity,
                            std::unique_ptr<char16_t[]>& allocated, std::int32_t& resultLength,
                            const char16_t* languageTag) const {
  if (text == nullptr || length <= 0) return DeliverEmpty(buffer, capacity, allocated, resultLength);
  Deliver(WithoutMarks(text, length, KeepsDiaeresis(GetVersion(), languageTag)), buffer, capacity, allocated,
          resultLength);
}

void CWordIndex::NormalizeTerm(Stemmer::CStemmer* stemmer, const char16_t* text, std::int32_t length,
                               char16_t* buffer, std::int32_t capacity, std::unique_ptr<char16_t[]>& allocated,
                               std::int32_t& resultLength, const char16_t* languageTag) const {
  if (text == nullptr || length <= 0) return DeliverEmpty(buffer, capacity, allocated, resultLength);
  // Each step may lengthen the word (İ lower-cases to two units, a stem may
  // grow), so each works on the whole result of the one before.
  const std::u16string folded = FoldText(text, length);
  std::u16string result = folded.empty()
                              ? std::u16string()
                              : WithoutMarks(folded.data(), static_cast<std::int32_t>(folded.size()),
                                             KeepsDiaeresis(GetVersion(), languageTag));
  if (stemmer != nullptr && AllLetters(text, length)) Stemmer::StemText(stemmer, result);
  Deliver(result, buffer, capacity, allocated, resultLength);
}

}  // namespace SearchUtil
