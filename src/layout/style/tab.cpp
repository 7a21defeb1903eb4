/*
 * Reads and copies tab stops. Each array owns its tabs, so assignment clones them one by one.
 */
#include "layout/style/tab.h"

#include "files/input/read_values.h"

namespace {

constexpr std::size_t kTabRecordBytes = 6;

}  // namespace

void CTab::Load(input::File& file) {
  input::ReadValue<std::uint16_t>(file);
  m_wTabType = input::ReadValue<std::uint16_t>(file);
  m_nTabPos = input::ReadValue<std::int16_t>(file);
}

CTabArray& CTabArray::operator=(const CTabArray& other) {
  // RemoveAll would otherwise empty the very array being copied.
  if (this == &other) return *this;
  RemoveAll();
  for (const auto& tab : other.tabs_) Add(*tab);
  return *this;
}

void CTabArray::Load(input::File& file) {
  const auto count = input::ReadValue<std::uint16_t>(file);
  input::CheckItemCount(file, count, kTabRecordBytes);
  // The tabs are gathered here first, so a read that throws halfway leaves those already in the
  // array untouched.
  std::vector<std::unique_ptr<CTab>> read;
  read.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    auto tab = std::make_unique<CTab>();
    tab->Load(file);
    read.push_back(std::move(tab));
  }
  for (auto& tab : read) tabs_.push_back(std::move(tab));
}

void CTabArray::RemoveAll() {
  while (!tabs_.empty()) tabs_.pop_back();
}
