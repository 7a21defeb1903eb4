// The utility objects pages read as Application.ScriptUtil (and a data type's
// script as its global ScriptUtil): eight stateless sets of text functions,
// one per property, the same object on every read. VStringStream is the one
// object with data: a string that scripts build piece by piece.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/script_value.h"

namespace bridge {

#define VESTAMAR_SCRIPT_UTILITY(Name)                             \
  class Name final : public platform::ScriptHostObject {          \
   public:                                                        \
    const platform::ScriptClass& scriptClass() const override;    \
  };

// String: title case, similarity, collation, word breaks and words,
// transliteration.
VESTAMAR_SCRIPT_UTILITY(VStringUtil)
// Unicode: categories, normalisation, plane-14 language tags, text script
// and language, rich text to tagged text.
VESTAMAR_SCRIPT_UTILITY(VUnicodeUtil)
// Date: elapsed ticks, dates parsed and rendered by locale.
VESTAMAR_SCRIPT_UTILITY(VDateUtil)
// HTML: URL escaping, text and rich text as safe HTML.
VESTAMAR_SCRIPT_UTILITY(VHtmlUtil)
// XML: text prepared for XML, the node that fits a language list.
VESTAMAR_SCRIPT_UTILITY(VXmlUtil)
// Stream: string streams.
VESTAMAR_SCRIPT_UTILITY(VStreamUtil)
// Locale: how two language codes match.
VESTAMAR_SCRIPT_UTILITY(VLocaleUtil)
// Windows: rich text as plain text, script fonts, GUIDs.
VESTAMAR_SCRIPT_UTILITY(VWindowsUtil)

#undef VESTAMAR_SCRIPT_UTILITY

// A growable string scripts pass back to the Stream utility; it exposes
// nothing itself.
class VStringStream final : public platform::ScriptHostObject {
 public:
  explicit VStringStream(std::size_t capacity);
  const platform::ScriptClass& scriptClass() const override;

  std::string text;
};

class VScriptUtil final : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;

  const std::shared_ptr<VDateUtil> dateUtil = std::make_shared<VDateUtil>();
  const std::shared_ptr<VXmlUtil> xmlUtil = std::make_shared<VXmlUtil>();
  const std::shared_ptr<VHtmlUtil> htmlUtil = std::make_shared<VHtmlUtil>();
  const std::shared_ptr<VStreamUtil> streamUtil = std::make_shared<VStreamUtil>();
  const std::shared_ptr<VStringUtil> stringUtil = std::make_shared<VStringUtil>();
  const std::shared_ptr<VUnicodeUtil> unicodeUtil = std::make_shared<VUnicodeUtil>();
  const std::shared_ptr<VLocaleUtil> localeUtil = std::make_shared<VLocaleUtil>();
  const std::shared_ptr<VWindowsUtil> windowsUtil = std::make_shared<VWindowsUtil>();
};

// ---- The operations behind the script methods, for callers in C++.

// Ticks (sixtieths of a second) of a monotonic clock minus `start`, in
// 32-bit arithmetic.
std::int32_t GetElapsedTime(std::int32_t start);
// Milliseconds since 1970-01-01 UTC of a date in the locale's short, medium,
// long or full date form (the first that reads it), in whole seconds; 0 when
// none does or the text is empty.
double ParseLocaleDate(const std::string& date, const std::string& locale);
// The date of `milliseconds` in the locale: with the "format" option's ICU
// pattern, else in the "style" option's date style (long by default). Empty
// when ICU cannot format it.
std::string RenderLocaleDate(double milliseconds, const std::string& locale, const std::string& options);

// The text's UTF-8 bytes percent-escaped where a URL does not allow them, and
// "(", ")" and ":" escaped too.
std::string EscapeURLText(const std::string& text);

// Rich text (a citation's, say) as sanitised HTML: the HTML utility's
// RenderRichText of a text.
std::string RichTextAsHtml(const std::string& rich);

// A collation key as text: each byte of the ICU key (up to its terminating
// 0) as the character of the same value, so keys order by code point (and
// by UTF-8 byte) exactly as the collator orders their sources. None for an
// empty source or an ICU failure.
std::optional<std::string> CreateCollationKey(const std::string& source, const std::string& language,
                                              std::int32_t strength);
int CompareCollationKeys(const std::string& left, const std::string& right);

// The text escaped for XML ("&", "<", ">", quotes), plane-14 language runs
// removed: the XML utility's PrepareTextForXML.
std::string PrepareTextForXML(const std::string& text);

// A random (version 4) UUID: 36 upper-case hexadecimal digits and hyphens.
std::string CreateGUID();

}  // namespace bridge
