// A window range's text: the format read as the library range reads it
// (with the window's own names), the lists copied into the clipboard writer
// with the window, at most kTextLengthCap positions per request, and the
// writer's output handed out as 16-bit text.
#include <cstring>
#include <string>
#include <string_view>

#include "core/com/wide_str.h"
#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "layout/copy/copy_data.h"
#include "resource/textrange/text_output_format.h"
#include "resource/window/window_resource.h"
#include "reswindow/textrange/window_text_range.h"
#include "searchindex/article_offset_range.h"

namespace {

constexpr const char* kFacility = "TextRange";
// The copy of a range outside a display window.
constexpr std::uint32_t kOutsideDisplay = 0x10000;

std::u16string_view UpToNul(std::u16string_view text) {
  const std::size_t nul = text.find(u'\0');
  return nul == std::u16string_view::npos ? text : text.substr(0, nul);
}

// Puts the end back however the copy ends.
class EndRestorer {
 public:
  EndRestorer(KardoRes::CKardoResourceTextRange& range) : range_(range), saved_(range.GetEnd()) {}
  EndRestorer(const EndRestorer&) = delete;
  EndRestorer& operator=(const EndRestorer&) = delete;
  ~EndRestorer() { range_.SetEndEndpoint(saved_); }

 private:
  KardoRes::CKardoResourceTextRange& range_;
  KardoRes::CKardoResourceTextRangeEndpoint saved_;
};

}  // namespace

HRESULT WindowTextRange::GetCitationText(unicode::ustring& citation) {
  // Only the window's resource object knows the user's citation format.
  auto* window = dynamic_cast<::WindowResource*>(resource_);
  if (window == nullptr) return S_FALSE;
  const Endpoint& start = range_.GetStart();
  const Endpoint& end = range_.GetEnd();
  if (!start.IsSet() || !end.IsSet()) return S_FALSE;
  const SearchUtil::CArticleOffsetRange place(start.m_nArticle, static_cast<std::uint32_t>(start.m_nOffset),
                                              end.m_nArticle, static_cast<std::uint32_t>(end.m_nOffset));
  WideStrArrayHolder text;
  if (window->GetCitation(place, nullptr, u"footnote", text.receive()) != S_OK || text.get() == nullptr)
    return S_FALSE;
  citation = u"<span id=\"__spanCitationData\">";
  citation.append(text.get());
  citation.append(u"</span>");
  return S_OK;
}

HRESULT WindowTextRange::GetText(const char16_t* format, char16_t** text) {
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  CTitle* title = range_.GetTitle();
  const KardoRes::TextOutputFormat read = KardoRes::ReadTextOutputFormat(format, title, true);
  WideStrResultBuilder made;
  using Outcome = KardoRes::TextOutputFormat::Outcome;
  if (read.outcome == Outcome::kNothing) {
    if (LogLevelEnabled(kLogDebug)) {
      LogMessage(kLogDebug, kFacility,
                 "Calling TextRange::GetText with fields that do not exists in this resource: field");
    }
    *text = made.text(u"");
    made.handOut();
    return S_OK;
  }
  if (read.outcome == Outcome::kCitation) {
    unicode::ustring citation;
    if (GetCitationText(citation) == S_OK) {
      *text = made.text(std::u16string_view(citation.c_str(), citation.size()));
      made.handOut();
    }
    return S_OK;
  }
  if (read.outcome == Outcome::kBadKind && LogLevelEnabled(kLogWarning)) {
    std::string narrowed;
    for (const char16_t unit : read.badKind) narrowed.push_back(static_cast<char>(unit));
    LogMessage(kLogWarning, kFacility, "Invalid argument: %s", narrowed.c_str());
  }

  std::uint32_t flags = read.flags;
  // A writer told no form writes nothing: such a request gets plain text.
  constexpr std::uint32_t kForms = CD_TEXT8 | CD_UNICODE | CD_UNICODE_LANG | CD_HTML | CD_HTML_UNICODE | CD_RTF;
  if ((flags & kForms) == 0) flags |= CD_UNICODE;
  if (!range_.GetViewFlag()) flags |= kOutsideDisplay;
  unicode::ustring citation;
  if ((flags & CD_CITATION) != 0) GetCitationText(citation);
  CCopyData writer(flags, title, window_);
  writer.SetCitation(citation.empty() ? nullptr : citation.c_str(), false);
  if ((flags & CD_FOOTNOTE_MARKERS) != 0) {
    writer.SetFootnoteMarkers(read.footnotePrefix.empty() ? nullptr : read.footnotePrefix.c_str(),
                              read.footnoteSuffix.empty() ? nullptr : read.footnoteSuffix.c_str());
  }
  if (read.hasFieldMask) writer.SetFieldFilter(read.fieldMask);
  writer.Begin();
  const Endpoint& start = range_.GetStart();
  if (start.IsSet()) {
    if (static_cast<std::int64_t>(range_.GetEnd().m_nLinear) - start.m_nLinear > kTextLengthCap) {
      const EndRestorer restore(range_);
      range_.SetEnd(start.m_nLinear + kTextLengthCap, -1);
      range_.CopyRange(writer, range_.GetStart(), range_.GetEnd());
    } else {
      range_.CopyRange(writer, start, range_.GetEnd());
    }
  }
  writer.End();

  std::u16string output;
  const std::uint8_t* bytes = writer.GetBuffer();
  if (bytes != nullptr) {
    const auto length = static_cast<std::size_t>(writer.GetLength());
    if ((flags & CD_HTML) != 0) {
      // The HTML forms are UTF-8: decoded, not widened byte by byte.
      unicode::ustring decoded;
      const char* first = reinterpret_cast<const char*>(bytes);
      ConvertUtf8RangeToUString(first, first + length, decoded);
      output.assign(decoded.begin(), decoded.end());
    } else if ((flags & CD_RTF) != 0) {
      // RTF keeps its bytes: the copy command takes them as they are.
      output.assign(bytes, bytes + length);
    } else {
      output.resize(length / 2);
      std::memcpy(output.data(), bytes, output.size() * sizeof(char16_t));
    }
  }
  *text = made.text(UpToNul(output));
  made.handOut();
  return S_OK;
}
