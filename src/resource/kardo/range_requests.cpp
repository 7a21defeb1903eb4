#include "resource/kardo/range_requests.h"

#include "resource/kardo/kardo_resource.h"

namespace KardoRes {

bool RestorePersistedRange(CKardoResource&, const char16_t*, SearchUtil::CArticleOffsetRange&) { return false; }

unicode::ustring PersistedTextOf(CKardoResource&, const SearchUtil::CArticleOffsetRange&) { return {}; }

bool MoveByUnit(CKardoResource&, std::int32_t, std::int32_t, const char16_t*, std::int32_t, std::int32_t,
                std::int32_t&, std::int32_t&) {
  return false;
}

}  // namespace KardoRes
