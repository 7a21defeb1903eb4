/*
 * Turns one raw citation field into XML-ready text by choosing a text rule from the field's name.
 */
#include "tools/citations/citation_field.h"

#include <string_view>

#include "text/richtext/escape_xml.h"
#include "tools/citations/citation_text_rules.h"

namespace CitationFormats {

using unicode::ustring;

ustring FormatField(const CitationFieldSource& fields, const ustring& name, const ustring& form,
                    const ustring& options) {
  const ustring* value = fields.FindField(name);
  if (value == nullptr) return {};
  const std::u16string_view key = name.view();
  ustring out;
  if (key == u"au" || key == u"ed" || key == u"tr")
    out = FormatNameList(*value, form, options);
  else if (key == u"pg")
    out = FormatPages(*value, form);
  else
    out = FormatTitle(*value, form);
  // Escaping comes last because the name rule splits at ";": an "&amp;" written earlier would be
  // cut as if it ended a name.
  EscapeXml(out, u"Span", nullptr, 0);
  return out;
}

}  // namespace CitationFormats
