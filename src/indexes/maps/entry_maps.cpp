/*
 * Loads index entry maps from chunk data and owns the entries behind their bare pointers. Read
 * empties the map, collects the whole chunk in a vector and then adds entry by entry, so when a
 * key occurs twice the later entry wins.
 */
#include "indexes/maps/entry_maps.h"

#include <memory>
#include <vector>

#include "files/input/read_values.h"

namespace indexes {
namespace {

template <typename Key>
struct StoredEntry {
  Key key;
  IndexEntry entry;
};

// All entries are read before any is added, so a truncated chunk adds none.
template <typename Key>
std::vector<StoredEntry<Key>> ReadEntries(input::File& input) {
  input::ReadValue<std::uint32_t>(input);
  const std::int16_t storedCount = input::ReadValue<std::int16_t>(input);
  if (storedCount <= 0) return {};
  const auto count = static_cast<std::size_t>(storedCount);
  // Tested before the vector is sized by a count from the file. Three entries with 16-bit keys
  // need 3 x 10 = 30 bytes.
  input::CheckItemCount(input, count, sizeof(Key) + 2 * sizeof(std::int32_t));
  std::vector<StoredEntry<Key>> entries(count);
  for (auto& stored : entries) {
    // Field by field, because the stored entry has no padding while the struct may have some.
    stored.key = input::ReadValue<Key>(input);
    stored.entry.first = input::ReadValue<std::int32_t>(input);
    stored.entry.count = input::ReadValue<std::int32_t>(input);
  }
  return entries;
}

}  // namespace

template <typename PtrMap, typename Key>
void IndexEntryMap<PtrMap, Key>::Add(Key key, std::int32_t first, std::int32_t count) {
  // Made before the slot is touched, so a failed allocation leaves the map unchanged.
  auto made = std::make_unique<IndexEntry>(IndexEntry{first, count});
  void*& slot = PtrMap::operator[](key);
  delete static_cast<IndexEntry*>(slot);
  slot = made.release();
}

template <typename PtrMap, typename Key>
bool IndexEntryMap<PtrMap, Key>::Lookup(Key key, std::int32_t& first, std::int32_t& count) const {
  void* value = nullptr;
  if (!PtrMap::Lookup(key, value) || value == nullptr) return false;
  const auto* entry = static_cast<const IndexEntry*>(value);
  first = entry->first;
  count = entry->count;
  return true;
}

template <typename PtrMap, typename Key>
void IndexEntryMap<PtrMap, Key>::RemoveAll() {
  for (POSITION position = PtrMap::GetStartPosition(); position != nullptr;) {
    Key key{};
    void* value = nullptr;
    PtrMap::GetNextAssoc(position, key, value);
    // The base map knows just void pointers and would drop the entries without freeing them.
    delete static_cast<IndexEntry*>(value);
  }
  PtrMap::RemoveAll();
}

template <typename PtrMap, typename Key>
void IndexEntryMap<PtrMap, Key>::Read(input::File& input) {
  RemoveAll();
  for (const auto& stored : ReadEntries<Key>(input)) Add(stored.key, stored.entry.first, stored.entry.count);
}

// The member bodies are visible only here, so another key type needs a line here and an extern one
// in the header.
template class IndexEntryMap<CMapWordToPtr, std::uint16_t>;
template class IndexEntryMap<CMapDWordToPtr, std::uint32_t>;

}  // namespace indexes
