/*
 * Turns a failed check's text, place and reason into a thrown error that names the search index as
 * invalid.
 */
#include "searchindex/format_error.h"

namespace SearchUtil {

std::string IndexFormatError::description() const { return "not a valid search index: " + message(); }

void ThrowIndexFormatError(const char* check, const char* reason, const char* file, int line) {
  IndexFormatError error;
  error.setAssertion(check, file, line, reason);
  throw error;
}

}  // namespace SearchUtil
