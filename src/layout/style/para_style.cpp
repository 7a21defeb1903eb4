/*
 * Holds the state of a paragraph style: copying it, resetting it, reading it from a record and
 * comparing its borders with those of a neighbour. Load starts from the defaults and then reads
 * the fields strictly in record order, with the version word deciding which optional ones are
 * there. The base format is a borrowed pointer, while the picture is owned, so a copy shares the
 * first and builds its own second.
 */
#include "layout/style/para_style.h"

#include "files/input/read_values.h"
#include "layout/format/format_list.h"
#include "layout/graphics/hgraph_run.h"

CParaStyle::CParaStyle() : m_pBaseFormat(&GetDefaultFormat()) {}

// Delegating first gives the members valid values before the assignment replaces them.
CParaStyle::CParaStyle(const CParaStyle& other) : CParaStyle() { *this = other; }

// Defined here, where CHGraphRun is a complete type, because the unique_ptr member needs that to
// delete the picture.
CParaStyle::~CParaStyle() = default;

CParaStyle& CParaStyle::operator=(const CParaStyle& other) {
  // Without this check a self-assignment would delete the picture below before it could be copied.
  if (this == &other) return *this;
  m_nNumber = other.m_nNumber;
  m_strName = other.m_strName;
  m_nAux = other.m_nAux;
  m_wStyleFlags = other.m_wStyleFlags;
  m_nStartIndent = other.m_nStartIndent;
  m_nEndIndent = other.m_nEndIndent;
  m_nFirstIndent = other.m_nFirstIndent;
  m_nSpaceBefore = other.m_nSpaceBefore;
  m_nSpaceAfter = other.m_nSpaceAfter;
  m_nShading = other.m_nShading;
  m_crPatternFore = other.m_crPatternFore;
  m_crPatternBack = other.m_crPatternBack;
  m_nLineSpacing = other.m_nLineSpacing;
  m_brLeft = other.m_brLeft;
  m_brRight = other.m_brRight;
  m_brTop = other.m_brTop;
  m_brBottom = other.m_brBottom;
  m_wDropCapLines = other.m_wDropCapLines;
  m_wDropCapChars = other.m_wDropCapChars;
  // Both styles now point to the same format, so it must outlive them both.
  m_pBaseFormat = other.m_pBaseFormat;
  m_Tabs = other.m_Tabs;
  m_wHasPicture = other.m_wHasPicture;
  // A picture belongs to one style: the copy loads its own by name.
  m_pPicture.reset();
  if (const CHGraphRun* picture = other.m_pPicture.get()) {
    m_pPicture = std::make_unique<CHGraphRun>(picture->GetSpecification().c_str(), picture->GetStoredValue(),
                                              picture->GetTitle());
  }
  return *this;
}

// Assigning a fresh object brings back the member initialisers and the default format, and also
// empties the tabs and drops the picture.
void CParaStyle::setDefaults() {
  *this = CParaStyle();
}

// If a read throws, the style is left with the fields read so far. CParaStyleTable::Load discards
// such a style.
void CParaStyle::Load(input::File& file, CFormatList* formats, ITitle* title) {
  setDefaults();
  const auto version = input::ReadValue<std::uint16_t>(file);
  m_brLeft.Load(file);
  m_brRight.Load(file);
  m_brTop.Load(file);
  m_brBottom.Load(file);
  m_crPatternFore = input::ReadValue<std::uint32_t>(file);
  m_crPatternBack = input::ReadValue<std::uint32_t>(file);
  m_nNumber = input::ReadValue<std::int16_t>(file);
  m_nAux = input::ReadValue<std::int16_t>(file);
  m_nStartIndent = input::ReadValue<std::int16_t>(file);
  m_nEndIndent = input::ReadValue<std::int16_t>(file);
  m_nFirstIndent = input::ReadValue<std::int16_t>(file);
  m_nSpaceBefore = input::ReadValue<std::int16_t>(file);
  m_nSpaceAfter = input::ReadValue<std::int16_t>(file);
  m_nShading = input::ReadValue<std::int16_t>(file);
  const auto formatIndex = input::ReadValue<std::int16_t>(file);
  // An index the list does not hold keeps the default format, so that
  // layout never meets a style without one.
  if (formatIndex != -1 && formats != nullptr) {
    if (CFormat* format = formats->GetAt(formatIndex)) m_pBaseFormat = format;
  }
  input::ReadShortString(file, m_strName);
  if (version > 2) m_nLineSpacing = input::ReadValue<std::int16_t>(file);
  if (version > 3) {
    const auto lines = input::ReadValue<std::uint16_t>(file);
    const auto chars = input::ReadValue<std::uint16_t>(file);
    // A drop cap needs both numbers; if either is 0, both members keep their default of 0. The two
    // words are read in any case to keep the position in the record.
    if (lines != 0 && chars != 0) {
      m_wDropCapLines = lines;
      m_wDropCapChars = chars;
    }
  }
  m_wStyleFlags = input::ReadValue<std::uint16_t>(file);
  // In version 1 the shading bits are dropped if there is no shading and both colours are 0: flags
  // 0x0605 become 0x0005. This must come after the shading and colours are read.
  if (version == 1 && m_nShading == 0 && m_crPatternFore == 0 && m_crPatternBack == 0)
    m_wStyleFlags = static_cast<std::uint16_t>(m_wStyleFlags & ~kShadingBits);
  // CTabArray::Load appends, so this relies on setDefaults having emptied the array.
  m_Tabs.Load(file);
  m_wHasPicture = input::ReadValue<std::uint16_t>(file);
  if (m_wHasPicture != 0) {
    const auto type = input::ReadValue<std::uint16_t>(file);
    m_pPicture = std::make_unique<CHGraphRun>(file, title, type);
  }
}

// Number 0 replaces whatever name is there, while other numbers fill in just an empty one: 7 gives
// "Style#7".
void CParaStyle::SetNumber(std::int32_t number) {
  m_nNumber = number;
  if (number == 0) {
    m_strName = "Normal";
  } else if (m_strName.empty()) {
    m_strName = "Style#" + std::to_string(number);
  }
}

// The sides must match in every field, even when their width is 0. Then the borders join if the
// bottoms match and the lower top matches or is absent, or if the tops match and the upper bottom
// is absent. For example, an upper style with top and bottom joins a lower one that has the same
// bottom and no top.
bool CParaStyle::HasSameBorders(const CParaStyle& below) const {
  if (!(m_brLeft == below.m_brLeft) || !(m_brRight == below.m_brRight)) return false;
  if (m_brBottom == below.m_brBottom && (m_brTop == below.m_brTop || !below.m_brTop.IsPresent())) return true;
  return m_brTop == below.m_brTop && !m_brBottom.IsPresent();
}
