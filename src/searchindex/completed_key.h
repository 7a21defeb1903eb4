// A data type key with its type in front, for the comparison components.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace SearchUtil {

// A key completed with its data type, ended by a null: on the stack when it
// is short, as nearly every reference is, since a tree search compares keys
// many times.
class CompletedKey {
 public:
  CompletedKey(std::u16string_view type, std::u16string_view key) {
    const std::size_t length = type.size() + key.size();
    char16_t* out = local_;
    if (length >= kLocal) {
      heap_.resize(length + 1);
      out = heap_.data();
    }
    std::copy(type.begin(), type.end(), out);
    std::copy(key.begin(), key.end(), out + type.size());
    out[length] = u'\0';
    text_ = out;
  }
  CompletedKey(const CompletedKey&) = delete;
  CompletedKey& operator=(const CompletedKey&) = delete;
  const char16_t* c_str() const { return text_; }

 private:
  static constexpr std::size_t kLocal = 96;
  char16_t local_[kLocal];
  std::u16string heap_;
  const char16_t* text_ = nullptr;
};

}  // namespace SearchUtil
