// The tree of a table of contents, derived on demand from the header list of
// a title's article index (indexes/article/article_index.h). Headers are
// numbered from 0 in text order; each has an outline level (0 outermost) and
// is titled when it has a title offset. The tree covers the headers from
// `first` (the first titled header of the title's first article) to `last`
// (the header holding the end of the title's last article).
//
// The child rule, for an entry of level P (-1 for the root): walk the titled
// headers after it; a level of P or less ends the walk; a header is a child
// when its level is not above a limit that starts at P + 10 (10 for the
// root) and follows each child taken. So for titled headers of levels
//   1  3  3  2  3  2  1
// the children of the first are both 3s and both 2s; the 3 between the 2s
// is a grandchild, and the last 1 ends the list.
//
// Both tables of contents (KardoRes::CKardoResourceContentsImpl, the
// library's, and ::WindowContents, the resource window's) walk
// through this class. Errors of the index file (a header past the list, a
// count past the key list) pass by exception (io::Exception or an assertion,
// both util::RuntimeError).
#pragma once

#include <cstdint>
#include <unordered_map>

#include "core/interfaces/resource.h"

namespace indexes {
class CArticleIndex;
class ITitleBook;
}  // namespace indexes

namespace contents {

inline constexpr std::int32_t kRootEntry = -1;

// The state of one child walk; see ContentsHeaders::NextChild.
struct ChildWalk {
  std::int64_t next = 0;
  int parentLevel = -1;
  int limit = 10;
};

class ContentsHeaders {
 public:
  ContentsHeaders() = default;
  ContentsHeaders(const ContentsHeaders&) = delete;
  ContentsHeaders& operator=(const ContentsHeaders&) = delete;

  // Attaches the title and computes the range; the title must outlive the
  // attachment. A title without an article index has an empty tree. On an
  // error of the index file nothing changes. The parent cache is kept.
  void Attach(indexes::ITitleBook* title);
  indexes::ITitleBook* title() const { return title_; }
  std::int32_t first() const { return first_; }
  std::int32_t last() const { return last_; }
  // The article of a header; -1 for a negative header or a title without
  // an article index. Errors of the index file pass.
  std::int32_t ArticleOfHeader(std::int32_t header) const;
  // Whether the header lies from first to last.
  bool InRange(std::int32_t header) const { return header >= first_ && header <= last_; }

  // The parent header of header a, -1 for a top-level one: the closest
  // titled header before a, not before first, whose level is below a's; a
  // titled header of level 0 that is not ends the search. Answers are cached.
  std::int32_t FindParent(std::int32_t a);

  // The children of an entry (the root included), by the entry's own level.
  ChildWalk BeginChildren(std::int32_t entry) const;
  // The children after a header, for a parent of the given level.
  ChildWalk ChildrenAfter(std::int32_t header, int level) const;
  // The next child of the walk, -1 when there are no more.
  std::int32_t NextChild(ChildWalk& walk) const;

  // Fills `info` for one entry with the fields of `mask` (see resource.h).
  // An untitled header takes the article, offset, label and level of the
  // closest titled header at or before it; its depth counts from itself.
  void GetEntryInfo(std::int32_t entry, std::uint32_t mask, ContentsEntryInfo& info);

  // The entry of a position string (or context name): the closest titled
  // header at or before the place, else first. False when the text names no
  // place of the title or no header holds it. When the place lies before
  // every titled header, two checks are reported to the assertion handler
  // in the words given, and first is answered anyway.
  struct PositionChecks {
    const char* titledLookUp;
    const char* articleBefore;
  };
  bool FindEntryFromPosition(const char16_t* position, std::int32_t& entry, const PositionChecks& checks) const;

 private:
  indexes::CArticleIndex* Articles() const;
  int LevelOf(std::int32_t header) const;

  indexes::ITitleBook* title_ = nullptr;
  std::int32_t first_ = -1;
  std::int32_t last_ = -1;
  std::unordered_map<std::int32_t, std::int32_t> parents_;
};

}  // namespace contents
