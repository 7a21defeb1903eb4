/*
 * Models a window without a screen: state sits in plain members and changes are written as lines
 * to the toolkit's trace. setContent turns a Layout tree into controls and keeps a copy of the
 * tree, and layOut walks that copy to size the engine views whenever the frame or the content
 * changes. Tree and controls are matched by name through control(). The user and press methods
 * play the user's part and run the window's callbacks. Closing is final: a closed window cannot be
 * shown again.
 */
#include "platform/ui/fake/fake_window.h"

#include <algorithm>
#include <cstdio>

#include "platform/error.h"
#include "platform/ui/fake/fake_combo_box.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolbar.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/menu_validator.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/recording/recording_host_view.h"
#include "platform/view/view_event.h"

namespace platform::ui {
namespace {

const char* styleName(WindowStyle style) {
  switch (style) {
    case WindowStyle::kTitled: return "titled";
    case WindowStyle::kBorderless: return "borderless";
    case WindowStyle::kPopUp: return "popUp";
    case WindowStyle::kSheet: return "sheet";
    case WindowStyle::kPanel: return "panel";
  }
  return "?";
}

}  // namespace

FakeWindow::FakeWindow(FakeToolkit& toolkit, WindowOptions options) : toolkit_(toolkit), options_(std::move(options)) {
  record(std::string("open ") + styleName(options_.style) + " frame " + formatRect(options_.frame) + " title \"" +
         options_.title + "\"");
  toolkit_.windowOpened(*this);
}

// The toolbar and the controls were built with a reference to this window, so they go while its
// members still live. Destroying a window without close() leaves no "close" line and does not run
// onClosed.
FakeWindow::~FakeWindow() {
  toolbar_.reset();
  controls_.clear();
  toolkit_.windowGone(*this);
}

void FakeWindow::record(const std::string& what) { toolkit_.record(options_.identifier + " " + what); }

// An unchanged frame leaves no trace line and starts no layout. The new one is stored first
// because layOut reads it from options_.
void FakeWindow::setFrame(const ViewRect& frame) {
  if (frame == options_.frame) return;
  options_.frame = frame;
  record("frame " + formatRect(frame));
  layOut();
}

void FakeWindow::userSetFrame(const ViewRect& frame) {
  setFrame(frame);
  userChangedFrame();
}

void FakeWindow::setTitle(std::string title) {
  options_.title = std::move(title);
  record("title \"" + options_.title + "\"");
}

void FakeWindow::show() {
  if (closed_ || visible_) return;
  visible_ = true;
  record("show");
}

void FakeWindow::hide() {
  if (!visible_) return;
  visible_ = false;
  record("hide");
}

void FakeWindow::makeKeyAndOrderFront() {
  if (closed_) return;
  show();
  // Pop-ups and panels never take the keyboard.
  if (options_.style == WindowStyle::kPopUp || options_.style == WindowStyle::kPanel) return;
  toolkit_.makeKey(this);
  if (toolbar_) toolbar_->setNeedsValidation();
}

bool FakeWindow::isKey() const { return toolkit_.keyWindow() == this; }

void FakeWindow::performClose() {
  if (closed_) return;
  // Taken before shouldClose runs, because that callback may hide the window and then refuse; only
  // a window that went from shown to hidden here asks for the last-window check.
  const bool wasShown = visible_;
  if (shouldClose && !shouldClose()) {
    record("close refused");
    // Hidden to come back on the next opening: the application ends all the
    // same when it was the last window shown.
    if (wasShown && !visible_) toolkit_.lastWindowCheck();
    return;
  }
  close();
}

bool FakeWindow::pressEscape() {
  if (closed_ || blocked_ || !onCancel) return false;
  record("escape");
  onCancel();
  return true;
}

void FakeWindow::close() {
  if (closed_) return;
  // Set before anything else, so a close() called again from onClosed returns at once. onClosed
  // runs last, when the window has given up being key and the toolkit has been told.
  closed_ = true;
  visible_ = false;
  record("close");
  if (isKey()) toolkit_.makeKey(nullptr);
  toolkit_.windowGone(*this);
  if (onClosed) onClosed();
}

void FakeWindow::setKeepAbove(bool above) { record(above ? "keep above" : "keep normal"); }

void FakeWindow::setClearBackground(bool clear) {
  if (clearBackground_ == clear) return;
  clearBackground_ = clear;
  record(clear ? "clear background" : "opaque background");
}

void FakeWindow::setIgnoresMouse(bool ignores) {
  if (ignoresMouse_ == ignores) return;
  ignoresMouse_ = ignores;
  record(ignores ? "ignores mouse" : "takes mouse");
}

void FakeWindow::setHidesOnDeactivate(bool hides) {
  if (hidesOnDeactivate_ == hides) return;
  hidesOnDeactivate_ = hides;
  record(hides ? "hides on deactivate" : "stays on deactivate");
}

void FakeWindow::setParent(Window* parent) {
  if (parent_ == parent) return;
  parent_ = parent;
  record(parent != nullptr ? "parent " + parent->identifier() : std::string("no parent"));
}

void FakeWindow::setMiniaturized(bool miniaturized) {
  if (closed_ || miniaturized_ == miniaturized) return;
  miniaturized_ = miniaturized;
  record(miniaturized ? "miniaturize" : "deminiaturize");
}

void FakeWindow::setZoomed(bool zoomed) {
  if (closed_ || zoomed_ == zoomed) return;
  zoomed_ = zoomed;
  record(zoomed ? "zoom" : "unzoom");
}

void FakeWindow::setBlocked(bool blocked) {
  if (blocked_ == blocked) return;
  blocked_ = blocked;
  record(blocked ? "blocked" : "unblocked");
}

// Of the three mouse methods only this one heeds blocked_ and ignoresMouse_; entering and leaving
// check just closed_.
void FakeWindow::userMouseDown(ViewPoint point) {
  if (closed_ || ignoresMouse_ || blocked_) return;
  if (onMouseDown) onMouseDown(point);
}

void FakeWindow::userMouseEntered() {
  if (!closed_ && onMouseEntered) onMouseEntered();
}

void FakeWindow::userMouseExited() {
  if (!closed_ && onMouseExited) onMouseExited();
}

FakeControl& FakeWindow::fakeControl(std::string_view identifier) {
  // A null from control() stays null through the cast, so a missing name and a control of another
  // class end in the same Error.
  auto* found = dynamic_cast<FakeControl*>(control(identifier));
  if (found == nullptr) {
    throw Error("window \"" + options_.identifier + "\" has no control \"" + std::string(identifier) + "\"");
  }
  return *found;
}

void FakeWindow::setOpacity(double opacity) {
  if (opacity_ == opacity) return;
  opacity_ = opacity;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "opacity %g", opacity);
  record(buffer);
}

