#include "platform/ui/fake/fake_toolkit.h"

#include <algorithm>
#include <string>

#include "platform/error.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_modal_session.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/recording/recording_host_view.h"
#include "platform/view/view_event.h"

namespace platform::ui {

int FakeApplication::run(const std::vector<std::string>& arguments) {
  quitRequested_ = false;
  toolkit_.record("application startup");
  if (onStartup) onStartup();
  // As the desktop does: URLs among the arguments open, otherwise activate.
  bool opened = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i].empty() || arguments[i][0] == '-') continue;
    deliverUrl(arguments[i]);
    opened = true;
  }
  if (!opened) {
    toolkit_.record("application activate");
    if (onActivate) onActivate();
  }
  toolkit_.fakeLoop().turn();
  toolkit_.record("application shutdown");
  if (onShutdown) onShutdown();
  return 0;
}

void FakeApplication::quit() {
  quitRequested_ = true;
  toolkit_.record("application quit");
}

void FakeApplication::hold() {
  held_ = true;
  toolkit_.record("application hold");
}

void FakeApplication::release() {
  held_ = false;
  toolkit_.record("application release");
}

void FakeApplication::deliverUrl(const std::string& url) {
  toolkit_.record("application open \"" + url + "\"");
  if (onOpenUrl) onOpenUrl(url);
}

FakeToolkit::FakeToolkit(const CairoDevice* device)
    : device_(device), screens_{Screen{{0, 0, 1280, 1024}, {0, 0, 1280, 1000}}} {}

// Work still queued may hold windows; they go while the toolkit they tell of
// their going is still whole.
FakeToolkit::~FakeToolkit() { loop_.discardPending(); }

std::unique_ptr<Window> FakeToolkit::makeWindow(const WindowOptions& options) {
  WindowOptions named = options;
  if (named.identifier.empty()) named.identifier = "window" + std::to_string(++unnamedWindows_);
  return std::make_unique<FakeWindow>(*this, std::move(named));
}

void FakeToolkit::windowOpened(FakeWindow& window) { windows_.push_back(&window); }

void FakeToolkit::windowGone(FakeWindow& window) {
  const auto found = std::find(windows_.begin(), windows_.end(), &window);
  if (found == windows_.end()) return;
  windows_.erase(found);
  if (key_ == &window) key_ = nullptr;
  if (main_ == &window) main_ = nullptr;
  lastWindowCheck();
}

void FakeToolkit::lastWindowCheck() {
  // The application ends with its last shown window: hidden ones cannot be
  // reached.
  const bool shown = std::any_of(windows_.begin(), windows_.end(), [](FakeWindow* w) { return w->isVisible(); });
  if (!shown && !application_.isHeld()) application_.quit();
}

void FakeToolkit::makeKey(FakeWindow* window) {
  if (window == key_) return;
  FakeWindow* previous = std::exchange(key_, window);
  if (previous != nullptr) {
    previous->record("resign key");
    if (previous->onResignedKey) previous->onResignedKey();
  }
  if (window == nullptr) return;
  // A floating window takes the keyboard and leaves the main window be.
  if (window->canBecomeMain()) {
    if (main_ != nullptr && main_ != window) main_->setMain(false);
    main_ = window;
    window->setMain(true);
  }
  window->record("key");
  if (window->onBecameKey) window->onBecameKey();
}

void FakeToolkit::deactivateApplication() {
  record("application inactive");
  makeKey(nullptr);
  // A copy: a window may go while others hide.
  const std::vector<FakeWindow*> open = windows_;
  for (FakeWindow* window : open) {
    if (window->hidesOnDeactivate()) window->hide();
  }
}

void FakeToolkit::setScreens(std::vector<Screen> screens) {
  screens_ = std::move(screens);
  std::string line = "screens";
  for (const Screen& screen : screens_) line += " " + formatRect(screen.frame) + " work " + formatRect(screen.workArea);
  record(line);
  if (onScreensChanged) onScreensChanged();
}

void FakeToolkit::answerAlert(std::string alertIdentifier, std::string buttonIdentifier) {
  alertAnswers_.emplace(std::move(alertIdentifier), std::move(buttonIdentifier));
}

