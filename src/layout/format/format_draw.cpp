// CFormat::DrawText: colours, background, lines, effects and the passes that
// draw the text itself.
#include <algorithm>

#include "core/log/log.h"
#include "layout/format/font_object.h"
#include "layout/format/format.h"
#include "layout/format/format_text.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/wnd.h"
#include "platform/user_defaults.h"
#include "text/lstring/lstring.h"

namespace {

constexpr int kWindowColor = 5;
constexpr int kWindowTextColor = 8;
constexpr int kHighlightTextColor = 14;
constexpr unsigned kOpaque = 0x02;
constexpr unsigned kRightToLeftAlign = 0x04;

// Any bit of this mask makes EffectColors drop the kLineEffects2 bits from the second flags, so
// the two groups do not mix in one drawing.
constexpr std::uint32_t kEffects2 = 0x0F80;
constexpr std::uint32_t kLineEffects2 = 0x7C000;

// The named colours are display settings the user may change at any time.
COLORREF NamedColor(const char* name, COLORREF fallback) {
  // The setting is read at each call, so a change shows with the next drawing. A COLORREF keeps
  // red in its low byte: 0x0000FF is red and 0xFF0000 is blue.
  const std::int64_t value = platform::UserDefaults::standard().integerValue(name, fallback);
  return static_cast<COLORREF>(value);
}

// The first colour flag set decides; none: the window text colour, defaulted.
COLORREF ChosenTextColor(std::uint32_t flags, COLORREF textColor, bool* defaulted) {
  // kNoColor doubles as the mark for "nothing chosen". A kTextColor format whose stored colour is
  // kNoColor therefore counts as defaulted too and takes the window text colour.
  COLORREF color = CFormat::kNoColor;
  if ((flags & CFormat::kSearchHitColor) != 0) {
    color = NamedColor("SearchHitHighlightColor", 0xFF0000);
  } else if ((flags & CFormat::kHotColor) != 0) {
    color = NamedColor("HotColor", 0x0000FF);
  } else if ((flags & CFormat::kGreen) != 0) {
    color = 0x008000;
  } else if ((flags & CFormat::kNavy) != 0) {
    color = 0x800000;
  } else if ((flags & CFormat::kBlue) != 0) {
    color = 0xFF0000;
  } else if ((flags & CFormat::kWordsOfChristColor) != 0) {
    color = NamedColor("WordsOfChristColor", 0x0000FF);
  } else if ((flags & CFormat::kTextColor) != 0) {
    color = textColor;
  }
  *defaulted = color == CFormat::kNoColor;
  return *defaulted ? GetSysColor(kWindowTextColor) : color;
}

// The listed colours count whatever their luminance, as dark text would be hard to read on them.
bool IsDarkOrPure(COLORREF background) {
  return GetColorLuminance(background) <= 119 || background == 0x0000FF || background == 0xFF0000 ||
         background == 0xFF00FF || background == 0x808080;
}

// Raises the lightness on the 0 to 240 scale by the share f of what is left.
COLORREF LightenColor(COLORREF color, double f) {
  std::uint16_t hue = 0;
  std::uint16_t lightness = 0;
  std::uint16_t saturation = 0;
  ColorRGBToHLS(color, &hue, &lightness, &saturation);
  // With f = 0.5 black goes from 0 to 120 and a lightness of 100 goes to 170, while 240 stays as
  // it is. Hue and saturation are kept.
  lightness = static_cast<std::uint16_t>(lightness + static_cast<int>((240 - lightness) * f));
  return ColorHLSToRGB(hue, lightness, saturation);
}

void FillBar(CDC* dc, int left, int top, int right, int bottom, COLORREF color) {
  const CRect rect{left, top, right, bottom};
  const CBrush brush(color);
  dc->FillRect(&rect, &brush);
}

// Row by row from the upper left, in units of the step d. Passes relies on the order: index 0 is
// the upper left neighbour and index 7 the lower right one.
constexpr int kPassOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

}  // namespace

// The state of one DrawText call. The pointers are borrowed, and the font and map come from
// GetDrawFont. A map means that text goes out as bytes in the font's own encoding; without one the
// string itself is drawn. Once and Width must make the same choice, or small capitals would be
// spaced by widths that were not drawn.
struct CFormat::Drawing {
  const CFormat& format;
  CDC* dc;
  CUnicodeFontMap* map;
  CFont* font;
  unsigned options;

