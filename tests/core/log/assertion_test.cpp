/*
 * Follows a failed check from the macro through an AssertionInfo and g_assertionHandler to the
 * util::RuntimeError that the caller catches. The exception's what() text is put together from
 * file, line, expression and message, and its rules are also tested directly on RuntimeError. The
 * handler is a process-wide variable, so the test that replaces it must put the saved one back.
 */
#include "core/log/assertion.h"

#include <gtest/gtest.h>

#include <string>

#include "core/util/runtime_error.h"

namespace {

TEST(Assertion, HandlerThrowsTheRecordAsRuntimeError) {
  AssertionInfo info("fd != -1", "f", 54);
  try {
    g_assertionHandler(info);
    FAIL() << "the handler returned";
  } catch (const util::RuntimeError& e) {
    EXPECT_STREQ(e.expression(), "fd != -1");
    EXPECT_STREQ(e.file(), "f");
    EXPECT_EQ(e.line(), 54);
    EXPECT_EQ(e.message(), "");
    EXPECT_STREQ(e.what(), "[f:54] Assertion 'fd != -1' failed");
  }
}

TEST(Assertion, MacrosCarryExpressionPlaceAndMessage) {
  int fd = -1;
  int line = 0;
  try {
    // Holds the line number of the macro below, so these two lines must stay next to each other.
    line = __LINE__ + 1;
    VESTAMAR_ASSERT(fd != -1);
    FAIL();
  } catch (const util::RuntimeError& e) {
    EXPECT_EQ(std::string(e.what()), std::string("[") + __FILE__ + ":" + std::to_string(line) +
                                         "] Assertion 'fd != -1' failed");
  }
  try {
    line = __LINE__ + 1;
    VESTAMAR_ASSERT_MSG(fd >= 0, "no descriptor for " + std::string("a.vsf"));
    FAIL();
  } catch (const util::RuntimeError& e) {
    EXPECT_EQ(e.message(), "no descriptor for a.vsf");
    EXPECT_EQ(std::string(e.what()), std::string("[") + __FILE__ + ":" + std::to_string(line) +
                                         "] Assertion 'fd >= 0' failed: no descriptor for a.vsf");
  }
  EXPECT_NO_THROW(VESTAMAR_ASSERT(fd == -1));
}

TEST(Assertion, MessageAppends) {
  AssertionInfo info("x", "f", 1);
  info << "a" << "b";
  EXPECT_EQ(info.message, "ab");
}

// A handler that returns must not let the code after a failed check run.
TEST(Assertion, ReturningHandlerStillEndsTheOperation) {
  // The handler cannot capture; the count starts again on every run of the
  // test (--gtest_repeat).
  static int calls;
  calls = 0;
  AssertionHandler saved = g_assertionHandler;
  g_assertionHandler = [](AssertionInfo&) { ++calls; };
  // Stays false only if the macro leaves the block itself: the handler has counted one call and
  // returned, and the exception must still come.
  bool ranOn = false;
  EXPECT_THROW(
      {
        VESTAMAR_ASSERT(1 + 1 == 3);
        ranOn = true;
      },
      util::RuntimeError);
  // EXPECT_THROW records a failure without leaving the test, so the restore is reached even when
  // the expectation is not met.
  g_assertionHandler = saved;
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ranOn);
}

TEST(RuntimeError, WhatText) {
  util::RuntimeError plain;
  EXPECT_STREQ(plain.what(), "");
  EXPECT_EQ(plain.expression(), nullptr);
  EXPECT_EQ(plain.file(), nullptr);
  EXPECT_EQ(plain.line(), 0);

  util::RuntimeError absent;
  // A null file or expression prints as an underscore, and an empty message drops the colon as
  // well as the text.
  absent.setAssertion(nullptr, nullptr, 7, "");
  EXPECT_STREQ(absent.what(), "[_:7] Assertion '_' failed");

  util::RuntimeError full;
  full.setAssertion("n < 4", "src/a.cpp", 12, "too many");
  // Throwing may copy an exception, so a copy has to keep the text and the parts.
  util::RuntimeError copy = full;
  EXPECT_STREQ(copy.what(), "[src/a.cpp:12] Assertion 'n < 4' failed: too many");
  EXPECT_STREQ(copy.expression(), "n < 4");
  EXPECT_EQ(copy.line(), 12);
  // A std::exception handler sees the same text.
  const std::exception& base = copy;
  EXPECT_STREQ(base.what(), copy.what());
}

}  // namespace
