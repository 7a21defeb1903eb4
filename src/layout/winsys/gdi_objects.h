// Brushes, pens and fonts: thin holders of one backend object each, selected
// into a drawing context in the Windows manner. Selecting never transfers
// ownership; the host view keeps pointing at the last font selected, so a
// font must outlive its selection.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/collections/object.h"
#include "layout/winsys/color.h"
#include "platform/view/device_font.h"

class CGdiObject : public CObject {
 public:
  MFCObjectType GetObjectType() const override { return MFCObjectType::GdiObject; }
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  // Only solid brushes are made; the style is not used.
  CBrush(int style, COLORREF color);
  MFCObjectType GetObjectType() const override { return MFCObjectType::Brush; }

  bool CreateSolidBrush(COLORREF color);
  // The colour the brush fills with; none for an empty brush.
  const std::optional<platform::DeviceColor>& GetColor() const { return color_; }

 private:
  std::optional<platform::DeviceColor> color_;
};

// Pens are accepted and have no effect: lines take their own attributes.
class CPen : public CGdiObject {};

// What CFont::CreateFontIndirect reads. Only the height, weight, italic flag
// and face name choose the font; underline and strike-out are not applied.
struct FontDescription {
  std::int32_t height = 0;  // point size as its absolute value; 0: the system size
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 0;  // 100 to 900: lighter at 399 or below, heavier above 699
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  char faceName[32] = {};  // UTF-8, NUL-terminated unless all 32 bytes are used
};

// A description of the face (cut to 31 bytes), height, weight and italic flag.
FontDescription MakeFontDescription(std::string_view face, std::int32_t height, std::int32_t weight, bool italic);

class CFont : public CGdiObject {
 public:
  // The face names no font is found for fall back to this one.
  static constexpr const char* kFallbackFace = "Times New Roman";

  MFCObjectType GetObjectType() const override { return MFCObjectType::Font; }

  // Asks the device for the face as a family, then as a face name, then for
  // the fallback face; one weight step lighter or heavier as the weight says.
  // Answers true, also when nothing was found and the font is null.
  bool CreateFontIndirect(const FontDescription* description);

  // The backend font, or null when none was found.
  const platform::DeviceFont* GetDeviceFont() const { return font_.get(); }
  void SetDeviceFont(std::unique_ptr<platform::DeviceFont> font) { font_ = std::move(font); }

 private:
  std::unique_ptr<platform::DeviceFont> font_;
};
