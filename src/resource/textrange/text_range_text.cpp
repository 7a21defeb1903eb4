// A range's text in an output format: the format read into the writer's
// settings, the range copied (at most kTextLengthCap positions per request)
// and the writer's output handed out as 16-bit text.
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/com/wide_str.h"
#include "core/params/parameter_text.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/split_string.h"
#include "core/unicode/utf8.h"
#include "layout/copy/copy_data.h"
#include "layout/title/title.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "resource/textrange/text_output_format.h"

namespace KardoRes {
namespace {

// One named format. The name views a string literal, so the tables own no text; the flags go
// unchanged into TextOutputFormat.
struct FixedFormat {
  std::u16string_view name;
  std::uint32_t flags;
};

// Matched in this order, without regard to case.
constexpr std::array<FixedFormat, 9> kFixedFormats{{
    {u"", CD_UNICODE},
    {u"plain", CD_UNICODE},
    {u"plain-lang", CD_UNICODE_LANG},
    {u"inline-html", CD_HTML},
    {u"html-fragment", CD_HTML},
    {u"inline-html-unicode", CD_HTML_UNICODE},
    {u"inline-html-unicode-fields", CD_HTML_UNICODE | CD_FIELDS},
    {u"html-fragment-unicode", CD_HTML_UNICODE},
    {u"html-fragment-unicode-fields", CD_HTML_UNICODE | CD_FIELDS},
}};

std::string ToUtf8(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.begin(), text.end()); }

// The field option's mask; false when names were given and none is a field
// of the title.
bool ReadFieldOption(const unicode::ustring& value, const CTitle* title, TextOutputFormat& format) {
  // No field option means no restriction: the mask stays unset and reading goes on.
  if (value.empty()) return true;
  std::vector<unicode::ustring> names;
  SplitString(value, " ", names);
  bool named = false;
  std::uint32_t mask = 0;
  for (const unicode::ustring& name : names) {
    // Empty pieces are passed over and do not count as a given name, so a value of spaces alone
    // restricts nothing.
    if (name.empty()) continue;
    if (!named) {
      named = true;
      // Without fields no name can match. Leaving the loop with the mask still 0 makes the test
      // below report failure.
      if (title == nullptr || title->GetFieldCount() == 0) break;
    }
    // The bits are combined, so one name with a bit is enough. A name that yields 0 beside it is
    // dropped without an error.
    mask |= title->GetFieldBit(ToUtf8(name));
  }
  if (named && mask == 0) return false;
  if (mask != 0) {
    format.hasFieldMask = true;
    format.fieldMask = mask;
  }
  return true;
}

// The window's named formats beside the common ones.
constexpr std::array<FixedFormat, 2> kWindowFormats{{
    {u"rtf", CD_RTF | CD_FOOTNOTES | CD_CITATION},
    {u"rtf-no-footnotes", CD_RTF | CD_CITATION},
}};

// Reads the kind first, since it sets the base flags, then adds the options shared by the kinds.
// The early returns leave those shared options unread, and the caller must look at the outcome
// before it uses the flags.
void ReadOptions(const NameValueMap& options, const CTitle* title, bool windowFormats, TextOutputFormat& format) {
  const auto is = [&options](const char16_t* name, const char16_t* value) {
    return LookupNameValue(options, name) == unicode::ustring(value);
  };
  const unicode::ustring kind = LookupNameValue(options, u"");
  if (kind == unicode::ustring(u"text")) {
    format.flags = is(u"lang", u"yes") ? CD_UNICODE_LANG : CD_UNICODE;
    if (!ReadFieldOption(LookupNameValue(options, u"field"), title, format)) {
      // Names that match no field are not an error here: GetText answers this outcome with S_OK
      // and an empty string.
      format.outcome = TextOutputFormat::Outcome::kNothing;
      return;
    }
  } else if (kind == unicode::ustring(u"rich-text")) {
    format.flags = CD_RICH_TEXT | CD_HTML_UNICODE;
    if (is(u"fields", u"yes")) format.flags |= CD_FIELDS;
    if (is(u"refs", u"yes")) format.flags |= CD_REFS;
    if (is(u"xrefs", u"yes")) format.flags |= CD_XREFS;
    if (is(u"interlinear", u"table")) format.flags |= CD_INTERLINEAR_TABLE;
  } else if (windowFormats && kind == unicode::ustring(u"citation")) {
    format.outcome = TextOutputFormat::Outcome::kCitation;
    return;
  } else {
    format.outcome = TextOutputFormat::Outcome::kBadKind;
    format.badKind = kind;
    // A window still writes the text, without format bits.
    if (!windowFormats) return;
  }

  // Rich text needs the marker bit along with the footnotes, plain text does not. So footnotes
  // "yes" gives rich text both bits and plain text CD_FOOTNOTES alone, while "inline" below sets
  // both for either kind.
  const std::uint32_t notes =
      (format.flags & CD_RICH_TEXT) != 0 ? CD_FOOTNOTES | CD_FOOTNOTE_MARKERS : CD_FOOTNOTES;
  if (is(u"footnotes", u"yes"))
    format.flags |= notes;
  else if (is(u"footnotes", u"endnotes"))
    format.flags |= notes | CD_ENDNOTES;
  else if (is(u"footnotes", u"inline"))
    format.flags |= CD_FOOTNOTES | CD_FOOTNOTE_MARKERS;
  else if (is(u"footnotes", u"no"))
    format.flags |= CD_NO_FOOTNOTES;

  // Tested on the flags gathered so far, so the footnotes option has to be read first. Presence is
  // recorded apart from the text, which keeps a prefix given as empty distinct from one not given.
  if ((format.flags & CD_FOOTNOTES) != 0) {
    if (const auto prefix = options.Find(u"footnote-prefix"); prefix != options.end()) {
      format.hasFootnotePrefix = true;
      format.footnotePrefix = prefix->second;
    }
    if (const auto suffix = options.Find(u"footnote-suffix"); suffix != options.end()) {
      format.hasFootnoteSuffix = true;
      format.footnoteSuffix = suffix->second;
    }
  }

  if (is(u"hebrew", u"consonants-only"))
    format.flags |= CD_CONSONANTS_ONLY | CD_NO_CANTILLATION;
  else if (is(u"hebrew", u"no-cantillation"))
    format.flags |= CD_NO_CANTILLATION;
  if (is(u"fonts", u"yes")) format.flags |= CD_FONTS;
  if (is(u"citation", u"yes")) format.flags |= CD_CITATION;
  if (is(u"exact", u"yes")) format.flags |= CD_EXACT;
  if (is(u"newlines", u"no")) format.flags |= CD_NO_NEWLINES;
  // The selection's references leave out what the window can hide.
  if (windowFormats && is(u"hidable", u"no")) format.flags |= CD_SKIP_FLAGGED_RUNS;
}

// Puts the saved end back however the copy ends.
class EndRestorer {
 public:
  // Keeps a reference to the range and its own copy of the endpoint, because SetEnd overwrites the
  // range's end. The range must outlive this object.
  EndRestorer(CKardoResourceTextRange& range, const CKardoResourceTextRangeEndpoint& saved)
      : range_(range), saved_(saved) {}
  EndRestorer(const EndRestorer&) = delete;
  EndRestorer& operator=(const EndRestorer&) = delete;
  ~EndRestorer() { range_.SetEndEndpoint(saved_); }

