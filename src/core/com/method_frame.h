// The handler around every interface method body: nothing escapes, and an
// exception becomes a result code.
#pragma once

#include <new>
#include <type_traits>

#include "core/interfaces/unknown.h"

// Runs `body` and converts what it throws: std::bad_alloc gives
// E_OUTOFMEMORY, anything else `OtherFailure` (E_FAIL as a rule; the few
// operations that report E_GENERALFAILURE pass that). A thrown result code is
// not returned as itself. What was caught is logged at debug level (the
// message, the file and line of a failed check, the thrown code), since the
// result code alone cannot say why a call failed. A body returning void succeeds with S_OK; a body
// returning HRESULT chooses its own success code (S_FALSE when it has nothing
// to hand out).
//
//   HRESULT CQelThing::GetName(char16_t** name) {
//     return MethodFrame([&] {
//       InitOutPointer(name);
//       *name = WideStrDupOrThrow(name_.c_str());
//     });
//   }
namespace detail {
// Logs the exception being handled and the code the frame returns for it.
// Called only inside a catch block.
void LogMethodFailure(HRESULT returned) noexcept;
}  // namespace detail

template <HRESULT OtherFailure = E_FAIL, class Body>
HRESULT MethodFrame(Body&& body) noexcept {
  using Result = std::invoke_result_t<Body&>;
  static_assert(std::is_void_v<Result> || std::is_same_v<Result, HRESULT>,
                "a method body returns void or HRESULT");
  try {
    if constexpr (std::is_void_v<Result>) {
      body();
      return S_OK;
    } else {
      return body();
    }
  } catch (const std::bad_alloc&) {
    ::detail::LogMethodFailure(E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  } catch (...) {
    ::detail::LogMethodFailure(OtherFailure);
    return OtherFailure;
  }
}

// The marker of the few operations that by design run without the handler:
// what the body throws (a result code as a long, std::bad_alloc) passes to
// the caller as it is. The body's forms are those of MethodFrame.
//
//   HRESULT CQelThing::GetCount(std::uint32_t* count) {
//     return WithoutMethodFrame([&] {
//       if (count == nullptr) ThrowResult(E_POINTER);  // reaches the caller
//       *count = size_;
//     });
//   }
template <class Body>
HRESULT WithoutMethodFrame(Body&& body) {
  using Result = std::invoke_result_t<Body&>;
  static_assert(std::is_void_v<Result> || std::is_same_v<Result, HRESULT>, "a method body returns void or HRESULT");
  if constexpr (std::is_void_v<Result>) {
    body();
    return S_OK;
  } else {
    return body();
  }
}
