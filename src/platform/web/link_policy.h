// Which addresses a user's click may hand to the desktop: web pages and mail
// only. Every other scheme (file:, javascript:, data:, our own schemes) stays
// inside the program. Shared by the web views and the clickable texts.
#pragma once

#include <string_view>

namespace web {

// True for "http:", "https:" and "mailto:" addresses, the scheme compared
// without regard to letter case.
bool opensInBrowser(std::string_view address);

}  // namespace web
