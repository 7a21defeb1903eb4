// Reads arbitrary bytes as a collection file, writes what was read and reads
// the written text again: a crash, written text that no longer reads, or a
// collection that comes back different is a finding.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "entry_points.h"
#include "searchui/collections/collection_file.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(collection_file)(const std::uint8_t* data, std::size_t size) {
  const std::optional<searchui::CollectionFile> read =
      searchui::ReadCollectionFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read) return 0;
  const std::string written = searchui::WriteCollectionFile(read->name, read->resourceIDs);
  const std::optional<searchui::CollectionFile> again = searchui::ReadCollectionFile(written);
  if (!again || *again != *read) __builtin_trap();
  return 0;
}
