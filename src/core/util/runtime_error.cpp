/*
 * Builds the what text of an error, either from a message given at construction or from the fields
 * of a failed check.
 */
#include "core/util/runtime_error.h"

#include <utility>

namespace util {

// message_ is declared before what_, so the copy is made before the parameter is moved from.
RuntimeError::RuntimeError(std::string message)
    : std::runtime_error("_"), message_(message), what_(std::move(message)) {}

void RuntimeError::setAssertion(const char* expression, const char* file, int line,
                                const std::string& message) {
  // An exception leaving here would replace the error being described. The text is built in a
  // local and moved into what_ last, so a failure halfway leaves the old text whole.
  try {
    expression_ = expression ? std::optional<std::string>(expression) : std::nullopt;
    file_ = file ? std::optional<std::string>(file) : std::nullopt;
    line_ = line;
    message_ = message;

    std::string text = "[";
    text += file ? file : "_";
    text += ":";
    text += std::to_string(line);
    text += "] Assertion '";
    text += expression ? expression : "_";
    text += "' failed";
    if (!message.empty()) text += ": " + message;
    what_ = std::move(text);
  } catch (...) {
    // Out of memory while describing an error: keep the old what text.
  }
}

}  // namespace util
