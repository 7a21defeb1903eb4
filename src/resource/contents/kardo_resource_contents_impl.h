// The table of contents of a resource opened through the resource driver,
// answering IQelResourceContents over the tree of contents_headers.h. It is
// a base of the resource object, which attaches the title once it is open;
// made by its ProgID it has no title, and every operation but GetRootEntry
// fails (E_FAIL) until one is attached.
//
// Result codes: 0 success; 1 nothing there (an entry outside the title's
// range, a position that names no place); E_OUTOFMEMORY; E_FAIL for every
// other failure, invalid arguments and errors of the index file included.
#pragma once

#include <cstdint>

#include "core/com/component.h"
#include "core/interfaces/resource.h"
#include "resource/contents/contents_headers.h"

namespace indexes {
class ITitleBook;
}

namespace KardoRes {

class CKardoResourceContentsImpl : public Component<CKardoResourceContentsImpl, IQelResourceContents> {
 public:
  CKardoResourceContentsImpl() = default;
  virtual ~CKardoResourceContentsImpl() = default;

  HRESULT GetRootEntry(ContentsEntry* entry) override;
  // The root lists the top-level entries; any other entry from first to last
  // its children. Nothing is written once *count has reached the capacity.
  HRESULT GetChildren(ContentsEntry entry, std::uint32_t capacity, ContentsEntry* entries,
                      std::uint32_t* count) override;
  HRESULT GetParents(ContentsEntry entry, std::uint32_t capacity, ContentsEntry* entries,
                     std::uint32_t* count) override;
  HRESULT GetEntryFromPosition(const char16_t* position, std::uint32_t reserved, ContentsEntry* entry) override;
  HRESULT GetEntryInfo(std::uint32_t count, const ContentsEntry* entries, std::uint32_t reserved,
                       std::uint32_t fieldMask, ContentsEntryInfo* infos) override;

  // Attaches the open title (which must outlive the object) and computes the
  // range. An error of the index file passes by exception and leaves the
  // object as it was.
  void SetTitle(indexes::ITitleBook* title);
  const contents::ContentsHeaders& headers() const { return headers_; }

 private:
  // Throws E_FAIL without a title.
  void RequireTitle() const;

  contents::ContentsHeaders headers_;
};

}  // namespace KardoRes