  // Draws the text once with its left end at x: piece by piece in small
  // capitals, else case changed in one call.
  int Text(int x, int y, const CLString& text, int count) const {
    if (format.IsSmallCaps()) {
      // Without a font for the capitals the lower-case pieces are still changed to upper case, but
      // in full size.
      CFont* caps = format.m_pCapsFont != nullptr ? format.m_pCapsFont->GetFont(dc) : font;
      int answer = 1;
      for (const format_text::Piece& piece : format_text::SmallCapsPieces(text, count)) {
        CLString part = text.Mid(piece.start, piece.count);
        if (piece.lower) part.MakeUpper();
        dc->SelectObject(piece.lower ? caps : font);
        answer = Once(x, y, part);
        // Width measures with the font selected in dc, so this has to come before the next piece
        // selects its own.
        x += Width(part);
      }
      // The other path draws with whatever font is selected, and later passes expect the main one.
      dc->SelectObject(font);
      return answer;
    }
    return Once(x, y, format_text::Prepared(text, count, format_text::CaseFormOf(format.m_dwFlags, format.m_dwFlags2)));
  }

  int Once(int x, int y, const CLString& text) const {
    if (map != nullptr) {
      const std::string bytes = format_text::MappedBytes(text, map);
      // The length is that of the mapped bytes, which need not equal the number of characters.
      return dc->ExtTextOut(x, y, 0, nullptr, bytes.data(), static_cast<int>(bytes.size()), nullptr);
    }
    const unsigned layoutOptions = text.IsUnicode() && (options & 0x01) != 0 ? 0x80 : 0;
    return dc->ExtTextOut(x, y, layoutOptions, nullptr, text, nullptr, text.GetLength(), 0);
  }

  int Width(const CLString& text) const {
    if (map != nullptr) {
      const std::string bytes = format_text::MappedBytes(text, map);
      return dc->GetTextExtent(bytes.data(), static_cast<int>(bytes.size())).cx;
    }
    return dc->GetTextExtent(text, text.GetLength()).cx;
  }

  // The colours and step of the outline, shadow, glow and relief passes.
  struct Effects {
    std::uint32_t flags = 0;
    COLORREF c1 = 0;
    COLORREF c2 = 0;
    int d = 1;
  };

  int RaiseOffset() const;
  void Background(int x0, int x1, int y, int ascent, int descent, bool defaulted, COLORREF& textColor) const;
  void Lines(int x0, int x1, int y, int off, int ascent, COLORREF textColor) const;
  Effects EffectColors(COLORREF textColor, int ascent, int descent) const;
  int Passes(int x, int y, const CLString& text, int n, int off, const Effects& effects) const;
};

// 4. Raise or lowering, at the font's resolution and zoom.
int CFormat::Drawing::RaiseOffset() const {
  int off = 0;
  if (format.m_wOffset != 0) {
    const int resolution = format.m_pFont != nullptr ? format.m_pFont->GetResolution() : 96;
    const int zoom = format.m_pFont != nullptr ? format.m_pFont->GetZoom() : 100;
    // The offset counts in 1/144 inch, and 14400 is 144 times 100 percent. An offset of 6 at
    // resolution 96 and zoom 100 gives 96 * 100 * 6 / 14400 = 4 pixels. The result is negative for
    // a raise, as y grows downwards.
    off = static_cast<int>(std::int64_t{resolution} * zoom * format.m_wOffset / 14400);
    if ((format.m_dwFlags & kLowered) == 0) off = -off;
  }
  return off;
}

// 7. Background; on a dark one the default text colour turns light.
void CFormat::Drawing::Background(int x0, int x1, int y, int ascent, int descent, bool defaulted,
                                  COLORREF& textColor) const {
  // The first flag word wins: with kBackground set, m_crBack is used even when kBackground2 is set
  // too.
  const COLORREF background = (format.m_dwFlags & kBackground) != 0 ? format.m_crBack : format.m_crEffect2;
  const COLORREF previous = dc->SetBkColor(background);
  const CRect rect{x0, y - ascent, x1, y + descent};
  // The text is empty, so only the opaque rectangle is painted, in the background colour set just
  // before.
  dc->ExtTextOut(x0, y - ascent, kOpaque, &rect, "", 0, nullptr);
  dc->SetBkColor(previous);
  // A colour chosen by a flag is left alone. The new value also goes back through textColor, so
  // the lines and effects drawn later match the text.
  if (defaulted && IsDarkOrPure(background)) {
    textColor = GetSysColor(kHighlightTextColor);
    dc->SetTextColor(textColor);
  }
}

