/*
 * Turns the calls made on a view into lines of text, in the order they arrive, so that a test can
 * compare them with what it expects. Calls that change state write their line and then go on to
 * HostView, which keeps the state; most drawing calls only write their line. The format functions
 * build the values in those lines, so a change to one of them alters every logged line that uses
 * it.
 */
#include "platform/view/recording/recording_host_view.h"

#include <cstdio>

namespace platform {

std::string formatNumber(double value) {
  char buffer[32];
  // Six significant digits are kept: 0.5 gives "0.5", 12 gives "12" and 1234567 gives
  // "1.23457e+06". Values that differ only beyond that log alike.
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

std::string formatRect(const ViewRect& rect) {
  return "{" + formatNumber(rect.x) + " " + formatNumber(rect.y) + " " + formatNumber(rect.width) + " " +
         formatNumber(rect.height) + "}";
}

std::string formatPoint(ViewPoint point) { return "(" + formatNumber(point.x) + " " + formatNumber(point.y) + ")"; }

std::string formatColor(const DeviceColor& color) {
  return "rgba(" + formatNumber(color.red) + " " + formatNumber(color.green) + " " + formatNumber(color.blue) + " " +
         formatNumber(color.alpha) + ")";
}

std::string formatText(std::u16string_view text) {
  std::string out = "\"";
  for (const char16_t unit : text) {
    if (unit >= 0x20 && unit <= 0x7E) {
      out += static_cast<char>(unit);
    } else {
      // A backslash, a u, four hex digits and the terminator take seven bytes; a 16-bit unit never
      // needs more digits.
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(unit));
      out += buffer;
    }
  }
  return out + "\"";
}

void RecordingHostView::inject(const ViewEvent& event) {
  // Written before the event is delivered, so whatever the sink calls on this view in response
  // follows the event's line.
  log("event " + describeViewEvent(event));
  if (ViewEventSink* sink = eventSink()) sink->viewEvent(event);
}

void RecordingHostView::setNeedsDisplay() {
  log("setNeedsDisplay");
  HostView::setNeedsDisplay();
}

void RecordingHostView::setNeedsDisplayInRect(const ViewRect& rect) {
  log("setNeedsDisplayInRect " + formatRect(rect));
  HostView::setNeedsDisplayInRect(rect);
}

void RecordingHostView::scrollRect(const ViewRect& rect, ViewSize delta) {
  log("scrollRect " + formatRect(rect) + " by " + formatPoint({delta.width, delta.height}));
  HostView::scrollRect(rect, delta);
}

void RecordingHostView::showWindow() { log("showWindow"); }

void RecordingHostView::selectFont(const DeviceFont* font) {
  log(font != nullptr ? "selectFont " + font->family() + " " + formatNumber(font->size()) : "selectFont none");
  HostView::selectFont(font);
}

void RecordingHostView::selectBrush(std::optional<DeviceColor> color) {
  log(color ? "selectBrush " + formatColor(*color) : "selectBrush none");
  HostView::selectBrush(color);
}

void RecordingHostView::setTextColor(DeviceColor color) {
  log("setTextColor " + formatColor(color));
  HostView::setTextColor(color);
}

void RecordingHostView::setBackgroundColor(DeviceColor color) {
  log("setBkColor " + formatColor(color));
  HostView::setBackgroundColor(color);
}

std::uint32_t RecordingHostView::setTextAlign(std::uint32_t flags) {
  log("setTextAlign " + std::to_string(flags));
  return HostView::setTextAlign(flags);
}

std::uint16_t RecordingHostView::setLanguage(std::uint16_t languageId) {
  log("setLanguage " + std::to_string(languageId));
  return HostView::setLanguage(languageId);
}

void RecordingHostView::setInterCharExtra(int extra) {
  log("setInterCharExtra " + std::to_string(extra));
  HostView::setInterCharExtra(extra);
}

ViewSize RecordingHostView::textExtent(std::u16string_view text) {
  log("getTextExtent " + formatText(text));
  // The width depends on the number of units alone, not on the selected font. With the default
  // metrics "abc" measures 21 by 12, and empty text is 0 wide but still 12 high.
  return {metrics.advance * static_cast<double>(text.size()), metrics.lineHeight};
}

void RecordingHostView::drawText(std::optional<std::u16string_view> text, const ViewRect& rect, int angle) {
  std::string line = "drawText " + (text ? formatText(*text) : std::string("nil")) + " " + formatRect(rect) + " " +
                     std::to_string(angle);
  // Absent and empty text share this branch and differ in the log only as nil and "". The fill is
  // added only when emptyTextFill yields a colour; the alignment is noted only for text that has
  // something to align.
  if (!text || text->empty()) {
    if (const auto fill = emptyTextFill(rect)) line += " fill " + formatColor(*fill);
  } else if (alignsFromRight()) {
    line += " from-right";
  }
  log(std::move(line));
}

void RecordingHostView::drawImage(const DeviceImage& image, const ViewRect& rect) {
  log("drawImage " + std::to_string(image.pixelWidth()) + "x" + std::to_string(image.pixelHeight()) + " " +
      formatRect(rect));
}

void RecordingHostView::drawRectangle(const ViewRect& rect) { log("drawRectangle " + formatRect(rect)); }

void RecordingHostView::drawRectangle(const ViewRect& rect, std::optional<DeviceColor> brush) {
  log("drawRectangle " + formatRect(rect) + " withBrush " + (brush ? formatColor(*brush) : std::string("none")));
  // The brush stays selected after the call. Naming the base class bypasses this class's
  // selectBrush, which would add a second line to the log.
  HostView::selectBrush(brush);
}

void RecordingHostView::frameRect(const ViewRect& rect) { log("frameRect " + formatRect(rect)); }

void RecordingHostView::line(ViewPoint from, ViewPoint to) { log("line " + formatPoint(from) + " " + formatPoint(to)); }

void RecordingHostView::line(ViewPoint from, ViewPoint to, const LineAttributes& attributes) {
  // The cap is logged as its enum number, so reordering that enum changes the expected lines.
  log("line " + formatPoint(from) + " " + formatPoint(to) + " width " + formatNumber(attributes.width) + " " +
      formatColor(attributes.color) + " cap " + std::to_string(static_cast<int>(attributes.cap)) +
      (attributes.dashed ? " dashed" : ""));
}

void RecordingHostView::invertRect(const ViewRect& rect) { log("invertRect " + formatRect(rect)); }

}  // namespace platform
