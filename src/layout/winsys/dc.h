// CDC: the drawing context through which the layout engine measures text,
// draws runs, lines, rectangles and pictures, and asks for device
// capabilities. It keeps almost no state: each call becomes one call to its
// host view, with engine integers (points, 0x00BBGGRR colours, 8-bit or
// CLString text) turned into the view's floats, colours and 16-bit text, and
// the view's float answers truncated back to integers.
//
// The text state (font, colours, alignment, language, extra) lives in the
// host view, shared by every context on it. A context without a host view
// draws nothing and answers 0 (or a 0 by 0 size) to queries that need the
// view; it still keeps its background colour and character extra.
//
// 8-bit text is read as ASCII: a byte above 0x7F makes no text at all, which
// measures 0 by 0 and draws nothing (a given rectangle is still filled).
#pragma once

#include <cstdint>

#include "layout/winsys/color.h"
#include "layout/winsys/gdi_objects.h"
#include "layout/winsys/geometry.h"
#include "platform/view/device_image.h"
#include "platform/view/host_view.h"

class CLString;
class CWnd;

struct TextMetric {
  std::int32_t tmHeight = 0;
  std::int32_t tmAscent = 0;
  std::int32_t tmDescent = 0;
  std::int32_t tmInternalLeading = 0;
  std::int32_t tmExternalLeading = 0;
  std::int32_t tmAveCharWidth = 0;
  std::int32_t tmMaxCharWidth = 0;
  std::int32_t tmWeight = 0;
  std::int32_t tmOverhang = 0;
  std::int32_t tmDigitizedAspectX = 0;
  std::int32_t tmDigitizedAspectY = 0;
  std::uint8_t tmFirstChar = 0;
  std::uint8_t tmLastChar = 0;
  std::uint8_t tmDefaultChar = 0;
  std::uint8_t tmBreakChar = 0;
  std::uint8_t tmItalic = 0;
  std::uint8_t tmUnderlined = 0;
  std::uint8_t tmStruckOut = 0;
  std::uint8_t tmPitchAndFamily = 0;
  std::uint8_t tmCharSet = 0;
};

// A border line of the table code.
struct LineStyle {
  COLORREF color = 0;  // 0x00RRGGBB order
  float width = 0;     // points
  std::int32_t dashed = 0;
  std::int32_t cap = 0;  // 1 for square ends
};

class CDC {
 public:
  CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC() = default;

  platform::HostView* GetHostView() const { return hostView_; }
  void SetHostView(platform::HostView* view) { hostView_ = view; }
  // The handle the window functions take for this context.
  CDC* GetSafeHdc() { return this; }
  void Attach(void* handle);
  // Answers null: contexts stay with their views.
  void* Detach();
  bool IsPrinting() const { return false; }

  // Background mode: stored, answers 1.
  virtual int SetBkMode(int mode);
  // The origin stays at (0, 0): both answer as the logs say.
  virtual CPoint SetViewportOrg(CPoint origin);
  virtual CPoint GetViewportOrg();

  // --- Selections (the host view's state) ---
  virtual CFont* SelectObject(CFont* font);
  // Brushes and pens answer the one selected before, for restoring; null at
  // first. The context does not own them.
  CBrush* SelectObject(CBrush* brush);
  CPen* SelectObject(CPen* pen);
  virtual CGdiObject* SelectStockObject(int index);
  // Answers the colour given.
  virtual COLORREF SetTextColor(COLORREF color);
  // Answers the previous background colour.
  virtual COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return backgroundColor_; }
  std::uint32_t SetTextAlign(std::uint32_t flags);
  std::uint32_t GetTextAlign() const;
  std::uint16_t SetLanguage(std::uint16_t languageId);
  // Answers the previous extra.
  int SetTextCharacterExtra(int extra);
  int GetTextCharacterExtra() const { return characterExtra_; }

  // --- Text ---
  // 8-bit text at the rectangle when one is given, else at (x, y). Answers 1,
  // or 0 without a view.
  virtual int ExtTextOut(int x, int y, unsigned options, const CRect* rect, const char* text, int count,
                         const int* advances);
  // Text at (x, y), sized by the rectangle when one is given; the escapement
  // turns it (tenths of a degree). 8-bit strings take the 8-bit form.
  int ExtTextOut(int x, int y, unsigned options, const CRect* rect, const CLString& text, const int* advances,
                 int count, int escapement);
  CSize GetTextExtent(const CLString& text, int count);
  CSize GetTextExtent(const char* text, int count);
  int GetCapHeight();
  bool GetTextMetrics(TextMetric* metrics);
  int GetDeviceCaps(int index) const;

  // --- Lines, rectangles, pictures ---
  CPoint MoveTo(int x, int y);
  // From the current position, which stays where it is.
  int LineTo(int x, int y);
  void DrawBorderLine(const LineStyle* style, const FloatPoint* start, const FloatPoint* end);
  int Rectangle(int left, int top, int right, int bottom);
  void FillRect(const CRect* rect, const CBrush* brush);
  void InvertRect(const CRect* rect);
  void DrawImage(const platform::DeviceImage* image, int x, int y, int width, int height);
  int DrawUnsupportedMedia(int left, int top, int right, int bottom);

 private:
  platform::HostView* hostView_ = nullptr;
  int characterExtra_ = 0;
  int mode_ = 0;
  COLORREF backgroundColor_ = 0xFFFFFF;
  CPoint position_;
  CBrush* brush_ = nullptr;
  CPen* pen_ = nullptr;
};

// The context of one paint: bound to the window's host view, whose whole
// frame is the paint rectangle. A window without a view that can be drawn
// into gives a context that draws nothing and an empty rectangle.
class CPaintDC : public CDC {
 public:
  struct PaintRecord {
    CDC* hdc = nullptr;
    std::int32_t erase = 0;
    CRect paint;
  };

  explicit CPaintDC(CWnd* window);

  CWnd* GetWindow() const { return window_; }
  const PaintRecord& GetPaintRecord() const { return paintRecord_; }

 private:
  CWnd* window_;
  PaintRecord paintRecord_;
};

// --- Free functions over contexts (a null context answers 0) ---
int GetDeviceCaps(const CDC* dc, int index);
int ExtTextOut(CDC* dc, int x, int y, unsigned options, const CRect* rect, const char* text, int count,
               const int* advances);
int TwipsToPixelsX(const CDC* dc, int twips);
int TwipsToPixelsY(const CDC* dc, int twips);
// The index of the character under x, for an x inside the text's width: at
// most count - 1, and 0 for a count of 0 or 1.
int CharIndexAtX(CDC* dc, const CLString& text, int count, int x);
int CharIndexAtX(CDC* dc, const char* text, int count, int x);
// The number of leading characters whose extent fits the width, by
// bisection: at most count - 1, even when the whole text fits, so callers
// that may meet a text that fits whole measure it first.
int FitTextInWidth(CDC* dc, const char* text, int count, int width);
int FitTextInWidthLayout(CDC* dc, const CLString& text, int count, int width);
