/*
 * Carries out device context calls on a host view, converting integer coordinates, colours and
 * strings to the view's types. Without a view, drawing does nothing and text measures as zero. The
 * view holds the selected font, so a font has to be selected before text is measured; brush, pen,
 * background colour, character spacing and the current position are remembered in the context. The
 * free functions at the end accept a null context and find character positions by bisecting over
 * measured prefixes.
 */
#include "layout/winsys/dc.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/log/log.h"
#include "layout/winsys/wnd.h"
#include "platform/view/device.h"
#include "text/lstring/lstring.h"

namespace {

constexpr char16_t kUnsupportedMediaText[] = u"Unsupported media format";

void LogNeedToImplement(const char* facility) {
  if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, facility, "Need to implement!");
}

// 8-bit text as ASCII; none when a byte lies above 0x7F. A null text or a
// count below 1 is the empty text.
std::optional<std::u16string> AsciiText(const char* text, int count) {
  std::u16string units;
  if (text == nullptr || count <= 0) return units;
  units.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // One such byte refuses the whole text. That differs from an empty text: ExtTextOut hands the
    // view no string at all, and GetTextExtent answers a zero size.
    if (byte > 0x7F) return std::nullopt;
    units.push_back(byte);
  }
  return units;
}

// The first count units of a UTF-16 string, never past its end.
std::u16string_view FirstUnits(const CLString& text, int count) {
  const int available = text.GetLength();
  // A negative count gives the empty text and one past the end gives the whole text.
  const int n = std::clamp(count, 0, available);
  // The view borrows the string's buffer, so the string must outlive it.
  return {static_cast<const char16_t*>(text.GetBuffer()), static_cast<std::size_t>(n)};
}

platform::ViewRect ViewRectOf(const CRect& rect) {
  return {double(rect.left), double(rect.top), double(rect.Width()), double(rect.Height())};
}

CSize SizeOf(platform::ViewSize size) { return {TruncateToDevice(size.width), TruncateToDevice(size.height)}; }

// Bisects the prefixes: about log2(count) measurements.
template <typename Measure>
int BisectCharIndex(int count, int x, Measure measure) {
  // The answer stays in [low, high): prefixes up to low end at or before x, and high is either
  // count or a prefix ending beyond x. With four characters 10 wide and x = 25, prefix 2 (20)
  // raises low to 2 and prefix 3 (30) lowers high to 3, so the answer is 2. The full count is
  // never measured, so an x past the end gives the last character.
  int low = 0;
  int high = std::max(count, 0);
  while ((high - low) / 2 != 0) {
    const int mid = low + (high - low) / 2;
    // An x exactly on the edge between two characters belongs to the right-hand one.
    if (x < measure(mid)) {
      high = mid;
    } else {
      low = mid;
    }
  }
  return low;
}

// Bisects the prefixes for the longest one no wider than width, below count.
template <typename Measure>
int BisectFit(int count, int width, Measure measure) {
  // With five characters 10 wide and width 30, prefixes 2 and 3 fit and 4 does not, so the answer
  // is 3. The full count is not tried: at width 100 the answer is 4, and a caller has to measure
  // the whole text itself to learn that it fits.
  int low = 0;
  int high = std::max(count, 0);
  while (high - low > 1) {
    const int mid = low + (high - low) / 2;
    if (measure(mid) <= width) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return low;
}

}  // namespace

void CDC::Attach(void* /*handle*/) { LogNeedToImplement("Port"); }

void* CDC::Detach() {
  LogNeedToImplement("Port");
  return nullptr;
}

int CDC::SetBkMode(int mode) {
  mode_ = mode;
  return 1;
}

CPoint CDC::SetViewportOrg(CPoint origin) {
  LogNeedToImplement("Review");
  return origin;
}

CPoint CDC::GetViewportOrg() {
  LogNeedToImplement("Port");
  return {};
}

