// A title file or article record no writer produces: a name longer than the
// tables hold, an unknown record kind, a record length past its bounds. The
// reader stops there; nothing is sized from such a value.
#pragma once

#include <string>
#include <utility>

#include "files/io/exceptions.h"

class TitleDataError : public io::Exception {
 public:
  explicit TitleDataError(std::string reason) : reason_(std::move(reason)) {}

  const std::string& reason() const { return reason_; }
  // "not a valid title file: " and the reason.
  std::string description() const override { return "not a valid title file: " + reason_; }

 private:
  std::string reason_;
};
