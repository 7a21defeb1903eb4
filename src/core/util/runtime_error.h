// The base of the engine libraries' exceptions. A failed check records its
// expression, source file and line; the what text is then
// "[file:line] Assertion 'expression' failed" (": message" added when there
// is one), and stays empty for errors thrown without a check. description()
// is the text a loader logs when it drops a file.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace util {

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError() : std::runtime_error("_") {}
  // An error with a message of its own: what() and description() give it.
  explicit RuntimeError(std::string message);
  ~RuntimeError() override = default;
  RuntimeError(const RuntimeError&) = default;
  RuntimeError& operator=(const RuntimeError&) = default;

  const char* what() const noexcept override { return what_.c_str(); }

  // The error in words for a log line: what was expected and what was found.
  // Errors that keep their facts in fields put them into words here; the
  // base gives the what text (empty for an error thrown without a check).
  virtual std::string description() const { return what(); }

  // Stores the check's fields and rebuilds the what text. A null file or
  // expression is written as "_".
  virtual void setAssertion(const char* expression, const char* file, int line,
                            const std::string& message);

  // Null when absent.
  const char* expression() const { return expression_ ? expression_->c_str() : nullptr; }
  const char* file() const { return file_ ? file_->c_str() : nullptr; }
  int line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  std::optional<std::string> expression_;
  std::optional<std::string> file_;
  int line_ = 0;
  std::string message_;
  std::string what_;
};

// Records the failed check on a copy of the error and throws it.
template <typename Error>
[[noreturn]] void ThrowFailedCheck(Error error, const char* expression, const char* file, int line) {
  error.setAssertion(expression, file, line, std::string());
  throw error;
}

}  // namespace util

// Throws `error` (a util::RuntimeError) carrying the check's text when
// `condition` is false.
#define VESTAMAR_CHECK(condition, error)                                   \
  do {                                                                     \
    if (!(condition)) ::util::ThrowFailedCheck((error), #condition, __FILE__, __LINE__); \
  } while (0)
