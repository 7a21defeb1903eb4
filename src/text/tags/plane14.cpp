/*
 * Converts between tagged text and plain text with one language code per unit. Reading goes
 * through the units once and stores the code in effect beside each text unit; writing gathers
 * neighbours with equal codes into runs and tags each run. The code "*" links the two directions:
 * the reader gives it to text after a CANCEL TAG, and the writer puts such text out without tags.
 * Entry i of the languages belongs to unit i of the text, so both must keep the same length.
 */
#include "text/tags/plane14.h"

#include <algorithm>
#include <new>
#include <ostream>

#include "core/log/loglib.h"
#include "core/util/describe_thrown.h"

namespace {

bool isTagCharacter(char16_t low) { return low >= kTagCharacterFirst && low <= kTagCharacterLast; }

}  // namespace

namespace plane14 {

void AppendLanguageTag(unicode::ustring& out) {
  out.push_back(kTagHigh);
  out.push_back(kLanguageTagLow);
}

void AppendTagCharacter(unicode::ustring& out, unsigned char c) {
  out.push_back(kTagHigh);
  // The low byte of the base is zero, so the OR acts as an addition: "e" (0x65) gives 0xDC65.
  out.push_back(static_cast<char16_t>(kTagLowFirst | c));
}

void AppendCancelTag(unicode::ustring& out) {
  AppendLanguageTag(out);
  out.push_back(kTagHigh);
  out.push_back(kCancelTagLow);
}

}  // namespace plane14

namespace {

// The code a text that follows a CANCEL TAG is in.
const unicode::ustring& cancelledCode() {
  static const unicode::ustring code(u"*");
  return code;
}

// Called only inside the catch block.
void logOutOfMemory(const char* function) {
  LOGLIB_EVENT("text", function << ": " << util::DescribeCurrentException());
}

void readTagged(const char16_t* tagged, unicode::ustring& text, std::vector<unicode::ustring>* languages) {
  unicode::ustring current;
  size_t i = 0;
  while (tagged[i] != 0) {
    // tagged is NUL-terminated, so tagged[i + 1] exists whenever tagged[i] is not 0.
    if (tagged[i] == kTagHigh && tagged[i + 1] == kLanguageTagLow) {
      // A LANGUAGE TAG with no tag characters leaves the code empty. When a CANCEL TAG follows, as
      // AppendCancelTag writes it, the next round replaces the empty code with "*".
      current.clear();
      i += 2;
      while (tagged[i] == kTagHigh && isTagCharacter(tagged[i + 1])) {
        current.push_back(static_cast<char16_t>(tagged[i + 1] & 0x7F));
        i += 2;
      }
    } else if (tagged[i] == kTagHigh && tagged[i + 1] == kCancelTagLow) {
      current = cancelledCode();
      i += 2;
    } else {
      // The code goes in before the unit, because the caller repairs a failure by shortening
      // languages and never text.
      if (languages != nullptr) languages->push_back(current);
      text.push_back(tagged[i]);
      ++i;
    }
  }
}

}  // namespace

void Plane14UnicodeToPlainUnicode(const char16_t* tagged, unicode::ustring& text,
                                  std::vector<unicode::ustring>* languages) {
  text.clear();
  if (languages != nullptr) languages->clear();
  if (tagged == nullptr) return;
  try {
    readTagged(tagged, text, languages);
  } catch (const std::bad_alloc&) {
    logOutOfMemory("Plane14UnicodeToPlainUnicode");
  } catch (...) {
    // Nothing else is expected; what was read stands.
  }
  // A failure between the two appends leaves one entry too many.
  if (languages != nullptr && languages->size() > text.size()) languages->resize(text.size());
}

void StripLanguageTags(unicode::ustring& s) { s.strip_language_tags(); }

namespace QelUtl {

CPlane14String::CPlane14String(const char16_t* tagged) { SetPlane14(tagged); }

void CPlane14String::SetPlane14(const char16_t* tagged) {
  text_.clear();
  languages_.clear();
  Plane14UnicodeToPlainUnicode(tagged, text_, &languages_);
}

bool CPlane14String::SetLanguage(uint32_t index, const char16_t* code) { return SetLanguage(index, index, code); }

bool CPlane14String::SetLanguage(uint32_t first, uint32_t last, const char16_t* code) {
  if (languages_.empty() || text_.empty()) return false;
  // The test above keeps size() - 1 from wrapping round. With three units, a range 1..9 becomes
  // 1..2. A first above last after this changes nothing and still returns true.
  const uint32_t lastUnit = static_cast<uint32_t>(languages_.size() - 1);
  first = std::min(first, lastUnit);
  last = std::min(last, lastUnit);
  const unicode::ustring value(code);
  for (uint32_t i = first; i <= last; ++i) languages_[i] = value;
  return true;
}

bool CPlane14String::SetLanguage(const char16_t* code) {
  // The size is one past the last unit, and the clamping brings it back.
  return SetLanguage(0, static_cast<uint32_t>(languages_.size()), code);
}

void CPlane14String::GetPlane14(unicode::ustring& out) const {
  try {
    const size_t n = std::min<size_t>(languages_.size(), text_.size());
    const char16_t* units = text_.c_str();
    size_t i = 0;
    while (i < n) {
      while (i < n && languages_[i] == cancelledCode()) out.push_back(units[i++]);
      if (i == n) break;
      // An empty code also gets its LANGUAGE TAG and closing pair, so reading the result gives an
      // empty code again.
      const unicode::ustring& code = languages_[i];
      plane14::AppendLanguageTag(out);
      for (char16_t c : code) {
        if (c < 0x20 || c > 0x7E) continue;
        plane14::AppendTagCharacter(out, static_cast<unsigned char>(c));
      }
      while (i < n && languages_[i] == code) out.push_back(units[i++]);
      // Each run is cancelled before the next one opens, even when another language follows
      // directly.
      plane14::AppendCancelTag(out);
    }
  } catch (const std::bad_alloc&) {
    logOutOfMemory("GetPlane14");
  } catch (...) {
    // Nothing else is expected; what was appended stands.
  }
}

}  // namespace QelUtl
