// CGraphic: a picture of resource data, decoded by the display device. A
// picture has one pixel per point at 72 dots per inch; picture runs size it
// from these answers.
#pragma once

#include <cstdint>
#include <memory>

#include "core/collections/object.h"
#include "platform/view/device_image.h"

class CDC;

namespace input {
class File;
}

class CGraphic : public CObject {
 public:
  static constexpr int kResolution = 72;

  CGraphic() = default;
  explicit CGraphic(std::unique_ptr<platform::DeviceImage> image) : image_(std::move(image)) {}
  CGraphic(const CGraphic&) = delete;
  CGraphic& operator=(const CGraphic&) = delete;

  MFCObjectType GetObjectType() const override { return MFCObjectType::Graphic; }
  // Reads count bytes (0: the rest of the file) and decodes them. False, with
  // the file where it was, when fewer bytes remain; false, and no picture,
  // when they are no picture the device can decode or one larger than its
  // limit. Nothing is allocated before the count is checked.
  virtual bool Load(input::File& file, std::uint32_t count);
  // Picture files by name are not read on this platform: a debug line, and
  // false. No file is opened.
  virtual bool LoadFile(const char* name);
  // The whole picture into the rectangle; nothing for a null context.
  virtual void Draw(CDC* dc, int x, int y, int width, int height);
  // Pixel sizes; 0 without a picture.
  virtual int GetHeight() const;
  virtual int GetWidth() const;
  virtual int GetLogicalHeight() const { return GetHeight(); }
  virtual int GetLogicalWidth() const { return GetWidth(); }
  virtual int GetResolutionX() const { return kResolution; }
  virtual int GetResolutionY() const { return kResolution; }
  // Puts the picture on the general clipboard as PNG; false without one.
  virtual bool CopyToClipboard() const;

  const platform::DeviceImage* GetImage() const { return image_.get(); }

 private:
  std::unique_ptr<platform::DeviceImage> image_;
};