CFont* CDC::SelectObject(CFont* font) {
  // The view keeps the font, and GetCapHeight and GetTextMetrics read it back from there. Null
  // clears the selection with a null device font.
  if (hostView_ != nullptr) hostView_->selectFont(font != nullptr ? font->GetDeviceFont() : nullptr);
  return font;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (hostView_ != nullptr) hostView_->selectBrush(brush != nullptr ? brush->GetColor() : std::nullopt);
  // Hands back the earlier brush, so the caller can select it again when done.
  return std::exchange(brush_, brush);
}

CPen* CDC::SelectObject(CPen* pen) { return std::exchange(pen_, pen); }

CGdiObject* CDC::SelectStockObject(int /*index*/) { return nullptr; }

COLORREF CDC::SetTextColor(COLORREF color) {
  if (hostView_ != nullptr) hostView_->setTextColor(ColorFromRGB(color));
  return color;
}

COLORREF CDC::SetBkColor(COLORREF color) {
  // Remembered here and not asked of the view, so the previous colour is right even without one.
  const COLORREF previous = backgroundColor_;
  backgroundColor_ = color;
  if (hostView_ != nullptr) hostView_->setBackgroundColor(ColorFromRGB(color));
  return previous;
}

std::uint32_t CDC::SetTextAlign(std::uint32_t flags) {
  return hostView_ != nullptr ? hostView_->setTextAlign(flags) : 0;
}

std::uint32_t CDC::GetTextAlign() const { return hostView_ != nullptr ? hostView_->textAlign() : 0; }

std::uint16_t CDC::SetLanguage(std::uint16_t languageId) {
  return hostView_ != nullptr ? hostView_->setLanguage(languageId) : 0;
}

int CDC::SetTextCharacterExtra(int extra) {
  const int previous = characterExtra_;
  characterExtra_ = extra;
  if (hostView_ != nullptr) hostView_->setInterCharExtra(extra);
  return previous;
}

int CDC::ExtTextOut(int x, int y, unsigned /*options*/, const CRect* rect, const char* text, int count,
                    const int* /*advances*/) {
  if (hostView_ == nullptr) return 0;
  // With a rectangle its corner is the position and x and y are ignored; without one the text
  // stands at (x, y) with no size.
  const platform::ViewRect where = rect != nullptr ? ViewRectOf(*rect) : platform::ViewRect{double(x), double(y), 0, 0};
  const std::optional<std::u16string> units = AsciiText(text, count);
  hostView_->drawText(units ? std::optional<std::u16string_view>(*units) : std::nullopt, where, 0);
  return 1;
}

int CDC::ExtTextOut(int x, int y, unsigned options, const CRect* rect, const CLString& text, const int* advances,
                    int count, int escapement) {
  if (!text.IsUnicode()) {
    // 8-bit content is drawn over its full byte length; `count` and `escapement` apply to UTF-16
    // text only.
    return ExtTextOut(x, y, options, rect, static_cast<const char*>(text.GetBuffer()), text.GetByteLength(), advances);
  }
  if (hostView_ == nullptr) return 0;
  // Unlike the 8-bit overload, this one takes the position from x and y, and only the size from
  // the rectangle.
  const platform::ViewRect where{double(x), double(y), rect != nullptr ? double(rect->Width()) : 0.0,
                                 rect != nullptr ? double(rect->Height()) : 0.0};
  hostView_->drawText(FirstUnits(text, count), where, escapement);
  return 1;
}

CSize CDC::GetTextExtent(const CLString& text, int count) {
  if (!text.IsUnicode()) {
    // 8-bit content has one byte per character.
    return GetTextExtent(static_cast<const char*>(text.GetBuffer()), std::min(count, text.GetByteLength()));
  }
  if (hostView_ == nullptr) return {};
  return SizeOf(hostView_->textExtent(FirstUnits(text, count)));
}

CSize CDC::GetTextExtent(const char* text, int count) {
  if (hostView_ == nullptr) return {};
  const std::optional<std::u16string> units = AsciiText(text, count);
  if (!units) return {};
  return SizeOf(hostView_->textExtent(*units));
}

