// Growable arrays of hit records. They grow by an explicit step (an
// operator grows its arrays 2048 hits at a time) and are trimmed with
// FreeExtra once complete.
#pragma once

#include <cstdint>
#include <memory>

#include "core/collections/object.h"
#include "search/textquery/search_hit.h"

namespace KardoRes {

template <class Hit, MFCObjectType TypeCode>
class CHitArray : public CObject {
 public:
  CHitArray() = default;
  CHitArray(const CHitArray&) = delete;
  CHitArray& operator=(const CHitArray&) = delete;

  MFCObjectType GetObjectType() const override { return TypeCode; }

  int32_t GetSize() const { return size_; }
  int32_t GetCapacity() const { return capacity_; }

  // A growBy other than -1 is kept first. Size 0 frees the buffer; a
  // buffer too small for newSize grows to at least capacity + growBy.
  // Throws std::out_of_range for a negative size, std::length_error past
  // a 32-bit count.
  void SetSize(int32_t newSize, int32_t growBy = -1);
  // Cuts the capacity down to the size.
  void FreeExtra();

  // i must lie below the size.
  Hit& ElementAt(int32_t i) { return data_[i]; }
  const Hit& ElementAt(int32_t i) const { return data_[i]; }

 private:
  void Reallocate(int32_t newCapacity);

  std::unique_ptr<Hit[]> data_;
  int32_t size_ = 0;
  int32_t capacity_ = 0;
  int32_t growBy_ = 0;
};

class CSearchHitArray : public CHitArray<SearchWordHit, MFCObjectType::SearchHitArray> {};
class CBibleSearchHitArray : public CHitArray<SearchVerseHit, MFCObjectType::BibleSearchHitArray> {};

}  // namespace KardoRes
