// A reference that remembers its reference map. Loaded maps stay valid for the
// whole run, even across reloads (bible_reference_data.h), so the map is never
// owned.
#pragma once

#include <string_view>

#include "refs/ref/ref.h"

namespace refs {

class CExtRef : public CRef {
 public:
  // Number 0 in the default map.
  CExtRef();
  CExtRef(RefNumber number, const CRefMap* map) : CRef(number), map_(map) {}
  CExtRef(const CExtRef&) = default;
  CExtRef& operator=(const CExtRef&) = default;

  MFCObjectType GetObjectType() const override { return MFCObjectType::ExtRef; }

  const CRefMap* GetRefMap() const { return map_; }
  // The map of that name; an empty name, "Default" and a name no map carries
  // give the default map.
  void SetRefMap(std::string_view mapName);

  // True when the number is a verse of the reference's map.
  bool IsValid() const;

  using CRef::ParseDisplayText;
  // Reads a display text in the map, or in the map named by a leading
  // "[name]", with the default book names; the map read in becomes the
  // reference's map.
  int32_t ParseDisplayText(std::string_view text, const CRefMap* map);

  int32_t Forward(int count) { return StepReferenceForward(*this, count, map_); }
  int32_t Back(int count) { return StepReferenceBack(*this, count, map_); }
  CExtRef Plus(int count) const;

  // Leaves a valid number alone, otherwise takes the nearest valid number
  // (the lower one on a tie), or 0 when the map has none. False without a map.
  bool SnapToValid(const CRefMap* map);

 private:
  const CRefMap* map_ = nullptr;
};

}  // namespace refs
