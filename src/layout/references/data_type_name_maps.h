// Data-type names in their two generations. Older-format resources name
// their references with the older names ("strg.1", "gk.2", "p", "date",
// "hgk", "rbenjump"); the data type manager and the rest of the system use
// the current ones ("strongs+h", "gk+g", "page", "dayofyear"). This table
// relates the two and converts whole reference texts (type.value or
// type.value-suffix) both ways. Topic texts ("topic." or "topic+") are never
// split at a hyphen and never converted.
//
//   current      older      older        current
//   page         p          p            page
//   dayofyear    date       date         dayofyear
//   strongs+h    strg.1     strg.N       strg.1 strongs+h, strg.2 strongs+g
//   strongs+g    strg.2     gk.N         gk.1 gk+h, gk.2 gk+g
//   gk+g         gk.2       hgk          gk+h
//   gk+h         gk.1       rbenjump     rben
//
// Beside the names: the display lookups keyed on a data-type name, asked of
// the front end's WordLink data types (core/interfaces/word_link_data_types.h),
// and the text reference made from text that begins with plane-14 language
// tag characters.
#pragma once

#include "core/unicode/ustring.h"

namespace HvrUtil {

// Fills the process-wide name maps on the first call; later calls, from any
// thread, do nothing. The conversions below fill them too when start-up has
// not.
void InitDataTypeNameMaps();

// The type is everything before the first "."; without a "." the type is the
// whole text and the other parts are empty. With both `value` and `suffix`,
// a text that is no topic text and has a "-" after the point is split there
// ("strongs+h.1234-1240" gives "strongs+h", "1234" and "1240"); otherwise the
// value is everything after the point.
void SplitDataTypeName(const unicode::ustring& text, unicode::ustring& type, unicode::ustring* value,
                       unicode::ustring* suffix);
// Empty for an empty type; the type alone for an empty value; else
// type "." value, and "-" suffix when the suffix is not empty.
unicode::ustring JoinDataTypeName(const unicode::ustring& type, const unicode::ustring& value,
                                  const unicode::ustring& suffix);

// The text in older names ("strongs+h.1234-1240" gives "strg.1.1234-1.1240").
// Topic texts and types the table does not convert come back unchanged.
unicode::ustring ToOldDataTypeName(const unicode::ustring& text);
// The text in current names ("strg.1.1234-1.1240" gives
// "strongs+h.1234-1240"; "gk.3.7", no member of the family, stays). Topic
// texts and types the table does not convert come back unchanged.
unicode::ustring ToNewDataTypeName(const unicode::ustring& text);

// False for "rbenjump", "hgk" and "lbdb" (whole name, any case); true
// otherwise, also for a null or empty name.
bool IsRegularDataTypeName(const char16_t* name);

// Whether the WordLink data type of the name is a hyperlink; false when the
// name has none.
bool IsHyperlinkDataTypeName(const unicode::ustring& name);
// The WordLink data type's text colour ("#rrggbb", a colour name, "hot");
// empty, with a warning in the log, when the name has no data type.
unicode::ustring GetDataTypeColorText(const unicode::ustring& name);

// The language tag a text begins with: U+E0001 then tag characters, one
// character each ("en-US"). Leading cancel tags (U+E007F) are skipped.
// Empty when the text begins otherwise.
unicode::ustring GetLanguageTag(const char16_t* text);
// "text+" and the text's language tag cut to its primary subtag, ".", and
// the whole text escaped as string reference text; empty for an empty text
// or one without a tag.
unicode::ustring MakeTaggedTextReference(const char16_t* text);

}  // namespace HvrUtil
