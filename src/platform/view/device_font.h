// A font of a drawing backend, as a host view measures and draws with it.
#pragma once

#include <string>

namespace platform {

struct FontMetrics {
  double ascender = 0;
  double descender = 0;  // negative below the baseline
  double capHeight = 0;
  double averageAdvance = 0;
  double maximumAdvance = 0;
  int weight = 5;  // 0 to 15, 5 regular, 9 bold
  double italicAngle = 0;
};

class DeviceFont {
 public:
  virtual ~DeviceFont() = default;
  virtual const FontMetrics& metrics() const = 0;
  // The family the backend really chose.
  virtual std::string family() const = 0;
  // The name the font was asked for; the chosen family unless it differs.
  virtual std::string requestedName() const { return family(); }
  virtual double size() const = 0;
};

// What a font is asked for: a family or a face name, size in points, italic,
// and a step lighter (-1) or heavier (+1) than the regular weight. A family
// or a face name is found only when installed; the best match takes what
// the font configuration offers for the name, its aliases included.
struct FontRequest {
  enum class Lookup { kFamily, kFaceName, kBestMatch };
  std::string face;
  double size = 0;
  bool italic = false;
  int weightStep = 0;
  Lookup lookup = Lookup::kFamily;
};

}  // namespace platform
