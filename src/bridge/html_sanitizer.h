// Markup from resources, companies and feeds on its way into a page: only an
// allow-list of elements and attributes passes, so nothing in it can run as
// script in a page that holds the application object.
#pragma once

#include <string>

namespace bridge {

// The HTML (UTF-8) with every element outside the allow-list removed:
// script, style, frames, objects, forms and the like with their content,
// any other unknown element (rich-text extensions included) leaving its
// content in place. Attributes outside the allow-list go, "on..." handlers
// among them, and so do addresses whose scheme is not http, https, mailto or
// one of the program's own (javascript: in any spelling). Text that does not
// parse at all gives the empty string.
std::string SanitizeHtml(const std::string& html);

// The same always through the HTML parser. SanitizeHtml hands plain text
// and simple attribute-free markup back as it is, which is what this gives
// for them.
std::string SanitizeHtmlByParsing(const std::string& html);

}  // namespace bridge
