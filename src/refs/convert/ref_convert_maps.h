// The table of reference conversion maps read from the ".RCM" files.
#pragma once

#include <cstdint>
#include <filesystem>

#include "core/collections/ob_array.h"
#include "refs/convert/ref_convert_map.h"

namespace refs {

class CRefConvertMaps : public CObject {
 public:
  CRefConvertMaps() = default;
  CRefConvertMaps(const CRefConvertMaps&) = delete;
  CRefConvertMaps& operator=(const CRefConvertMaps&) = delete;
  ~CRefConvertMaps() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::RefConvertMaps; }

  int32_t GetCount() const { return maps_.GetSize(); }
  // Two per file, in listing order: the file's first "data" chunk, then its second.
  const CRefConvertMap& MapAt(int32_t index) const { return *static_cast<const CRefConvertMap*>(maps_.GetAt(index)); }
  const CRefConvertGraph& GetGraph() const { return graph_; }

  // Empties the table, then reads every ".RCM" file of the folder. A file that
  // cannot be read is logged and skipped; one without a second "data" chunk is
  // dropped silently. Returns the number of maps held.
  int32_t Load(const std::filesystem::path& folder);

  void RemoveAllMaps();

 private:
  CObArray2 maps_;
  CRefConvertGraph graph_;
};

}  // namespace refs
