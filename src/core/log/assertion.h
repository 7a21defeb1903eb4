// Assertions: a failed check builds an AssertionInfo and hands it to
// g_assertionHandler, which throws it as a util::RuntimeError.
//
//   VESTAMAR_ASSERT(count <= limit);
//   VESTAMAR_ASSERT_MSG(found, "no entry " + name);
#pragma once

#include <string>

struct AssertionInfo {
  AssertionInfo(const char* expression, const char* file, int line)
      : expression(expression), file(file), line(line) {}

  // Appends to the message.
  AssertionInfo& operator<<(const std::string& text) {
    message += text;
    return *this;
  }

  const char* expression;
  const char* file;
  int line;
  std::string message;
};

using AssertionHandler = void (*)(AssertionInfo&);

// Holds ThrowAssertion from static initialization on.
extern AssertionHandler g_assertionHandler;

// Throws a util::RuntimeError built from the record.
[[noreturn]] void ThrowAssertion(AssertionInfo& info);

// Runs the handler; should it ever return, the failed check still ends the
// operation rather than letting the code after it run.
[[noreturn]] void FailAssertion(AssertionInfo& info);

// Runs the handler for a check that does not stop the operation: the report
// is all that is wanted, so what the handler throws is swallowed, save for
// running out of memory.
void ReportAssertion(AssertionInfo& info);

#define VESTAMAR_ASSERT(condition)                              \
  do {                                                          \
    if (!(condition)) {                                         \
      AssertionInfo vestamarAssertion(#condition, __FILE__, __LINE__); \
      FailAssertion(vestamarAssertion);                         \
    }                                                           \
  } while (0)

// As VESTAMAR_ASSERT, with the check reported in the words given: the text
// callers and logs know the check by.
#define VESTAMAR_ASSERT_AS(condition, expressionText)                   \
  do {                                                                  \
    if (!(condition)) {                                                 \
      AssertionInfo vestamarAssertion(expressionText, __FILE__, __LINE__); \
      FailAssertion(vestamarAssertion);                                 \
    }                                                                   \
  } while (0)

// `message` is anything a std::string can be built from.
#define VESTAMAR_ASSERT_MSG(condition, message)                 \
  do {                                                          \
    if (!(condition)) {                                         \
      AssertionInfo vestamarAssertion(#condition, __FILE__, __LINE__); \
      vestamarAssertion << std::string(message);                \
      FailAssertion(vestamarAssertion);                         \
    }                                                           \
  } while (0)
