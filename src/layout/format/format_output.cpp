/*
 * Turns a character format into RTF control words or HTML tags for a copy sink. Both outputs take
 * their numbers from the format's font record and their face from the same resolving helper, so
 * they name the face the same way. The RTF path writes what the format adds to a base and starts
 * afresh when something must be switched off. The HTML path first builds an opening and a closing
 * string, then writes the opening and stores the closing in the caller's close list, which the
 * caller must write after the text.
 */
#include "layout/format/format_output.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "layout/base/copy_sink.h"
#include "layout/format/font_object.h"
#include "layout/format/format.h"
#include "layout/format/log_font.h"
#include "layout/base/title_interface.h"
#include "layout/winsys/gdi_objects.h"
#include "platform/user_defaults.h"
#include "text/fontmaps/unicode_font_map.h"
#include "text/langtable/language_list.h"

namespace format_output {
namespace {

constexpr std::int32_t kDefaultHeight = 240;  // twips: 12 points
constexpr std::int32_t kNormalWeight = 400;
constexpr const char* kDefaultFace = "Times New Roman";

// A format without a font object shares one static blank record, so callers read fields without a
// null test.
const FontDescription& LogFontOf(const CFormat& format) {
  static const FontDescription none;
  const CFontObject* font = format.GetFontObject();
  return font != nullptr ? font->GetFontRecord() : none;
}

// The face with a "*" name resolved through the title's font names; one
// that names no entry is drawn in the fallback face.
std::string FaceOf(const CFormat& format) {
  const CFontObject* object = format.GetFontObject();
  if (object == nullptr) return kDefaultFace;
  FontDescription resolved;
  object->GetFontRecord(&resolved);
  // The face may still be empty or start with "*" after resolving, and both cases take the
  // fallback. The empty test must come first, because front() needs at least one character.
  std::string face = FaceName(resolved);
  if (face.empty() || face.front() == '*') face = CFont::kFallbackFace;
  return face;
}

// For short pieces only: a result over 95 characters is cut. The arguments reach snprintf
// unchanged, so each must have the type its pattern names.
template <typename... Args>
std::string Printed(const char* pattern, Args... args) {
  char text[96];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

// Whether the format lacks something the base has.
bool TakesAway(const CFormat& format, const CFormat& base) {
  // The words written for weight, italic and capitals only switch things on, so a loss such as
  // weight 700 in the base and 400 here can be expressed only by a reset.
  const FontDescription& mine = LogFontOf(format);
  const FontDescription& theirs = LogFontOf(base);
  if (mine.weight < theirs.weight) return true;
  if (theirs.italic != 0 && mine.italic == 0) return true;
  for (const std::uint32_t flag : {CFormat::kAllCaps, CFormat::kSmallCaps}) {
    if ((base.GetFlags() & flag) != 0 && (format.GetFlags() & flag) == 0) return true;
  }
  return false;
}

// A CSS string of the face: quoted, with every character that could end the
// string, the declaration or the attribute written as a CSS escape.
std::string CssString(std::string_view face) {
  std::string out = "'";
  for (const char c : face) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                       byte == ' ' || byte == '-' || byte == '_' || byte >= 0x80;
    if (plain) {
      out.push_back(c);
    } else {
      // The space ends the escape, so that a following hex digit is not read as part of it: an
      // apostrophe, byte 0x27, becomes "\27 ".
      out += Printed("\\%X ", byte);
    }
  }
  out.push_back('\'');
  return out;
}

// The text colour HTML shows, if the format gives one.
bool HtmlColor(const CFormat& format, COLORREF* color) {
  // This flag wins over the format's own text colour. The user's setting supplies the colour, with
  // 0x0000FF when none is stored, which is red because a COLORREF keeps red in its low byte.
  if ((format.GetFlags() & CFormat::kWordsOfChristColor) != 0) {
    *color = static_cast<COLORREF>(platform::UserDefaults::standard().integerValue("WordsOfChristColor", 0x0000FF));
  } else if ((format.GetFlags() & CFormat::kTextColor) != 0) {
    *color = format.GetTextColor();
  } else {
    return false;
  }
  // The output may already hold kNoColor when the answer is false, so callers use it only on true.
  return *color != CFormat::kNoColor;
}

// Each byte as one 16-bit unit.
std::u16string Widened(const std::string& text) {
  std::u16string wide(text.size(), u'\0');
  // The cast stops sign extension where char is signed: byte 0xE9 becomes 0x00E9, not 0xFFE9.
  for (std::size_t i = 0; i < text.size(); ++i) wide[i] = static_cast<unsigned char>(text[i]);
  return wide;
}

}  // namespace

std::string RtfFaceName(const CFormat& format) { return FaceOf(format); }

void WriteRtf(const CFormat& format, ICopySink& sink, const CFormat* base) {
  std::string out;
  if (base != nullptr && TakesAway(format, *base)) {
    out += "\\plain";
    // "\plain" resets the character properties, so from here every test must see no base and write
    // the property in full.
    base = nullptr;
  }
  const FontDescription& font = LogFontOf(format);
  // Heights are in twips and \fs counts half-points, hence the division by 10: a height of 0
  // becomes 240 and gives \fs24, which is 12 points.
  const std::int32_t height = font.height != 0 ? font.height : kDefaultHeight;
  out += Printed("\\f%d\\fs%d", sink.FindFont(RtfFaceName(format)), height / 10);

  // A weight below the base's never gets here with a base, since TakesAway has dropped it. With
  // base 400 and font 700 "\b" is written, with equal weights nothing.
  if ((base == nullptr || LogFontOf(*base).weight != font.weight) && font.weight > kNormalWeight) out += "\\b";
  if ((base == nullptr || LogFontOf(*base).italic != font.italic) && font.italic != 0) out += "\\i";

  // Only one underline word is written, and the double one is tested first so that it wins when
  // both kinds are turned on.
  if (format.IsTurnedOn2(base, CFormat::kColoredDoubleUnderline2)) {
    out += "\\uldb";
  } else if (format.IsTurnedOn(base, CFormat::kUnderline) ||
             format.IsTurnedOn2(base, CFormat::kColoredUnderline2 | CFormat::kUnderline2)) {
    out += "\\ul";
  }

  if (format.IsTurnedOn(base, CFormat::kSmallCaps)) out += "\\scaps";
  if (format.IsTurnedOn(base, CFormat::kAllCaps)) out += "\\caps";
  if (format.IsTurnedOn(base, CFormat::kSuperscript)) out += "\\super";
  if (format.IsTurnedOn(base, CFormat::kSubscript)) out += "\\sub";
  if (format.IsTurnedOn(base, CFormat::kRaised)) out += Printed("\\up%d", format.GetOffset());
  if (format.IsTurnedOn(base, CFormat::kLowered)) out += Printed("\\dn%d", format.GetOffset());
  if (format.IsTurnedOn(base, CFormat::kCharSpacing)) out += Printed("\\expndtw%d", format.GetCharSpacing());
  if (format.IsTurnedOn(base, CFormat::kTextColor)) {
    const int index = sink.FindColor(format.GetTextColor());
    // A negative index means there is no table entry to name, so the word is left out.
    if (index >= 0) out += Printed("\\cf%d", index);
  }
  if (format.IsTurnedOn(base, CFormat::kBackground)) out += Printed("\\cb%d", sink.FindColor(format.GetBackColor()));
  // Names colour entry 1 directly instead of asking the sink. It follows any \cf written above, so
  // it is the one that takes effect.
  if (format.IsTurnedOn(base, CFormat::kWordsOfChristColor)) out += "\\cf1";

  // Direction and language go together: both are written when the language number differs from the
  // base's, or when there is no base.
  if (base == nullptr || base->GetLanguage() != format.GetLanguage()) {
    out += IsRightToLeftLanguage(format.GetLanguage()) ? "\\rtlch" : "\\ltrch";
    out += Printed("\\lang%d", format.GetLanguage());
  }
  // The space ends the last control word; without it the first letters or digits of the text could
  // be read as part of that word.
  out += ' ';
  sink.WriteBytes(out.data(), static_cast<std::int32_t>(out.size()));
}

// Collects simple tags and CSS declarations separately, then puts all declarations into one
// innermost span. Bold red text gives the opening <b><span style="color: #ff0000;"> and the
// closing </span></b>.
void GetHtmlTags(const CFormat& format, ICopySink& sink, std::string& opening, std::string& closing) {
  opening.clear();
  closing.clear();
  std::string declarations;
  std::string dir;
  std::string languageTag;
  std::string tags;
  std::vector<const char*> closers;
  const std::uint32_t sinkFlags = sink.GetFlags();
  const FontDescription& font = LogFontOf(format);
  const CFontObject* fontObject = format.GetFontObject();
  const bool special = fontObject != nullptr && fontObject->IsExportFont();

  const CUnicodeFontMap* map = format.GetFontMap();
  const bool unicode = map == nullptr || map->IsUtf8();
  const std::string face = FaceOf(format);
  // A Unicode face is named only if the sink asks for fonts or the font is marked for export.
  // "Symbol" is not named in either case.
  if ((unicode && (sinkFlags & CD_FONTS) == 0 && !special) || face == "Symbol") {
    // The reader's own font shows Unicode text best.
  } else {
    std::string defaultFace = kDefaultFace;
    if (ITitle* title = sink.GetTitle(); title != nullptr && !title->GetDefaultFontName().empty())
      defaultFace = std::string(title->GetDefaultFontName());
    // A face with an 8-bit map is named even when it equals the default face; a Unicode face only
    // when it differs.
    if (!unicode || face != defaultFace) declarations += "font-family: " + CssString(face) + ";";
  }

  // Twenty twips make a point, and sizes are percentages of 12 points: height 360 gives 18 points
  // and 150%. The division drops fractions, so 210 gives 10 points and 83%. Zero and negative
  // heights write no size.
  const std::int32_t points = font.height / 20;
  // A height read from a damaged file can be large: the percentage is
  // worked out in 64 bits.
  if (points != 12 && points > 0)
    declarations += Printed("font-size: %lld%%;", static_cast<long long>(points) * 100 / 12);
  // Every size keeps its colour, 12 points as well.
  COLORREF color = 0;
  if (HtmlColor(format, &color)) {
    declarations += Printed("color: #%02x%02x%02x;", static_cast<unsigned>(color & 0xFF),
                            static_cast<unsigned>((color >> 8) & 0xFF), static_cast<unsigned>((color >> 16) & 0xFF));
  }

  // The tag text is copied at once, so a temporary will do, but only the pointer of the closer is
  // kept until the end of the function. Pass a string literal as closer.
  auto push = [&](const char* tag, const char* closer) {
    tags += tag;
    closers.push_back(closer);
  };
  if (font.weight > kNormalWeight) push("<b>", "</b>");
  if (font.italic != 0) push("<i>", "</i>");
  if ((sinkFlags & CD_RICH_TEXT) == 0 &&
      (format.GetFlags() & (CFormat::kUnderline | CFormat::kDoubleUnderline | CFormat::kOverline)) != 0)
    push("<u>", "</u>");
  if ((format.GetFlags() & CFormat::kSmallCaps) != 0) declarations += "font-variant: small-caps;";
  if ((format.GetFlags() & CFormat::kAllCaps) != 0) declarations += "text-transform: capitalize;";
  if ((format.GetFlags() & CFormat::kSuperscript) != 0) push("<sup>", "</sup>");
  if ((format.GetFlags() & CFormat::kSubscript) != 0) push("<sub>", "</sub>");

  // A language without a tag gets neither a lang span nor a direction.
  if (const char* tag = GetLanguageTagById(format.GetLanguage()); tag != nullptr && *tag != 0) {
    languageTag = tag;
    if ((sinkFlags & CD_RICH_TEXT) == 0 && IsRightToLeftLanguage(format.GetLanguage())) {
      dir = "RTL";
      declarations += "direction:rtl; mso-bidi-language:" + languageTag + ";";
    }
  }
  if (!languageTag.empty()) push(("<span lang=\"" + languageTag + "\">").c_str(), "</span>");

  opening = tags;
  if (!declarations.empty() || !dir.empty()) {
    opening += "<span";
    if (!dir.empty()) opening += " dir=\"" + dir + "\"";
    if (!declarations.empty()) opening += " style=\"" + declarations + "\"";
    opening += ">";
    closing = "</span>";
  }
  // The style span was opened last, so its closer already stands first; the others follow in
  // reverse order to keep the nesting valid.
  for (auto it = closers.rbegin(); it != closers.rend(); ++it) closing += *it;
}

void WriteHtml(const CFormat& format, ICopySink& sink, std::u16string& closeList) {
  std::string opening;
  std::string closing;
  GetHtmlTags(format, sink, opening, closing);
  if (opening.empty()) return;
  const std::u16string wide = Widened(opening);
  sink.WriteText(wide.data(), static_cast<std::int32_t>(wide.size()));
  // The newest closers go in front, so formats opened later close first: "</b>" followed by an
  // italic format gives "</i></b>".
  closeList.insert(0, Widened(closing));
}

}  // namespace format_output
