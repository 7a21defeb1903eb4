// References as plain text: the data type manager's rendering in English,
// its markup taken away.
#include <string>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "frontend/registry.h"
#include "shell/commands/application_state.h"
#include "text/richtext/render_rich_text.h"

namespace shell {

std::string VApplicationState::renderReference(const std::string& reference, const std::string& style) {
  if (reference.empty() || !frontend::isRegistered<bridge::DataTypeManager>()) return {};
  const std::string rich = frontend::implementation<bridge::DataTypeManager>().render(reference, "en", style);
  unicode::ustring plain;
  RenderRichText(kRenderText, rich.c_str(), plain);
  return UnicodeRangeToUTF8(plain.view());
}

}  // namespace shell
