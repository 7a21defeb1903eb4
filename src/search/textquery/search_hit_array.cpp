/*
 * Keeps hits in one contiguous buffer whose capacity may exceed its size, so that an operator can
 * append without reallocating for each hit. A reallocation moves the hits, so pointers to them do
 * not survive it.
 */
#include "search/textquery/search_hit_array.h"

#include <algorithm>
#include <stdexcept>

namespace KardoRes {

template <class Hit, MFCObjectType TypeCode>
void CHitArray<Hit, TypeCode>::Reallocate(int32_t newCapacity) {
  auto fresh = std::make_unique_for_overwrite<Hit[]>(static_cast<size_t>(newCapacity));
  std::copy(data_.get(), data_.get() + std::min(size_, newCapacity), fresh.get());
  data_ = std::move(fresh);
  capacity_ = newCapacity;
}

template <class Hit, MFCObjectType TypeCode>
void CHitArray<Hit, TypeCode>::SetSize(int32_t newSize, int32_t growBy) {
  if (newSize < 0) throw std::out_of_range("negative hit array size");
  if (growBy != -1) growBy_ = growBy;
  if (newSize == 0) {
    data_.reset();
    size_ = capacity_ = 0;
    return;
  }
  if (data_ == nullptr) {
    Reallocate(newSize);
  } else if (capacity_ < newSize) {
    // With capacity 2048, a step of 2048 and a new size of 2049, the buffer grows to 4096.
    const int64_t grown = std::max<int64_t>(int64_t{capacity_} + std::max(growBy_, 0), newSize);
    if (grown > INT32_MAX) throw std::length_error("hit array too large");
    Reallocate(static_cast<int32_t>(grown));
  }
  // Set last, because Reallocate copies by the old size.
  size_ = newSize;
}

template <class Hit, MFCObjectType TypeCode>
void CHitArray<Hit, TypeCode>::FreeExtra() {
  if (capacity_ <= size_) return;
  if (size_ == 0) {
    data_.reset();
    capacity_ = 0;
    return;
  }
  Reallocate(size_);
}

template class CHitArray<SearchWordHit, MFCObjectType::SearchHitArray>;
template class CHitArray<SearchVerseHit, MFCObjectType::BibleSearchHitArray>;

}  // namespace KardoRes
