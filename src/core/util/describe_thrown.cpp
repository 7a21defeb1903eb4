/*
 * Rethrows the exception being handled and turns it into text according to its type.
 */
#include "core/util/describe_thrown.h"

#include <cstdio>
#include <exception>

#include "core/util/runtime_error.h"

namespace util {

std::string DescribeCurrentException() {
  try {
    // Needs an exception in flight: without one, a bare throw ends the program through
    // std::terminate.
    throw;
  } catch (const RuntimeError& error) {
    // RuntimeError is also a std::exception, so its handler must come first for description() to
    // be used.
    return error.description();
  } catch (const std::exception& error) {
    return error.what();
  } catch (const char* text) {
    return text != nullptr ? text : "an error";
  } catch (long code) {
    char text[32];
    // The cast keeps the low 32 bits where long is wider, so -1 prints as 0xFFFFFFFF.
    std::snprintf(text, sizeof text, "result 0x%08X", static_cast<unsigned>(code));
    return text;
  } catch (...) {
    return "an unknown exception";
  }
}

}  // namespace util
