// Values a resource document built from an older-format title carries: its
// version date text, its data types with their WordLink ratings, and the
// text helpers of its Dublin Core step.
#pragma once

#include <cstdint>

#include "core/unicode/ustring.h"

class CTitle;

namespace QelUtil {
class CQelResourceDocument;
class CQelResourceDocumentDataTypeInfo;
}  // namespace QelUtil

namespace HvrUtil {

// 1980-01-01T00:00:07Z plus `days` whole days, as YYYY-MM-DDThh:mm:ssZ.
unicode::ustring VersionDateText(std::uint16_t days);

// Adds the data type to the document with the title's WordLink ratings for
// it; "text…" and "topic…" names relate by 3, "bible" has subtypes. Without
// a title the data type keeps its defaults. Null for a null document or name,
// or an empty name.
QelUtil::CQelResourceDocumentDataTypeInfo* AddWordLinkDataType(CTitle* title, const char16_t* dataType,
                                                               QelUtil::CQelResourceDocument* document, bool wordlink);

// The letters, digits and bars of the text, lower-cased; all else dropped.
unicode::ustring NormalizeKey(const unicode::ustring& text);

// The text without one trailing LF, then without one trailing CR.
unicode::ustring TrimLineEnd(const unicode::ustring& text);

}  // namespace HvrUtil
