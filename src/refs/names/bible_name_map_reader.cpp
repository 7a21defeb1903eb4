// Reading a ".BNM" book-name map: a chunk file of form "BNAM", little-endian.
//
//   chunk "fver": four u16, a version the map does not keep
//   chunk "data":
//     offset | size          | meaning
//     0      | 2 + n         | map name: u16 byte count n, then n bytes
//     ...    | 2             | language: Windows language identifier (u16)
//     ...    | 2             | name count N (i16, not negative)
//     ...    | N x (2+n + 2) | names: text (u16 count, bytes), then book (u16)
//     ...    | 2             | entry count E (i16, not negative)
//     ...    | E x 8         | entries: book, then the indexes into the names
//            |               | of its long, medium and short form (4 x u16),
//            |               | in strictly ascending book order
//
// Every count and index is checked before it is used, so a damaged file is
// refused whole and never half-loaded.
#include <string>

#include "files/input/mmap_file.h"
#include "files/input/read_values.h"
#include "files/riff/chunk_file.h"
#include "files/riff/record_readers.h"
#include "refs/maps/map_format_error.h"
#include "refs/names/bible_name_map.h"

namespace refs {
namespace {

[[noreturn]] void refuse(const std::string& problem) { throw MapFormatError("book-name map: " + problem); }

int readCount(input::File& data, const char* what) {
  const int count = input::ReadValue<std::int16_t>(data);
  if (count < 0) refuse(std::string("negative ") + what + " count " + std::to_string(count));
  return count;
}

}  // namespace

bool CBibleNameMap::Load(const std::filesystem::path& path) {
  input::MmapFile file(path.c_str());
  return Load(file);
}

bool CBibleNameMap::Load(input::File& file) {
  const std::unique_ptr<riff::Chunk> root = riff::readChunkTree(file, riff::makeTag("BNAM"));
  if (auto version = root->find(riff::makeTag("fver"), 0); version != root->end()) {
    input::Range range = riff::chunkRange(file, *version);
    std::uint16_t ignored[4];
    range.readUInt16s(ignored, 4);
  }
  const auto dataChunk = root->find(riff::makeTag("data"), 0);
  if (dataChunk == root->end()) return false;
  input::Range data = riff::chunkRange(file, *dataChunk);

  std::string name;
  input::ReadShortString(data, name);
  CBibleNameArray names;
  names.SetLanguage(input::ReadValue<std::int16_t>(data));
  const int nameCount = readCount(data, "name");
  std::string text;
  for (int i = 0; i < nameCount; ++i) {
    input::ReadShortString(data, text);
    names.AddName(text, input::ReadValue<std::uint16_t>(data));
  }

  const int entryCount = readCount(data, "entry");
  std::vector<BookEntry> entries;
  for (int i = 0; i < entryCount; ++i) {
    BookEntry entry;
    entry.book = input::ReadValue<std::uint16_t>(data);
    for (std::uint16_t& form : entry.forms) form = input::ReadValue<std::uint16_t>(data);
    const std::string where = "book " + std::to_string(entry.book);
    // The book search bisects the entries.
    if (!entries.empty() && entry.book <= entries.back().book) refuse(where + " out of order");
    for (std::uint16_t form : entry.forms) {
      if (form >= nameCount) refuse(where + ": name index " + std::to_string(form) + " outside the names list");
    }
    entries.push_back(entry);
  }

  name_ = std::move(name);
  names_.TakeFrom(names);
  entries_ = std::move(entries);
  return true;
}

}  // namespace refs
