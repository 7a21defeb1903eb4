/*
 * Fills the run from seven bytes in stored order; the title pointer is kept but not owned.
 */
#include "layout/runs/document_level_run.h"

#include "files/input/read_values.h"

CDocumentLevelRun::CDocumentLevelRun(input::File& file, ITitle* title) : m_pTitle(title) {
  m_wFlags = input::ReadValue<std::uint16_t>(file);
  m_dwValue = input::ReadValue<std::uint32_t>(file);
  m_bSwitch = input::ReadValue<std::uint8_t>(file) != 0;
}
