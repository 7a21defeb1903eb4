#include "layout/graphics/picture_bag.h"

#include <cstring>
#include <memory>
#include <strings.h>

#include "files/expanded/bcomp_file.h"
#include "files/input/read_values.h"
#include "files/riff/chunk_file.h"
#include "layout/graphics/hgraph.h"

namespace {

constexpr riff::Tag kTitleForm = riff::makeTag("GTTL");
constexpr riff::Tag kBags = riff::makeTag("BAGS");
constexpr riff::Tag kDirectory = riff::makeTag("bdir");
constexpr riff::Tag kBagFile = riff::makeTag("bagf");
constexpr std::size_t kNameBytes = 256;
constexpr std::size_t kEntryBytes = 8 + kNameBytes;

// The index-th direct sub-chunk with the tag, whatever its form.
const riff::Chunk* FindChunk(const riff::Chunk& parent, riff::Tag tag, std::size_t index = 0) {
  for (const riff::Chunk& chunk : parent) {
    if (chunk.tag() != tag) continue;
    if (index == 0) return &chunk;
    --index;
  }
  return nullptr;
}

// The entry's index, or -1. Names are compared within their field.
long FindEntry(input::File& directory, std::string_view name) {
  const auto count = input::ReadValue<std::uint32_t>(directory);
  input::ReadValue<std::uint32_t>(directory);
  input::CheckItemCount(directory, count, kEntryBytes);
  char field[kNameBytes];
  for (std::uint32_t i = 0; i < count; ++i) {
    input::ReadValue<std::uint32_t>(directory);
    input::ReadValue<std::uint32_t>(directory);
    directory.readBytes(field, kNameBytes);
    const std::size_t length = strnlen(field, kNameBytes);
    if (length == name.size() && strncasecmp(field, name.data(), length) == 0) return static_cast<long>(i);
  }
  return -1;
}

}  // namespace

BagLoad LoadBagPicture(input::File& chunkFile, std::string_view name, CHGraph& picture) {
  chunkFile.seek(0);
  const std::unique_ptr<riff::Chunk> root = riff::readChunkTree(chunkFile, kTitleForm);
  const riff::Chunk* bags = FindChunk(*root, kBags);
  const riff::Chunk* directory = bags != nullptr ? FindChunk(*bags, kDirectory) : nullptr;
  if (directory == nullptr) return BagLoad::kNoBag;

  input::Range entries = riff::chunkRange(chunkFile, *directory);
  const long index = FindEntry(entries, name);
  if (index < 0) return BagLoad::kNotFound;
  const riff::Chunk* entry = FindChunk(*bags, kBagFile, static_cast<std::size_t>(index));
  if (entry == nullptr) return BagLoad::kNotFound;

  input::Range stored = riff::chunkRange(chunkFile, *entry);
  input::BCompFile expanded(stored);
  picture.Load(expanded);
  return BagLoad::kLoaded;
}
