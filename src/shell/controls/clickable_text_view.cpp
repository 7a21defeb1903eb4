/*
 * Routes a click on a rich-text link by the form of the link. The constructor hooks the control's
 * link callback, which feeds clickedOnLink; a link with a scheme ends there, opened or logged as
 * refused, while any other goes to the delegate.
 */
#include "shell/controls/clickable_text_view.h"

#include <cctype>

#include "core/log/log.h"
#include "platform/ui/toolkit.h"
#include "platform/web/link_policy.h"

namespace shell {

namespace ui = platform::ui;

namespace {

// Needs a leading letter, then letters, digits, '+', '-' or '.' up to a colon: "mailto:a" gives
// "mailto", while "jump|ref=x" stops at '|' and gives nothing.
std::string_view SchemeOf(std::string_view link) {
  if (link.empty() || std::isalpha(static_cast<unsigned char>(link[0])) == 0) return {};
  for (std::size_t i = 1; i < link.size(); ++i) {
    const auto c = static_cast<unsigned char>(link[i]);
    if (c == ':') return link.substr(0, i);
    if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.') return {};
  }
  return {};
}

}  // namespace

bool IsAddressLink(std::string_view link) { return !SchemeOf(link).empty(); }

bool IsAllowedAddress(std::string_view link) { return web::opensInBrowser(link); }

VClickableTextView::VClickableTextView(ui::Control& control, ui::Toolkit& toolkit)
    : control_(control), toolkit_(toolkit) {
  control_.onLink = [this](const std::string& link) { clickedOnLink(link); };
}

VClickableTextView::~VClickableTextView() { control_.onLink = nullptr; }

void VClickableTextView::setRuns(std::vector<ui::TextRun> runs) { control_.setRuns(std::move(runs)); }

void VClickableTextView::clickedOnLink(const std::string& link) {
  if (IsAddressLink(link)) {
    if (IsAllowedAddress(link)) {
      toolkit_.openAddress(link);
    } else {
      VLogMessage(4, "VClickableTextView", "Refused to open an address of this scheme: " + link);
    }
    return;
  }
  // Sums the bytes of the runs before the first match: after "See " the index is 4.
  std::size_t index = 0;
  for (const ui::TextRun& run : control_.runs()) {
    if (run.link == link) break;
    index += run.text.size();
  }
  if (delegate_) delegate_(link, index);
}

}  // namespace shell
