/*
 * Serves the resource window's contents queries straight from the shared header tree, with plain
 * header numbers in place of wrapped entries. Each query passes to the header walker, which holds
 * the only state, so SetTitle has to come first for the tree to have entries. Spans bound what is
 * written, and a short one cuts the answer without notice.
 */
#include "resource/contents/window_contents.h"

#include <algorithm>

#include "core/log/assertion.h"
#include "text/tags/plane14.h"

namespace {

const contents::ContentsHeaders::PositionChecks kPositionChecks = {
    "pArticleIndex->GetClosestTitledOffsetsWithIndexHdr (nFirstIndexHdr, &nTitledIndexHdr, &bIsMainArticle, "
    "&nArticle, &nTitleOff, &nArticleBodyOff, &nCharOff, &nLevelIndexOff, (UINT*)&nLevel)",
    "nArticle > stdext::tosigned(dwArticle)",
};

}  // namespace

void WindowContents::SetTitle(indexes::ITitleBook* title) {
  // The report does not end the call: if the handler returns, the null title is still attached and
  // replaces the one before.
  if (title == nullptr) {
    AssertionInfo failed("m_pTitle", __FILE__, __LINE__);
    ReportAssertion(failed);
  }
  headers_.Attach(title);
}

void WindowContents::GetRange(std::int32_t& first, std::int32_t& last) const {
  first = headers_.first();
  last = headers_.last();
}

void WindowContents::GetRootEntry(std::int32_t& entry) const { entry = contents::kRootEntry; }

void WindowContents::GetChildren(std::int32_t entry, std::span<std::int32_t> list, std::size_t& count) {
  // The count is the position to write at, so it must be tested before the first store; a caller
  // starting afresh passes 0.
  if (count >= list.size()) return;
  contents::ChildWalk walk = headers_.BeginChildren(entry);
  for (std::int32_t child = headers_.NextChild(walk); child != -1; child = headers_.NextChild(walk)) {
    list[count++] = child;
    if (count >= list.size()) return;
  }
}

void WindowContents::GetParents(std::int32_t entry, std::span<std::int32_t> list, std::size_t& count) {
  // The count is reset only after this test, so a caller asking for the root's parents must have
  // set it beforehand.
  if (list.empty() || entry == contents::kRootEntry) return;
  count = 0;
  std::int32_t parent = entry;
  // The body runs once before the test, so a top-level entry yields the single value -1. A missing
  // -1 at the end means the list was too short.
  do {
    parent = headers_.FindParent(parent);
    list[count++] = parent;
  } while (count < list.size() && parent != -1);
}

int WindowContents::GetEntryFromPosition(const char16_t* position, std::int32_t& entry) {
  return headers_.FindEntryFromPosition(position, entry, kPositionChecks) ? 0 : 1;
}

void WindowContents::GetEntryInfo(std::span<const std::int32_t> entries, std::uint32_t fieldMask,
                                              std::span<ContentsEntryInfo> records) {
  // The shorter span decides: five entries with three records fill three.
  const std::size_t count = std::min(entries.size(), records.size());
  for (std::size_t i = 0; i < count; ++i) headers_.GetEntryInfo(entries[i], fieldMask, records[i]);
}

std::int32_t WindowContents::GetChildCount(std::int32_t entry) {
  // Only the child count is asked for, so no other field of this record may be relied on.
  ContentsEntryInfo info;
  headers_.GetEntryInfo(entry, kContentsInfoChildCount, info);
  return info.childCount;
}

bool WindowContents::HasChildren(std::int32_t entry) { return GetChildCount(entry) != 0; }

HvrUtil::CPositionString WindowContents::ParseContentsPosition(const char16_t* position) const {
  HvrUtil::CPositionString parsed(headers_.title());
  parsed.Parse(position);
  return parsed;
}

unicode::ustring WindowContents::GetPlainLabel(const char16_t* label) {
  unicode::ustring plain;
  if (label == nullptr || label[0] == 0) return plain;
  Plane14UnicodeToPlainUnicode(label, plain, nullptr);
  return plain;
}
