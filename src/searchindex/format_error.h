// Errors of stored search indexes: a value the file holds that no index
// writer produces (a varint too long, a bit code too wide, a read past the
// valid bits). They are io::Exceptions carrying the failed check and a line of
// reason, like every other refusal of a broken input file.
#pragma once

#include <string>

#include "files/io/exceptions.h"

namespace SearchUtil {

class IndexFormatError : public io::Exception {
 public:
  // "not a valid search index: " and the check's reason.
  std::string description() const override;
};

[[noreturn]] void ThrowIndexFormatError(const char* check, const char* reason, const char* file, int line);

}  // namespace SearchUtil

// Throws SearchUtil::IndexFormatError with the check's text and `reason` (a
// C string) when `condition` is false.
#define SEARCHINDEX_FORMAT_CHECK(condition, reason)                                     \
  do {                                                                                  \
    if (!(condition)) ::SearchUtil::ThrowIndexFormatError(#condition, reason, __FILE__, __LINE__); \
  } while (0)
