// Reads arbitrary bytes as a chunk file, walks the tree, looks every chunk up
// by its path and reads its data with the record readers. Every failure must
// be a util::RuntimeError; anything else is a crash for the fuzzer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "chunk_file_input.h"
#include "entry_points.h"
#include "files/input/mem_file.h"
#include "files/riff/chunk_file.h"
#include "files/input/read_values.h"
#include "files/riff/record_readers.h"

namespace {

bool plain(riff::Tag tag) {
  for (int i = 0; i < 4; ++i) {
    char c = static_cast<char>(tag >> (8 * i) & 0xFF);
    if (c == '\\' || c == '[') return false;
  }
  return true;
}

void readData(input::File& file, const riff::Chunk& chunk) {
  try {
    input::Range range = riff::chunkRange(file, chunk);
    std::string text;
    input::ReadShortString(range, text);
    range.seek(0);
    LOGFONT font;
    ReadLogFont(font, range, static_cast<int>(chunk.tag() & 3) + 1);
    if (std::strlen(font.lfFaceName) >= LOGFONT::FaceSize) __builtin_trap();
  } catch (const util::RuntimeError&) {
  }
}

// `nameable`: the path names the chunk (no tag or form on the way holds "\"
// or "[", which a path cannot spell).
void walk(input::File& file, const riff::Chunk& root, const riff::Chunk& chunk, const std::string& path,
          bool nameable) {
  readData(file, chunk);
  for (const riff::Chunk& sub : chunk) {
    std::size_t index = 0;
    for (auto it = chunk.begin(); &*it != &sub; ++it)
      if (it->tag() == sub.tag() && it->form() == sub.form()) ++index;
    std::string subPath = riff::makeChunkPath(path, sub.tag(), sub.form(), index);
    auto found = riff::Chunk::findPath(root, subPath);
    const bool subNameable = nameable && plain(sub.tag()) && plain(sub.form());
    if (subNameable && found.get() != &sub) __builtin_trap();
    walk(file, root, sub, subPath, subNameable);
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(chunk_file)(const std::uint8_t* data, std::size_t size) {
  if (size < 12 || size > 0xFFFFFFFF) return 0;
  const std::vector<std::uint8_t> bytes = MendedChunkFile(data, size);
  input::MemFile<util::op::Noop> file(bytes.data(), static_cast<io::offset_t>(size));
  riff::Tag form = 0;
  std::memcpy(&form, data + 8, 4);
  std::unique_ptr<riff::Chunk> root;
  try {
    root = riff::readChunkTree(file, form);
  } catch (const util::RuntimeError&) {
    return 0;
  }
  walk(file, *root, *root, "", true);
  // The file's tail as a path, for the path parser.
  std::string path(reinterpret_cast<const char*>(data) + size - std::min<std::size_t>(size, 24),
                   std::min<std::size_t>(size, 24));
  riff::Chunk::findPath(*root, path);
  return 0;
}
