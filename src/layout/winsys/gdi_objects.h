// Brushes, pens and fonts: thin holders of one backend object each, selected
// into a drawing context in the Windows manner. Selecting never transfers
// ownership; the host view keeps pointing at the last font selected, so a
// font must outlive its selection.
#pragma once

#include <memory>
#include <optional>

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

class CFont : public CGdiObject {
 public:
  MFCObjectType GetObjectType() const override { return MFCObjectType::Font; }

  // The backend font, or null when none was found.
  const platform::DeviceFont* GetDeviceFont() const { return font_.get(); }
  void SetDeviceFont(std::unique_ptr<platform::DeviceFont> font) { font_ = std::move(font); }

 private:
  std::unique_ptr<platform::DeviceFont> font_;
};
