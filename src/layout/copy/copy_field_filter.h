// The clipboard writer's selection of text by field: only text whose fields
// share a bit with the mask is written. Text left out leaves behind at most
// a line feed and a space, written before the next text that is selected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/unicode/ustring.h"

class CCopyFieldFilter {
 public:
  // The mask holds one bit per field of the title's field list.
  explicit CCopyFieldFilter(std::uint32_t mask) : mask_(mask) {}

  std::uint32_t GetMask() const { return mask_; }

  // The fields of the text being written; the stack keeps its first entry.
  void Push(std::uint32_t fields) { stack_.push_back(fields); }
  void Pop() {
    if (stack_.size() > 1) stack_.pop_back();
  }
  std::uint32_t GetCurrentFields() const { return stack_.back(); }
  std::size_t GetDepth() const { return stack_.size(); }

  bool LeavesOut() const { return (stack_.back() & mask_) == 0; }

  // Feeds the pending separators from text that is left out: a line feed
  // unless they begin with one, then a space unless they begin with a space
  // or a line feed; never more than two units.
  void NoteSkippedText(const char16_t* text, std::size_t count);
  // A paragraph end replaces them.
  void ReplaceSeparators(const char16_t* text, std::size_t count);
  const unicode::ustring& GetSeparators() const { return separators_; }
  void ClearSeparators() { separators_.clear(); }

 private:
  std::uint32_t mask_;
  std::vector<std::uint32_t> stack_{0};
  unicode::ustring separators_;
};
