// Arrays of values in the style of the classic Windows class library: an
// explicit capacity that grows by a rule of its own (see GrownArrayCapacity),
// signed 32-bit indexes and counts, and a type code for CObject.
//
// Elements are constructed, moved and destroyed as C++ objects, so the array
// holds strings as safely as plain values; new slots are value-initialised
// (plain values start as zero). Indexes are checked: a bad one throws
// std::out_of_range.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "core/collections/array_growth.h"
#include "core/collections/object.h"

template <class Type, class ArgType, MFCObjectType TypeCode>
class CArray : public CObject {
 public:
  CArray() = default;
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;
  ~CArray() override { SetSize(0); }

  MFCObjectType GetObjectType() const override { return TypeCode; }

  int32_t GetSize() const { return size_; }
  int32_t GetCapacity() const { return capacity_; }
  int32_t GetGrowBy() const { return growBy_; }
  bool IsEmpty() const { return size_ == 0; }

  // newSize >= 0; a growBy of -1 keeps the current one.
  void SetSize(int32_t newSize, int32_t growBy = -1);

  const Type& GetAt(int32_t i) const { return data_[Checked(i)]; }
  Type& ElementAt(int32_t i) { return data_[Checked(i)]; }
  Type& operator[](int32_t i) { return ElementAt(i); }
  const Type& operator[](int32_t i) const { return GetAt(i); }
  void SetAt(int32_t i, ArgType element) { data_[Checked(i)] = element; }

  // Grows the array to i + 1 elements when i is not below the size.
  Type& SetAtGrow(int32_t i, ArgType element);

  // Inserts count copies of element before index i; an index at or past the
  // end first grows the array to i elements.
  void InsertAt(int32_t i, ArgType element, int32_t count = 1);

  void RemoveAt(int32_t i, int32_t count = 1);
  void RemoveAll() { SetSize(0); }

  // Cuts the capacity down to the size; an empty array gives up its buffer.
  void FreeExtra();

 private:
  static constexpr bool kMoveBytes = std::is_trivially_copyable_v<Type>;

  size_t Checked(int32_t i) const {
    if (i < 0 || i >= size_) throw std::out_of_range("array index out of range");
    return static_cast<size_t>(i);
  }
  void Reallocate(int32_t newCapacity);

  Type* data_ = nullptr;
  int32_t size_ = 0;
  int32_t capacity_ = 0;
  int32_t growBy_ = 0;
};

template <class Type, class ArgType, MFCObjectType TypeCode>
void CArray<Type, ArgType, TypeCode>::Reallocate(int32_t newCapacity) {
  std::allocator<Type> allocator;
  Type* fresh = allocator.allocate(static_cast<size_t>(newCapacity));
  if (data_ != nullptr) {
    if constexpr (kMoveBytes) {
      std::memcpy(static_cast<void*>(fresh), data_, sizeof(Type) * static_cast<size_t>(size_));
    } else {
      static_assert(std::is_nothrow_move_constructible_v<Type>);
      std::uninitialized_move(data_, data_ + size_, fresh);
      std::destroy(data_, data_ + size_);
    }
    allocator.deallocate(data_, static_cast<size_t>(capacity_));
  }
  data_ = fresh;
  capacity_ = newCapacity;
}

template <class Type, class ArgType, MFCObjectType TypeCode>
void CArray<Type, ArgType, TypeCode>::SetSize(int32_t newSize, int32_t growBy) {
  if (newSize < 0) throw std::out_of_range("negative array size");
  if (growBy != -1) growBy_ = growBy;
  if (newSize == 0) {
    if (data_ != nullptr) {
      std::destroy(data_, data_ + size_);
      std::allocator<Type>().deallocate(data_, static_cast<size_t>(capacity_));
    }
    data_ = nullptr;
    size_ = capacity_ = 0;
    return;
  }
  if (data_ == nullptr) {
    Reallocate(newSize);
  } else if (newSize > capacity_) {
    Reallocate(GrownArrayCapacity(size_, capacity_, newSize, growBy_));
  }
  if (newSize > size_) {
    std::uninitialized_value_construct(data_ + size_, data_ + newSize);
  } else {
    std::destroy(data_ + newSize, data_ + size_);
  }
  size_ = newSize;
}

template <class Type, class ArgType, MFCObjectType TypeCode>
Type& CArray<Type, ArgType, TypeCode>::SetAtGrow(int32_t i, ArgType element) {
  if (i < 0) throw std::out_of_range("array index out of range");
  Type value(element);  // element may live in this array, which may move
  if (i >= size_) SetSize(i + 1);
  data_[i] = std::move(value);
  return data_[i];
}

template <class Type, class ArgType, MFCObjectType TypeCode>
void CArray<Type, ArgType, TypeCode>::InsertAt(int32_t i, ArgType element, int32_t count) {
  if (i < 0 || count < 0) throw std::out_of_range("array index out of range");
  if (count == 0) return;
  Type value(element);  // element may live in this array, which may move
  if (i < size_) {
    const int32_t oldSize = size_;
    SetSize(oldSize + count);
    std::move_backward(data_ + i, data_ + oldSize, data_ + oldSize + count);
  } else {
    SetSize(i + count);
  }
  std::fill(data_ + i, data_ + i + count, value);
}

template <class Type, class ArgType, MFCObjectType TypeCode>
void CArray<Type, ArgType, TypeCode>::RemoveAt(int32_t i, int32_t count) {
  if (i < 0 || count < 0 || count > size_ - i) throw std::out_of_range("array range out of range");
  std::move(data_ + i + count, data_ + size_, data_ + i);
  std::destroy(data_ + size_ - count, data_ + size_);
  size_ -= count;
}

template <class Type, class ArgType, MFCObjectType TypeCode>
void CArray<Type, ArgType, TypeCode>::FreeExtra() {
  if (size_ == capacity_) return;
  if (size_ == 0) {
    SetSize(0);
    return;
  }
  Reallocate(size_);
}

using CDWordArray = CArray<uint32_t, uint32_t, MFCObjectType::DWordArray>;
using CWordArray = CArray<uint16_t, uint16_t, MFCObjectType::WordArray>;
using CPtrArray = CArray<void*, void*, MFCObjectType::PtrArray>;