// Recorded on each call, even for the same button. setContent and replaceChildren call the base
// method directly, so dropping the button there leaves no line.
void FakeWindow::setDefaultButton(Control* button) {
  Window::setDefaultButton(button);
  record("default button " + (button != nullptr ? button->identifier() : std::string("none")));
}

void FakeWindow::setContent(const Layout& layout) {
  // The default button may point into controls_, so it is cleared before they are freed. The
  // toolbar and the menu bar stay.
  Window::setDefaultButton(nullptr);
  controls_.clear();
  focus_.clear();
  record("content");
  build(layout, 1);
  content_ = layout;
  hasContent_ = true;
  layOut();
}

namespace {

// The box named `identifier` under `layout`, with its depth in the trace.
Layout* FindBox(Layout& layout, std::string_view identifier, int depth, int& found) {
  // A box at frames never matches, but its children are still searched. Depth is 1 at the root: a
  // box directly inside it is found at 2, and replaceChildren then builds the new children at 3,
  // indented by six spaces as setContent would.
  if (layout.kind == Layout::Kind::kBox && !layout.atFrames && layout.identifier == identifier) {
    found = depth;
    return &layout;
  }
  for (Layout& child : layout.children) {
    if (Layout* box = FindBox(child, identifier, depth + 1, found)) return box;
  }
  return nullptr;
}

void CollectIdentifiers(const Layout& layout, std::vector<std::string>& into) {
  if (!layout.identifier.empty()) into.push_back(layout.identifier);
  for (const Layout& child : layout.children) CollectIdentifiers(child, into);
}

}  // namespace

// Swaps the children in both places that hold them, the control list and content_, so that later
// layouts match the controls. An unknown box throws before anything is changed.
void FakeWindow::replaceChildren(std::string_view box, const std::vector<Layout>& children) {
  int depth = 0;
  Layout* found = hasContent_ ? FindBox(content_, box, 1, depth) : nullptr;
  if (found == nullptr) {
    throw Error("window \"" + options_.identifier + "\" has no box \"" + std::string(box) + "\"");
  }
  std::vector<std::string> gone;
  for (const Layout& child : found->children) CollectIdentifiers(child, gone);
  const auto isGone = [&](const std::string& identifier) {
    return std::find(gone.begin(), gone.end(), identifier) != gone.end();
  };
  // Must come before the erase below: it reads the button's identifier, and the button may be one
  // of the controls freed there.
  if (defaultButton() != nullptr && isGone(defaultButton()->identifier())) Window::setDefaultButton(nullptr);
  if (isGone(focus_)) focus_.clear();
  // Old controls go before the new ones are built, because build refuses a name in use. A child
  // "ok" can thus be replaced by another "ok".
  std::erase_if(controls_, [&](const std::unique_ptr<Control>& control) { return isGone(control->identifier()); });
  record("children of " + std::string(box));
  found->children = children;
  for (const Layout& child : children) build(child, depth + 1);
  layOut();
}

