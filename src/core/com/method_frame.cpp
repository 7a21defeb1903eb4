/*
 * Turns the exception a method frame has caught into one debug log line. LogMethodFailure checks
 * the log level, describeCaught rethrows the exception to sort it by type, and the text is logged
 * beside the returned code. This works only while a catch block is active: a bare rethrow with no
 * exception ends the process.
 */
#include "core/com/method_frame.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/com/check.h"
#include "core/log/log.h"
#include "core/util/runtime_error.h"

namespace detail {
namespace {

constexpr char kFacility[] = "COM";

std::string typeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates with malloc, so the holder must release with free, not delete.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

unsigned asCode(HRESULT code) { return static_cast<unsigned>(code); }

// Puts the exception being handled into words.
std::string describeCaught() {
  try {
    throw;
  } catch (const util::RuntimeError& e) {
    std::string text = typeName(typeid(e));
    if (e.file() != nullptr) text += " at " + std::string(e.file()) + ":" + std::to_string(e.line());
    if (e.expression() != nullptr) text += ", check '" + std::string(e.expression()) + "'";
    if (!e.message().empty()) text += ": " + e.message();
    return text;
  } catch (const std::exception& e) {
    // typeid on the reference names the thrown class, such as std::bad_alloc, rather than
    // std::exception.
    return typeName(typeid(e)) + ": " + e.what();
  } catch (long code) {
    // "0x", eight digits and the terminator take 11 of the 16 bytes.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", asCode(ResultFromThrownCode(code)));
    return std::string("the thrown code ") + hex;
  } catch (const char* text) {
    return std::string("the thrown text \"") + (text != nullptr ? text : "") + "\"";
  } catch (...) {
    return "an exception of unknown type";
  }
}

}  // namespace

void LogMethodFailure(HRESULT returned) noexcept {
  if (!LogLevelEnabled(kLogDebug)) return;
  // Building the text can itself throw, and an escape from this noexcept function would terminate.
  try {
    const std::string caught = describeCaught();
    LogMessage(kLogDebug, kFacility, "A method returns 0x%08X after catching %s", asCode(returned), caught.c_str());
  } catch (...) {
    // Logging is best effort: the frame's result stands either way.
  }
}

}  // namespace detail
