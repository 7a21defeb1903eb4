/*
 * Turns a filled-in assertion record into a thrown util::RuntimeError, directly or through the
 * replaceable handler g_assertionHandler.
 */
#include "core/log/assertion.h"

#include <new>

#include "core/util/runtime_error.h"

AssertionHandler g_assertionHandler = &ThrowAssertion;

void ThrowAssertion(AssertionInfo& info) {
  util::RuntimeError error;
  error.setAssertion(info.expression, info.file, info.line, info.message);
  throw error;
}

void FailAssertion(AssertionInfo& info) {
  AssertionHandler handler = g_assertionHandler;
  if (handler != nullptr) handler(info);
  // Reached when the handler is null or returns, so a [[noreturn]] function can never fall back
  // into its caller.
  ThrowAssertion(info);
}

void ReportAssertion(AssertionInfo& info) {
  AssertionHandler handler = g_assertionHandler;
  if (handler == nullptr) return;
  try {
    handler(info);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    // The default handler throws; the report has been made.
  }
}
