// Reference conversion maps: pairs of reference numbers, each a verse of one
// versification map and the corresponding verse of another. A ".RCM" file
// (chunk form "VMAP") holds two of them, one per "data" chunk.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/collections/array.h"
#include "core/collections/ob_array.h"
#include "refs/maps/ref_codes.h"

namespace input {
class File;
}

namespace refs {

class CRefConvertMap : public CObject {
 public:
  using Version = std::array<std::uint16_t, 4>;

  MFCObjectType GetObjectType() const override { return MFCObjectType::RefConvertMap; }

  const std::string& GetFirstMapName() const { return firstMapName_; }
  const std::string& GetSecondMapName() const { return secondMapName_; }
  // Only the first map of a file receives the file's version.
  const Version& GetVersion() const { return version_; }

  int32_t GetCount() const { return firstNumbers_.GetSize(); }
  // Entry i of the pair list: a number in the first map, and the number of the
  // corresponding verse in the second. Indexes are checked.
  RefNumber GetFirstNumber(int32_t index) const { return firstNumbers_.GetAt(index); }
  RefNumber GetSecondNumber(int32_t index) const { return secondNumbers_.GetAt(index); }

  // Reads a ".RCM" file into this map (first "data" chunk) and `second`
  // (second "data" chunk). True when the file has a second "data" chunk.
  // Throws the file and chunk-file errors, and MapFormatError for a bad
  // pair count; both maps are then unchanged.
  bool Load(const std::filesystem::path& path, CRefConvertMap& second);
  bool Load(input::File& file, CRefConvertMap& second);

 private:

  std::string firstMapName_;
  std::string secondMapName_;
  CWordArray firstNumbers_;
  CWordArray secondNumbers_;
  Version version_{};
};

// A graph over the conversion maps; kept for the file table's shape, never filled.
class CRefConvertGraph : public CObArray2 {
 public:
  MFCObjectType GetObjectType() const override { return MFCObjectType::RefConvertGraph; }
};

}  // namespace refs
