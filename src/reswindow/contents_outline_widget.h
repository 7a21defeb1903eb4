// The contents outline on screen: the toolkit's outline view (the window's
// "tocView") showing a ContentsOutline, its cells in the contents font at
// the contents zoom. MakeToolkitContentsPane is the program's
// `makeContentsPane`. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/outline_view.h"
#include "reswindow/contents_outline.h"

namespace reswindow {

class ContentsPane;
class VResourceController;

class ToolkitContentsOutline final : public ContentsOutlineView, private platform::ui::OutlineDataSource {
 public:
  // The family the cells ask for; the toolkit draws it with the system's
  // sans font where it is not installed.
  static constexpr const char* kFontFamily = "Lucida Grande";

  // `fontSize` answers the cells' size in points at each reload.
  ToolkitContentsOutline(platform::ui::OutlineView& view, ContentsOutline& outline, std::function<double()> fontSize);
  ~ToolkitContentsOutline() override;
  ToolkitContentsOutline(const ToolkitContentsOutline&) = delete;
  ToolkitContentsOutline& operator=(const ToolkitContentsOutline&) = delete;

  int rowForItem(const ContentsItem* item) const override { return view_.rowForItem(item); }
  void expandItem(const ContentsItem* item) override { view_.expandItem(item); }
  void selectRow(int row) override { view_.selectRow(row); }
  void reloadData() override { view_.reloadData(); }
  bool hasFocus() const override { return view_.hasFocus(); }

 private:
  static const ContentsItem* itemOf(platform::ui::OutlineItem item) { return static_cast<const ContentsItem*>(item); }
  int numberOfChildren(platform::ui::OutlineItem item) override { return outline_.numberOfChildren(itemOf(item)); }
  bool isItemExpandable(platform::ui::OutlineItem item) override { return outline_.isItemExpandable(itemOf(item)); }
  platform::ui::OutlineItem child(int index, platform::ui::OutlineItem item) override {
    return outline_.child(index, itemOf(item));
  }
  std::string objectValue(platform::ui::OutlineItem item) override { return outline_.label(itemOf(item)); }
  platform::ui::CellFont cellFont() override { return {kFontFamily, fontSize_()}; }
  // Labels read left to right, whatever their script.
  bool cellsLeftToRight() override { return true; }
  void selectionDidChange() override;

  platform::ui::OutlineView& view_;
  ContentsOutline& outline_;
  std::function<double()> fontSize_;
};

// The contents pane of the window's "tocView" outline; a pane without a
// widget where the window has none.
std::unique_ptr<ContentsPane> MakeToolkitContentsPane(VResourceController& controller);

}  // namespace reswindow
