/*
 * Decides whether a search goes on, testing the running switch before the callback.
 */
#include "search/textquery/search_context.h"

namespace KardoRes {

bool CSearchContext::ContinueSearch() const {
  if (!IsRunning()) return false;
  return cancelCallback_ == nullptr || !cancelCallback_(cancelContext_);
}

}  // namespace KardoRes
