/*
 * Picks the text colour of a run's format from the data types of its references or, when none of
 * them gives a colour, from its language. ApplyDataTypeStyle copies the run's code text and flag
 * words into the request, gathers the edits in one CFormatChange, and lets the format list turn
 * that change into the format that replaces the caller's pointer. ApplyDataTypeColor turns a
 * looked-up colour into set and clear flags for both sources, so they follow the same rules.
 */
#include "layout/title/data_type_style.h"

#include <cstring>

#include "core/color/parse_color_string.h"
#include "layout/format/format.h"
#include "layout/format/format_list.h"
#include "layout/title/parsed_references.h"
#include "layout/runs/run.h"
#include "layout/title/title.h"
#include "text/langtable/language.h"
#include "text/langtable/language_list.h"

namespace HvrUtil {
namespace {

constexpr std::uint16_t kRunHasCodes = CRun::kLink;
constexpr std::uint16_t kRunLinkKinds = CRun::kFootnoteLink | CRun::kFootnoteLinkAlt;
constexpr std::uint16_t kRunBibleText = CRun::kBibleText;
constexpr std::uint16_t kStateKeepsInlineNumbers = 0x0200;
constexpr std::uint32_t kTitleKeepsStoredStyles = 0x8000;

// Stored link styling: underline, double underline, blue and the hot colour.
constexpr std::uint32_t kLinkStyleFlags = 0x20040880;
// Stored link colours: navy, green and the hot colour.
constexpr std::uint32_t kLinkColorFlags = 0x1480;
constexpr std::uint32_t kColorFlags = 0x1E80;

constexpr std::uint16_t kEnglish = 1033;

void ClearLinkStyles(const DataTypeStyleRequest& request, CFormatChange& change) {
  // Without a footnote-link bit the whole stored link styling goes. With one, only the colours go,
  // and the underline stays unless the code starts with "=s".
  if ((request.flags & kRunLinkKinds) == 0) {
    change.clearFlags |= kLinkStyleFlags;
    return;
  }
  const std::uint32_t formatFlags = (*request.format)->GetFlags();
  if ((formatFlags & kLinkColorFlags) == 0) return;
  change.clearFlags |= kLinkColorFlags;
  const bool strongs = request.codeText != nullptr && std::strncmp(request.codeText, "=s", 2) == 0;
  if ((formatFlags & CFormat::kUnderline) != 0 && strongs) change.clearFlags |= CFormat::kUnderline;
}

// The references of the run's codes; true when one gave a colour.
bool ApplyReferenceColors(const DataTypeStyleRequest& request, CFormatChange& change) {
  if ((request.flags & kRunHasCodes) == 0 || request.run == nullptr) return false;
  ParsedReferences references(request.title);
  // A run without any accepted reference leaves here with its stored link styling untouched.
  if (references.ParseRun(request.run) <= 0) return false;
  if (request.clearLinks && (request.title->GetOptions() & kTitleKeepsStoredStyles) == 0) {
    ClearLinkStyles(request, change);
  }
  for (const ParsedReference& reference : references.GetReferences()) {
    // The first reference with a colour wins. Primary references stand first in the list, so their
    // colours take precedence.
    if (ApplyDataTypeColor(request, reference.GetDataType(), change)) return true;
  }
  // The change may already hold cleared link flags here; the language colour is then added to the
  // same change.
  return false;
}

void ApplyLanguageColor(const DataTypeStyleRequest& request, CFormatChange& change) {
  std::uint16_t language = (*request.format)->GetLanguage();
  if (IsInternalLanguageId(language)) language = kEnglish;
  unicode::ustring code;
  if (language == kEnglish) {
    code = u"en";
  } else {
    GetPrimaryLanguageSubtagById(language, code);
  }
  if (code.empty()) return;
  unicode::ustring name(u"text+");
  name.append(code);
  ApplyDataTypeColor(request, name, change);
}

}  // namespace

bool ApplyDataTypeColor(const DataTypeStyleRequest& request, const unicode::ustring& name, CFormatChange& change) {
  // Scripture shows its inline numbers in the text's own colour.
  if (request.title->IsScriptureText() && (request.flags & kRunBibleText) != 0 &&
      (request.flags2 & kStateKeepsInlineNumbers) == 0 && IsInlineNumberType(name)) {
    return false;
  }
  const std::int32_t color = request.title->GetDataTypeNameInfo(name).color;
  if (color == kNoColor) return false;
  if (color == kHotColor) {
    // A flag moved into one mask is taken out of the other, so the two never disagree.
    // ClearLinkStyles may already have asked to clear the hot colour, and that request has to be
    // withdrawn here.
    change.setFlags = (change.setFlags | CFormat::kHotColor) & ~CFormat::kTextColor;
    change.clearFlags = (change.clearFlags | CFormat::kTextColor) & ~CFormat::kHotColor;
    return true;
  }
  change.setFlags = (change.setFlags | CFormat::kTextColor) & ~kColorFlags;
  change.clearFlags = (change.clearFlags | kColorFlags) & ~CFormat::kTextColor;
  change.color = static_cast<COLORREF>(color);
  return true;
}

void ApplyDataTypeStyle(DataTypeStyleRequest& request) {
  if (request.title == nullptr || request.format == nullptr || *request.format == nullptr) return;
  if (request.run != nullptr) {
    request.codeText = request.run->GetLink();
    request.flags = request.run->GetFlags();
    request.flags2 = request.run->GetState();
  }
  CFormatChange change;
  if (!ApplyReferenceColors(request, change)) ApplyLanguageColor(request, change);
  // An empty change never reaches the format list, and a null result from it keeps the current
  // format.
  if ((change.setFlags == 0 && change.clearFlags == 0) || request.formatList == nullptr) return;
  if (CFormat* changed = request.formatList->ApplyChange(**request.format, change)) *request.format = changed;
}

}  // namespace HvrUtil
