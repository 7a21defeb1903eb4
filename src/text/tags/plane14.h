// Plane-14 language tags inside 16-bit text. A run in a language starts with
// U+E0001 LANGUAGE TAG followed by tag characters spelling the language code
// (U+E0020..U+E007E mirror ASCII 0x20..0x7E); U+E007F CANCEL TAG ends tagging.
// In UTF-16 each is 0xDB40 followed by 0xDC00 + the value.
#pragma once

#include <cstdint>
#include <vector>

#include "core/unicode/ustring.h"

namespace plane14 {

// U+E0001 LANGUAGE TAG.
void AppendLanguageTag(unicode::ustring& out);
// The tag character U+E0000 + c.
void AppendTagCharacter(unicode::ustring& out, unsigned char c);
// LANGUAGE TAG followed by CANCEL TAG: the end of tagging.
void AppendCancelTag(unicode::ustring& out);

}  // namespace plane14

// Clears text (and languages, when given), then reads tagged: every unit that
// is neither a LANGUAGE TAG with its tag characters nor a CANCEL TAG goes to
// text, and the code in effect for it to languages: empty before any tag, "*"
// after a CANCEL TAG. Units are taken one by one, so a surrogate pair gets two
// entries and stray tag characters pass into the text. Null or empty tagged
// leaves both empty. Never throws: on running out of memory it logs and keeps
// what it had read, with text and languages still of equal length.
void Plane14UnicodeToPlainUnicode(const char16_t* tagged, unicode::ustring& text,
                                  std::vector<unicode::ustring>* languages);

// Removes every plane-14 tag character (see unicode::ustring::strip_language_tags).
void StripLanguageTags(unicode::ustring& s);

namespace QelUtl {

// Text with one language code per unit, read from and written back to
// tagged text.
class CPlane14String {
 public:
  explicit CPlane14String(const char16_t* tagged);
  virtual ~CPlane14String() = default;

  // Starts afresh from tagged text.
  void SetPlane14(const char16_t* tagged);

  // Sets the code of one unit; an index past the end means the last unit.
  // False, changing nothing, when the string holds no text.
  bool SetLanguage(uint32_t index, const char16_t* code);
  // Sets the code of the units first..last (inclusive; past the end means
  // the last unit). False, changing nothing, when the string holds no text.
  bool SetLanguage(uint32_t first, uint32_t last, const char16_t* code);
  // Sets the code of every unit.
  bool SetLanguage(const char16_t* code);

  // Appends the tagged form to out (out is not cleared): each run of units
  // with one code is LANGUAGE TAG, the code as tag characters, the units,
  // then LANGUAGE TAG and CANCEL TAG; units with the code "*" are written
  // bare. Code units outside 0x20..0x7E have no tag character and are left
  // out of the tag. Never throws; on running out of memory it logs and keeps
  // what was appended.
  void GetPlane14(unicode::ustring& out) const;

  const unicode::ustring& text() const { return text_; }
  const std::vector<unicode::ustring>& languages() const { return languages_; }

 private:
  unicode::ustring text_;
  std::vector<unicode::ustring> languages_;
};

}  // namespace QelUtl
