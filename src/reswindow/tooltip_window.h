// The tip and pop-up windows (`VTooltipWindow`): a borderless window whose
// only content is a web view showing one of our pages, "TipWindow" or
// "PopupWindow". The command executor keeps one of each, hands it the
// command to show (setParams, which calls the page's Reload), places it and
// orders it in and out; the page draws what the command names and sizes the
// window through its `external` (Width, Height, OriginX, OriginY).
//
// The tip never takes the keyboard or the mouse and stays above the other
// windows; the pop-up takes the mouse and may take the keyboard, never
// becoming the main window. Both hide when the application stops being
// active.
//
// What a page writes is input: a frame value that is not a finite number
// changes nothing, sizes stay between 1 point and the screen and origins
// keep the window on it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frontend/page_roots.h"
#include "frontend/reswindow.h"

namespace platform {
class ScriptEngine;
class ScriptHostObject;
}  // namespace platform
namespace platform::ui {
class Toolkit;
class Window;
}  // namespace platform::ui
namespace web {
class PageHost;
}

namespace reswindow {

struct TooltipWindowServices {
  platform::ui::Toolkit* toolkit = nullptr;
  // What pages get as "Application"; null: they get none.
  std::function<std::shared_ptr<platform::ScriptHostObject>()> application;
  // The page of a named file, relative to the Shell folder; nothing when the
  // table names none.
  std::function<std::optional<std::string>(const std::string& name)> pathForNamedFile;
};

class VTooltipWindow final : public TooltipWindow {
 public:
  using Form = ResourceWindows::TooltipForm;

  // Makes the window, hidden. Its page loads with the first command (no web
  // process runs before a page needs one).
  VTooltipWindow(TooltipWindowServices services, Form form);
  ~VTooltipWindow() override;
  VTooltipWindow(const VTooltipWindow&) = delete;
  VTooltipWindow& operator=(const VTooltipWindow&) = delete;

  // TooltipWindow
  bool isVisible() const override;
  void orderOut() override;
  platform::ViewRect frame() const override;
  void setFrame(const platform::ViewRect& frame) override;
  // Keeps a copy of the set, then calls the page's Reload; the first loads
  // the page instead, which draws the set as it loads. A page without Reload
  // keeps what it drew.
  void setParams(const shell::VVestamarParameters& parameters) override;
  void orderFront() override;

  bool isPopup() const { return form_ == Form::kPopup; }
  // The window's own answers: the tip takes neither the keyboard nor the
  // main role; the pop-up the keyboard only.
  bool canBecomeKeyWindow() const { return isPopup(); }
  bool canBecomeMainWindow() const { return false; }
  const std::shared_ptr<shell::VVestamarParameters>& params() const { return params_; }

  platform::ui::Window& window() { return *window_; }
  // Null until the first command asks for the page.
  web::PageHost* page() const { return page_; }

  // What the page's `external` reads and writes (also its script names).
  struct ScriptFields {
    double usableWidth = 0;
    double usableHeight = 0;
    double availbleScreenWidth = 0;
  };
  double scriptWidth() const;
  double scriptHeight() const;
  double scriptOriginX() const;
  double scriptOriginY() const;
  double usableWidth() const;
  double usableHeight() const;
  double availableScreenWidth() const;
  void setScriptWidth(double width);
  void setScriptHeight(double height);
  void setScriptOriginX(double x);
  void setScriptOriginY(double y);
  ScriptFields& storedFields() { return stored_; }
  std::shared_ptr<platform::ScriptHostObject> applicationObject() const;

  using External = frontend::PageExternal<VTooltipWindow>;

 private:
  void setRoots(platform::ScriptEngine& engine);
  // Starts loading the page unless it was asked for before; answers whether
  // it did.
  bool loadPage();
  // The frame as the toolkit may take it: sizes between 1 point and the
  // screen, the origin keeping the window on the screen.
  platform::ViewRect heldOnScreen(platform::ViewRect frame) const;
  void place(const platform::ViewRect& frame);

  TooltipWindowServices services_;
  Form form_;
  std::unique_ptr<platform::ui::Window> window_;
  web::PageHost* page_ = nullptr;
  bool pageAsked_ = false;
  // The frame last given to the window: what the page reads, as the
  // toolkit may take its time to carry a change out.
  platform::ViewRect frame_{0, 0, 1, 1};
  std::shared_ptr<External> external_;
  std::shared_ptr<shell::VVestamarParameters> params_;
  ScriptFields stored_;
};

}  // namespace reswindow
