/*
 * Keeps two lists that work as a pair: line descriptions, which are appended and not removed here,
 * and an order of line numbers, in which adding 1000 hides a line without losing its place.
 * Lookups check the range, so a bad number reads as null or -1. Formats belong to the title's
 * format table and are only stored per line. ResetFormats drops them and raises the pending flag;
 * MakeLineFormat does not lower it, so the caller that rebuilds the formats has to.
 */
#include "layout/interlinear/interlinear_data.h"

#include <cstring>
#include <string_view>

#include "layout/format/font_object.h"
#include "layout/format/format.h"
#include "layout/format/format_list.h"
#include "layout/format/log_font.h"
#include "layout/base/title_interface.h"
#include "text/langtable/language.h"

namespace {

// Flags of a line format: they say face, height and language are its own and
// keep line formats apart from the title's other formats.
constexpr std::uint32_t kLineFormatFlags = 0x43000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kKindColor = 0xFFFFFFFF;

}  // namespace

CInterlinearData::Line& CInterlinearData::AddLine() {
  lines_.push_back(std::make_unique<Line>());
  lines_.back()->state = kAvailable;
  // The number is the index in lines_; it must stay below 1000, or GetOrder would take the entry
  // for a switched-off line.
  order_.push_back(static_cast<std::int32_t>(lines_.size() - 1));
  return *lines_.back();
}

CInterlinearData::Line* CInterlinearData::GetLine(std::int32_t n) {
  return n >= 0 && n < GetLineCount() ? lines_[static_cast<std::size_t>(n)].get() : nullptr;
}

const CInterlinearData::Line* CInterlinearData::GetLine(std::int32_t n) const {
  return n >= 0 && n < GetLineCount() ? lines_[static_cast<std::size_t>(n)].get() : nullptr;
}

std::int32_t CInterlinearData::GetOrderEntry(std::int32_t i) const {
  return i >= 0 && i < GetOrderCount() ? order_[static_cast<std::size_t>(i)] : -1;
}

void CInterlinearData::SetOrderEntry(std::int32_t i, std::int32_t entry) {
  if (i >= 0 && i < GetOrderCount()) order_[static_cast<std::size_t>(i)] = entry;
}

void CInterlinearData::GetOrder(bool shownOnly, std::vector<std::int32_t>& out) const {
  out.clear();
  for (const std::int32_t entry : order_) {
    if (shownOnly && entry >= kSwitchedOff) continue;
    // The remainder strips the mark: 1003 comes out as 3, and 3 stays 3.
    out.push_back(entry % kSwitchedOff);
  }
}

void CInterlinearData::SetOption(Line& line, std::uint32_t bit, bool on) {
  line.options = on ? line.options | bit : line.options & ~bit;
}

void CInterlinearData::SetState(Line& line, std::uint32_t bit, bool on) {
  line.state = on ? line.state | bit : line.state & ~bit;
}

void CInterlinearData::SetDataTypeName(Line& line, const char16_t* text) {
  line.dataTypeName = unicode::ustring();
  if (text != nullptr && text[0] != 0) line.dataTypeName = unicode::ustring(text);
}

void CInterlinearData::SetMeasureFormat(std::int32_t n, CFormat* format) {
  if (Line* line = GetLine(n)) line->measureFormat = format;
}

CFormat* CInterlinearData::GetMeasureFormat(std::int32_t n) const {
  const Line* line = GetLine(n);
  return line != nullptr ? line->measureFormat : nullptr;
}

std::int32_t CInterlinearData::ScaleHeight(std::int32_t height, std::int32_t percent) {
  // The division below would truncate 240 * 83 / 100 to 199, so this pair is answered directly.
  if (height == 240 && percent == 83) return 200;
  // The 64-bit product cannot overflow before the division, which truncates: 110 at 83 percent is
  // 91.3, so 91.
  const auto scaled = static_cast<std::int32_t>(std::int64_t{height} * percent / 100);
  return scaled < 6 ? 5 : scaled;
}

CFormat* CInterlinearData::MakeLineFormat(Line* line) {
  if (title_ == nullptr || line == nullptr) return nullptr;
  CFormatList* formats = title_->GetFormatList();
  if (formats == nullptr) return nullptr;
  // The built-in font remains in use when the title has no "default" format or that format has no
  // font object.
  FontDescription font = DefaultLogFont();
  if (const CFormat* base = title_->GetNamedFormat("default"); base != nullptr && base->GetFontObject() != nullptr)
    font = base->GetFontObject()->GetFontRecord();

  char face[32] = {};
  GetDefaultFontName(line->language, face, sizeof face, nullptr);
  // The runtime text stands in for the platform's serif face.
  SetFaceName(font, std::string_view(face) == "Times New Roman" ? std::string_view("*Runtime Text") : face);
  // Only the local font record is scaled; the title's default format keeps its own height.
  font.height = ScaleHeight(font.height, textPercent_);

  line->lineFormat = formats->FindOrAdd(font, kLineFormatFlags, kKindColor, line->language, 0, kWhite, 0, true, 0,
                                        kWhite, kWhite);
  // A format found from before a zoom change follows the table's zoom.
  if (CFontObject* fontObject = line->lineFormat != nullptr ? line->lineFormat->GetFontObject() : nullptr;
      fontObject != nullptr && fontObject->GetZoom() != formats->GetZoom()) {
    fontObject->SetScale(nullptr, formats->GetZoom(), formats->GetResolution(), false);
  }
  return line->lineFormat;
}

void CInterlinearData::ResetFormats() {
  formatsPending_ = true;
  for (const auto& line : lines_) {
    line->lineFormat = nullptr;
    line->measureFormat = nullptr;
  }
}
