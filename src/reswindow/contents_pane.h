// The contents pane of a resource window: the contents outline over the
// window's table of contents, its widget, and the window as the outline
// reaches it (position, preferences, moves through the controller's
// navigation). The program makes one per window through the controller's
// `makeContentsPane` service and gives it the outline widget. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "reswindow/contents_outline.h"
#include "reswindow/resource_controller.h"

namespace reswindow {

class ContentsOutlinePane final : public ContentsPane, private ContentsOutlineWindow {
 public:
  // Makes the outline widget for an outline; the widget reads its rows
  // from the outline and reports selections to it.
  using MakeWidget = std::function<std::unique_ptr<ContentsOutlineView>(ContentsOutline&)>;

  ContentsOutlinePane(VResourceController& controller, MakeWidget makeWidget);
  ~ContentsOutlinePane() override;

  // A new outline over the table of contents of the view's resource; none
  // without a view.
  void setView(VResourceView* view) override;
  void reloadData() override;
  void followPosition() override;
  bool hasFocus() const override { return widget_ != nullptr && widget_->hasFocus(); }

  // The window's menu actions while the outline is first responder:
  // validated as the outline does, and forwarded to the controller where it
  // has the action. An active index is chosen by the item's tag and title.
  ContentsMenuValidation validateMenuItem(ContentsMenuAction action, int tag) const;
  void performMenuAction(ContentsMenuAction action, int tag, const std::string& title = {});

  // The same for the menu bar's entries, by their action's name.
  bool takesMenuAction(std::string_view action) const override;
  bool validateMenuEntry(platform::ui::MenuEntry& entry) const override;
  void performMenuEntry(const platform::ui::MenuEntry& sender) override;

  ContentsOutline* outline() const { return outline_.get(); }
  ContentsOutlineView* widget() const { return widget_.get(); }

 private:
  std::optional<unicode::ustring> currentPosition() const override;
  void reportPosition() override;
  bool autoSync() const override;
  bool contentsVisible() const override;
  void moveToPosition(const unicode::ustring& position) override;
  void makeResourceViewFirstResponder() override { controller_.makeTextViewFirstResponder(); }

  VResourceController& controller_;
  MakeWidget makeWidget_;
  VResourceView* view_ = nullptr;
  // The widget goes first: it reads the outline.
  std::unique_ptr<ContentsOutline> outline_;
  std::unique_ptr<ContentsOutlineView> widget_;
};

}  // namespace reswindow
