// Scratch space for one conversion: 1024 bytes on the stack, a heap block for
// longer texts. Kept per call so that strings can be converted on several
// threads at once.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

namespace lstring::detail {

template <class T>
class ScratchBlock {
 public:
  static constexpr std::size_t kLocalBytes = 1024;

  explicit ScratchBlock(std::size_t items) {
    if (items > local_.size()) {
      heap_ = std::make_unique<T[]>(items);
      data_ = heap_.get();
    }
  }
  ScratchBlock(const ScratchBlock&) = delete;
  ScratchBlock& operator=(const ScratchBlock&) = delete;

  T* data() { return data_; }

 private:
  std::array<T, kLocalBytes / sizeof(T)> local_{};
  std::unique_ptr<T[]> heap_;
  T* data_ = local_.data();
};

}  // namespace lstring::detail
