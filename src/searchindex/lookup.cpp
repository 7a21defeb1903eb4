/*
 * Keeps numbered texts in a vector reached through a shared pointer, so copies of a lookup see the
 * same entries. Load fills the list from an index file, Find searches it from the front and may
 * append, and GetText and Enumerate read it by number.
 */
#include "searchindex/lookup.h"

#include "searchindex/index_file.h"

namespace SearchUtil {
namespace {

// GetText hands this out by reference, so it must outlive the call.
const unicode::ustring kNoText;

}  // namespace

CTableLookup::CTableLookup() : table_(std::make_shared<Impl>()) {}

std::int32_t CTableLookup::Find(const unicode::ustring& text, bool add) {
  std::vector<unicode::ustring>& entries = table_->entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == text) return static_cast<std::int32_t>(i);
  }
  // The cap keeps each number within int32: the highest one given is 0x7FFFFFFE.
  if (!add || entries.size() >= 0x7FFFFFFF) return -1;
  entries.push_back(text);
  count_ = static_cast<std::uint32_t>(entries.size());
  return static_cast<std::int32_t>(entries.size() - 1);
}

const unicode::ustring& CTableLookup::GetText(std::uint32_t number) const {
  return number < table_->entries.size() ? table_->entries[number] : kNoText;
}

void CTableLookup::Load(CIndexFile& file) {
  std::uint32_t count = 0;
  file.ReadUInt32(count);
  // Each entry takes at least its 16-bit unit count.
  input::CheckItemCount(file.Input(), count, 2);
  std::vector<unicode::ustring> entries;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto units = input::ReadValue<std::uint16_t>(file.Input());
    file.ReadUnits(entries.emplace_back(), units);
  }
  // Swapped in after the last read, so a throw above leaves the old list.
  table_->entries = std::move(entries);
  count_ = count;
}

void CTableLookup::Enumerate(EnumerateCallback callback, void* userData) const {
  const std::vector<unicode::ustring>& entries = table_->entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!callback(static_cast<std::uint32_t>(i), entries[i], userData)) return;
  }
}

}  // namespace SearchUtil
