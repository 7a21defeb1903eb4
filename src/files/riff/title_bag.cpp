/*
 * Looks up a picture by name in two steps that share the chunk tree read by the constructor. The
 * name search yields a position in the directory, and that position then selects the "bagf" chunk
 * of the same rank, so the two orders must agree.
 */
#include "files/riff/title_bag.h"

#include <strings.h>

#include <cstdint>
#include <cstring>

#include "files/input/read_values.h"
#include "files/io/exceptions.h"
#include "files/riff/chunk_file.h"

namespace riff {
namespace {

constexpr Tag kTitleForm = makeTag("GTTL");
constexpr Tag kBags = makeTag("BAGS");
constexpr Tag kDirectory = makeTag("bdir");
constexpr Tag kBagFile = makeTag("bagf");

// The index-th direct sub-chunk with the tag, whatever its form.
const Chunk* findChunk(const Chunk& parent, Tag tag, std::size_t index = 0) {
  // Only matching chunks use up the index: among "bdir", "bagf", "bagf", index 1 of "bagf" gives
  // the third chunk.
  for (const Chunk& chunk : parent) {
    if (chunk.tag() != tag) continue;
    if (index == 0) return &chunk;
    --index;
  }
  return nullptr;
}

}  // namespace

TitleBag::TitleBag(input::File& chunkFile) : file_(chunkFile) {
  file_.seek(0);
  root_ = readChunkTree(file_, kTitleForm);
  // Both pointers point into the tree that root_ owns, so they hold only while root_ is kept.
  bags_ = findChunk(*root_, kBags);
  directory_ = bags_ != nullptr ? findChunk(*bags_, kDirectory) : nullptr;
}

TitleBag::~TitleBag() = default;

std::optional<std::size_t> TitleBag::find(std::string_view name) const {
  if (directory_ == nullptr) return std::nullopt;
  input::Range entries = chunkRange(file_, *directory_);
  const auto count = input::ReadValue<std::uint32_t>(entries);
  input::ReadValue<std::uint32_t>(entries);
  if (count > kMaxEntries) throw io::OverrunError(entries.length(), entries.position(), count);
  input::CheckItemCount(entries, count, kEntryBytes);
  char field[kNameBytes];
  for (std::uint32_t i = 0; i < count; ++i) {
    entries.skip(8);
    entries.readBytes(field, kNameBytes);
    // A name filling all 256 bytes has no NUL, so the scan is bounded.
    const std::size_t length = strnlen(field, kNameBytes);
    // Equal lengths are required first, which rules out prefix matches and keeps the comparison
    // inside name, which need not be NUL-terminated.
    if (length == name.size() && strncasecmp(field, name.data(), length) == 0) return i;
  }
  return std::nullopt;
}

std::optional<input::Range> TitleBag::entry(std::size_t index) const {
  const Chunk* chunk = bags_ != nullptr ? findChunk(*bags_, kBagFile, index) : nullptr;
  if (chunk == nullptr) return std::nullopt;
  return chunkRange(file_, *chunk);
}

}  // namespace riff
