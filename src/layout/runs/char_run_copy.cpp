// CCharRun::Copy: a text run into a formatted-text sink as 16-bit text
// (plain, language-tagged or with in-band language codes), HTML, 8-bit text
// or RTF.
#include <string>

#include "core/log/log.h"
#include "core/log/loglib.h"
#include "core/unicode/ustring.h"
#include "layout/base/copy_sink.h"
#include "layout/format/font_object.h"
#include "layout/format/format.h"
#include "layout/format/log_font.h"
#include "layout/runs/char_run.h"
#include "text/fontmaps/unicode_font_map.h"
#include "text/langtable/language.h"
#include "text/langtable/language_list.h"
#include "text/tags/language_runs.h"
#include "text/tags/plane14.h"

namespace {

// Any one of these bits selects 16-bit text in WritePlain, unless an HTML bit is set as well:
// writeText then lets HTML win.
constexpr std::uint32_t kPlainForms = CD_UNICODE | CD_UNICODE_LANG | CD_RICH_TEXT | CD_LANGUAGE_RUNS;
constexpr char16_t kMaqaf = 0x05BE;

bool HasPoints(int languageId) { return languageId == 1037 || languageId == 1728; }

// Hebrew accents (and with both flags the vowel points too) left out.
std::u16string WithoutPoints(const std::u16string& text, std::uint32_t flags) {
  // The consonants-only form needs both bits. CD_CONSONANTS_ONLY by itself leaves the text as it
  // is, since the next test returns it whole.
  const bool consonantsOnly = (flags & CD_NO_CANTILLATION) != 0 && (flags & CD_CONSONANTS_ONLY) != 0;
  if ((flags & CD_NO_CANTILLATION) == 0) return text;
  std::u16string kept;
  kept.reserve(text.size());
  for (const char16_t ch : text) {
    // Drops all units in the range, but a maqaf joins two words, so a space takes its place to
    // keep them apart: 05D0 05B8 05BE 05D1 becomes 05D0, space, 05D1.
    if (consonantsOnly && ch >= 0x0591 && ch <= 0x05C4) {
      if (ch == kMaqaf) kept.push_back(u' ');
      continue;
    }
    // With the accents alone left out, the vowel points 0x05B0-0x05BC and the maqaf pass through
    // unchanged.
    if (!consonantsOnly && ((ch >= 0x0591 && ch <= 0x05AF) || ch == 0x05BF || ch == 0x05C0 || ch == 0x05C4)) continue;
    kept.push_back(ch);
  }
  return kept;
}

// The map a format's text goes through to reach its font's 8-bit codes;
// null for the UTF-8 map, whose text stays Unicode.
CUnicodeFontMap* ByteMap(const CFormat& format) {
  CUnicodeFontMap* map = format.GetFontMap();
  return map != nullptr && !map->IsUtf8() ? map : nullptr;
}

std::string FaceName(const CFormat& format) {
  const CFontObject* font = format.GetFontObject();
  return font != nullptr ? ::FaceName(font->GetFontRecord()) : std::string();
}

bool IsSpecialFont(const CFormat& format) {
  const CFontObject* font = format.GetFontObject();
  return font != nullptr && font->IsExportFont();
}

// The text's 8-bit codes in the map, ten bytes of room per character.
std::string MappedBytes(const std::u16string& text, CUnicodeFontMap* map, int languageId) {
  const CLString string(languageId, text.data(), static_cast<int>(text.size()));
  // The extra ten bytes keep the buffer from being empty for empty text; three characters get 40
  // bytes. A zero or negative result gives an empty string, so a negative count never reaches
  // resize as a huge size.
  std::string bytes(text.size() * 10 + 10, '\0');
  const int written = string.GetMapped(bytes.data(), static_cast<int>(bytes.size()), map, 0, -1);
  bytes.resize(static_cast<std::size_t>(written > 0 ? written : 0));
  return bytes;
}

// Language runs are tested first and so win over plane-14 tags; with neither bit the text goes out
// bare.
void WritePlain(ICopySink& sink, const CFormat& format, const std::u16string& text) {
  const std::uint32_t flags = sink.GetFlags();
  const auto length = static_cast<std::int32_t>(text.size());
  if ((flags & CD_LANGUAGE_RUNS) != 0) {
    // The language id travels as a single 16-bit unit right behind the start mark, so 1033 is
    // written as 0x0409. A reader has to take that unit as a number, not as a character.
    const char16_t open[2] = {languageruns::kRunStart, static_cast<char16_t>(format.GetLanguage())};
    sink.WriteText(open, 2);
    sink.WriteText(text.data(), length);
    const char16_t close = languageruns::kRunEnd;
    sink.WriteText(&close, 1);
    return;
  }
  if ((flags & CD_UNICODE_LANG) == 0) {
    sink.WriteText(text.data(), length);
    return;
  }
  unicode::ustring tagged;
  // An internal language id has no opening tag, but the cancel tag still follows its text. Other
  // ids without a tag of their own are marked "en-US".
  if (!IsInternalLanguageId(format.GetLanguage())) {
    const char* code = GetLanguageTagById(format.GetLanguage());
    if (code == nullptr || *code == 0) code = "en-US";
    plane14::AppendLanguageTag(tagged);
    for (const char* c = code; *c != 0; ++c) plane14::AppendTagCharacter(tagged, static_cast<unsigned char>(*c));
  }
  for (const char16_t ch : text) tagged.push_back(ch);
  plane14::AppendCancelTag(tagged);
  sink.WriteText(tagged.c_str(), static_cast<std::int32_t>(tagged.size()));
}

void WriteHtml(ICopySink& sink, const CFormat& format, const std::u16string& text, int languageId) {
  std::u16string source = text;
  CUnicodeFontMap* map = ByteMap(format);
  // Text in the Symbol face stays Unicode unless its font is an export font. Other text with a
  // byte map is turned into that map's codes before it is escaped.
  const bool symbolAsUnicode = !IsSpecialFont(format) && FaceName(format) == "Symbol";
  if (map != nullptr && !symbolAsUnicode) {
    if (sink.GetTitle() != nullptr && !IsSpecialFont(format)) {
      if (loglib::Logger::instance().traceOn()) {
        loglib::Entry entry(loglib::Logger::instance(), loglib::Entry::kTrace, "CharRun", __LINE__, "Copy");
        entry.writeHeader(nullptr);
        entry.stream() << "Assert fails, Font object is not exporting name or Title is not zero\n";
      }
    }
    const std::string bytes = MappedBytes(text, map, languageId);
    source.assign(bytes.begin(), bytes.end());
    // char may be signed, so a byte such as 0xE1 can widen to 0xFFE1 in the assignment above;
    // going through unsigned char brings it back to 0x00E1.
    for (char16_t& unit : source) unit = static_cast<char16_t>(static_cast<unsigned char>(unit));
  }
  std::u16string out;
  out.reserve(source.size() * 10);
  // Escaping comes after the mapping, so a mapped code that equals '<', '>' or '&' is escaped too.
  for (const char16_t ch : source) {
    switch (ch) {
      case u'<':
        out += u"&lt;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      case u'&':
        out += u"&amp;";
        break;
      default:
        out.push_back(ch);
    }
  }
  sink.WriteText(out.data(), static_cast<std::int32_t>(out.size()));
}

void WriteBytesForm(ICopySink& sink, const CFormat& format, const std::u16string& text, int languageId) {
  // CD_TEXT8 wins when a sink sets both 8-bit bits: the bytes then carry no RTF escapes.
  const bool rtf = (sink.GetFlags() & CD_TEXT8) == 0;
  std::string out;
  out.reserve(text.size() * 10 + 10);
  if (CUnicodeFontMap* map = ByteMap(format)) {
    for (const char ch : MappedBytes(text, map, languageId)) {
      // Braces and the backslash are RTF syntax, so a mapped byte with one of these values needs a
      // backslash before it to count as text.
      if (rtf && (ch == '{' || ch == '}' || ch == '\\')) out.push_back('\\');
      out.push_back(ch);
    }
  } else if (rtf) {
    sink.WriteRtfText(text.data(), static_cast<std::int32_t>(text.size()));
    return;
  } else {
    // Without a map a unit from 32 to 255 becomes the byte of the same value and others become
    // '?': 0x00E9 gives 0xE9, 0x05D0 gives '?'. A zero unit ends the text.
    for (const char16_t ch : text) {
      if (ch == 0) break;
      out.push_back(ch >= 32 && ch <= 255 ? static_cast<char>(ch) : '?');
    }
  }
  if (!out.empty()) sink.WriteBytes(out.data(), static_cast<std::int32_t>(out.size()));
}

// Pops the run's fields when the copy ends, however it ends.
class FieldScope {
 public:
  FieldScope(ICopySink& sink, std::uint32_t fields) : sink_(sink) { sink_.PushField(fields); }
  FieldScope(const FieldScope&) = delete;
  FieldScope& operator=(const FieldScope&) = delete;
  ~FieldScope() { sink_.PopField(); }

