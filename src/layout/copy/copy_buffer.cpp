/*
 * A growable byte block on the malloc heap. Append makes room through Reserve, which enlarges the
 * block by fixed steps or by doubling as growth_ says; Assign is an Append from length 0 that
 * keeps the capacity. After Free, Append and Assign do nothing.
 */
#include "layout/copy/copy_buffer.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "core/log/assertion.h"

namespace {

constexpr std::uint64_t kStep = CCopyBlock::kInitialBytes;
// Beyond this no size computed below can overflow.
constexpr std::uint64_t kMaxBytes = std::numeric_limits<std::uint64_t>::max() / 4;

[[noreturn]] void FailGrowth() {
  AssertionInfo info("tmpPtr != 0", __FILE__, __LINE__);
  ReportAssertion(info);
  throw std::bad_alloc();
}

}  // namespace

CCopyBlock::CCopyBlock(CopyGrowth growth) : growth_(growth) {
  data_ = static_cast<std::uint8_t*>(std::malloc(kInitialBytes));
  if (data_ == nullptr) FailGrowth();
  capacity_ = kInitialBytes;
}

CCopyBlock::~CCopyBlock() { std::free(data_); }

void CCopyBlock::Reserve(std::size_t needed) {
  if (needed <= capacity_) return;
  if (needed > kMaxBytes || needed > std::numeric_limits<std::size_t>::max() / 4) FailGrowth();
  std::uint64_t size = 0;
  if (growth_ == CopyGrowth::kSteps1024) {
    const std::uint64_t missing = needed - capacity_;
    // One missing byte adds one step and exactly kStep missing bytes add two, so the new size is
    // always above what is needed.
    size = capacity_ + (missing / kStep + 1) * kStep;
  } else {
    // After Free the capacity is 0, which doubling would never raise, so growth starts from kStep.
    size = capacity_ < kStep ? kStep : capacity_;
    while (size < needed) size *= 2;
  }
  auto* grown = static_cast<std::uint8_t*>(std::realloc(data_, static_cast<std::size_t>(size)));
  // A failed realloc leaves the old block allocated, so data_ must keep it until this check has
  // passed.
  if (grown == nullptr) FailGrowth();
  data_ = grown;
  capacity_ = size;
}

void CCopyBlock::Append(const void* bytes, std::size_t count) {
  if (count == 0 || data_ == nullptr) return;
  // Compared by subtraction, because length_ + count could wrap before a check of the sum.
  if (count > kMaxBytes - length_) FailGrowth();
  Reserve(static_cast<std::size_t>(length_ + count));
  std::memcpy(data_ + length_, bytes, count);
  length_ += count;
}

void CCopyBlock::Assign(const void* bytes, std::size_t count) {
  if (data_ == nullptr) return;
  length_ = 0;
  Append(bytes, count);
}

void CCopyBlock::Free() {
  std::free(data_);
  data_ = nullptr;
  length_ = 0;
  capacity_ = 0;
}
