// Rich-text XML (or plain text) to engine text, in one of three modes.
#pragma once

#include <string>

#include "core/unicode/ustring.h"

inline constexpr int kRenderText = 0;        // the text content only
inline constexpr int kRenderXml = 1;         // the markup as XML text
inline constexpr int kRenderTaggedText = 2;  // text with languages as plane-14 tags

// Appends the rendering of a NUL-terminated UTF-8 text to out. Text without
// "<", ">" or "&" is plain text; text starting "<?xml" is a whole document,
// whose root element is not rendered; any other markup is a fragment. Modes
// 0 and 1 give cleaned text (CleanRenderedText); mode 2 gives the raw text
// with each element's xml:lang as a LANGUAGE TAG run, cancelled after the
// element. Markup that does not parse appends nothing; other modes append
// nothing from markup. Only std::bad_alloc is thrown.
void RenderRichText(int mode, const char* text, unicode::ustring& out);
// The same for NUL-terminated 16-bit text (null appends nothing).
void RenderRichTextUnicode(int mode, const char16_t* text, unicode::ustring& out);

// Appends the units [first, last) to out as UTF-8; a lone surrogate (also
// one left pending at the end) is written in its own 3-byte form.
void AppendUnicodeAsUtf8(const char16_t* first, const char16_t* last, std::string& out);
