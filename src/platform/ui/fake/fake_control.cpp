#include "platform/ui/fake/fake_control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/error.h"
#include "platform/ui/context_menu.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/view/recording/recording_host_view.h"

namespace platform::ui {

namespace {

bool HoldsText(Layout::Kind kind) {
  return kind == Layout::Kind::kLabel || kind == Layout::Kind::kStatusLine || kind == Layout::Kind::kButton ||
         kind == Layout::Kind::kTextField || kind == Layout::Kind::kComboBox || kind == Layout::Kind::kCheckBox;
}

}  // namespace

FakeControl::FakeControl(FakeWindow& window, const Layout& layout, std::unique_ptr<HostView> hostView)
    : window_(window),
      identifier_(layout.identifier),
      kind_(layout.kind),
      frame_(layout.frame),
      textStyle_(layout.textStyle),
      text_(HoldsText(layout.kind) ? layout.text : ""),
      size_(layout.size),
      image_(layout.image),
      runs_(layout.runs),
      hostView_(std::move(hostView)),
      tabCount_(layout.kind == Layout::Kind::kTabs ? static_cast<int>(layout.children.size()) : 0) {
  if (kind_ == Layout::Kind::kOutline) outline_ = std::make_unique<FakeOutlineView>(window, identifier_);
  if (kind_ == Layout::Kind::kTable) table_ = std::make_unique<FakeTableView>(window, identifier_, layout.columns);
  if (kind_ == Layout::Kind::kRadioGroup) {
    rows_ = layout.items;
    rowEnabled_.assign(rows_.size(), true);
    selected_ = rows_.empty() ? -1 : 0;
  }
  if (kind_ == Layout::Kind::kWebView) {
    page_ = std::make_unique<web::FakePageHost>(
        [this](const std::string& line) { window_.record("page " + identifier_ + " " + line); });
  }
}

web::PageHost* FakeControl::pageHost() { return page_.get(); }

void FakeControl::grabFocus() {
  window_.setFocusedControl(identifier_);
  window_.record(identifier_ + " focused");
}

void FakeControl::setText(std::string text) {
  if (!HoldsText(kind_)) return;
  text_ = std::move(text);
  textSelected_ = false;
  window_.record(identifier_ + " text \"" + text_ + "\"");
}

void FakeControl::selectAllText() {
  if (kind_ != Layout::Kind::kTextField && kind_ != Layout::Kind::kComboBox) return;
  textSelected_ = true;
  window_.record(identifier_ + " text selected");
}

void FakeControl::makeDefaultButton() {
  if (kind_ != Layout::Kind::kButton) return;
  defaultButton_ = true;
  window_.record(identifier_ + " default button");
}

std::string FakeControl::text() const {
  if (kind_ == Layout::Kind::kPopUpButton || kind_ == Layout::Kind::kRadioGroup)
    return selected_ >= 0 ? rows_[static_cast<std::size_t>(selected_)] : "";
  return text_;
}

void FakeControl::setHidden(bool hidden) {
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  window_.record(identifier_ + (hidden ? " hidden" : " shown"));
  window_.layOut();
}

void FakeControl::setCursor(CursorShape shape) {
  if (cursor_ == shape) return;
  cursor_ = shape;
  window_.record(identifier_ + " cursor " + cursorShapeName(shape));
}

void FakeControl::setSize(ViewSize size) {
  if (size == size_) return;
  size_ = size;
  window_.record(identifier_ + " size " + formatNumber(size.width) + "x" + formatNumber(size.height));
  window_.layOut();
}

void FakeControl::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  window_.record(identifier_ + (enabled ? " enabled" : " disabled"));
}

bool FakeControl::print() {
  if (kind_ != Layout::Kind::kEngineView) return false;
  window_.record("print " + identifier_);
  return true;
}

void FakeControl::setImage(const std::filesystem::path& path) {
  if ((kind_ != Layout::Kind::kImage && kind_ != Layout::Kind::kButton) || path == image_) return;
  image_ = path;
  window_.record(identifier_ + " image " + path.filename().string());
}

