/*
 * Walks through the keys of an index from a copy of its key list held in memory. Attach binds the
 * index, LoadKeys makes the copy, SeekTo picks a starting key, and each read then moves on by one.
 * Two positions must stay in step: position_ counts keys, while the reader in keys_ stands at a
 * byte.
 */
#include "indexes/keys/index_keys.h"

#include <array>
#include <cstring>

#include "core/log/log.h"
#include "files/range/range.h"
#include "files/riff/chunk_file.h"
#include "indexes/base/index_base.h"
#include "indexes/base/index_chunks.h"
#include "indexes/phrase/phrase_index.h"
#include "text/lstring/lstring.h"

namespace indexes {
namespace {

// The stored length of the key at `start` (terminator included), or 0 when
// the bytes end before its terminator.
std::size_t StoredKeyLength(const std::uint8_t* bytes, std::size_t size, std::size_t start) {
  if (start >= size) return 0;
  if (bytes[start] == CbLangDependentIndexKeys::kWideKeyMarker) {
    // Steps by whole units from just after the marker, so two zero bytes belonging to neighbouring
    // units do not end the key. F0 41 00 00 00 ends at the unit at 3 and has length 5.
    for (std::size_t at = start + 1; at + 1 < size; at += 2)
      if (bytes[at] == 0 && bytes[at + 1] == 0) return at + 2 - start;
    return 0;
  }
  const void* end = std::memchr(bytes + start, 0, size - start);
  return end == nullptr ? 0 : static_cast<const std::uint8_t*>(end) - bytes + 1 - start;
}

}  // namespace

// --- CbIndexKeys ---

bool CbIndexKeys::Attach(CIndexBase* index) {
  UnloadKeys();
  index_ = index;
  position_ = 0;
  return index != nullptr ? true : NoIndex();
}

void CbIndexKeys::SeekTo(std::int32_t i) {
  // Set even when no keys are loaded, in which case the reader is not moved; so LoadKeys comes
  // before SeekTo.
  position_ = i;
  SeekToKey(i);
}

// --- CbLangDependentIndexKeys ---

bool CbLangDependentIndexKeys::LoadKeys() {
  UnloadKeys();
  if (index_ == nullptr || index_->GetInput() == nullptr) return false;
  input::File& input = *index_->GetInput();
  const auto tree = ReadIndexTree(input);
  const riff::Chunk* list = FindIndexList(*tree, index_->GetPath());
  const riff::Chunk* keys = list != nullptr ? FindListPart(*list, kKeyListTag) : nullptr;
  if (keys == nullptr) return false;
  // The chunk lies inside the file (the chunk reader checks), so its length
  // is bounded by the file's.
  input::Range range = riff::chunkRange(input, *keys);
  // Read into a local buffer first: if the read throws, the object simply stays unloaded.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(range.length()));
  range.readBytes(bytes.data(), bytes.size());
  keyBytes_ = std::move(bytes);
  keys_ =
      std::make_unique<input::MemFile<util::op::Noop>>(keyBytes_.data(), static_cast<io::offset_t>(keyBytes_.size()));
  return true;
}

void CbLangDependentIndexKeys::UnloadKeys() {
  // The reader goes before the bytes it was built on.
  keys_.reset();
  keyBytes_.clear();
}

void CbLangDependentIndexKeys::SeekToKey(std::int32_t i) {
  if (keys_ == nullptr) return;
  keys_->seek(GetKeyOffset(i));
}

char* CbLangDependentIndexKeys::ReadNextKey(char* buffer, std::size_t capacity) {
  if (keys_ == nullptr || index_ == nullptr || position_ >= index_->GetHeaderCount()) return nullptr;
  const std::size_t start = keys_->position();
  const std::size_t length = StoredKeyLength(keyBytes_.data(), keyBytes_.size(), start);
  // Checked before reading, so a refused key leaves both positions where they were.
  if (length == 0 || length > capacity) return nullptr;
  keys_->readBytes(buffer, length);
  ++position_;
  return buffer;
}

bool CbLangDependentIndexKeys::HasNextKey() {
  std::array<char, kKeyBufferBytes> scratch{};
  // The key is consumed: a NextKey after this call gives the one that follows.
  return ReadNextKey(scratch.data(), scratch.size()) != nullptr;
}

CLString* CbLangDependentIndexKeys::NextKey(CLString& key) {
  std::array<char, kKeyBufferBytes> scratch{};
  if (ReadNextKey(scratch.data(), scratch.size()) == nullptr) {
    key.Empty();
    return nullptr;
  }
  // Keys of 16-bit units are not converted on this platform.
  VESTAMAR_PORT_NOTICE();
  key.SetText(0, scratch.data());
  return &key;
}

// --- CPhraseIndexKeys ---

std::uint32_t CPhraseIndexKeys::GetKeyOffset(std::int32_t i) {
  auto* index = dynamic_cast<CPhraseIndex*>(index_);
  std::int32_t keyOffset = 0;
  std::int32_t byteOffset = 0;
  // Without a phrase index the offset stays 0, the start of the key list.
  if (index != nullptr) index->ReadHeader(i, keyOffset, byteOffset);
  return static_cast<std::uint32_t>(keyOffset);
}

}  // namespace indexes
