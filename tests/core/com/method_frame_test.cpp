/*
 * Checks how MethodFrame turns whatever a body throws into a result code, what it logs on the way,
 * and what the throwing helpers throw. The first tests run the frame on bare lambdas. Later ones
 * go through CQelTestCounter, whose Add, GetTotal and GetName wrap their bodies in the same frame,
 * so the conversion is also seen from a caller's side. The last tests call the helpers with no
 * frame around them and catch the raw value, a long or a text, which the frame would otherwise
 * hide.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "core/com/wide_str.h"
#include "core/util/runtime_error.h"
#include "support/captured_log.h"
#include "test_components.h"

namespace {

// Each body runs twice, in the plain frame and with E_GENERALFAILURE as template argument. The
// argument replaces only the E_FAIL fallback: std::bad_alloc still gives E_OUTOFMEMORY and a
// normal return S_OK. A thrown code is not passed on, so ThrowResult(E_OUTOFMEMORY) ends as
// E_FAIL, unlike a real std::bad_alloc.
TEST(MethodFrame, ConvertsWhatABodyThrows) {
  struct Case {
    const char* what;
    std::function<void()> body;
    HRESULT expected;
  };
  const Case cases[] = {
      {"nothing", [] {}, S_OK},
      {"bad_alloc", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY},
      {"runtime_error", [] { throw std::runtime_error("x"); }, E_FAIL},
      {"thrown code", [] { ThrowResult(E_INVALIDARG); }, E_FAIL},
      {"thrown out-of-memory code", [] { ThrowResult(E_OUTOFMEMORY); }, E_FAIL},
      {"see-log text", [] { ThrowIfFailedSeeLog(E_FAIL); }, E_FAIL},
      {"int", [] { throw 7; }, E_FAIL},
      {"failed check", [] { CheckArgument(false); }, E_FAIL},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MethodFrame(c.body), c.expected) << c.what;
    const HRESULT general = MethodFrame<E_GENERALFAILURE>(c.body);
    if (c.expected == E_FAIL) {
      EXPECT_EQ(general, E_GENERALFAILURE) << c.what;
    } else {
      EXPECT_EQ(general, c.expected) << c.what;
    }
  }
}

// The result code alone cannot say why a call failed: the frame logs what it
// caught at debug level, and only then.
TEST(MethodFrame, LogsWhatItCaughtAtDebugLevel) {
  struct Case {
    const char* what;
    std::function<void()> body;
    // Fragments are searched one by one, so text between them, such as what follows the file name,
    // may change without touching the table.
    std::vector<std::string> logged;
  };
  const Case cases[] = {
      {"failed check", [] { VESTAMAR_CHECK(1 + 1 == 3, util::RuntimeError()); },
       {"A method returns 0x80000008 after catching util::RuntimeError at ", "method_frame_test.cpp:",
        "check '1 + 1 == 3'"}},
      {"runtime_error", [] { throw std::runtime_error("disk on fire"); },
       {"A method returns 0x80000008 after catching std::runtime_error: disk on fire"}},
      {"thrown code", [] { ThrowResult(E_INVALIDARG); },
       {"A method returns 0x80000008 after catching the thrown code 0x80000003"}},
      {"see-log text", [] { ThrowIfFailedSeeLog(E_FAIL); },
       {"after catching the thrown text \"Please review the log file.\""}},
      {"bad_alloc", [] { throw std::bad_alloc(); }, {"A method returns 0x80000002 after catching std::bad_alloc"}},
      {"int", [] { throw 7; }, {"after catching an exception of unknown type"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The two blocks bracket the threshold: the message appears at level 3, and the same body
      // must log nothing at level 2. Each capture has its own block so that it ends before the
      // next one starts.
      vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
      // The table has no result column, so the one body with a code other than E_FAIL is picked by
      // its label; renaming that row breaks this line.
      const HRESULT expected = std::string(c.what) == "bad_alloc" ? E_OUTOFMEMORY : E_FAIL;
      EXPECT_EQ(MethodFrame(c.body), expected);
      const std::string text = log.text();
      for (const std::string& part : c.logged) EXPECT_NE(text.find(part), std::string::npos) << text;
    }
    {
      vestamar::test::CapturedLog log(2, vestamar::test::CapturedLog::StandardError::kSwallow);
      MethodFrame(c.body);
      EXPECT_EQ(log.text(), "");
    }
  }
}

// A returned HRESULT passes through unchanged, even a failure: E_NOTIMPL comes out as E_NOTIMPL
// when returned, but as E_FAIL when thrown.
TEST(MethodFrame, ABodyChoosesItsSuccessCode) {
  EXPECT_EQ(MethodFrame([]() -> HRESULT { return S_FALSE; }), S_FALSE);
  EXPECT_EQ(MethodFrame([]() -> HRESULT { return E_NOTIMPL; }), E_NOTIMPL);
}

TEST(MethodFrame, ComponentMethodsReturnCodesAndNothingEscapes) {
  CQelTestCounter counter;
  struct Case {
    const char* failure;
    HRESULT expected;
  };
  const Case cases[] = {
      {"bad_alloc", E_OUTOFMEMORY}, {"runtime_error", E_FAIL}, {"code", E_FAIL}, {"see log", E_FAIL}};
  for (const Case& c : cases) {
    // Selects the branch in Add that throws; the amount 1 is valid, so the hook alone causes the
    // failure.
    counter.failure = c.failure;
    EXPECT_EQ(counter.Add(1), c.expected) << c.failure;
  }
  counter.failure.clear();
  EXPECT_EQ(counter.Add(-1), E_FAIL);  // CheckArgument inside the frame
  EXPECT_EQ(counter.Add(2), S_OK);
  // Starts at a value the counter cannot hold here, so the check below also proves that GetTotal
  // wrote it.
  std::int32_t total = -5;
  EXPECT_EQ(counter.GetTotal(&total), S_OK);
  EXPECT_EQ(total, 2);  // failed calls left no trace
}

// GetTotal and GetName test the pointer inside the frame, where the thrown E_POINTER turns into
// E_FAIL. GetTotalChecked returns before any frame, so its caller sees the exact code.
TEST(MethodFrame, NullOutPointerIsAFailureThroughTheFrameAndANullPointerBeforeIt) {
  CQelTestCounter counter;
  EXPECT_EQ(counter.GetTotal(nullptr), E_FAIL);
  EXPECT_EQ(counter.GetName(nullptr), E_FAIL);
  EXPECT_EQ(counter.GetTotalChecked(nullptr), E_POINTER);
}

TEST(MethodFrame, TextComesOutAsANewCopy) {
  CQelTestCounter counter;
  WideStrArrayHolder name;
  ASSERT_EQ(counter.GetName(name.receive()), S_OK);
  EXPECT_EQ(name.view(), u"counter");
  // Receiving again frees the first copy (the leak checker sees it).
  ASSERT_EQ(counter.GetName(name.receive()), S_OK);
  EXPECT_EQ(name.view(), u"counter");
}

// A code travels as a long, which has 64 bits here, and ResultFromThrownCode brings it back to 32.
// The same code can arrive negative, as ThrowResult sends it, or positive, as a literal; both must
// give the same HRESULT.
TEST(ThrownCodes, KeepTheir32BitMeaningOnThis64BitPlatform) {
  try {
    ThrowResult(E_POINTER);
    FAIL();
  } catch (long thrown) {
    EXPECT_EQ(thrown, E_POINTER);
    EXPECT_EQ(ResultFromThrownCode(thrown), E_POINTER);
  }
  // Written as an unsigned literal the code is positive in a 64-bit long.
  const long literal = 0x80000005L;
  ASSERT_GT(literal, 0);
  EXPECT_EQ(ResultFromThrownCode(literal), E_POINTER);
  EXPECT_EQ(ResultFromThrownCode(0x8000FFFFL), E_UNEXPECTED);
  // The low 32 bits of -1 are all set and name E_NOTPROVIDED. Success codes survive too: 1 comes
  // back as S_FALSE.
  EXPECT_EQ(ResultFromThrownCode(-1L), E_NOTPROVIDED);
  EXPECT_EQ(ResultFromThrownCode(1L), S_FALSE);
  EXPECT_TRUE(Failed(ResultFromThrownCode(0x80000008L)));
}

// S_FALSE counts as success and does not throw. ThrowIfFailed and CheckArgument throw a long,
// ThrowIfFailedSeeLog a const char*, so a handler for one type misses the other.
TEST(Checks, ThrowTheDocumentedValues) {
  EXPECT_NO_THROW(ThrowIfFailed(S_OK));
  EXPECT_NO_THROW(ThrowIfFailed(S_FALSE));
  try {
    ThrowIfFailed(E_NOINTERFACE);
    FAIL();
  } catch (long thrown) {
    EXPECT_EQ(thrown, E_NOINTERFACE);
  }
  try {
    CheckArgument(false);
    FAIL();
  } catch (long thrown) {
    EXPECT_EQ(thrown, E_INVALIDARG);
  }
  EXPECT_NO_THROW(CheckArgument(true));
  EXPECT_NO_THROW(ThrowIfFailedSeeLog(S_OK));
  try {
    ThrowIfFailedSeeLog(E_FAIL);
    FAIL();
  } catch (const char* text) {
    EXPECT_STREQ(text, "Please review the log file.");
  }
}

TEST(Checks, OutGuardsClearOrThrowNullPointer) {
  auto expectPointerError = [](const std::function<void()>& guard) {
    try {
      guard();
      ADD_FAILURE() << "no throw";
    } catch (long thrown) {
      EXPECT_EQ(thrown, E_POINTER);
    }
  };
  // The start values are non-null and non-zero, so that the clearing can be seen.
  int dummy = 0;
  int* pointer = &dummy;
  InitOutPointer(&pointer);
  EXPECT_EQ(pointer, nullptr);
  std::uint32_t value = 9;
  InitOutValue(&value);
  EXPECT_EQ(value, 0u);
  std::int32_t signedValue = -9;
  InitOutSigned(&signedValue);
  EXPECT_EQ(signedValue, 0);
  // A bare nullptr carries no element type, so the cast names one.
  expectPointerError([] { InitOutPointer(static_cast<int**>(nullptr)); });
  expectPointerError([] { InitOutValue(nullptr); });
  expectPointerError([] { InitOutSigned(nullptr); });

  char16_t text[1] = {};
  char16_t* items = text;
  std::uint32_t count = 3;
  ClearOutParams(&items, &count);
  EXPECT_EQ(items, nullptr);
  EXPECT_EQ(count, 0u);
  // Whichever is given is still cleared before the throw.
  items = text;
  expectPointerError([&] { ClearOutParams(&items, static_cast<std::uint32_t*>(nullptr)); });
  EXPECT_EQ(items, nullptr);
  count = 3;
  expectPointerError([&] { ClearOutParams(static_cast<char16_t**>(nullptr), &count); });
  EXPECT_EQ(count, 0u);
}

}  // namespace
