// The verbs tip and popup: named tips queued in the tips panel, and the tip
// and pop-up windows placed at the command's point.
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "frontend/registry.h"
#include "platform/ui/toolkit.h"
#include "platform/user_defaults.h"
#include "shell/commands/application_state.h"
#include "shell/commands/command_log.h"
#include "shell/tips/tip_controller.h"

namespace shell {
namespace {

// Answers two commands that explain something near the pointer. A tip with a name becomes a list
// of text runs handed to the tips panel; one without a name sets up the tip window, which appears
// after a delay. A pop-up goes the same way through its own window, once its coordinates are
// filled in. Both windows share the placement and width helpers at the end. The result is true
// only when a named tip had text; the window paths return false even when a window is on its way.
constexpr double kSpacing = 12;
constexpr double kTooltipHeight = 200;
constexpr double kWidthWithoutFront = 600;

TextRun plainPiece(std::string text) { return AttributedStringFromString(std::move(text), std::nullopt, kSpacing); }
TextRun strongPiece(std::string text) { return AttributedStringFromString(std::move(text), TextFont{.bold = true}); }
// The link is either command text or a web address; namedTipBody makes one of each.
TextRun linkPiece(std::string text, std::string link) {
  return AttributedStringFromString(std::move(text), TextFont{.bold = true}, kSpacing, kSpacing, std::nullopt,
                                    std::move(link), std::nullopt);
}

// A whole number as the command wrote it; anything else is none.
std::optional<long> wholeNumber(const std::string& text) {
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12" and "-3" pass, while "12.5" stops at the point, "+3" and
  // " 3" do not start, and a number too large for long reports an error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Percent-escapes all but the unreserved characters of UTF-8 text.
std::string queryEscaped(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const char c : text) {
    // Unsigned first, since a negative char would give a negative index into kHex. The two bytes
    // of "é", C3 and A9, become "%C3%A9", and a space becomes "%20".
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' ||
        byte == '.' || byte == '_' || byte == '~') {
      escaped += c;
    } else {
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xF];
    }
  }
  return escaped;
}

}  // namespace

// An empty list means the name is unknown; the caller relies on that to tell failure from a tip.
std::vector<TextRun> VApplicationState::namedTipBody(const std::string& name, const VVestamarParameters& command) {
  if (name == "OpenResourceInstaller") {
    return {plainPiece("Vestamar ZKT has detected removable media that appears to contain resource files. "),
            linkPiece("Open the Resource Installer", "command|name=OpenResourceInstaller"),
            plainPiece(" to locate and install these resources.\nResources must be installed on your hard drive "
                       "before they may be accessed.")};
  }
  if (name == "WordLinkFailed") {
    const std::string reference = parseReference(command.getValue("ref")).value_or(std::string());
    const std::string shown = renderReference(reference, "display");
    VVestamarParameters search("command|name=SearchLibrary");
    // The search command carries the reference as the command wrote it, while the texts shown are
    // rendered from the parsed one.
    search.setValue(command.getValueJS("ref"), "ref");
    std::string host = kDefaultWebSearchHost;
    if (services_.defaults != nullptr) host = services_.defaults->textValue(kWebSearchHostKey, host);
    return {plainPiece("The system was unable to find an appropriate WordLink destination for "),
            strongPiece(renderReference(reference, "long")),
            plainPiece(".\nSearch my library for "),
            linkPiece(shown, search.render()),
            plainPiece("\nSearch the Internet for "),
            linkPiece(shown, host + "/search?q=" + queryEscaped(shown))};
  }
  return {};
}

bool VApplicationState::executeCommandTip(const VVestamarParameters& command) {
  if (const std::optional<std::string> name = command.getValue("name")) {
    std::vector<TextRun> body = namedTipBody(*name, command);
    // A name that is present but empty also ends here, and does not fall through to the tip
    // window.
    if (body.empty()) {
      logCommand(kLogWarning, "executeCommandTip unable to determine tip text for " + *name);
      return false;
    }
    std::optional<std::string> key = *name;
    // With optional set to "no" the tip is queued without a key; otherwise its name is the key.
    if (command.getValueJS("optional") == "no") key.reset();
    if (tips_ != nullptr) tips_->queueTipMessage("Tip", std::move(body), std::move(key));
    return true;
  }
  if (!tipWindow_) initializeWindows();
  if (!tipWindow_) return false;
  // Taken off the screen before it is moved and refilled, so an earlier tip isn't seen jumping to
  // the new place.
  tipWindow_->orderOut();
  const platform::ViewPoint at = defaultPopupPosition(command);
  tipWindow_->setFrame({at.x, at.y, tooltipWidth(), kTooltipHeight});
  tipWindow_->setParams(command);
  after(kTipDelay, [this] {
    // Tested again because this runs later, when the window may be gone.
    if (!tipWindow_) return;
    // The tip never keeps the keyboard from the window it explains, and
    // comes in after it: raised first, that window would hide the tip where
    // nothing keeps the tip above it.
    frontend::WindowController* front = services_.windows.frontWindowController();
    if (front != nullptr && front->window() != nullptr) front->window()->makeKeyAndOrderFront();
    tipWindow_->orderFront();
  });
  return false;
}

bool VApplicationState::executeCommandPopup(const VVestamarParameters& command) {
  hideTipWindow();
  VVestamarParameters placed = command;
  // The remembered context-menu click stands in only when x is empty and both its coordinates are
  // known. It then replaces y as well, so the point never mixes two sources.
  if (placed.getValueJS("x").empty() && contextualMenuClickX_ && contextualMenuClickY_) {
    placed.setValue(*contextualMenuClickX_, "x");
    placed.setValue(*contextualMenuClickY_, "y");
  }
  // Any type but "jump" ends here, with the tip window already hidden.
  if (placed.getValueJS("type") != "jump") {
    logCommand(kLogError, "VApplicationState executeCommandPopup: Else situation not yet ported: " + placed.render());
    return false;
  }
  if (!popupWindow_) initializeWindows();
  if (!popupWindow_) return false;
  // Uses the filled-in copy; the original command may have no point.
  const platform::ViewPoint at = defaultPopupPosition(placed);
  popupWindow_->setFrame({at.x, at.y, tooltipWidth(), kTooltipHeight});
  popupWindow_->setParams(placed);
  after(kPopupDelay, [this] {
    if (popupWindow_) popupWindow_->orderFront();
  });
  return false;
}

platform::ViewPoint VApplicationState::defaultPopupPosition(const VVestamarParameters& command) const {
  const std::optional<long> x = wholeNumber(command.getValueJS("x"));
  const std::optional<long> y = wholeNumber(command.getValueJS("y"));
  // Both coordinates must be whole numbers: x=120, y=45 gives (120, 45), but x=120 with no y gives
  // (8, 8).
  if (x && y) return {static_cast<double>(*x), static_cast<double>(*y)};
  return {8, 8};
}

// Nine tenths of the front window, so 1000 gives 900; the fixed width serves when there is no
// window to measure.
double VApplicationState::tooltipWidth() {
  frontend::WindowController* front = services_.windows.frontWindowController();
  if (front == nullptr || front->window() == nullptr) return kWidthWithoutFront;
  return front->window()->frame().width * 0.9;
}

}  // namespace shell