void FakeControl::setShowsMenuArrow(bool shows) {
  if (menuArrow_ == shows) return;
  menuArrow_ = shows;
  window_.record(identifier_ + (shows ? " menu arrow" : " no menu arrow"));
}

void FakeControl::setMenuArrowDimmed(bool dimmed) {
  if (menuArrowDimmed_ == dimmed) return;
  menuArrowDimmed_ = dimmed;
  window_.record(identifier_ + (dimmed ? " menu arrow dimmed" : " menu arrow black"));
}

void FakeControl::popUpMenu(const std::vector<MenuItem>& items, ViewPoint at) {
  menu_ = items;
  std::string line = identifier_ + " menu at " + formatNumber(at.x) + " " + formatNumber(at.y) + ":";
  for (const MenuItem& item : items) line += item.separator ? " -" : " \"" + item.title + "\"";
  window_.record(line);
}

void FakeControl::popUpContextMenu(std::shared_ptr<ContextMenu> menu, ViewPoint at) {
  if (!menu) return;
  menu->validate();
  contextMenu_ = std::move(menu);
  window_.record(identifier_ + " context menu at " + formatNumber(at.x) + " " + formatNumber(at.y));
}

void FakeControl::setRuns(std::vector<TextRun> runs) {
  runs_ = std::move(runs);
  window_.record(identifier_ + " runs " + std::to_string(runs_.size()));
}

void FakeControl::setRows(std::vector<std::string> rows) {
  rows_ = std::move(rows);
  if (selected_ >= static_cast<int>(rows_.size())) selected_ = -1;
  window_.record(identifier_ + " rows " + std::to_string(rows_.size()));
}

void FakeControl::selectRow(int row) { selected_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1; }

void FakeControl::setRowEnabled(int row, bool enabled) {
  if (row < 0 || row >= static_cast<int>(rowEnabled_.size()) || rowEnabled_[static_cast<std::size_t>(row)] == enabled)
    return;
  rowEnabled_[static_cast<std::size_t>(row)] = enabled;
  window_.record(identifier_ + " row " + std::to_string(row) + (enabled ? " enabled" : " disabled"));
}

bool FakeControl::isRowEnabled(int row) const {
  return row >= 0 && row < static_cast<int>(rowEnabled_.size()) && rowEnabled_[static_cast<std::size_t>(row)];
}

void FakeControl::selectTab(int page) {
  if (kind_ != Layout::Kind::kTabs || page < 0 || page >= tabCount_ || page == tab_) return;
  tab_ = page;
  window_.record(identifier_ + " shows tab " + std::to_string(page));
}

void FakeControl::setChecked(bool checked) {
  if (kind_ != Layout::Kind::kCheckBox || checked_ == checked) return;
  checked_ = checked;
  window_.record(identifier_ + (checked ? " ticked" : " unticked"));
}

void FakeControl::setFraction(double fraction) {
  if (kind_ != Layout::Kind::kProgress) return;
  char text[32];
  std::snprintf(text, sizeof text, "%g", fraction);
  window_.record(identifier_ + " fraction " + text);
  fraction_ = shownFraction(fraction);
  indeterminate_ = false;
}

void FakeControl::setIndeterminate(bool indeterminate) {
  if (kind_ != Layout::Kind::kProgress || indeterminate_ == indeterminate) return;
  indeterminate_ = indeterminate;
  window_.record(identifier_ + (indeterminate ? " indeterminate" : " determinate"));
}

void FakeControl::toggle() {
  if (kind_ != Layout::Kind::kCheckBox || !enabled_ || hidden_ || window_.isBlocked()) return;
  setChecked(!checked_);
  if (onToggled) onToggled();
}

