// The handler around every interface method body: nothing escapes, and an
// exception becomes a result code.
#pragma once

#include <new>
#include <type_traits>

#include "core/interfaces/unknown.h"

// Runs `body` and converts what it throws: std::bad_alloc gives
// E_OUTOFMEMORY, anything else `OtherFailure` (E_FAIL as a rule; the few
// operations that report E_GENERALFAILURE pass that). A thrown result code is
// not returned as itself. A body returning void succeeds with S_OK; a body
// returning HRESULT chooses its own success code (S_FALSE when it has nothing
// to hand out).
//
//   HRESULT CQelThing::GetName(char16_t** name) {
//     return MethodFrame([&] {
//       InitOutPointer(name);
//       *name = WideStrDupOrThrow(name_.c_str());
//     });
//   }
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
    return E_OUTOFMEMORY;
  } catch (...) {
    return OtherFailure;
  }
}