 private:
  CKardoResourceTextRange& range_;
  CKardoResourceTextRangeEndpoint saved_;
};

// The text of the units up to the first NUL.
std::u16string_view UpToNul(std::u16string_view text) {
  // The result views the same storage as the argument, so that storage must outlive it. Units
  // "ab", NUL, "cd" give "ab"; text without a NUL comes back whole.
  const std::size_t nul = text.find(u'\0');
  return nul == std::u16string_view::npos ? text : text.substr(0, nul);
}

}  // namespace

TextOutputFormat ReadTextOutputFormat(const char16_t* format, const CTitle* title, bool windowFormats) {
  TextOutputFormat read;
  const unicode::ustring text = format != nullptr ? unicode::ustring(format) : unicode::ustring();
  // A view into the local string above, which has to stay alive and unchanged while the names are
  // compared.
  const std::u16string_view name(text.c_str(), text.size());
  for (const FixedFormat& fixed : kFixedFormats) {
    // A fixed name must match in full, so "plain-l" matches neither "plain" nor "plain-lang". A
    // match returns at once and the text is never parsed as options.
    if (name.size() == fixed.name.size() && UStrCompareNoCase(name, fixed.name) == 0) {
      read.flags = fixed.flags;
      return read;
    }
  }
  // Window names are tried only on request. Without the flag, "rtf" falls through to the option
  // parser like other unknown text.
  if (windowFormats) {
    for (const FixedFormat& fixed : kWindowFormats) {
      if (name.size() == fixed.name.size() && UStrCompareNoCase(name, fixed.name) == 0) {
        read.flags = fixed.flags;
        return read;
      }
    }
  }
  NameValueMap options;
  ParseNameValuePairs(options, text);
  ReadOptions(options, title, windowFormats, read);
  return read;
}