int FakeToolkit::runAlert(const Alert& alert, Window* parent) {
  std::vector<AlertButton> buttons = alert.buttons;
  if (buttons.empty()) buttons.push_back({"OK", "ok"});
  std::size_t chosen = 0;
  if (auto answer = alertAnswers_.find(alert.identifier); answer != alertAnswers_.end()) {
    const auto button = std::find_if(buttons.begin(), buttons.end(),
                                     [&](const AlertButton& b) { return b.identifier == answer->second; });
    if (button == buttons.end()) {
      throw Error("alert \"" + alert.identifier + "\" has no button \"" + answer->second + "\"");
    }
    chosen = static_cast<std::size_t>(button - buttons.begin());
    alertAnswers_.erase(answer);
  }
  std::string line = "alert " + alert.identifier + " \"" + alert.message + "\"";
  if (parent != nullptr) line += " on " + parent->identifier();
  line += " -> " + buttons[chosen].identifier;
  record(line);
  return kAlertFirstButton + static_cast<int>(chosen);
}

void FakeToolkit::beep() { record("beep"); }

std::unique_ptr<ModalSession> FakeToolkit::beginModalSession(Window& window) {
  return std::make_unique<FakeModalSession>(*this, window);
}

void FakeToolkit::modalEnded(FakeModalSession& session) {
  const auto found = std::find(modal_.begin(), modal_.end(), &session);
  if (found != modal_.end()) modal_.erase(found);
}

Window* FakeToolkit::modalWindow() const { return modal_.empty() ? nullptr : &modal_.back()->window(); }

bool FakeToolkit::stopModal() {
  if (modal_.empty()) return false;
  modal_.back()->stop();
  return true;
}

bool FakeToolkit::abortModal() {
  if (modal_.empty()) return false;
  modal_.back()->abort();
  return true;
}

bool FakeToolkit::choose(std::string_view path) {
  if (key_ == nullptr || key_->menuBar() == nullptr) {
    throw Error("no key window with a menu bar to choose \"" + std::string(path) + "\"");
  }
  return key_->chooseMenu(path);
}

std::optional<std::string> FakeToolkit::playSound(std::string_view name) {
  record("sound " + std::string(name));
  return soundFailure;
}

std::optional<std::filesystem::path> FakeToolkit::chooseFolder(Window* parent, const std::string& prompt) {
  (void)parent;
  record("choose folder " + prompt);
  if (folderAnswers_.empty()) return std::nullopt;
  std::optional<std::filesystem::path> answer = std::move(folderAnswers_.front());
  folderAnswers_.pop_front();
  return answer;
}

void FakeToolkit::openAddress(std::string_view address) {
  addresses_.emplace_back(address);
  record("open address " + std::string(address));
}

void FakeToolkit::registerUrlSchemes(web::SchemeHandler serve) {
  schemes_ = std::move(serve);
  std::string line = "url schemes";
  for (const char* scheme : web::kProgramSchemes) line += std::string(" ") + scheme;
  record(line);
}

void FakeToolkit::setWebViewsPrintBackgrounds() { record("web views print backgrounds"); }

web::Response FakeToolkit::serveUrl(std::string_view uri) const {
  return schemes_ ? schemes_(uri) : web::Response::error(web::kFileDoesNotExist);
}

void FakeToolkit::publishClipboard(const Clipboard& clipboard) {
  std::string line = "clipboard";
  for (const Clipboard::Item& item : clipboard.items()) {
    line += " " + item.type + " " + std::to_string(item.data.size());
  }
  record(line);
}

FakeWindow& FakeToolkit::window(std::string_view identifier) {
  for (FakeWindow* window : windows_) {
    if (window->identifier() == identifier) return *window;
  }
  throw Error("no open window \"" + std::string(identifier) + "\"");
}

Control& FakeToolkit::control(std::string_view windowIdentifier, std::string_view controlIdentifier) {
  Control* found = window(windowIdentifier).control(controlIdentifier);
  if (found == nullptr) {
    throw Error("window \"" + std::string(windowIdentifier) + "\" has no control \"" + std::string(controlIdentifier) +
                "\"");
  }
  return *found;
}

std::vector<std::filesystem::path> FakeToolkit::writeEngineViews(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> written;
  for (FakeWindow* window : windows_) {
    for (const auto& control : window->controls()) {
      auto* view = dynamic_cast<CairoHostView*>(control->hostView());
      if (view == nullptr) continue;
      if (view->needsDisplay() && view->eventSink() != nullptr) {
        const ViewRect all{0, 0, view->frame().width, view->frame().height};
        const ViewRect marked = view->needsDisplayAll() ? all : view->dirtyRect();
        view->clearNeedsDisplay();
        view->eventSink()->draw(marked);
      }
      auto path = folder / (window->identifier() + "-" + control->identifier() + ".png");
      view->writePng(path);
      written.push_back(std::move(path));
    }
  }
  return written;
}

}  // namespace platform::ui
