// Key enumerators of the word and Bible-word indexes. Those indexes read
// nothing here, so every key's offset is 0; attaching keeps the index (the
// base does), and loading finds no list to copy.
#pragma once

#include <cstdint>

#include "indexes/keys/index_keys.h"

namespace indexes {

class CWordIndexKeys : public CbLangDependentIndexKeys {
 public:
  MFCObjectType GetObjectType() const override { return MFCObjectType::WordIndexKeys; }
  std::uint32_t GetKeyOffset(std::int32_t /*i*/) override { return 0; }
};

class CBibleWordIndexKeys : public CWordIndexKeys {};

}  // namespace indexes
