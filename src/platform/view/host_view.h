// A view that the engine draws into through its drawing context: it keeps the
// text state the context selects (font, colours, alignment, language, extra
// space between characters) and measures and draws with it.
//
// The state lives in the view, not in any context, so two contexts on one
// view share it and it outlives them. Backends supply the measuring and the
// drawing; the recording backend logs every call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/view/accessible_text.h"
#include "platform/view/device_font.h"
#include "platform/view/device_image.h"
#include "platform/view/view.h"

namespace platform {

enum class LineCap { kButt = 0, kRound = 1, kSquare = 2 };

struct LineAttributes {
  double width = 1;
  DeviceColor color;
  LineCap cap = LineCap::kButt;
  bool dashed = false;  // 7 on, 3 off
};

// Dash pattern of dashed lines, in points.
inline constexpr double kDashOn = 7;
inline constexpr double kDashOff = 3;

// Inversion covers the rectangle with this colour, source over.
inline constexpr DeviceColor kInversionColor{0, 1, 1, 0.5};

// Complex text: Syriac, and Hebrew in a Hebrew font or with Hebrew letters,
// is shaped as a whole paragraph and placed by its line end and its leftmost
// glyph, in the Hebrew face "SBLHebrew" (fontconfig maps it to an installed
// Hebrew font) unless it is Syriac.
inline constexpr std::uint16_t kSyriacLanguage = 1114;
inline constexpr const char* kComplexHebrewFace = "SBLHebrew";
// The Hebrew family of language ids: 1037, 1728, 2829, 4109, 4800, 6157.
bool isHebrewFamilyLanguage(std::uint16_t languageId);
// Whether a font name (spaces ignored) is one of the Hebrew faces.
bool isComplexHebrewFace(std::string_view fontName);
// Whether text in the language and font takes the complex path; the font's
// requested and chosen names both count.
bool requiresComplexLayout(std::uint16_t languageId, const DeviceFont* font, std::u16string_view text);
// The family the complex path draws with: the font's own for Syriac or
// when it is "SBLHebrew" already, else "SBLHebrew".
std::string complexLayoutFamily(std::uint16_t languageId, const DeviceFont* font);

class HostView : public View {
 public:
  using View::View;

  // --- Text state ---
  // The font is not owned and must outlive its selection; null draws without one.
  virtual void selectFont(const DeviceFont* font) { font_ = font; }
  const DeviceFont* selectedFont() const { return font_; }
  // The fill colour of rectangles; none fills nothing.
  virtual void selectBrush(std::optional<DeviceColor> color) { fillColor_ = color; }
  const std::optional<DeviceColor>& fillColor() const { return fillColor_; }
  virtual void setTextColor(DeviceColor color) { textColor_ = color; }
  const DeviceColor& textColor() const { return textColor_; }
  virtual void setBackgroundColor(DeviceColor color) { backgroundColor_ = color; }
  const DeviceColor& backgroundColor() const { return backgroundColor_; }
  virtual std::uint32_t textAlign() const { return textAlign_; }
  // Answers the previous flags, which also become the last flags.
  virtual std::uint32_t setTextAlign(std::uint32_t flags);
  std::uint32_t lastTextAlign() const { return lastTextAlign_; }
  // Answers the previous language id.
  virtual std::uint16_t setLanguage(std::uint16_t languageId);
  std::uint16_t language() const { return language_; }
  // Extra space between characters: later text is kerned by twice the value.
  virtual void setInterCharExtra(int extra) { interCharExtra_ = extra; }
  int interCharExtra() const { return interCharExtra_; }

  // Whether text in the current language and font takes the complex path.
  bool requiresComplexLayout(std::u16string_view text) const {
    return platform::requiresComplexLayout(language_, font_, text);
  }

  // --- Measuring and drawing ---
  virtual ViewSize textExtent(std::u16string_view text) = 0;
  // Text whose baseline starts at the rectangle's origin, as the engine draws
  // it (a 0 by 0 rectangle takes the text's extent); alignment and turning
  // are about that point. An empty text with a positive rectangle fills it
  // instead (the background colour when more than 5 high, else the text
  // colour). No text at all (a string that could not be made) fills likewise
  // and draws nothing else. The angle is in tenths of a degree.
  virtual void drawText(std::optional<std::u16string_view> text, const ViewRect& rect, int angle) = 0;
  virtual void drawImage(const DeviceImage& image, const ViewRect& rect) = 0;
  // Fills with the fill colour.
  virtual void drawRectangle(const ViewRect& rect) = 0;
  // Selects the brush's colour, then fills.
  virtual void drawRectangle(const ViewRect& rect, std::optional<DeviceColor> brush) {
    selectBrush(brush);
    drawRectangle(rect);
  }
  // Outlines the rectangle in the fill colour (black without one).
  virtual void frameRect(const ViewRect& rect) = 0;
  // The engine's form with a brush: the brush is not used, the outline takes
  // the current fill colour.
  void frameRect(const ViewRect& rect, std::optional<DeviceColor> /*brush*/) { frameRect(rect); }
  // A black line one point wide.
  virtual void line(ViewPoint from, ViewPoint to) = 0;
  virtual void line(ViewPoint from, ViewPoint to, const LineAttributes& attributes) = 0;
  virtual void invertRect(const ViewRect& rect) = 0;

  // --- What assistive technologies read ---
  // The view's text for screen readers; null (the default) offers none. Not
  // owned: its owner sets null before it goes.
  void setAccessibleText(AccessibleText* text) {
    accessibleText_ = text;
    accessibleTextChanged();
  }
  AccessibleText* accessibleText() const { return accessibleText_; }
  // Whether an assistive technology has read the text: until then changes
  // need not be worked out or told.
  virtual bool accessibleTextInUse() const { return false; }
  // Tell assistive technologies that the text changed, or the caret moved to
  // the offset; the toolkit's backend passes them on.
  virtual void accessibleTextChanged() {}
  virtual void accessibleCaretMoved(int offset) { (void)offset; }

 protected:
  // True when the alignment puts the origin at the right end of the text:
  // flag 4, or flag 8 without flag 2 when the previous flags had flag 4.
  bool alignsFromRight() const;
  // An empty text fills its rectangle: the colour, or none when nothing fills.
  std::optional<DeviceColor> emptyTextFill(const ViewRect& rect) const;

 private:
  const DeviceFont* font_ = nullptr;
  std::optional<DeviceColor> fillColor_;
  DeviceColor textColor_{0, 0, 0, 1};
  DeviceColor backgroundColor_{1, 1, 1, 1};
  std::uint32_t textAlign_ = 0;
  std::uint32_t lastTextAlign_ = 0;
  std::uint16_t language_ = 0;
  int interCharExtra_ = 0;
  AccessibleText* accessibleText_ = nullptr;
};

}  // namespace platform
