// The general clipboard: data of one type at a time (a MIME type), kept in
// memory until a front end hands it to the desktop.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class Clipboard {
 public:
  // Replaces whatever the clipboard held.
  void setData(std::string type, std::vector<std::byte> data) {
    type_ = std::move(type);
    data_ = std::move(data);
  }
  const std::string& type() const { return type_; }
  const std::vector<std::byte>& data() const { return data_; }

 private:
  std::string type_;
  std::vector<std::byte> data_;
};

}  // namespace platform
