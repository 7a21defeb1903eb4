#pragma once

// One field of the citation data as a template inserts it: looked up by
// exact name, passed through its text rule and escaped for XML. The
// citation renderer implements the field source; the template language's
// Field macro and the renderer both format through FormatField.

#include "core/unicode/ustring.h"

namespace CitationFormats {

class CitationFieldSource {
 public:
  virtual ~CitationFieldSource() = default;
  // The text of the field named exactly name (letter case counts); null
  // when the citation data has no such field. Valid until the source
  // changes.
  virtual const unicode::ustring* FindField(const unicode::ustring& name) const = 0;
};

// The field named name: empty when the source lacks it; otherwise "au",
// "ed" and "tr" through FormatNameList (form and options), "pg" through
// FormatPages and every other field through FormatTitle (form), then
// escaped for XML with language runs as "Span" elements.
unicode::ustring FormatField(const CitationFieldSource& fields, const unicode::ustring& name,
                             const unicode::ustring& form, const unicode::ustring& options);

}  // namespace CitationFormats