HRESULT CKardoResourceTextRange::GetCitation(const unicode::ustring&, unicode::ustring&) const { return E_FAIL; }

HRESULT CKardoResourceTextRange::GetText(const char16_t* format, char16_t** text) {
  // The out pointer is checked first and then cleared, so the failure returned below leaves the
  // caller with null and not an old value.
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  const TextOutputFormat read = ReadTextOutputFormat(format, title_);
  if (read.outcome == TextOutputFormat::Outcome::kBadKind || read.outcome == TextOutputFormat::Outcome::kCitation)
    return E_INVALIDARG;
  WideStrResultBuilder made;
  if (read.outcome == TextOutputFormat::Outcome::kNothing) {
    *text = made.text(u"");
    made.handOut();
    return S_OK;
  }

  unicode::ustring citation;
  // The result is not checked. When the call fails without filling the string, the writer is given
  // an empty citation and the copy goes on.
  if ((read.flags & CD_CITATION) != 0) GetCitation(u"footnote", citation);
  CCopyData writer(read.flags, title_, nullptr);
  writer.SetCitation(citation.c_str(), false);
  // Prefix and suffix reach the writer only with the marker bit. Plain text with footnotes "yes"
  // lacks that bit, so its prefix is read but not passed on. An empty string is passed as null.
  if ((read.flags & CD_FOOTNOTE_MARKERS) != 0) {
    writer.SetFootnoteMarkers(read.footnotePrefix.empty() ? nullptr : read.footnotePrefix.c_str(),
                              read.footnoteSuffix.empty() ? nullptr : read.footnoteSuffix.c_str());
  }
  if (read.hasFieldMask) writer.SetFieldFilter(read.fieldMask);
  // Citation, markers and field filter are all set before Begin, and the buffer is read only after
  // End.
  writer.Begin();
  // The difference is taken in 64 bits, so two positions far apart cannot overflow before they are
  // compared with the cap.
  if (static_cast<std::int64_t>(end_.m_nLinear) - start_.m_nLinear > kTextLengthCap) {
    // Saves the true end before SetEnd shortens the range. The destructor runs when this block
    // closes, also if the copy throws, so a request for text does not change the caller's range.
    const EndRestorer restore(*this, end_);
    SetEnd(start_.m_nLinear + kTextLengthCap, -1);
    CopyRange(writer, start_, end_);
  } else {
    CopyRange(writer, start_, end_);
  }
  writer.End();

  std::u16string output;
  const std::uint8_t* bytes = writer.GetBuffer();
  if (bytes != nullptr) {
    const auto length = static_cast<std::size_t>(writer.GetLength());
    // With CD_HTML the buffer holds UTF-8 bytes and must be decoded; otherwise its bytes are
    // already 16-bit units.
    if ((read.flags & CD_HTML) != 0) {
      unicode::ustring decoded;
      const char* first = reinterpret_cast<const char*>(bytes);
      ConvertUtf8RangeToUString(first, first + length, decoded);
      output.assign(decoded.begin(), decoded.end());
    } else {
      // The length is in bytes, so it is halved, and an odd last byte is dropped: 7 bytes give 3
      // units. Copying the bytes avoids reading the buffer through a pointer it may not be aligned
      // for.
      output.resize(length / 2);
      std::memcpy(output.data(), bytes, output.size() * sizeof(char16_t));
    }
  }
  *text = made.text(UpToNul(output));
  made.handOut();
  return S_OK;
}

}  // namespace KardoRes
