/*
 * Answers the library's contents queries by checking the arguments and the attached title, walking
 * the shared header tree and wrapping each header number in a ContentsEntry. The checks report a
 * bad pointer or a missing title by throwing, so they have to run inside MethodFrame, which turns
 * the throw into a result code. SetTitle stands outside that frame, and its errors reach the
 * caller as exceptions.
 */
#include "resource/contents/kardo_resource_contents_impl.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"

namespace KardoRes {
namespace {

const contents::ContentsHeaders::PositionChecks kPositionChecks = {
    "pArticleIndex->GetClosestTitledOffsetsWithIndexHdr ((LONG)nFirstIndexHdr, (LONG *)&nTitledIndexHdr, "
    "(BOOL *)&bIsMainArticle, (LONG *)&nArticle, (LONG *)&nTitleOff, (LONG *)&nArticleBodyOff, (LONG *)&nCharOff, "
    "&nLevelIndexOff, (UINT*)&nLevel)",
    "nArticle > signed(dwArticle)",
};

ContentsEntry MakeEntry(std::int32_t index) { return ContentsEntry{kContentsEntryKind, index}; }

void CheckNotNull(const void* pointer) {
  if (pointer == nullptr) ThrowResult(E_FAIL);
}

}  // namespace

void CKardoResourceContentsImpl::RequireTitle() const {
  if (headers_.title() == nullptr) ThrowResult(E_FAIL);
}

void CKardoResourceContentsImpl::SetTitle(indexes::ITitleBook* title) { headers_.Attach(title); }

HRESULT CKardoResourceContentsImpl::GetRootEntry(ContentsEntry* entry) {
  return MethodFrame([&] {
    CheckNotNull(entry);
    *entry = MakeEntry(contents::kRootEntry);
  });
}

HRESULT CKardoResourceContentsImpl::GetChildren(ContentsEntry entry, std::uint32_t capacity, ContentsEntry* entries,
                                                std::uint32_t* count) {
  return MethodFrame([&]() -> HRESULT {
    CheckArgument(capacity != 0);
    CheckNotNull(entries);
    CheckNotNull(count);
    RequireTitle();
    // The root is -1 and no header number, so it is let through ahead of the range test.
    if (entry.index != contents::kRootEntry && !headers_.InRange(entry.index)) return S_FALSE;
    // The count is read as well as written: children are appended after what is already there, so
    // the caller must set it before the call. With capacity 4 and *count 1, at most three children
    // go to entries[1] through entries[3].
    if (*count >= capacity) return S_OK;
    contents::ChildWalk walk = headers_.BeginChildren(entry.index);
    for (std::int32_t child = headers_.NextChild(walk); child != -1; child = headers_.NextChild(walk)) {
      entries[(*count)++] = MakeEntry(child);
      if (*count >= capacity) break;
    }
    return S_OK;
  });
}

HRESULT CKardoResourceContentsImpl::GetParents(ContentsEntry entry, std::uint32_t capacity, ContentsEntry* entries,
                                               std::uint32_t* count) {
  // Leaves before any pointer is checked; past this point entries[0] is written, which needs at
  // least one slot.
  if (capacity == 0) return S_OK;
  return MethodFrame([&]() -> HRESULT {
    CheckNotNull(entries);
    CheckNotNull(count);
    RequireTitle();
    *count = 0;
    // Clears the first slot's kind so that a call ending with *count 0 leaves no old kind there.
    entries[0].kind = 0;
    if (entry.index == contents::kRootEntry) return S_OK;
    if (!headers_.InRange(entry.index)) return S_FALSE;
    std::int32_t parent = entry.index;
    // Each answer is the next question, and the root is stored before it ends the loop. For
    // headers 0 to 6 of levels 1 3 3 2 3 2 1, header 4 gives 3, 0, -1; with capacity 2 it gives 3,
    // 0 and still S_OK.
    do {
      parent = headers_.FindParent(parent);
      entries[(*count)++] = MakeEntry(parent);
    } while (*count < capacity && parent != -1);
    return S_OK;
  });
}

HRESULT CKardoResourceContentsImpl::GetEntryFromPosition(const char16_t* position, std::uint32_t /*reserved*/,
                                                         ContentsEntry* entry) {
  return MethodFrame([&]() -> HRESULT {
    CheckNotNull(entry);
    *entry = MakeEntry(contents::kRootEntry);
    // The root is already stored, so a failure or S_FALSE from here on leaves the caller with the
    // root, not an old value.
    RequireTitle();
    std::int32_t found = contents::kRootEntry;
    if (!headers_.FindEntryFromPosition(position, found, kPositionChecks)) return S_FALSE;
    entry->index = found;
    return S_OK;
  });
}

HRESULT CKardoResourceContentsImpl::GetEntryInfo(std::uint32_t count, const ContentsEntry* entries,
                                                 std::uint32_t /*reserved*/, std::uint32_t fieldMask,
                                                 ContentsEntryInfo* infos) {
  return MethodFrame([&] {
    CheckArgument(count != 0);
    CheckNotNull(entries);
    CheckNotNull(infos);
    RequireTitle();
    // Records are filled in order, so an error at one entry leaves those before it filled. Entries
    // are not tested against the title's range here, as they are in GetChildren.
    for (std::uint32_t i = 0; i < count; ++i) headers_.GetEntryInfo(entries[i].index, fieldMask, infos[i]);
  });
}

}  // namespace KardoRes

const ClassRegistration<KardoRes::CKardoResourceContentsImpl> kRegisterKardoResourceContents(
    CLSID_KardoRes_KardoResourceContentsImpl);
