#include "core/icu/icu_setup.h"

#include <unicode/ucnv.h>
#include <unicode/uclean.h>

bool InitializeICU() {
  UErrorCode status = U_ZERO_ERROR;
  u_init(&status);
  if (U_FAILURE(status)) return false;
  ucnv_setDefaultName("US-ASCII");
  return true;
}

namespace {

// ICU's data loading is not free; doing it before main keeps the first
// collation or break from paying for it on a user's click.
[[maybe_unused]] const bool kIcuInitialized = InitializeICU();

}  // namespace
