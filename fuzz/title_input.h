// Fuzz input read as a title: a u32 (little-endian) byte count n, then n
// bytes of title file ("GTTL") and the rest as its book index ("BIDX"). A
// count past the input takes all of it as the title. The reference maps are
// loaded once, so that book indexes open; article records are limited to
// 1 MiB.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "files/input/mem_file.h"
#include "layout/title/title.h"
#include "refs/system/bible_reference_data.h"

struct TitleInput {
  TitleInput(const std::uint8_t* data, std::size_t size) {
    static const bool loaded = refs::LoadBibleReferenceData();
    (void)loaded;
    std::uint32_t split = 0;
    if (size >= 4) std::memcpy(&split, data, 4);
    const std::size_t rest = size >= 4 ? size - 4 : 0;
    const std::size_t titleBytes = split < rest ? split : rest;
    title.assign(data + (size - rest), data + (size - rest) + titleBytes);
    index.assign(data + (size - rest) + titleBytes, data + size);
    titleFile = std::make_unique<input::MemFile<util::op::Noop>>(title.data(), title.size());
    indexFile = std::make_unique<input::MemFile<util::op::Noop>>(index.data(), index.size());
    object = std::make_unique<CTitle>(titleFile.get(), indexFile.get());
    object->SetMaxArticleBytes(1u << 20);
  }

  // The input as written: the count, the title, the index.
  static std::vector<std::uint8_t> Join(const std::vector<std::uint8_t>& title, const std::vector<std::uint8_t>& index) {
    // Sized at once: growing a 4-byte vector trips GCC 12's -Warray-bounds.
    std::vector<std::uint8_t> bytes(4 + title.size() + index.size());
    const auto n = static_cast<std::uint32_t>(title.size());
    std::memcpy(bytes.data(), &n, 4);
    std::copy(title.begin(), title.end(), bytes.begin() + 4);
    std::copy(index.begin(), index.end(), bytes.begin() + 4 + static_cast<std::ptrdiff_t>(title.size()));
    return bytes;
  }

  std::vector<std::uint8_t> title;
  std::vector<std::uint8_t> index;
  std::unique_ptr<input::MemFile<util::op::Noop>> titleFile;
  std::unique_ptr<input::MemFile<util::op::Noop>> indexFile;
  std::unique_ptr<CTitle> object;
};
