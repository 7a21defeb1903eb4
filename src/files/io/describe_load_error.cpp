#include "files/io/describe_load_error.h"

#include "core/util/runtime_error.h"
#include "files/riff/errors.h"

namespace io {

std::string DescribeLoadError(const std::exception& error, riff::Tag expectedForm) {
  const auto* engineError = dynamic_cast<const util::RuntimeError*>(&error);
  std::string text = engineError != nullptr ? engineError->description() : std::string(error.what());
  // The error knows the form it found; only the loader knows the one it wanted.
  if (dynamic_cast<const riff::ChunkFormMismatchError*>(&error) != nullptr && expectedForm != 0)
    text += ", not \"" + riff::tagText(expectedForm) + "\"";
  return text.empty() ? "unreadable file" : text;
}

std::string DescribeCurrentLoadError(riff::Tag expectedForm) {
  try {
    throw;
  } catch (const std::exception& error) {
    return DescribeLoadError(error, expectedForm);
  } catch (...) {
    return "an error of unknown kind";
  }
}

}  // namespace io
