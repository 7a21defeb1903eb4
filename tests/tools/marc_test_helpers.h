// Shared by the MARC tests: a record kept in a buffer of exactly its size, so
// the sanitizer sees any read past the bytes given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/metadata/marc_record.h"

namespace vestamar::test {

struct AttachedRecord {
  explicit AttachedRecord(const std::string& bytes) : storage(bytes.begin(), bytes.end()) {
    attached = record.Attach(storage.empty() ? nullptr : storage.data(), storage.size());
  }
  std::vector<std::uint8_t> storage;
  MarcUtil::CMarcRecord record;
  bool attached = false;
};

}  // namespace vestamar::test
