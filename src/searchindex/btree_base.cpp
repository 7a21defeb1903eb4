/*
 * Decides whether a tree node may be read, and reports just the first refusal until the guard is
 * reset.
 */
#include "searchindex/btree_base.h"

#include "core/log/log.h"

namespace SearchUtil::detail {

bool CTreeLoadGuard::Admit(const CIndexFile& file, std::uint64_t base, std::uint32_t offset, unsigned depth) {
  const std::uint64_t position = base + offset;
  // The two bytes are the node's count and leaf flag; entries beyond them are not checked here.
  // The 64-bit sum keeps a large offset from wrapping.
  if (position + 2 > file.Length()) {
    Refuse("lies outside the file", position);
    return false;
  }
  if (depth > kMaxTreeDepth) {
    Refuse("is nested too deep", position);
    return false;
  }
  if (!loaded_.insert(position).second) {
    Refuse("was read before", position);
    return false;
  }
  return true;
}

void CTreeLoadGuard::Refuse(const char* why, std::uint64_t position) {
  if (logged_) return;
  logged_ = true;
  if (LogLevelEnabled(kLogWarning))
    LogMessage(kLogWarning, "SearchUtil", "B-tree node at %llu %s; taken as empty",
               static_cast<unsigned long long>(position), why);
}

}  // namespace SearchUtil::detail
