/*
 * Makes text HTML-ready in place; the null default language leaves untagged text unwrapped.
 */
#include "text/richtext/render_text_as_html.h"

#include "text/richtext/clean_rendered_text.h"
#include "text/richtext/escape_xml.h"

void RenderTextAsHtml(unicode::ustring& text) {
  EscapeXml(text, u"span", nullptr, 0);
  CleanRenderedText(text);
}
