// A top-level window. Frames are in screen coordinates with the origin at the
// bottom left of the screen and y upwards (the only place where coordinates
// flip); a frame is the window's content area, decorations lie outside it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/layout.h"
#include "platform/ui/screen.h"
#include "platform/view/geometry.h"

namespace platform {
class UserDefaults;
}

namespace platform::ui {

class MenuValidator;
class Toolbar;

enum class WindowStyle {
  kTitled,
  kBorderless,  // no decorations, still takes the keyboard
  kPopUp,       // never key: pop-ups and tooltips
  kSheet,       // a dialog over another window (sheet.h)
  kPanel,       // titled, shown in front without taking the keyboard (hints)
};

struct WindowOptions {
  std::string identifier;  // the window's accessible id and trace name
  std::string title;
  ViewRect frame;
  WindowStyle style = WindowStyle::kTitled;
  // False: the window may take the keyboard but never becomes the main
  // window (a floating pop-up the user clicks into).
  bool canBecomeMain = true;
};

class Window {
 public:
  virtual ~Window() = default;

  virtual const std::string& identifier() const = 0;
  virtual ViewRect frame() const = 0;
  virtual void setFrame(const ViewRect& frame) = 0;
  virtual std::string title() const = 0;
  virtual void setTitle(std::string title) = 0;

  virtual void show() = 0;
  // Takes the window off the screen; show() brings it back.
  virtual void hide() = 0;
  virtual bool isVisible() const = 0;
  // Shows the window and gives it the keyboard (pop-ups never take it).
  virtual void makeKeyAndOrderFront() = 0;
  virtual bool isKey() const = 0;
  // The key window that is not a pop-up or panel; here, the last key window.
  virtual bool isMain() const = 0;

  // The user's close: asks shouldClose, then closes.
  virtual void performClose() = 0;
  // Hides the window for good and calls onClosed; a closed window stays so.
  virtual void close() = 0;
  virtual bool isClosed() const = 0;

  virtual void setKeepAbove(bool above) = 0;
  virtual void setOpacity(double opacity) = 0;
  // Only what the content draws is seen; the rest of the window is clear
  // (blended where a compositor runs, cut away by a shape where none does).
  virtual void setClearBackground(bool clear) = 0;
  // Presses pass through the window to what lies below (an empty input shape).
  virtual void setIgnoresMouse(bool ignores) = 0;
  // The window hides when the application stops being active (none of its
  // windows has the keyboard any more); shown again only when asked.
  virtual void setHidesOnDeactivate(bool hides) = 0;
  // A child window stays above its parent and goes with it; null detaches.
  virtual void setParent(Window* parent) = 0;
  virtual Window* parent() const = 0;

  // Miniaturised (iconified) and zoomed (maximised). The window manager may
  // refuse or undo either, so the answers are what the window last heard of
  // its state, not what was asked.
  virtual void setMiniaturized(bool miniaturized) { (void)miniaturized; }
  virtual bool isMiniaturized() const { return false; }
  virtual void setZoomed(bool zoomed) { (void)zoomed; }
  virtual bool isZoomed() const { return false; }

  // A blocked window takes no input from the user (a sheet is over it).
  virtual void setBlocked(bool) {}
  virtual bool isBlocked() const { return false; }

  // Builds the controls; replaces any earlier content.
  virtual void setContent(const Layout& layout) = 0;
  // Builds new children for the content's box named `box` (not one at
  // frames) in place of its old ones and their controls; the rest of the
  // window, a button whose action asked for this included, stays as it is.
  // Windows without controls ignore it.
  virtual void replaceChildren(std::string_view box, const std::vector<Layout>& children) {
    (void)box;
    (void)children;
  }
  // Null when no control has the identifier.
  virtual Control* control(std::string_view identifier) = 0;

  // The button Return presses from anywhere in the window that does not take
  // Return itself (a text field whose onCommand leaves "insertNewline"
  // alone); a disabled one takes the key and does nothing. Null clears it.
  virtual void setDefaultButton(Control* button) { defaultButton_ = button; }
  Control* defaultButton() const { return defaultButton_; }

  // Shows the validator's menu model as the window's menu bar, its key
  // equivalents working while the window is key; null removes it. The
  // validator must outlive the window or be removed first.
  virtual void setMenuBar(MenuValidator* validator) { (void)validator; }
  virtual MenuValidator* menuBar() const { return nullptr; }
  // The window's toolbar, made (hidden, without items) on first use; null
  // where the backend has none.
  virtual Toolbar* toolbar() { return nullptr; }

  // Keeps the window's frame in the user defaults under `name`, written
  // whenever the user moves or resizes the window. A frame stored earlier is
  // taken at once when it is whole and lies on one of the screens (a monitor
  // gone leaves the window where it was); answers whether it was taken.
  bool setFrameAutosaveName(std::string name, UserDefaults& defaults, const std::vector<Screen>& screens);
  const std::string& frameAutosaveName() const { return autosaveName_; }

  // Callbacks the controller sets.
  std::function<bool()> shouldClose;  // empty: closes
  std::function<void()> onClosed;
  std::function<void()> onBecameKey;
  std::function<void()> onResignedKey;
  std::function<void()> onFrameChanged;  // moved or resized by the user
  // A left-button press anywhere in the window, in window coordinates (origin
  // bottom left, y upwards), before the window handles it.
  std::function<void(ViewPoint)> onMouseDown;
  // The pointer comes into the window or leaves it (not when it only moves
  // between the window's own controls).
  std::function<void()> onMouseEntered;
  std::function<void()> onMouseExited;
  // Escape while the window is key, before its controls see it; empty:
  // Escape goes to the controls.
  std::function<void()> onCancel;

 protected:
  // Backends call it when the user moved or resized the window: the frame is
  // saved under its autosave name, then onFrameChanged hears of it.
  void userChangedFrame();

 private:
  std::string autosaveName_;
  UserDefaults* autosaveDefaults_ = nullptr;
  Control* defaultButton_ = nullptr;
};

}  // namespace platform::ui