// 8. Underlines and overline.
void CFormat::Drawing::Lines(int x0, int x1, int y, int off, int ascent, COLORREF textColor) const {
  const std::uint32_t flags = format.m_dwFlags;
  const std::uint32_t flags2 = format.m_dwFlags2;
  const bool underline = (flags & (kUnderline | kDoubleUnderline)) != 0;
  const bool coloredUnderline = (flags2 & (kColoredUnderline2 | kColoredDoubleUnderline2)) != 0;
  const bool overline = (flags & kOverline) != 0;
  if (!(underline || coloredUnderline || overline || (flags2 & kUnderline2) != 0)) return;
  const std::int64_t zoom = format.m_pFont != nullptr ? format.m_pFont->GetZoom() : 100;
  const std::int64_t height = format.m_pFont != nullptr ? format.m_pFont->GetFontRecord().height : 240;
  // A line is a twentieth of the zoomed font height: 240 twips at zoom 100 give 12 twips, at zoom
  // 200 they give 24. The clamp keeps the value small enough to be multiplied by 1440 within 32
  // bits, and max keeps small fonts from losing their lines.
  const int t = std::max(1, TwipsToPixelsY(dc, static_cast<int>(std::clamp<std::int64_t>(
                                                   zoom * height / 2000, INT32_MIN / 1440, INT32_MAX / 1440))));
  if (underline) {
    // The first bar starts one thickness below the shifted baseline, and the second leaves a gap
    // of one thickness. With t = 2 they cover 2 to 4 and 6 to 8 pixels below it.
    FillBar(dc, x0, y + off + t, x1, y + off + 2 * t, textColor);
    if ((flags & kDoubleUnderline) != 0) FillBar(dc, x0, y + off + 3 * t, x1, y + off + 4 * t, textColor);
  }
  // Painted after the plain underline and in the same place, so the coloured one shows when both
  // are set.
  if (coloredUnderline) {
    FillBar(dc, x0, y + off + t, x1, y + off + 2 * t, format.m_crEffect2);
    if ((flags2 & kColoredDoubleUnderline2) != 0) {
      FillBar(dc, x0, y + off + 3 * t, x1, y + off + 4 * t, format.m_crEffect2);
    }
  }
  if (overline) FillBar(dc, x0, y - ascent + t, x1, y - ascent + 2 * t, textColor);
}

// 9. Effect colours and step.
CFormat::Drawing::Effects CFormat::Drawing::EffectColors(COLORREF textColor, int ascent, int descent) const {
  Effects e;
  std::uint32_t& effects = e.flags;
  COLORREF& c1 = e.c1;
  COLORREF& c2 = e.c2;
  effects = format.m_dwFlags2;
  if ((effects & kEffects2) != 0) effects &= ~kLineEffects2;
  c2 = textColor;
  // An outline draws the neighbours in the text colour and fills the letter with the effect
  // colour, or with the window colour when there is none.
  if ((effects & kOutline2) != 0) {
    c1 = textColor;
    c2 = format.m_crEffect != kNoColor ? format.m_crEffect : GetSysColor(kWindowColor);
  } else if ((effects & (kEffects2 | kLineEffects2)) != 0) {
    c1 = (effects & kEffects2) != 0 ? format.m_crEffect : format.m_crEffect2;
    // Without a stored colour a glow is yellow and the other effects are black.
    if (c1 == kNoColor) c1 = (effects & kGlow2) != 0 ? 0x00FFFF : 0;
  }
  // The step grows with the line: up to 59 pixels of height give 1, 60 give 2 and 90 give 3. A
  // shadow doubles it below, so 60 pixels then give 4.
  e.d = ascent + descent > 29 ? (ascent + descent) / 30 : 1;
  if ((effects & kShadow2) != 0) {
    e.d *= 2;
    c1 = LightenColor(c1, 0.5);
  }
  if ((effects & (kEmboss2 | kEngrave2)) != 0) {
    c2 = GetSysColor(kWindowColor);
    c1 = LightenColor(c1, 0.5);
  }
  return e;
}

