// Checks used inside method bodies. Inside a body a failure is an exception:
// a result code travels as a `long`, and the method frame (method_frame.h)
// turns it into a result code at the interface boundary.
#pragma once

#include <concepts>
#include <cstdint>

#include "core/interfaces/unknown.h"

// Thrown by ThrowIfFailedSeeLog when the cause has already been logged.
inline constexpr const char* kSeeLogFileMessage = "Please review the log file.";

// Throws `code` as a long. The 32-bit value is sign-extended, so a caught
// long compares equal to the HRESULT constant it came from.
[[noreturn]] inline void ThrowResult(HRESULT code) {
  throw static_cast<long>(code);
}

// The result code carried by a caught long. Only the low 32 bits count, so a
// code thrown as an unsigned literal (0x80000005L, positive in 64 bits) keeps
// its meaning.
constexpr HRESULT ResultFromThrownCode(long thrown) {
  return static_cast<HRESULT>(static_cast<std::uint32_t>(thrown));
}

// The caller's source file and line are kept for diagnostics only. They come
// from the compiler builtins rather than std::source_location, which clang 14
// (the fuzzing compiler) cannot compile against this standard library.
inline void ThrowIfFailed(
    HRESULT hr,
    [[maybe_unused]] const char* file = __builtin_FILE(),
    [[maybe_unused]] int line = __builtin_LINE()) {
  if (hr < 0) ThrowResult(hr);
}

inline void CheckArgument(
    bool condition,
    [[maybe_unused]] const char* file = __builtin_FILE(),
    [[maybe_unused]] int line = __builtin_LINE()) {
  if (!condition) ThrowResult(E_INVALIDARG);
}

inline void ThrowIfFailedSeeLog(
    HRESULT hr,
    [[maybe_unused]] const char* file = __builtin_FILE(),
    [[maybe_unused]] int line = __builtin_LINE()) {
  if (hr < 0) throw kSeeLogFileMessage;
}

// Out-parameter guards: throw E_POINTER for a null out pointer, otherwise
// store the empty value, so every out-parameter is cleared before the body.
template <class T>
void InitOutPointer(T** out) {
  if (out == nullptr) ThrowResult(E_POINTER);
  *out = nullptr;
}

inline void InitOutValue(std::uint32_t* out) {
  if (out == nullptr) ThrowResult(E_POINTER);
  *out = 0;
}

inline void InitOutSigned(std::int32_t* out) {
  if (out == nullptr) ThrowResult(E_POINTER);
  *out = 0;
}

// For a list handed out as an array and a count: clears whichever is given
// and throws E_POINTER unless both are.
template <class T, std::integral Count>
void ClearOutParams(T** items, Count* count) {
  if (items != nullptr) *items = nullptr;
  if (count != nullptr) *count = 0;
  if (items == nullptr || count == nullptr) ThrowResult(E_POINTER);
}