int CDC::GetCapHeight() {
  if (hostView_ == nullptr) return 0;
  const platform::DeviceFont* font = hostView_->selectedFont();
  // Adding a half before the fraction is cut rounds to the nearest unit, so 9.6 becomes 10.
  return font != nullptr ? TruncateToDevice(font->metrics().capHeight + 0.5) : 0;
}

bool CDC::GetTextMetrics(TextMetric* metrics) {
  if (metrics == nullptr || hostView_ == nullptr) return false;
  const platform::DeviceFont* font = hostView_->selectedFont();
  // With no font selected the measured fields are zero, and the call still succeeds.
  const platform::FontMetrics m = font != nullptr ? font->metrics() : platform::FontMetrics{0, 0, 0, 0, 0, 0, 0};
  // The descender lies below the baseline and is negative: ascender 12 and descender -4 give
  // height 16, ascent 12 and descent 4. The height is cut after the subtraction, so with fractions
  // it can differ from the sum of the other two.
  metrics->tmHeight = TruncateToDevice(m.ascender - m.descender);
  metrics->tmAscent = TruncateToDevice(m.ascender);
  metrics->tmDescent = -TruncateToDevice(m.descender);
  metrics->tmInternalLeading = 0;
  metrics->tmAveCharWidth = TruncateToDevice(m.averageAdvance);
  metrics->tmMaxCharWidth = TruncateToDevice(m.maximumAdvance);
  metrics->tmWeight = m.weight;
  metrics->tmOverhang = 0;
  metrics->tmDigitizedAspectX = 0;
  metrics->tmDigitizedAspectY = 0;
  metrics->tmFirstChar = 0;
  metrics->tmLastChar = 255;
  metrics->tmDefaultChar = 32;
  metrics->tmBreakChar = 32;
  metrics->tmItalic = m.italicAngle != 0 ? 1 : 0;
  metrics->tmUnderlined = 0;
  metrics->tmStruckOut = 0;
  metrics->tmPitchAndFamily = 0;
  metrics->tmCharSet = 0;
  return true;
}

int CDC::GetDeviceCaps(int index) const {
  const platform::Device& device = platform::currentDevice();
  switch (index) {
    case 0:
    case 1:
      // Both axes share one resolution, which TwipsToPixelsX and TwipsToPixelsY ask for by index 0
      // and 1.
      return platform::kDeviceResolution;
    case 2:
      return device.bitsPerPixel();
    case 4:
      return TruncateToDevice(device.screenSize().width);
    case 5:
      return TruncateToDevice(device.screenSize().height);
    case 7:
      return 8;
    default:
      return 0;
  }
}

CPoint CDC::MoveTo(int x, int y) {
  position_ = {x, y};
  return position_;
}

int CDC::LineTo(int x, int y) {
  if (hostView_ != nullptr) hostView_->line({double(position_.x), double(position_.y)}, {double(x), double(y)});
  return 1;
}

void CDC::DrawBorderLine(const LineStyle* style, const FloatPoint* start, const FloatPoint* end) {
  if (hostView_ == nullptr || style == nullptr || start == nullptr || end == nullptr) return;
  platform::LineAttributes attributes;
  // The style's colour has red in the high byte, while ColorFromRGB expects it in the low one;
  // without the swap red and blue would change places.
  attributes.color = ColorFromRGB(SwapRedBlue(style->color));
  attributes.width = style->width;
  attributes.cap = style->cap == 1 ? platform::LineCap::kSquare : platform::LineCap::kButt;
  attributes.dashed = style->dashed != 0;
  hostView_->line({start->x, start->y}, {end->x, end->y}, attributes);
}

int CDC::Rectangle(int left, int top, int right, int bottom) {
  if (hostView_ != nullptr) hostView_->drawRectangle(ViewRectOf({left, top, right, bottom}));
  return 1;
}

void CDC::FillRect(const CRect* rect, const CBrush* brush) {
  if (hostView_ == nullptr || rect == nullptr) return;
  // The brush's colour goes along with this one call, so the selected brush stays as it was.
  hostView_->drawRectangle(ViewRectOf(*rect), brush != nullptr ? brush->GetColor() : std::nullopt);
}

