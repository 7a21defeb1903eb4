// Reference texts of the stock data types: a data type name, ".", and a
// value ('bible.1.1.1', 'topic+en.Holy_Spirit'). A name may carry a language
// after its first "+" ('strongs+h'). These are the small text operations on
// such names and references that the data types, the resource objects, the
// text ranges and search share.
//
// Topic name forms (prefixes compared exactly, letter case included):
//   "topic"   topics in every language      "text"   texts in every language
//   "topic+"  topics of one language        "text+"  texts of one language
//   "topic."  a topic reference             "text."  a text reference
//
// Every text argument is NUL-terminated; null reads as empty.
#pragma once

#include "core/unicode/ustring.h"

namespace ResUtil {

// The single prefix tests.
bool IsTopicPlusName(const char16_t* text);
bool IsTopicPlusName(const unicode::ustring& text);
bool IsTopicDotName(const char16_t* text);
bool IsTextPlusName(const char16_t* text);
bool IsTextPlusName(const unicode::ustring& text);
bool IsTextDotName(const char16_t* text);

// "topic." or "topic+".
bool IsTopicDataTypeName(const char16_t* text);
// "text.", "text+", "topic." or "topic+".
bool IsTopicOrTextReference(const char16_t* text);
bool IsTopicOrTextReference(const unicode::ustring& text);
// IsTopicOrTextReference, or exactly "text" or "topic".
bool IsTopicOrTextName(const char16_t* text);
bool IsTopicOrTextName(const unicode::ustring& text);
// "text." or "topic.".
bool IsTextOrTopicDotName(const char16_t* text);
bool IsTextOrTopicDotName(const unicode::ustring& text);
// "text." or "text+".
bool IsTextName(const char16_t* text);

// "topic" for an empty language, else "topic+" and the language ('topic+en').
unicode::ustring MakeTopicName(const char16_t* language);

// name "." value; the point is written for an empty value too ('bible.').
unicode::ustring JoinReference(const char16_t* name, const char16_t* value);

// The name before the first "." and, when `value` is given, the rest after
// it ('bible.1.2.3' gives "bible" and '1.2.3'). Without a point the name is
// the whole text and `value` is left as it was.
void SplitReference(const char16_t* text, unicode::ustring& name, unicode::ustring* value);

// The part of the name (of a name or a reference) after its first "+":
// 'strongs+h.1234' and 'topic+en.x+y' give 'h' and 'en'; empty without one.
unicode::ustring GetDataTypeLanguage(const char16_t* text);

// Topic texts travel without blanks: a blank is written "_", and "_" and
// "\" get a backslash before them ('a b_c\d' gives 'a_b\_c\\d'). The same
// encoding as the string data type's references.
unicode::ustring EscapeSpecialCharacters(const char16_t* text);
// The reverse, appended to `out`: "_" and a blank both read as a blank,
// "\_" as "_", "\\" as "\"; a backslash before any other unit, or at the
// end, is kept ('x\y' stays 'x\y').
void UnescapeSpecialCharacters(const char16_t* text, unicode::ustring& out);

// A reference text in the resource's older data-type names (`toResource`)
// or back in the current ones, as the data-type name maps give it; a null
// text is empty.
unicode::ustring MapDataTypeName(const char16_t* text, bool toResource);
// A text in the resource's older names back in the current ones.
unicode::ustring MapDataTypeNameString(const unicode::ustring& text);

}  // namespace ResUtil
