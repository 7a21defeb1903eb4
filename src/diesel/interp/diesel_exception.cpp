/*
 * Composes the error's message once, at construction, so that what() can hand out a stored string
 * without allocating; later trace entries leave it unchanged.
 */
#include "diesel/interp/diesel_exception.h"

#include "core/unicode/utf8.h"

namespace Diesel {

DieselException::DieselException(int32_t code, string_type text)
    : code_(code), text_(std::move(text)) {
  what_ = "Diesel error " + std::to_string(code);
  if (!text_.empty()) what_ += ": " + UnicodeRangeToUTF8(text_.begin(), text_.end());
}

void DieselException::AddTrace(string_type name, int32_t argument) {
  trace_.emplace_back(std::move(name), argument);
}

}  // namespace Diesel
