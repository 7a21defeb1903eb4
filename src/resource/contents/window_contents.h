// The table of contents the resource window works with: the outline, the
// page scripting bridge's contents object and the display-side resource
// object (for the label of a position) call it directly. An entry is a
// header number of the title's article index, the root -1. The tree is that
// of contents_headers.h; unlike the library's table of contents, every entry
// is answered, in the title's range or not, and there are no result codes.
// Errors of the index file pass by exception (util::RuntimeError).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/interfaces/resource.h"
#include "core/unicode/ustring.h"
#include "indexes/position/position_string.h"
#include "resource/contents/contents_headers.h"

namespace indexes {
class ITitleBook;
}

class WindowContents {
 public:
  WindowContents() = default;
  virtual ~WindowContents() = default;
  WindowContents(const WindowContents&) = delete;
  WindowContents& operator=(const WindowContents&) = delete;

  // Attaches an open title and computes the range. A null title is reported
  // to the assertion handler ("m_pTitle") and leaves the object without one.
  void SetTitle(indexes::ITitleBook* title);
  void GetRange(std::int32_t& first, std::int32_t& last) const;
  void GetRootEntry(std::int32_t& entry) const;

  // Writes the children of the entry into list[count], list[count + 1], ...
  // raising count per child and stopping when count reaches the list's size
  // (a count already there writes nothing).
  void GetChildren(std::int32_t entry, std::span<std::int32_t> list, std::size_t& count);
  // Writes the parent, its parent and so on, ending with -1, as far as the
  // list holds them; count is the number written. An empty list or the root
  // writes nothing and leaves count as it was.
  void GetParents(std::int32_t entry, std::span<std::int32_t> list, std::size_t& count);
  // 0 with the entry whose title covers the position, 1 (entry -1) when the
  // text names no place of the title.
  int GetEntryFromPosition(const char16_t* position, std::int32_t& entry);
  // One record per entry, in order, as far as `records` reaches.
  void GetEntryInfo(std::span<const std::int32_t> entries, std::uint32_t fieldMask,
                    std::span<ContentsEntryInfo> records);
  std::int32_t GetChildCount(std::int32_t entry);
  bool HasChildren(std::int32_t entry);

  // The position string parsed against the title; a text that does not
  // parse leaves the position as constructed.
  HvrUtil::CPositionString ParseContentsPosition(const char16_t* position) const;
  // A label without its language tags; null gives empty.
  static unicode::ustring GetPlainLabel(const char16_t* label);

  // The header walker, for what the display-side resource object shares.
  contents::ContentsHeaders& Headers() { return headers_; }

 private:
  contents::ContentsHeaders headers_;
};
