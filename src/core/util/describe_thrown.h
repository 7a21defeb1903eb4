// What a catch-all handler caught, in words for a log line.
#pragma once

#include <string>

namespace util {

// Called only inside a catch block: an error's own description
// (util::RuntimeError::description, else what()), a thrown text, a thrown
// result code as "result 0x8000FFFF", or "an unknown exception".
std::string DescribeCurrentException();

}  // namespace util
