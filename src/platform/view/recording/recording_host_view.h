// A host view of the recording backend: keeps the text state as every host
// view does, measures with its own recording metrics (advance per UTF-16
// unit, fixed line height) and logs each call, in order, as one line.
#pragma once

#include <string>
#include <vector>

#include "platform/view/host_view.h"
#include "platform/view/view_event.h"

namespace platform {

// What the recording backend measures: advance per UTF-16 unit and line height
// of text extents, and the metrics of its fonts.
struct RecordingMetrics {
  double advance = 7;
  double lineHeight = 12;
  FontMetrics font{11.8, -3.2, 8.4, 7, 14, 5, 0};
};

class RecordingHostView : public HostView {
 public:
  explicit RecordingHostView(ViewRect frame = {}, RecordingMetrics metrics = {}) : HostView(frame), metrics(metrics) {}

  const std::vector<std::string>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

  // Hands an event to the view's sink as a toolkit would, logged as
  // "event " and its description; without a sink only the line is logged.
  void inject(const ViewEvent& event);

  void setNeedsDisplay() override;
  void setNeedsDisplayInRect(const ViewRect& rect) override;
  void scrollRect(const ViewRect& rect, ViewSize delta) override;
  void showWindow() override;

  void selectFont(const DeviceFont* font) override;
  void selectBrush(std::optional<DeviceColor> color) override;
  void setTextColor(DeviceColor color) override;
  void setBackgroundColor(DeviceColor color) override;
  std::uint32_t setTextAlign(std::uint32_t flags) override;
  std::uint16_t setLanguage(std::uint16_t languageId) override;
  void setInterCharExtra(int extra) override;

  ViewSize textExtent(std::u16string_view text) override;
  void drawText(std::optional<std::u16string_view> text, const ViewRect& rect, int angle) override;
  void drawImage(const DeviceImage& image, const ViewRect& rect) override;
  void drawRectangle(const ViewRect& rect) override;
  void drawRectangle(const ViewRect& rect, std::optional<DeviceColor> brush) override;
  void frameRect(const ViewRect& rect) override;
  using HostView::frameRect;
  void line(ViewPoint from, ViewPoint to) override;
  void line(ViewPoint from, ViewPoint to, const LineAttributes& attributes) override;
  void invertRect(const ViewRect& rect) override;

  RecordingMetrics metrics;

 private:
  void log(std::string line) { calls_.push_back(std::move(line)); }

  std::vector<std::string> calls_;
};

// The log's forms of values: numbers as %g, "{x y w h}", "(x y)",
// "rgba(r g b a)", text in quotes with units above 0x7E as \uXXXX.
std::string formatNumber(double value);
std::string formatRect(const ViewRect& rect);
std::string formatPoint(ViewPoint point);
std::string formatColor(const DeviceColor& color);
std::string formatText(std::u16string_view text);

}  // namespace platform