// A box lays its shown children along its axis: each takes its least extent
// there, and those that expand share what is left; across the axis each gets
// the whole box. Controls have no natural size here, so a label or status
// line without a least size takes none.
void FakeWindow::layOut() {
  if (!hasContent_) return;
  // A copy: a view told of its new size may give the window new content.
  const Layout content = content_;
  place(content, {options_.frame.width, options_.frame.height});
}

void FakeWindow::place(const Layout& layout, ViewSize available) {
  if (!isShown(layout)) return;
  if (layout.kind == Layout::Kind::kEngineView) {
    // Looked up afresh at each step: if a sink replaces the content during the walk, a name that
    // is gone gives null and is skipped.
    Control* view = control(layout.identifier);
    HostView* host = view != nullptr ? view->hostView() : nullptr;
    if (host == nullptr) return;
    const ViewSize least = leastSize(layout);
    const ViewRect frame{0, 0, std::max(least.width, available.width), std::max(least.height, available.height)};
    // An unchanged frame ends here, so a layout that alters nothing neither redraws the view nor
    // calls its sink.
    if (frame == host->frame()) return;
    host->setFrame(frame);
    host->setNeedsDisplay();
    if (ViewEventSink* sink = host->eventSink()) sink->frameChanged();
    return;
  }
  if (layout.kind == Layout::Kind::kTabs) {
    for (const Layout& page : layout.children) place(page, available);
    return;
  }
  if (layout.kind != Layout::Kind::kBox) return;
  if (layout.atFrames) {
    for (const Layout& child : layout.children) place(child, child.frame.size());
    return;
  }
  // The first pass sums the fixed children and counts the expanding ones. In a vertical box 300
  // high with fixed children of 40 and 60 and two that expand, share is (300 - 100) / 2 = 100. If
  // one of the two needs at least 150 it gets 150 while the other still gets 100, so the total may
  // pass the box's length.
  const bool vertical = layout.vertical;
  const double length = vertical ? available.height : available.width;
  double fixed = 0;
  int expanding = 0;
  for (const Layout& child : layout.children) {
    if (!isShown(child)) continue;
    if (expands(child)) {
      ++expanding;
    } else {
      fixed += leastExtent(child, vertical);
    }
  }
  const double share = expanding > 0 ? std::max(0.0, length - fixed) / expanding : 0;
  for (const Layout& child : layout.children) {
    const double along = expands(child) ? std::max(share, leastExtent(child, vertical)) : leastExtent(child, vertical);
    place(child, vertical ? ViewSize{available.width, along} : ViewSize{along, available.height});
  }
}

// A layout without a name or without a control has nothing that could hide it, so it counts as
// shown.
bool FakeWindow::isShown(const Layout& layout) {
  const Control* shown = layout.identifier.empty() ? nullptr : control(layout.identifier);
  return shown == nullptr || !shown->isHidden();
}

// What the control was last sized to, else what the layout asked.
ViewSize FakeWindow::leastSize(const Layout& layout) {
  const Control* sized = layout.identifier.empty() ? nullptr : control(layout.identifier);
  return sized != nullptr ? sized->size() : layout.size;
}

// As in GTK, a box expands when something shown in it does.
bool FakeWindow::expands(const Layout& layout) {
  // Tested first, so a hidden child marked as expanding neither takes a share nor makes its parent
  // box expand.
  if (!isShown(layout)) return false;
  if (layout.expands) return true;
  return std::any_of(layout.children.begin(), layout.children.end(),
                     [this](const Layout& child) { return expands(child); });
}

