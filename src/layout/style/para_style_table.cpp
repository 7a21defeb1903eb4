/*
 * Loads the title's paragraph styles, finds them by number and collects their colours for output.
 * Load builds the new list aside and installs it once every record has been read. Pointers from
 * FindStyle belong to the table and die when it is cleared or loaded again.
 */
#include "layout/style/para_style_table.h"

#include "files/input/read_values.h"
#include "layout/base/color_table.h"

namespace {

// The shortest style record: version, four borders, two colours, nine
// numbers, an empty name, flags, a tab count and the picture word.
constexpr std::size_t kShortestStyleBytes = 2 + 4 * 12 + 8 + 9 * 2 + 2 + 2 + 2 + 2;

}  // namespace

std::int32_t CParaStyleTable::Load(input::File& file, CFormatList* formats, ITitle* title) {
  RemoveAll();
  const auto count = input::ReadValue<std::uint16_t>(file);
  // Checked before reserve, so a false count cannot ask for needless memory. The shortest record
  // takes 84 bytes, so 10 styles need at least 840.
  input::CheckItemCount(file, count, kShortestStyleBytes);
  std::vector<std::unique_ptr<CParaStyle>> read;
  read.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    auto style = std::make_unique<CParaStyle>();
    style->Load(file, formats, title);
    read.push_back(std::move(style));
  }
  styles_ = std::move(read);
  return GetCount();
}

CParaStyle* CParaStyleTable::FindStyle(std::int32_t number) const {
  for (const auto& style : styles_) {
    if (style->m_nNumber == number) return style.get();
  }
  return nullptr;
}

// Adds border colours even for borders of width 0.
void CParaStyleTable::AddColors(IColorTable& colors) const {
  for (const auto& style : styles_) {
    colors.AddColor(style->m_crPatternFore);
    colors.AddColor(style->m_crPatternBack);
    colors.AddColor(style->m_brLeft.m_crBorderColor);
    colors.AddColor(style->m_brRight.m_crBorderColor);
    colors.AddColor(style->m_brTop.m_crBorderColor);
    colors.AddColor(style->m_brBottom.m_crBorderColor);
  }
}