void CDC::InvertRect(const CRect* rect) {
  if (hostView_ != nullptr && rect != nullptr) hostView_->invertRect(ViewRectOf(*rect));
}

void CDC::DrawImage(const platform::DeviceImage* image, int x, int y, int width, int height) {
  if (hostView_ != nullptr && image != nullptr) {
    hostView_->drawImage(*image, {double(x), double(y), double(width), double(height)});
  }
}

int CDC::DrawUnsupportedMedia(int left, int top, int right, int bottom) {
  if (hostView_ == nullptr) return 1;
  const platform::ViewRect rect = ViewRectOf({left, top, right, bottom});
  hostView_->frameRect(rect);
  // Text stands on its baseline: one ascent down puts it inside the frame.
  const std::u16string_view text(kUnsupportedMediaText);
  const platform::DeviceFont* font = hostView_->selectedFont();
  const double ascent = font != nullptr ? font->metrics().ascender : hostView_->textExtent(text).height;
  // In a frame at y 100 with height 50, an ascent of 12 puts the baseline at 112 and leaves 38. A
  // frame lower than the ascent leaves 0, not a negative height.
  hostView_->drawText(text, {rect.x, rect.y + ascent, rect.width, std::max(0.0, rect.height - ascent)}, 0);
  return 1;
}

CPaintDC::CPaintDC(CWnd* window) : window_(window) {
  // A null window, or one whose host view is missing or of another type, leaves the context
  // without a view and its paint record unfilled.
  auto* view = window != nullptr ? dynamic_cast<platform::HostView*>(window->GetHostView()) : nullptr;
  if (view == nullptr) return;
  SetHostView(view);
  paintRecord_.hdc = this;
  // The paint area is the whole view from its own origin, not just the part that changed.
  paintRecord_.paint = {0, 0, TruncateToDevice(view->frame().width), TruncateToDevice(view->frame().height)};
}

int GetDeviceCaps(const CDC* dc, int index) { return dc != nullptr ? dc->GetDeviceCaps(index) : 0; }

int ExtTextOut(CDC* dc, int x, int y, unsigned options, const CRect* rect, const char* text, int count,
               const int* advances) {
  return dc != nullptr ? dc->ExtTextOut(x, y, options, rect, text, count, advances) : 0;
}

int TwipsToPixelsX(const CDC* dc, int twips) {
  // Multiplied in 64 bits before dividing, so large values do not overflow. An inch is 1440 twips:
  // at a resolution of 96, 720 twips give 48 pixels. A null context has resolution 0 and gives 0.
  return static_cast<int>(static_cast<std::int64_t>(twips) * GetDeviceCaps(dc, 0) / 1440);
}

int TwipsToPixelsY(const CDC* dc, int twips) {
  return static_cast<int>(static_cast<std::int64_t>(twips) * GetDeviceCaps(dc, 1) / 1440);
}

int CharIndexAtX(CDC* dc, const CLString& text, int count, int x) {
  if (dc == nullptr) return 0;
  // Measures each prefix from the start of the text instead of adding up single characters.
  return BisectCharIndex(count, x, [&](int n) { return dc->GetTextExtent(text, n).cx; });
}

int CharIndexAtX(CDC* dc, const char* text, int count, int x) {
  if (dc == nullptr) return 0;
  return BisectCharIndex(count, x, [&](int n) { return dc->GetTextExtent(text, n).cx; });
}

int FitTextInWidth(CDC* dc, const char* text, int count, int width) {
  if (dc == nullptr) return 0;
  return BisectFit(count, width, [&](int n) { return dc->GetTextExtent(text, n).cx; });
}

int FitTextInWidthLayout(CDC* dc, const CLString& text, int count, int width) {
  if (dc == nullptr) return 0;
  // Measuring clips a longer count to the text's end, so each prefix past the end would seem to
  // fit; the limit keeps the answer inside the text.
  return BisectFit(std::min(count, text.GetLength()), width, [&](int n) { return dc->GetTextExtent(text, n).cx; });
}
