/*
 * Connects the toolkit's outline view with a ContentsOutline: the view pulls rows, labels and font
 * through the data source interface, and its selection changes are passed back. The factory gives
 * the pane a function that finds the view at the time the widget is made, and yields no widget
 * when a link in that chain is missing.
 */
#include "reswindow/contents_outline_widget.h"

#include <utility>

#include "platform/ui/layout.h"
#include "platform/ui/window.h"
#include "reswindow/contents_pane.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_preferences.h"
#include "reswindow/resource_window_preferences.h"

namespace reswindow {

ToolkitContentsOutline::ToolkitContentsOutline(platform::ui::OutlineView& view, ContentsOutline& outline,
                                               std::function<double()> fontSize)
    : view_(view), outline_(outline), fontSize_(std::move(fontSize)) {
  // The source is set before the reload, which reads its rows from it.
  view_.setDataSource(this);
  view_.reloadData();
}

// The view is only borrowed and may live on, so it must not keep a pointer to this object.
ToolkitContentsOutline::~ToolkitContentsOutline() { view_.setDataSource(nullptr); }

void ToolkitContentsOutline::selectionDidChange() {
  outline_.selectionDidChange(itemOf(view_.itemAtRow(view_.selectedRow())));
}

std::unique_ptr<ContentsPane> MakeToolkitContentsPane(VResourceController& controller) {
  return std::make_unique<ContentsOutlinePane>(
      controller, [&controller](ContentsOutline& outline) -> std::unique_ptr<ContentsOutlineView> {
        platform::ui::Window* window = controller.window();
        platform::ui::Control* control =
            window != nullptr ? window->control(VResourceController::kTocViewId) : nullptr;
        platform::ui::OutlineView* view = control != nullptr ? control->outlineView() : nullptr;
        if (view == nullptr) return nullptr;
        // The controller is captured by reference and must outlive the widget. The zoom is read at
        // each call, so a changed preference takes effect at the next font request; without
        // preferences, 0 selects the default zoom.
        return std::make_unique<ToolkitContentsOutline>(*view, outline, [&controller] {
          const ResourceWindowPreferences* preferences = controller.preferences();
          const int zoom = preferences != nullptr ? preferences->file().intValueForKey(prefs::kContentsZoom) : 0;
          return ContentsOutline::cellFontSize(zoom, controller.defaultZoom());
        });
      });
}

}  // namespace reswindow
