// A decoded picture of a drawing backend.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

class DeviceImage {
 public:
  virtual ~DeviceImage() = default;
  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;
  // The picture as PNG bytes; empty when it cannot be encoded.
  virtual std::vector<std::byte> pngData() const = 0;
};

}  // namespace platform
