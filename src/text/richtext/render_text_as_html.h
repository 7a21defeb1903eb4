// Engine text to text that can go into an HTML page.
#pragma once

#include "core/unicode/ustring.h"

// In place: XML escaping with each plane-14 language run as a "span" element
// with an xml:lang attribute (EscapeXml), then CleanRenderedText.
void RenderTextAsHtml(unicode::ustring& text);
