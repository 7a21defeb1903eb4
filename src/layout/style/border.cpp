#include "layout/style/border.h"

#include "files/input/read_values.h"

void CBorder::Load(input::File& file) {
  input::ReadValue<std::uint16_t>(file);
  m_wBorderType = input::ReadValue<std::uint16_t>(file);
  m_nBorderWidth = input::ReadValue<std::int16_t>(file);
  m_nBorderSpacing = input::ReadValue<std::int16_t>(file);
  m_crBorderColor = input::ReadValue<std::uint32_t>(file);
}
