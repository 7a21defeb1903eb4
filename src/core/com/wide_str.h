// Text across interfaces: NUL-terminated 16-bit UTF-16 arrays. Text handed
// out is a new copy made with array new, which the receiver frees with array
// delete (or keeps in a WideStrArrayHolder). A null source counts as empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

// Copies `source` with its terminator into `destination` (which must have
// room) and returns `destination`.
char16_t* WideStrCopy(char16_t* destination, const char16_t* source);

// A new array holding a copy of `source`; null only when allocation fails.
char16_t* WideStrDup(const char16_t* source);

// WideStrDup that throws E_OUTOFMEMORY (as a long) instead of returning null.
char16_t* WideStrDupOrThrow(const char16_t* source);

// A new array holding the UTF-16 form of `utf8` and a terminator (decoded 0
// units dropped); throws std::bad_alloc when none can be made.
char16_t* NewWideText(std::string_view utf8);

// A new array of count + 1 units holding `source`, for callers that know the
// length already. At most `count` units are copied, so a short count gives a
// cut copy instead of a write past the array. Null when allocation fails.
char16_t* WideStrDupSized(const char16_t* source, std::size_t count);

// Owns one received text and frees it with array delete.
class WideStrArrayHolder {
 public:
  WideStrArrayHolder() = default;
  explicit WideStrArrayHolder(char16_t* text) noexcept : text_(text) {}
  WideStrArrayHolder(WideStrArrayHolder&& other) noexcept : text_(other.release()) {}
  WideStrArrayHolder& operator=(WideStrArrayHolder&& other) noexcept {
    reset(other.release());
    return *this;
  }
  WideStrArrayHolder(const WideStrArrayHolder&) = delete;
  WideStrArrayHolder& operator=(const WideStrArrayHolder&) = delete;
  ~WideStrArrayHolder() { delete[] text_; }

  char16_t* get() const noexcept { return text_; }
  // The text, empty when none is held.
  std::u16string_view view() const noexcept {
    return text_ != nullptr ? std::u16string_view(text_) : std::u16string_view();
  }
  char16_t* release() noexcept {
    char16_t* text = text_;
    text_ = nullptr;
    return text;
  }
  void reset(char16_t* text = nullptr) noexcept {
    if (text != text_) delete[] text_;
    text_ = text;
  }
  // Frees any held text and gives the slot to an out-parameter:
  //   object->GetName(holder.receive());
  char16_t** receive() noexcept {
    reset();
    return &text_;
  }

 private:
  char16_t* text_ = nullptr;
};

// Builds a result that crosses the component edge owned: every text and text
// list made here belongs to the builder until handOut(), so a result that
// fails half-way frees all it made and hands out nothing. The out-parameters
// are written only once the whole result is made.
//
//   WideStrResultBuilder made;
//   std::vector<char16_t*> names;
//   for (const Item& item : items) names.push_back(made.text(item.name));  // may throw
//   std::copy(names.begin(), names.end(), out);
//   made.handOut();
class WideStrResultBuilder {
 public:
  WideStrResultBuilder() = default;
  WideStrResultBuilder(const WideStrResultBuilder&) = delete;
  WideStrResultBuilder& operator=(const WideStrResultBuilder&) = delete;
  WideStrResultBuilder(WideStrResultBuilder&&) noexcept = default;
  WideStrResultBuilder& operator=(WideStrResultBuilder&&) noexcept = default;
  ~WideStrResultBuilder() = default;

  // A new copy of `text` (cut at an embedded NUL); throws E_OUTOFMEMORY as a
  // long when none can be made.
  char16_t* text(std::u16string_view text);
  // A new array of `slots` null texts, for a list whose texts come from
  // text(); handed out (and freed with array delete) like a text.
  const char16_t** list(std::size_t slots);
  // Gives up everything made: from now on the receiver owns it.
  void handOut() noexcept;

 private:
  std::vector<WideStrArrayHolder> texts_;
  std::vector<std::unique_ptr<const char16_t*[]>> lists_;
};

// Owns a list of texts as the interfaces hand them out: an array made with
// array new whose `size()` slots each hold a text of its own (or null). Frees
// every text, then the array.
class WideStrListHolder {
 public:
  WideStrListHolder() = default;
  // A new array of `slots` null texts, to fill and then release.
  explicit WideStrListHolder(std::uint32_t slots) : texts_(new char16_t*[slots]()), count_(slots) {}
  // Takes over an array received with its count.
  WideStrListHolder(char16_t** texts, std::uint32_t count) noexcept : texts_(texts), count_(count) {}
  WideStrListHolder(const WideStrListHolder&) = delete;
  WideStrListHolder& operator=(const WideStrListHolder&) = delete;
  ~WideStrListHolder() { reset(); }

  // The two out-parameters of an operation that hands out a list:
  //   strings->GetStrings(0, n, list.textsSlot(), list.countSlot());
  char16_t*** textsSlot() noexcept {
    reset();
    return &texts_;
  }
  std::uint32_t* countSlot() noexcept { return &count_; }

  char16_t*& operator[](std::uint32_t i) noexcept { return texts_[i]; }
  const char16_t* const* get() const noexcept { return texts_; }
  std::uint32_t size() const noexcept { return texts_ != nullptr ? count_ : 0; }
  char16_t** release() noexcept {
    count_ = 0;
    return std::exchange(texts_, nullptr);
  }
  void reset() noexcept {
    if (texts_ != nullptr) {
      for (std::uint32_t i = 0; i < count_; ++i) delete[] texts_[i];
      delete[] texts_;
    }
    texts_ = nullptr;
    count_ = 0;
  }

 private:
  char16_t** texts_ = nullptr;
  std::uint32_t count_ = 0;
};