// Adds up along the box's axis and takes the largest across it: children of 100x20 and 80x30 in a
// horizontal box need a width of 180 and a height of 30. The box's own least size is a floor under
// that result.
double FakeWindow::leastExtent(const Layout& layout, bool vertical) {
  if (!isShown(layout)) return 0;
  const ViewSize least = leastSize(layout);
  const double own = vertical ? least.height : least.width;
  if ((layout.kind != Layout::Kind::kBox && layout.kind != Layout::Kind::kTabs) || layout.atFrames) return own;
  // Taller children scroll inside.
  if (layout.scrolls && vertical) return own;
  double children = 0;
  for (const Layout& child : layout.children) {
    const double extent = leastExtent(child, vertical);
    // Tab pages lie on one another.
    const bool along = layout.kind == Layout::Kind::kBox && layout.vertical == vertical;
    children = along ? children + extent : std::max(children, extent);
  }
  return std::max(own, children);
}

// Works parent first: writes one trace line, adds a control if the layout is named, then goes into
// the children one level deeper. The line is written before the name check, so a duplicate shows
// in the trace just ahead of the Error.
void FakeWindow::build(const Layout& layout, int depth) {
  std::string line(static_cast<std::size_t>(depth) * 2, ' ');
  line += layoutKindName(layout.kind);
  line += " " + layout.identifier;
  if (layout.kind == Layout::Kind::kBox) line += layout.atFrames ? " at frames" : layout.vertical ? " vertical" : " horizontal";
  if (layout.scrolls) line += " scrolled";
  if (!layout.text.empty()) line += " \"" + layout.text + "\"";
  if (layout.size.width > 0 || layout.size.height > 0) {
    line += " size " + formatNumber(layout.size.width) + "x" + formatNumber(layout.size.height);
  }
  const ViewRect& at = layout.frame;
  if (at.width > 0 || at.height > 0) {
    line += " at " + formatNumber(at.x) + "," + formatNumber(at.y) + " " + formatNumber(at.width) + "x" +
            formatNumber(at.height);
  }
  const TextStyle& style = layout.textStyle;
  if (!style.family.empty() || style.points > 0 || style.bold || !style.colour.empty()) {
    line += " font \"" + style.family + "\" " + formatNumber(style.points) + (style.bold ? " bold" : "") +
            (style.colour.empty() ? "" : " " + style.colour);
  }
  if (style.rightAligned) line += " right-aligned";
  record(line);
  if (!layout.identifier.empty() && control(layout.identifier) != nullptr) {
    throw Error("two controls of window \"" + options_.identifier + "\" are named \"" + layout.identifier + "\"");
  }
  std::unique_ptr<HostView> hostView;
  if (layout.kind == Layout::Kind::kEngineView) {
    const ViewRect frame{0, 0, layout.size.width, layout.size.height};
    // The toolkit's device decides the kind of view. Either kind starts at the layout's size and
    // keeps it until layOut gives the view its share.
    if (toolkit_.device() != nullptr) {
      hostView = std::make_unique<CairoHostView>(*toolkit_.device(), frame);
    } else {
      hostView = std::make_unique<RecordingHostView>(frame);
    }
  }
  if (layout.kind == Layout::Kind::kComboBox) {
    if (!layout.identifier.empty()) controls_.push_back(std::make_unique<FakeComboBox>(*this, layout));
  } else if (!layout.identifier.empty()) {
    controls_.push_back(std::make_unique<FakeControl>(*this, layout, std::move(hostView)));
  }
  for (const Layout& child : layout.children) build(child, depth + 1);
}

Control* FakeWindow::control(std::string_view identifier) {
  for (const auto& control : controls_) {
    if (control->identifier() == identifier) return control.get();
  }
  return toolbar_ ? toolbar_->control(identifier) : nullptr;
}

void FakeWindow::setMenuBar(MenuValidator* validator) {
  if (menuBar_ == validator) return;
  menuBar_ = validator;
  record(validator != nullptr ? "menu bar" : "no menu bar");
}

Toolbar* FakeWindow::toolbar() { return &fakeToolbar(); }

// Created on first use and kept until the destructor, so the reference stays valid for the
// window's life.
FakeToolbar& FakeWindow::fakeToolbar() {
  if (!toolbar_) toolbar_ = std::make_unique<FakeToolbar>(*this);
  return *toolbar_;
}

bool FakeWindow::chooseMenu(std::string_view path) {
  if (menuBar_ == nullptr) throw Error("window \"" + options_.identifier + "\" has no menu bar");
  record("choose " + std::string(path));
  return menuBar_->choose(path);
}

// Answers false without a menu bar, where chooseMenu throws. Whether the window is key is left to
// the caller.
bool FakeWindow::pressKeyEquivalent(std::string_view key, unsigned modifiers) {
  if (menuBar_ == nullptr || closed_) return false;
  return menuBar_->performKeyEquivalent(key, modifiers);
}

}  // namespace platform::ui
