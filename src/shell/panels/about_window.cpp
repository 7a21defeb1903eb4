/*
 * Builds a window once, on first need, and afterwards shows and hides that same window.
 * openAboutWindow makes it if initializeAboutWindow has not run yet, then centres it and brings it
 * forward; the Close button, the cancel handler and the close box all just hide it. Links in the
 * detail text go to clickedOnLink, which picks the browser or the command executor. The logging
 * flag is kept apart from the window, so it can be set before the window exists.
 */
#include "shell/panels/about_window.h"

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "frontend/shell.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "shell/windows/window_placement.h"

namespace shell {
namespace {

constexpr double kWidth = 420;
constexpr double kHeight = 300;
// The border and spacing of GNOME's dialogs.
constexpr double kPadding = 18;

bool isWebAddress(const std::string& link) {
  return link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0;
}

}  // namespace

AboutWindow::AboutWindow(AboutWindowServices services) : services_(std::move(services)) {}

AboutWindow::~AboutWindow() {
  // The handlers capture this, so they are taken off before the window goes down with its owner.
  if (!window_) return;
  window_->shouldClose = nullptr;
  window_->onCancel = nullptr;
}

void AboutWindow::initializeAboutWindow() {
  if (window_) return;
  window_ = services_.toolkit.makeWindow({"aboutWindow", std::string("About ") + kProductFamily, {0, 0, kWidth, kHeight}});
  std::vector<platform::ui::Layout> parts{platform::ui::Layout::richText(
      "aboutDetailText", {{std::string(kProductFamily) + " " + services_.version + "\n\n", {}},
                          {std::string(kRights) + "\n\n", {}},
                          {kMaker, kMakerCommand}})};
  std::string credits;
  // An empty path skips the read. A file that can't be opened yields no characters, so credits
  // stays empty and the text area is still laid out, just blank.
  if (!services_.creditsFile.empty()) {
    std::ifstream in(services_.creditsFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    credits = text.str();
  }
  platform::ui::Layout creditsText = platform::ui::Layout::richText("aboutCreditsText", {{credits, {}}});
  creditsText.expands = true;
  parts.push_back(std::move(creditsText));
  parts.push_back(platform::ui::Layout::label(kLoggingFieldId, kLoggingText));
  // The Close button at the right end of its row, as dialogs have it.
  platform::ui::Layout filler = platform::ui::Layout::label("aboutButtonFiller", "");
  filler.expands = true;
  parts.push_back(platform::ui::Layout::box(
      "aboutButtons", false, {std::move(filler), platform::ui::Layout::button(kCloseButtonId, "Close")}));
  platform::ui::Layout content = platform::ui::Layout::box("aboutContent", true, std::move(parts));
  content.padding = kPadding;
  window_->setContent(content);
  // Applies a setting that may have come in before there was a label to show or hide.
  window_->control(kLoggingFieldId)->setHidden(!loggingShown_);
  window_->control("aboutDetailText")->onLink = [this](const std::string& link) { clickedOnLink(link); };
  window_->control(kCloseButtonId)->onClick = [this] { window_->hide(); };
  window_->onCancel = [this] { window_->hide(); };
  // Closing only hides it: the window is made once.
  window_->shouldClose = [this] {
    window_->hide();
    return false;
  };
}

void AboutWindow::setLoggingEnabledShown(bool shown) {
  // Stored before the window check, so a call made too early still takes effect when the window is
  // built.
  loggingShown_ = shown;
  if (!window_) return;
  if (platform::ui::Control* field = window_->control(kLoggingFieldId)) field->setHidden(!shown);
}

bool AboutWindow::clickedOnLink(const std::string& link) {
  if (link.empty()) return false;
  if (isWebAddress(link)) {
    services_.toolkit.openAddress(link);
  } else {
    // The maker's link arrives here: its text starts with "report|", not with a web scheme. The
    // executor's own result is not passed on; true means that the link was not empty.
    services_.executor.executeCommandString(link);
  }
  return true;
}

void AboutWindow::openAboutWindow() {
  if (!window_) initializeAboutWindow();
  const std::vector<platform::ui::Screen> screens = services_.toolkit.screens();
  if (!screens.empty()) window_->setFrame(CentredFrame(window_->frame(), screens.front().workArea));
  window_->makeKeyAndOrderFront();
}

}  // namespace shell
