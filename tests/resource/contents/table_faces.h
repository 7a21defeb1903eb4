// One face over either table of contents, so that every outline case runs
// against both: the library's (through IQelResourceContents) and the
// resource window's (direct calls).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/log/assertion.h"
#include "indexes/book/title_book.h"
#include "resource/contents/window_contents.h"
#include "resource/contents/kardo_resource_contents_impl.h"

namespace resource::testing {

// Records the expression of every assertion reported while it lives, then
// throws as the default handler does.
class RecordedAssertions {
 public:
  // Keeps the current handler, so the destructor can put it back when the test's scope ends.
  RecordedAssertions() : previous_(g_assertionHandler) {
    recorded_ = &expressions_;
    g_assertionHandler = [](AssertionInfo& info) {
      // Recorded before the throw, since nothing after ThrowAssertion would run.
      recorded_->push_back(info.expression);
      ThrowAssertion(info);
    };
  }
  ~RecordedAssertions() {
    g_assertionHandler = previous_;
    recorded_ = nullptr;
  }
  // A copy's destructor would put the old handler back and clear recorded_ while the first
  // recorder is still in use.
  RecordedAssertions(const RecordedAssertions&) = delete;
  RecordedAssertions& operator=(const RecordedAssertions&) = delete;

  const std::vector<std::string>& expressions() const { return expressions_; }

 private:
  // The handler captures nothing and finds the list through this shared pointer, so one recorder
  // may live at a time: the end of a nested one would leave the outer handler with a null pointer.
  static inline std::vector<std::string>* recorded_ = nullptr;
  AssertionHandler previous_;
  std::vector<std::string> expressions_;
};

// The library's table; every call is expected to succeed (0 or 1).
class LibraryTable {
 public:
  static constexpr const char* kName = "library";
  // Compared with the recorded expression character by character, so it must match the library's
  // spelling; the window's table words the same check differently.
  static constexpr const char* kArticleCheck = "nArticle > signed(dwArticle)";
  static constexpr const char* kLookUpCheckStart = "pArticleIndex->GetClosestTitledOffsetsWithIndexHdr ((LONG)";

  void SetTitle(indexes::ITitleBook* title) { table_.SetTitle(title); }

  std::vector<std::int32_t> Children(std::int32_t entry, std::uint32_t capacity = 64, std::uint32_t count = 0) {
    // Records start with kind 0 and index -7, so one that the table counts but does not fill fails
    // the kind check in Indexes.
    std::vector<ContentsEntry> list(capacity, ContentsEntry{0, -7});
    const std::uint32_t start = count;
    EXPECT_EQ(table_.GetChildren({kContentsEntryKind, entry}, capacity, list.data(), &count), S_OK);
    return Indexes(list, start, count);
  }
  std::vector<std::int32_t> Parents(std::int32_t entry, std::uint32_t capacity = 64) {
    std::vector<ContentsEntry> list(capacity, ContentsEntry{0, -7});
    // GetParents must set the count, not add to it. If the 99 stayed, Indexes would run into
    // unfilled records and fail.
    std::uint32_t count = 99;
    EXPECT_EQ(table_.GetParents({kContentsEntryKind, entry}, capacity, list.data(), &count), S_OK);
    return Indexes(list, 0, count);
  }
  ContentsEntryInfo Info(std::int32_t entry, std::uint32_t mask) {
    ContentsEntry entries[] = {{kContentsEntryKind, entry}};
    ContentsEntryInfo info;
    EXPECT_EQ(table_.GetEntryInfo(1, entries, 0, mask, &info), S_OK);
    return info;
  }
  std::pair<int, std::int32_t> EntryFromPosition(const char16_t* position) {
    ContentsEntry entry{0, -7};
    const HRESULT hr = table_.GetEntryFromPosition(position, 0, &entry);
    // The kind must be written for answer 1 as well as 0. The caller gets S_OK and S_FALSE as 0
    // and 1, the same numbers the window's table returns.
    EXPECT_EQ(entry.kind, kContentsEntryKind);
    return {hr, entry.index};
  }

  KardoRes::CKardoResourceContentsImpl& table() { return table_; }

 private:
  static std::vector<std::int32_t> Indexes(const std::vector<ContentsEntry>& list, std::uint32_t start,
                                           std::uint32_t count) {
    std::vector<std::int32_t> out;
    // Starts where the caller's count stood, and stops at the list's end even if the table returns
    // a count greater than the capacity.
    for (std::uint32_t i = start; i < count && i < list.size(); ++i) {
      EXPECT_EQ(list[i].kind, kContentsEntryKind);
      out.push_back(list[i].index);
    }
    return out;
  }

  KardoRes::CKardoResourceContentsImpl table_;
};

// The resource window's table.
class WindowTable {
 public:
  static constexpr const char* kName = "window";
  static constexpr const char* kArticleCheck = "nArticle > stdext::tosigned(dwArticle)";
  static constexpr const char* kLookUpCheckStart = "pArticleIndex->GetClosestTitledOffsetsWithIndexHdr (nFirst";

  void SetTitle(indexes::ITitleBook* title) { table_.SetTitle(title); }

  std::vector<std::int32_t> Children(std::int32_t entry, std::uint32_t capacity = 64, std::uint32_t count = 0) {
    std::vector<std::int32_t> list(capacity, -7);
    std::size_t n = count;
    table_.GetChildren(entry, list, n);
    // The new entries lie between the count passed in and the one returned. With capacity 4 and
    // count 2 they fill slots 2 and 3, and the -7 fillers in slots 0 and 1 are left out.
    return std::vector<std::int32_t>(list.begin() + count, list.begin() + static_cast<std::ptrdiff_t>(n));
  }
  std::vector<std::int32_t> Parents(std::int32_t entry, std::uint32_t capacity = 64) {
    std::vector<std::int32_t> list(capacity, -7);
    std::size_t n = 0;
    table_.GetParents(entry, list, n);
    // Cuts off the unused -7 fillers, so the list compares equal to the bare chain.
    list.resize(n);
    return list;
  }
  ContentsEntryInfo Info(std::int32_t entry, std::uint32_t mask) {
    const std::int32_t entries[] = {entry};
    ContentsEntryInfo info;
    table_.GetEntryInfo(entries, mask, std::span<ContentsEntryInfo>(&info, 1));
    return info;
  }
  std::pair<int, std::int32_t> EntryFromPosition(const char16_t* position) {
    // Neither the root nor a header, so a -1 in the result was written by the table.
    std::int32_t entry = -7;
    const int answer = table_.GetEntryFromPosition(position, entry);
    return {answer, entry};
  }

  WindowContents& table() { return table_; }

 private:
  WindowContents table_;
};

}  // namespace resource::testing
