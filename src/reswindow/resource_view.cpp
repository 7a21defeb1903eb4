/*
 * Drives an engine window that the host view carries as its attachment. Until
 * initializeKardoDisplay has made that window, edit_ is null and the event, drawing, copy and zoom
 * entries return early. After that, viewEvent picks a handler by event kind, the handlers pack
 * points, modifiers and scroll codes into message parameters, and send passes them to the window's
 * WindowProc. Reports come back through the on-methods, which share forward to reach the display
 * and mostly cancel the hover timer that a mouse move started. Keys, wheel and scroll bars end in
 * processPositionChange, so the controller learns which article is at the top.
 */
#include "reswindow/resource_view.h"

#include <cmath>
#include <utility>

#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "layout/display/point_info.h"
#include "layout/winsys/scroll_bar.h"
#include "layout/winsys/window_view.h"
#include "platform/user_defaults.h"
#include "platform/view/clipboard.h"
#include "platform/view/device.h"
#include "platform/view/host_view.h"
#include "resource/window/window_resource.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_display.h"
#include "reswindow/textrange/window_text_range.h"
#include "text/tags/plane14.h"

namespace reswindow {

namespace {

using platform::FunctionKey;
using platform::ViewEvent;

// Copies exactly the encoded length, with no terminating zero; empty text gives an empty vector.
std::vector<std::byte> Utf8Bytes(const unicode::ustring& text) {
  const std::string utf8 = UnicodeRangeToUTF8(text.view());
  std::vector<std::byte> bytes(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) bytes[i] = static_cast<std::byte>(utf8[i]);
  return bytes;
}

// RTF is bytes carried one per 16-bit unit: they go to the clipboard as they
// are, never re-encoded (a unit above 0xFF, which RTF does not make, goes as
// UTF-8).
std::vector<std::byte> RtfBytes(const unicode::ustring& text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (const char16_t unit : text) {
    // Unit 0x00E9 goes out as the single byte E9, while 0x20AC becomes the three bytes E2 82 AC.
    if (unit <= 0xFF) {
      bytes += static_cast<char>(unit);
    } else {
      bytes += UnicodeRangeToUTF8(std::u16string_view(&unit, 1));
    }
  }
  std::vector<std::byte> out(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<std::byte>(bytes[i]);
  return out;
}

// The window of the first subview that is a scroll bar's view.
CWnd* FirstScrollViewWindow(const platform::View& view) {
  for (const platform::View* subview : view.subviews()) {
    // The cast gives null for a subview with no attachment or another kind of attachment, so those
    // are passed over.
    if (dynamic_cast<const VScrollView*>(subview->attachment()) != nullptr) return WindowOfView(subview);
  }
  return nullptr;
}

}  // namespace

VResourceView::VResourceView(platform::HostView& host, ResourceViewServices services)
    : host_(host),
      services_(std::move(services)),
      parentView_(platform::ViewRect{0, 0, host.frame().width, host.frame().height}) {
  // Reads the member services_, because the services parameter has already been moved from.
  display_ = std::make_unique<ResourceDisplay>(services_.display);
  parent_ = std::make_unique<VResourceViewParent>(parentView_);
  // The engine window reports to the window of its view's superview.
  parentView_.addSubview(host_);
  // From here the host can call in, although edit_ is still null and those calls return at once.
  host_.setEventSink(this);
}

VResourceView::~VResourceView() {
  // The timer's callback captures this, so a pending one must be cancelled before the object goes.
  resetHoverTimer();
  // A sink that someone else has installed in the meantime is left in place.
  if (host_.eventSink() == this) host_.setEventSink(nullptr);
  // The host holds a plain pointer to the accessible text, so it is detached before the object is
  // destroyed. That object in turn refers to the engine window and therefore goes before it.
  if (accessibleText_ != nullptr && host_.accessibleText() == accessibleText_.get()) host_.setAccessibleText(nullptr);
  accessibleText_.reset();
  // The display goes first, then the engine window (the view's attachment).
  display_.reset();
  if (edit_ != nullptr) {
    // The title is borrowed from the controller, so the window lets go of it before being dropped.
    edit_->ClearTitle();
    if (auto* carried = dynamic_cast<VWndView*>(host_.attachment())) carried->SetWindow(nullptr);
    edit_ = nullptr;
  }
  host_.removeFromSuperview();
}

void VResourceView::initializeKardoDisplay() {
  // A second call does nothing once the window exists. If the display yields no window, edit_
  // stays null and the view stays inert.
  if (edit_ != nullptr || resource_ == nullptr || title_ == nullptr) return;
  // The resource object initialises the display, which makes the window.
  resource_->AttachControl(u"display", display_.get());
  std::unique_ptr<CFEdit> window = display_->TakeWindow();
  if (window == nullptr) return;
  // The plain pointer is taken before the move below, which hands ownership to the host's
  // attachment and leaves the local pointer null.
  edit_ = window.get();
  VWndView::Install(host_).SetWindow(std::move(window));
  accessibleText_ = std::make_unique<ViewAccessibleText>(*edit_, [this] {
    host_.setNeedsDisplay();
    announceAccessibleChanges();
  });
  host_.setAccessibleText(accessibleText_.get());
  display_->HighlightSearchResults();
  // frameChanged returns early while there is no window, so a resize since construction has not
  // reached the parent view. It must have the current size before its client rectangle is read to
  // create the child.
  parentView_.setFrame({0, 0, host_.frame().width, host_.frame().height});
  CRect client;
  parent_->window()->GetClientRect(&client);
  edit_->Create(kChildStyle, client, parent_->window(), kControlId, kDisplayFlags);
  edit_->SetTitle(title_);
  edit_->OpenAt(-1);
  const std::int64_t zoom = services_.defaults != nullptr ? services_.defaults->integerValue("DefaultZoom", 100) : 100;
  // A stored 150 is used as it is; zero or a negative number falls back to 100. The zoom is set
  // directly here because setScale would skip a value equal to the initial scale_ of 100.
  scale_ = zoom > 0 ? static_cast<std::uint32_t>(zoom) : 100;
  edit_->SetZoom(static_cast<std::int32_t>(scale_));
  // Only the left margin changes; the top margin is read back and passed in again.
  edit_->SetMargins(ResourceDisplay::kLeftMargin, edit_->GetTopMargin());
  // Comes after zoom and margins so that one layout pass takes in both, and before the top
  // position is read for the controller.
  edit_->Recalc(true);
  std::uint32_t article = 0;
  std::int32_t offset = 0;
  edit_->GetTopArticlePosition(&article, &offset);
  if (controller_ != nullptr) controller_->setArticle(article, offset);
  host_.setNeedsDisplay();
}

bool VResourceView::hasSelection() const { return edit_ != nullptr && edit_->HasSelection(); }

bool VResourceView::hasText() const {
  return edit_ != nullptr && edit_->GetBodyList() != nullptr && edit_->GetBodyList()->m_nLength > 0;
}

void VResourceView::selectAll() {
  if (!hasText()) return;
  // Continuous text has no end to name: the articles loaded are the text.
  edit_->SetSelection(0, edit_->GetBodyList()->m_nLength, false);
  host_.setNeedsDisplay();
}

void VResourceView::setScale(std::uint32_t percent) {
  // An unchanged percentage costs no new layout; refresh is the way to force one.
  if (edit_ == nullptr || percent == scale_) return;
  edit_->SetZoom(static_cast<std::int32_t>(percent));
  edit_->Recalc(true);
  scale_ = percent;
  host_.setNeedsDisplay();
}

void VResourceView::refresh() {
  if (edit_ == nullptr) return;
  edit_->SetZoom(static_cast<std::int32_t>(scale_));
  edit_->Recalc(true);
  host_.setNeedsDisplay();
}

void VResourceView::showContextMenu() {
  if (hasClickEvent_ && services_.popUpContextMenu) services_.popUpContextMenu(clickEvent_);
}

void VResourceView::triggerDisplayInformationAtPoint(platform::ViewPoint /*point*/) {
  // The point is not passed on, since the display's call takes none.
  if (edit_ != nullptr && display_ != nullptr) display_->ShowInformationAtPoint();
}

std::string VResourceView::selectedText() {
  if (!hasSelection() || display_ == nullptr) return {};
  std::optional<unicode::ustring> text = display_->SelectionRange().plainLang;
  if (!text) return {};
  // Edits the local copy in place before the conversion, so the tags do not reach the returned
  // string.
  StripLanguageTags(*text);
  return UnicodeRangeToUTF8(text->view());
}

void VResourceView::copy() {
  if (edit_ == nullptr || display_ == nullptr) return;
  std::unique_ptr<::WindowTextRange> range = display_->CreateWindowTextRange();
  if (range == nullptr) return;
  range->SetFromSelection();
  // With no clipboard in the services, the device's own is used.
  platform::Clipboard& clipboard =
      services_.clipboard != nullptr ? *services_.clipboard : platform::currentDevice().clipboard();
  // A true result ends the copy with the picture alone; the text forms are put on the clipboard
  // only when it is false.
  if (range->CopyGraphic()) {
    // The picture went to the device's clipboard.
    if (&clipboard != &platform::currentDevice().clipboard()) {
      if (const auto* png = platform::currentDevice().clipboard().data(platform::kClipboardPng))
        clipboard.setData(std::string(platform::kClipboardPng), *png);
    }
    if (services_.publishClipboard) services_.publishClipboard();
    return;
  }
  clipboard.setItems(textItems(*range));
  if (services_.publishClipboard) services_.publishClipboard();
}

std::vector<platform::Clipboard::Item> VResourceView::textItems(::WindowTextRange& range) const {
  const std::optional<unicode::ustring> plain = FormattedText(range, u"plain");
  // The setting affects the RTF form only; without defaults, footnotes are left out.
  const bool footnotes = services_.defaults != nullptr && services_.defaults->boolValue("IncludeFootnotesWhenCopying");
  const std::optional<unicode::ustring> rtf = FormattedText(range, footnotes ? u"rtf" : u"rtf-no-footnotes");
  const std::optional<unicode::ustring> html = FormattedText(range, u"html-fragment-unicode");
  std::vector<platform::Clipboard::Item> items;
  // All three items are present in every result: a form that could not be made becomes an empty
  // item instead of being left out.
  items.push_back({std::string(platform::kClipboardPlainText), Utf8Bytes(plain.value_or(unicode::ustring()))});
  // Not Utf8Bytes, which would turn a unit such as 0xE9 into the two bytes C3 A9.
  items.push_back({std::string(platform::kClipboardRtf), RtfBytes(rtf.value_or(unicode::ustring()))});
  items.push_back({std::string(platform::kClipboardHtml), Utf8Bytes(html.value_or(unicode::ustring()))});
  return items;
}

void VResourceView::publishSelection() {
  if (!services_.publishSelection || !hasSelection() || display_ == nullptr) return;
  std::unique_ptr<::WindowTextRange> range = display_->CreateWindowTextRange();
  if (range == nullptr) return;
  range->SetFromSelection();
  // A local clipboard that lives only for this call, so the receiver must copy whatever it wants
  // to keep.
  platform::Clipboard selection;
  selection.setItems(textItems(*range));
  services_.publishSelection(selection);
}

// Only the outline follows here: the display's title-position notification
// already brings the controller's position up to date, and the controller
// calls back here after its own update, which would otherwise loop.
void VResourceView::processPositionChange(bool notify) {
  if (edit_ == nullptr || controller_ == nullptr) return;
  if (ContentsPane* contents = controller_->tocView()) contents->followPosition();
  if (!notify) return;
  std::uint32_t article = 0;
  std::int32_t offset = 0;
  edit_->GetTopArticlePosition(&article, &offset);
  controller_->setArticle(article, offset);
}

// --- Messages ---

LRESULT VResourceView::send(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (edit_ == nullptr) return 0;
  // The observer sees the message before the window acts on it, so messages sent while handling it
  // are seen afterwards.
  if (services_.messageSent) services_.messageSent(message, wParam, lParam);
  return edit_->WindowProc(message, wParam, lParam);
}

// Goes through a signed integer first, which drops the fraction and lets negative coordinates
// wrap: -3.5 becomes -3 and then 0xFFFD. MakeLong takes the high half first here, so (10.7, 20.2)
// gives 0x0014000A.
std::uint32_t VResourceView::packPoint(platform::ViewPoint point) {
  const auto x = static_cast<std::uint16_t>(static_cast<std::int32_t>(point.x));
  const auto y = static_cast<std::uint16_t>(static_cast<std::int32_t>(point.y));
  return MakeLong(y, x);
}

// Starts from the button's flag and adds a bit for each held modifier, so a left shift-click
// carries MK_LBUTTON and MK_SHIFT together.
std::uint32_t VResourceView::keyFlags(unsigned modifierFlags, std::uint32_t button) {
  std::uint32_t flags = button;
  if (modifierFlags & platform::kShiftKeyMask) flags |= MK_SHIFT;
  if (modifierFlags & platform::kControlKeyMask) flags |= MK_CONTROL;
  if (modifierFlags & platform::kAlternateKeyMask) flags |= MK_OPTION;
  return flags;
}

// The numbers are Windows virtual-key codes. A key with no code here gives 0, and keyDown still
// sends the message with it.
std::uint32_t VResourceView::virtualKey(FunctionKey key) {
  switch (key) {
    case FunctionKey::kSpace:
      return 32;
    case FunctionKey::kUp:
      return 38;
    case FunctionKey::kDown:
      return 40;
    case FunctionKey::kLeft:
      return 37;
    case FunctionKey::kRight:
      return 39;
    case FunctionKey::kHome:
      return 36;
    case FunctionKey::kEnd:
      return 35;
    case FunctionKey::kPageUp:
      return 33;
    case FunctionKey::kPageDown:
      return 34;
    case FunctionKey::kTab:
      return 9;
    case FunctionKey::kBackTab:
    case FunctionKey::kOther:
      break;
  }
  return 0;
}

// The numbers are the Windows scroll bar codes: 0 and 1 move by a line, 2 and 3 by a page, and 4
// goes to a thumb position. Only 4 makes scrollerAction work out a position.
int VResourceView::scrollCode(platform::Scroller::Part part) {
  using Part = platform::Scroller::Part;
  switch (part) {
    case Part::kDecrementPage:
      return 2;
    case Part::kKnob:
    case Part::kKnobSlot:
      return 4;
    case Part::kIncrementPage:
      return 3;
    case Part::kDecrementLine:
      return 0;
    case Part::kIncrementLine:
      return 1;
    case Part::kNone:
      break;
  }
  return -1;
}

void VResourceView::viewEvent(const ViewEvent& event) {
  // Nothing reaches an engine window that is not there yet.
  if (edit_ == nullptr) return;
  switch (event.kind) {
    case ViewEvent::Kind::kMouseDown:
      mouseDown(event);
      return;
    case ViewEvent::Kind::kMouseUp:
      mouseUp(event);
      return;
    case ViewEvent::Kind::kRightMouseDown:
      rightMouseDown(event);
      return;
    case ViewEvent::Kind::kRightMouseUp:
      rightMouseUp(event);
      return;
    case ViewEvent::Kind::kMouseMoved:
      mouseMoved(event);
      return;
    // Nothing to do on entry, because the hover timer starts with the first move.
    case ViewEvent::Kind::kMouseEntered:
      return;
    case ViewEvent::Kind::kMouseExited:
      mouseExited();
      return;
    case ViewEvent::Kind::kScrollWheel:
      scrollWheel(event);
      return;
    case ViewEvent::Kind::kKeyDown:
      keyDown(event);
      return;
    case ViewEvent::Kind::kScrollerAction:
      scrollerAction(event);
      return;
  }
}

void VResourceView::mouseDown(const ViewEvent& event) {
  // A control-click is a right click.
  if (event.modifierFlags & platform::kControlKeyMask) {
    rightMouseDown(event);
    return;
  }
  // Tests for exactly two, so a third click in a row goes out as an ordinary button-down.
  if (event.clickCount == 2) {
    send(WM_LBUTTONDBLCLK, packPoint(event.location), keyFlags(event.modifierFlags, MK_LBUTTON));
    host_.setNeedsDisplay();
    return;
  }
  send(WM_LBUTTONDOWN, packPoint(event.location), keyFlags(event.modifierFlags, MK_LBUTTON));
}

void VResourceView::mouseUp(const ViewEvent& event) {
  if (event.modifierFlags & platform::kControlKeyMask) {
    rightMouseUp(event);
    return;
  }
  send(WM_LBUTTONUP, packPoint(event.location), keyFlags(event.modifierFlags, MK_LBUTTON));
  // Runs after the window has handled the release, when the selection has its final extent;
  // without a selection it does nothing.
  publishSelection();
}

void VResourceView::rightMouseDown(const ViewEvent& event) {
  send(WM_RBUTTONDOWN, packPoint(event.location), keyFlags(event.modifierFlags, MK_RBUTTON));
}

void VResourceView::rightMouseUp(const ViewEvent& event) {
  // Kept before the message goes out, so that a context menu asked for while send is still running
  // finds this event.
  clickEvent_ = event;
  hasClickEvent_ = true;
  send(WM_RBUTTONUP, packPoint(event.location), keyFlags(event.modifierFlags, MK_RBUTTON));
  host_.setNeedsDisplay();
}

void VResourceView::mouseMoved(const ViewEvent& event) {
  // Remembered for hoverTimerFired, which has no event of its own to take a location from.
  pointer_ = event.location;
  // Flags 2 with no button held, as the window expects of a move.
  send(WM_MOUSEMOVE, packPoint(event.location), keyFlags(event.modifierFlags, MK_RBUTTON));
  // Each move restarts the delay, so a hover needs the pointer to rest for the full 250 ms.
  startHoverTimer();
}

void VResourceView::scrollWheel(const ViewEvent& event) {
  if (event.deltaY == 0) return;
  CWnd* bar = FirstScrollViewWindow(host_);
  if (bar == nullptr) return;
  // Only the sign of deltaY counts: one event gives one message however large the delta is. The
  // scroll bar's window travels in the last parameter.
  send(WM_MOUSEWHEEL, event.deltaY < 0 ? 1 : 0, reinterpret_cast<LPARAM>(bar));
  processPositionChange(true);
}

void VResourceView::keyDown(const ViewEvent& event) {
  send(WM_KEYDOWN, virtualKey(event.key), 0);
  processPositionChange(true);
}

void VResourceView::scrollerAction(const ViewEvent& event) {
  if (event.scroller == nullptr) return;
  CWnd* window = WindowOfView(event.scroller);
  if (window == nullptr) return;
  const int code = scrollCode(event.part);
  if (code < 0) return;
  std::uint32_t thumb = 0;
  if (code == 4) {
    // The scroller knows only a fraction, which the bar turns into a position in its own range.
    // For any other kind of window the position stays 0.
    if (auto* bar = dynamic_cast<CScrollBar*>(window)) thumb = bar->PositionFromFraction(event.scroller->floatValue());
  }
  const platform::ViewRect& frame = event.scroller->frame();
  // The orientation is read from where the bar sits: one at (580, 0) on the right edge is
  // vertical, one at (0, 400) along the bottom is horizontal. Equal coordinates count as
  // horizontal.
  const std::uint32_t message = frame.x > frame.y ? WM_VSCROLL : WM_HSCROLL;
  send(message, MakeScrollParam(static_cast<unsigned>(code), thumb & 0xFFFF), reinterpret_cast<LPARAM>(window));
  processPositionChange(true);
}

void VResourceView::mouseExited() {
  // Otherwise the hover could still fire for a pointer that has left the view.
  resetHoverTimer();
  if (services_.display.setCursor) services_.display.setCursor(platform::ui::CursorShape::kArrow);
}

void VResourceView::draw(const platform::ViewRect& rect) {
  if (edit_ == nullptr) return;
  (void)rect;
  // The fill colour is saved and put back around the white background, so the engine window paints
  // with the brush that was set before.
  const std::optional<platform::DeviceColor> brush = host_.fillColor();
  host_.drawRectangle({0, 0, host_.frame().width, host_.frame().height}, platform::DeviceColor{1, 1, 1, 1});
  host_.selectBrush(brush);
  send(WM_PAINT, 0, 0);
  // Every move of the text ends in a paint: the place to tell of it.
  announceAccessibleChanges();
}

void VResourceView::announceAccessibleChanges() {
  if (accessibleText_ == nullptr || !host_.accessibleTextInUse()) return;
  if (accessibleText_->refresh()) {
    host_.accessibleTextChanged();
    // Offsets into the old text mean nothing in the new one. Resetting to -1 makes a caret that
    // stays at, say, offset 5 be announced again.
    announcedCaret_ = -1;
  }
  const int caret = accessibleText_->caretOffset();
  if (caret == announcedCaret_) return;
  announcedCaret_ = caret;
  host_.accessibleCaretMoved(caret);
}

void VResourceView::frameChanged() {
  if (edit_ == nullptr) return;
  const platform::ViewRect& frame = host_.frame();
  // The parent view follows first, so it already has the new size when the engine window handles
  // WM_SIZE.
  parentView_.setFrame({0, 0, frame.width, frame.height});
  const auto width = static_cast<std::uint16_t>(static_cast<std::int32_t>(frame.width));
  const auto height = static_cast<std::uint16_t>(static_cast<std::int32_t>(frame.height));
  // Width goes in the low half and height in the high half: 800 by 600 gives 0x02580320.
  send(WM_SIZE, MakeLong(height, width), 0);
  host_.setNeedsDisplay();
  if (edit_ != nullptr) edit_->UpdateWindow();
}

// --- Hover ---

void VResourceView::startHoverTimer() {
  // Cancelling first keeps at most one timer pending. Without an event loop there is no hover at
  // all.
  resetHoverTimer();
  if (services_.loop == nullptr) return;
  hoverTimer_ = services_.loop->after(kHoverDelay, [this] { hoverTimerFired(); });
}

void VResourceView::resetHoverTimer() {
  if (hoverTimer_ != 0 && services_.loop != nullptr) services_.loop->cancel(hoverTimer_);
  // Zero means no timer, which is what hoverPending tests.
  hoverTimer_ = 0;
}

void VResourceView::hoverTimerFired() {
  // The timer is spent, so its id is cleared before the message goes out; a report that resets the
  // hover meanwhile then has nothing to cancel.
  hoverTimer_ = 0;
  if (edit_ == nullptr) return;
  const CPointInfo* snapshot = edit_->GetHitInfo();
  if (snapshot == nullptr) return;
  // A rest over plain text sends nothing; the hit information must hold a hot spot or references.
  // The point is that of the last move.
  if (snapshot->hotSpot != nullptr || snapshot->HasReferences()) send(WM_MOUSEHOVER, packPoint(pointer_), 0);
}

// --- Reports ---

void VResourceView::forward(Report report, bool resetsHover, bool handled, std::uint32_t message, std::uint32_t wParam,
                            std::int64_t lParam) {
  // A report that arrives before a controller is set is dropped, and the hover timer then keeps
  // running too.
  if (!reportsReachDisplay()) return;
  if (resetsHover) resetHoverTimer();
  // The display sets the flag; the view does not look at it.
  (display_.get()->*report)(message, wParam, lParam, handled);
}

void VResourceView::onDoubleClick(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) {
  forward(&ResourceDisplay::OnDoubleClick, true, true, message, wParam, lParam);
}

void VResourceView::onHotspotClick(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) {
  forward(&ResourceDisplay::OnHotspotClick, true, true, message, wParam, lParam);
}

void VResourceView::onLeftClick(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) {
  forward(&ResourceDisplay::OnLeftClick, true, true, message, wParam, lParam);
}

void VResourceView::onRightClick(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) {
  forward(&ResourceDisplay::OnRightClick, true, true, message, wParam, lParam);
}

void VResourceView::onLeftRight(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) {
  // The handled flag starts as false here, unlike in the other reports.
  forward(&ResourceDisplay::OnLeftRight, true, false, message, wParam, lParam);
}

void VResourceView::onMouseMove(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) {
  // Leaves the hover timer alone, since movement is what starts it.
  forward(&ResourceDisplay::OnMouseMove, false, true, message, wParam, lParam);
}

void VResourceView::onMouseHover(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) {
  forward(&ResourceDisplay::OnMouseHover, false, true, message, wParam, lParam);
}

void VResourceView::onTitlePosChanged(std::uint32_t message, std::uint32_t wParam, std::int64_t lParam) {
  // The text has moved under the pointer, so a hover still waiting is cancelled.
  forward(&ResourceDisplay::OnTitlePosChanged, true, true, message, wParam, lParam);
}

}  // namespace reswindow