double FakeControl::heightForWidth(double width) const {
  if (kind_ != Layout::Kind::kRichText) return size_.height;
  const double perLine = std::max(1.0, std::floor(std::max(width, 0.0) / kCharacterWidth));
  double lines = 0;
  double spacing = 0;
  std::size_t inLine = 0;
  bool open = false;  // a line has begun
  for (const TextRun& run : runs_) {
    for (const char c : run.text) {
      if (c == '\n') {
        lines += std::ceil(std::max<double>(static_cast<double>(inLine), 1) / perLine);
        inLine = 0;
        open = false;
        continue;
      }
      // Only the first byte of a UTF-8 character counts.
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++inLine;
      open = true;
    }
    if (!run.text.empty() && run.text.back() == '\n') spacing += run.spacingAfter;
  }
  if (open) lines += std::ceil(static_cast<double>(inLine) / perLine);
  return lines * kLineHeight + spacing;
}

void FakeControl::mouse(ControlMouse::Type type, ViewPoint point) {
  if (!enabled_ || window_.isBlocked()) return;
  if (onMouse) {
    onMouse({type, point});
  } else if (type == ControlMouse::Type::kUp && onClick) {
    onClick();
  }
}

void FakeControl::click(ViewPoint point) {
  mouse(ControlMouse::Type::kDown, point);
  mouse(ControlMouse::Type::kUp, point);
}

void FakeControl::chooseMenuItem(std::string_view identifier) {
  for (const MenuItem& item : menu_) {
    if (item.identifier != identifier || item.separator) continue;
    const MenuItem chosen = item;
    menu_.clear();
    window_.record(identifier_ + " menu chose " + chosen.identifier);
    if (chosen.enabled && chosen.action) chosen.action();
    return;
  }
  throw Error("no menu item \"" + std::string(identifier) + "\" is open on \"" + identifier_ + "\"");
}

void FakeControl::dismissMenu() { menu_.clear(); }

void FakeControl::clickRun(std::size_t index) {
  if (index >= runs_.size()) throw Error("no run " + std::to_string(index) + " in \"" + identifier_ + "\"");
  if (!runs_[index].link.empty() && onLink) onLink(runs_[index].link);
}

void FakeControl::type(std::string text) {
  if (window_.isBlocked()) return;
  if (acceptsText && !acceptsText(text)) {
    window_.fakeToolkit().beep();
    return;
  }
  text_ = std::move(text);
  textSelected_ = false;
  if (onTextChanged) onTextChanged();
}

bool FakeControl::command(std::string_view name) {
  if (onCommand && onCommand(name)) return true;
  // Return the field leaves alone presses the window's default button, as
  // a GTK entry that activates the default widget does.
  if (name == "insertNewline" && kind_ == Layout::Kind::kTextField) {
    // A disabled default button takes the key and does nothing.
    auto* button = dynamic_cast<FakeControl*>(window_.defaultButton());
    if (button == nullptr || button->isHidden() || window_.isBlocked()) return false;
    if (!button->isEnabled()) return true;
    window_.record("default button " + button->identifier() + " pressed");
    if (button->onClick) button->onClick();
    return true;
  }
  if (name == "deleteBackward" && !text_.empty() && !window_.isBlocked()) {
    std::size_t end = text_.size() - 1;
    // Back to the first byte of the last UTF-8 character.
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    if (acceptsText && !acceptsText(std::string_view(text_).substr(0, end))) {
      window_.fakeToolkit().beep();
      return false;
    }
    text_.erase(end);
    if (onTextChanged) onTextChanged();
  }
  return false;
}

void FakeControl::clickRow(int row) {
  const bool choice = kind_ == Layout::Kind::kPopUpButton || kind_ == Layout::Kind::kRadioGroup;
  if (window_.isBlocked() || (choice && (!enabled_ || hidden_))) return;
  if (kind_ == Layout::Kind::kRadioGroup && !isRowEnabled(row)) return;
  // A pop-up button's separator takes no click.
  if (kind_ == Layout::Kind::kPopUpButton && row >= 0 && row < static_cast<int>(rows_.size()) &&
      rows_[static_cast<std::size_t>(row)].empty())
    return;
  selectRow(row);
  if (onAction) onAction();
}

const char* cursorShapeName(CursorShape shape) {
  switch (shape) {
    case CursorShape::kArrow:
      return "arrow";
    case CursorShape::kPointingHand:
      return "pointingHand";
    case CursorShape::kExtraInformation:
      return "extraInformation";
  }
  return "?";
}

}  // namespace platform::ui
