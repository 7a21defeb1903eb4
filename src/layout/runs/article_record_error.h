// A run or paragraph record that no writer produces: a negative length, or a
// count of items the bytes left cannot hold. Nothing is sized from such a
// value; the article reader drops the article as for a short record.
#pragma once

#include <string>
#include <utility>

#include "files/io/exceptions.h"

class ArticleRecordError : public io::Exception {
 public:
  explicit ArticleRecordError(std::string reason) : reason_(std::move(reason)) {}

  const std::string& reason() const { return reason_; }
  // "not a valid article record: " and the reason.
  std::string description() const override;

 private:
  std::string reason_;
};