// 10 to 12. The passes: neighbours in c1, then the text in place in c2.
int CFormat::Drawing::Passes(int x, int y, const CLString& text, int n, int off, const Effects& e) const {
  const std::uint32_t effects = e.flags;
  const COLORREF c1 = e.c1;
  const COLORREF c2 = e.c2;
  const int d = e.d;
  // The first pass sets how many neighbours are drawn: 8 is the text alone, 7 adds one copy to the
  // lower right, 0 adds the neighbours on all sides.
  int first = 8;
  if ((effects & kShadow2) != 0) {
    first = 7;
  } else if ((effects & (kHalo2 | kEffects2)) != 0) {
    first = 0;
  }
  int shift = 0;
  const bool superscript = ((format.m_dwFlags | format.m_dwFlags2) & kSuperscript) != 0;
  const bool subscript = !superscript && ((format.m_dwFlags | format.m_dwFlags2) & kSubscript) != 0;
  if (superscript || subscript) {
    format.GetScriptShift(dc, &shift, nullptr);
  }
  const bool emboss = (effects & kEmboss2) != 0;
  const bool engrave = !emboss && (effects & kEngrave2) != 0;
  if (first < 8) dc->SetTextColor(emboss ? c2 : c1);
  int answer = 1;
  for (int pass = first; pass <= 8; ++pass) {
    // Relief needs just two neighbours. After pass 0 at the upper left the colour is swapped and
    // the loop jumps to pass 7 at the lower right. Emboss draws them in c2 and then c1, engrave
    // the other way round.
    if (pass == 1 && (emboss || engrave)) {
      dc->SetTextColor(emboss ? c1 : c2);
      pass = 7;
    }
    int dx = 0;
    int dy = 0;
    if (pass == 8) {
      // With no neighbour passes the colour that DrawText or Background set is still in dc.
      if (first < 8) dc->SetTextColor(c2);
    } else {
      dx = kPassOffsets[pass][0] * d;
      dy = kPassOffsets[pass][1] * d;
    }
    // The raise or lowering counts once, for small-capital pieces too.
    int baseline = y + dy;
    // A superscript moves up by the script shift and a subscript down by it, both on top of the
    // raise.
    if (superscript) {
      baseline += off - shift;
    } else if (subscript) {
      baseline += off + shift;
    } else if ((format.m_dwFlags & (kRaised | kLowered)) != 0) {
      baseline += off;
    }
    answer = Text(x + dx, baseline, text, n);
  }
  return answer;
}

// Sets up dc, then paints background, lines and text in that order, so that each lies over the one
// before. Character spacing and background colour are put back at the end; font, language and text
// colour stay set in dc. The answer is that of the last text output call, 1 when there is nothing
// to draw and 0 without a dc.
int CFormat::DrawText(CDC* dc, int x, int y, const CLString& text, int count, int ascent, int descent, int width,
                      unsigned options) const {
  const int n = format_text::ClampedCount(text, count);
  if (n == 0) return 1;
  if (dc == nullptr) return 0;

  // 1. Character spacing, put back at the end.
  const bool spaced = (m_dwFlags & kCharSpacing) != 0;
  const int previousExtra = spaced ? dc->SetTextCharacterExtra(TwipsToPixelsX(dc, m_nCharSpacing)) : 0;

  // 2. Text colour.
  bool defaulted = true;
  COLORREF textColor = GetSysColor(kWindowTextColor);
  // Otherwise the colour in dc is left alone and textColor, still counted as defaulted, serves the
  // lines and effects.
  if (dc->GetDeviceCaps(2) > 1) {
    textColor = ChosenTextColor(m_dwFlags, m_crText, &defaulted);
    dc->SetTextColor(textColor);
  }

  // 3. Language and font.
  dc->SetLanguage(m_wLanguage);
  Drawing drawing{*this, dc, nullptr, nullptr, options};
  GetDrawFont(dc, &drawing.font, &drawing.map);
  // Passes draws ordinary text without selecting a font, so the font has to be in dc by then.
  dc->SelectObject(drawing.font);

  // 4. Raise or lowering.
  const int off = drawing.RaiseOffset();

  // 5. Slanted text is drawn upright here.
  const bool slanted = (m_dwFlags & kSlanted) != 0;
  if (slanted) LogPortNotice("Format", 928);

  // 6. The box.
  int x0 = x;
  int x1 = x + width;
  // With this alignment x is the right edge: x = 100 and width = 40 give a box from 60 to 100.
  if ((dc->GetTextAlign() & kRightToLeftAlign) != 0) {
    x0 = x - width;
    x1 = x;
  }

  // 7. Background.
  if (((m_dwFlags & kBackground) != 0 || (m_dwFlags2 & kBackground2) != 0) && width > 0) {
    drawing.Background(x0, x1, y, ascent, descent, defaulted, textColor);
  }
  // 8. Underlines and overline.
  drawing.Lines(x0, x1, y, off, ascent, textColor);
  // 9 to 12. Effects and the passes.
  const int answer = drawing.Passes(x, y, text, n, off, drawing.EffectColors(textColor, ascent, descent));

  // 13.
  if (slanted) LogPortNotice("Format", 1286);
  if (spaced) dc->SetTextCharacterExtra(previousExtra);
  return answer;
}
