#include "core/utility/text_list.h"

#include <algorithm>
#include <iterator>

#include "core/com/wide_str.h"

namespace Utility {
namespace {

bool SameText(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    if (*a != *b)
      return false;
    if (*a == 0)
      return true;
  }
}

}  // namespace

void TextList::Add(const char16_t* text, int32_t index) {
  Text copy(WideStrDupOrThrow(text));
  size_t position;
  if (index <= 0)
    position = 0;
  else if (static_cast<uint32_t>(index) >= size())
    position = texts_.size();
  else
    position = static_cast<size_t>(index);
  texts_.insert(texts_.begin() + static_cast<std::ptrdiff_t>(position), std::move(copy));
}

void TextList::Remove(int32_t index) {
  if (index < 0 || static_cast<uint32_t>(index) >= size())
    return;
  texts_.erase(texts_.begin() + index);
}

uint32_t TextList::IndexOf(const char16_t* text) const {
  const char16_t* wanted = text ? text : u"";
  for (uint32_t i = 0; i < size(); ++i) {
    // A null element is no text at all, so it matches nothing.
    if (texts_[i] && SameText(texts_[i].get(), wanted))
      return i;
  }
  return size();
}

char16_t** TextList::CopyRange(uint32_t start, uint32_t count, uint32_t& returned) const {
  const uint32_t first = std::min(start, size());
  const uint32_t taken = std::min(size() - first, count);
  std::vector<Text> copies;
  copies.reserve(taken);
  for (uint32_t i = 0; i < taken; ++i)
    copies.emplace_back(WideStrDupOrThrow(texts_[first + i].get()));
  // Allocated even when empty: the receiver always has an array to free.
  std::unique_ptr<char16_t*[]> array(new char16_t*[taken]());
  for (uint32_t i = 0; i < taken; ++i)
    array[i] = copies[i].release();
  returned = taken;
  return array.release();
}

uint32_t TextList::Splice(uint32_t start, uint32_t removeCount, uint32_t insertCount) {
  const uint32_t first = std::min(start, size());
  const uint32_t removed = std::min(size() - first, removeCount);
  const auto at = texts_.begin() + first;
  if (removed > insertCount)
    texts_.erase(at + insertCount, at + removed);
  else if (removed < insertCount) {
    std::vector<Text> blanks(insertCount - removed);
    texts_.insert(at + removed, std::make_move_iterator(blanks.begin()),
                  std::make_move_iterator(blanks.end()));
  }
  return first;
}

void TextList::Replace(uint32_t start, uint32_t removeCount, uint32_t insertCount,
                       const char16_t* const* texts) {
  std::vector<Text> copies;
  copies.reserve(insertCount);
  for (uint32_t i = 0; i < insertCount; ++i)
    copies.emplace_back(WideStrDupOrThrow(texts[i]));
  const uint32_t first = Splice(start, removeCount, insertCount);
  for (uint32_t i = 0; i < insertCount; ++i)
    texts_[first + i] = std::move(copies[i]);
}

void TextList::ReplaceAttach(uint32_t start, uint32_t removeCount, uint32_t insertCount,
                             char16_t** texts) {
  const uint32_t first = Splice(start, removeCount, insertCount);
  for (uint32_t i = 0; i < insertCount; ++i) {
    texts_[first + i].reset(texts[i]);
    texts[i] = nullptr;
  }
}

}  // namespace Utility