 private:
  ICopySink& sink_;
};

}  // namespace

std::int32_t CCharRun::copyLength() const {
  return (m_wFlags & RN_STATIC) != 0 ? m_nLen : m_LString.GetLength();
}

void CCharRun::Copy(ICopySink& sink, std::int32_t start, std::int32_t count) {
  // Pushed ahead of the first return; the destructor pops it on each way out, so the sink's pushes
  // and pops stay paired.
  FieldScope fields(sink, m_dwFields);
  if (!IsCopied(sink, false)) return;
  // Kept because start is turned from a position into a character index below, while the base copy
  // still needs the position.
  const std::int32_t firstPosition = start;
  // -1 runs to the end of the run, its line-break position included.
  if (count == -1) count = GetPositionCount() - start;
  if (count <= 0 || start < 0) return;
  // In a run with a line break, position 0 is the break and the characters begin at position 1.
  // Start 0 with count 4 becomes 3 characters from index 0; start 2 with count 2 becomes 2
  // characters from index 1.
  if ((m_wFlags & kLineBreak) != 0) {
    if (start == 0) {
      --count;
    } else {
      --start;
    }
  }
  const std::int32_t length = copyLength();
  // The sum is made in 64 bits so that a large count cannot overflow it. With length 5, start 2
  // and count 9 the count is cut to 3.
  if (static_cast<std::int64_t>(start) + count > length) {
    loglib::Entry entry(loglib::Logger::instance(), loglib::Entry::kEvent, __FILE__, __LINE__, "Copy");
    entry.writeHeader(nullptr);
    if (entry.enabled())
      entry.stream() << "Error: nStart + nCount > (m_wFlags & RN_STATIC ? m_nLen : m_LString.GetLength())\n";
    // Only what the run holds is copied.
    count = length > start ? length - start : 0;
  }
  // Runs before the text checks, so it is also reached when the count has dropped to 0, as when
  // only the line-break position is asked for.
  CRun::Copy(sink, firstPosition, count);

  const std::int32_t textLength = m_LString.GetLength();
  // A second limit, by the text itself: for an RN_STATIC run the first one used m_nLen, which need
  // not equal the text's length, and GetAt must stay within the text.
  if (start >= textLength || count <= 0) return;
  if ((m_wFlags & kLineBreak) != 0 && GetPositionCount() == 1) return;
  if (count > textLength - start) count = textLength - start;

  std::u16string text(static_cast<std::size_t>(count), u'\0');
  for (std::int32_t i = 0; i < count; ++i) text[static_cast<std::size_t>(i)] = m_LString.GetAt(start + i);
  writeText(sink, std::move(text));
}

void CCharRun::writeText(ICopySink& sink, std::u16string text) const {
  const std::uint32_t flags = sink.GetFlags();
  const int languageId = m_LString.GetLangId();
  if (HasPoints(languageId) && (flags & (CD_NO_CANTILLATION | CD_CONSONANTS_ONLY)) != 0) {
    text = WithoutPoints(text, flags);
    // A run of nothing but dropped marks ends here, so no empty pair of language marks or tags is
    // written for it.
    if (text.empty()) return;
  }
  if ((flags & kPlainForms) != 0 && (flags & CD_ANY_HTML) == 0) {
    WritePlain(sink, *m_pFormat, text);
  } else if ((flags & CD_ANY_HTML) != 0) {
    WriteHtml(sink, *m_pFormat, text, languageId);
  } else if ((flags & (CD_TEXT8 | CD_RTF)) != 0) {
    WriteBytesForm(sink, *m_pFormat, text, languageId);
  }
}
