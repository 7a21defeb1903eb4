// A scripture scheme: a numbering of a resource that is not keyed to Bible
// verses, with a fixed list of numbered fields (for example book, chapter and
// verse, or a hierarchy of its own). Some fields name their values with
// labels. Schemes are read from ".VSR" chunk files of form "VSRF".
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/collections/object.h"
#include "core/collections/string_maps.h"

namespace input {
class File;
}

namespace refs {

class CScrScheme : public CObject {
 public:
  // Bit of a field's flags: the field has labels.
  static constexpr std::uint32_t kFieldHasLabels = 1;

  using Version = std::array<std::uint16_t, 4>;

  CScrScheme() = default;
  ~CScrScheme() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::ScrScheme; }

  // The value at the head of the scheme record; nothing here reads it.
  std::uint32_t GetValue() const { return value_; }
  const std::string& GetDisplayName() const { return displayName_; }
  // The scheme's name in the table and in reference texts.
  const std::string& GetKeyName() const { return keyName_; }
  const Version& GetVersion() const { return version_; }

  int GetFieldCount() const { return static_cast<int>(fields_.size()); }
  std::uint32_t GetFieldFlags(int field) const { return fields_.at(static_cast<std::size_t>(field)).flags; }
  const std::string& GetFieldName(int field) const { return fields_.at(static_cast<std::size_t>(field)).name; }
  // The labels of a field by value; null for a field without labels.
  const CMapDWordToStringPtr* GetFieldLabels(int field) const {
    return fields_.at(static_cast<std::size_t>(field)).labels.get();
  }

  // Reads one ".VSR" file. True when its "scrs" chunk was found and read;
  // false, with the scheme unchanged, when the file has none. Throws the file
  // and chunk-file errors, and MapFormatError for contents that break the
  // format's rules; the scheme is then unchanged.
  bool Load(const std::filesystem::path& path);
  bool Load(input::File& file);

 private:
  struct Field {
    std::uint32_t flags = 0;
    std::string name;
    std::unique_ptr<CMapDWordToStringPtr> labels;
  };

  std::uint32_t value_ = 0;
  std::string displayName_;
  std::string keyName_;
  Version version_{};
  std::vector<Field> fields_;
};

}  // namespace refs
