// CHGraph: a picture of resource text, with the hot spots that make parts of
// it (a region of a map, a bar of a chart) links.
//
// Picture stream (little-endian), inline in a picture run record or the
// expanded content of a bag entry:
//
//   4 bytes  signature, optional: "HS.." is skipped; an image file's own
//            start (JPEG, "GIF8", "II*\0", PNG, "BM", 0x1234) makes the
//            whole stream that image; a placeable metafile (0x9AC6CDD7) is
//            refused; anything else is no signature
//   u16      version, 1
//   u16      form; its high byte: 0x01 image data to the end, no hot spots;
//            0x02 a metafile (not shown); 0x04 a u32 length and that many
//            bytes of image data
//   u16      hot-spot count, then the hot-spot records (hot_spot.h); not
//            after form 0x01
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/collections/object.h"
#include "layout/hotspot/hot_spot.h"

class CDC;
class CGraphic;

namespace input {
class File;
}

class CHGraph : public CObject {
 public:
  CHGraph();
  CHGraph(const CHGraph&) = delete;
  CHGraph& operator=(const CHGraph&) = delete;
  ~CHGraph() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::HGraph; }

  // Reads a picture stream; false without an image. The metafile signature
  // throws input::BagfileLoadingError; a stream cut short io::OverrunError.
  // A damaged compressed entry logs a warning and gives no image.
  bool Load(input::File& file);
  // A picture file by name: only the drawing layer can read one, and here it
  // cannot, so the image formats fail; other names succeed without an image.
  bool LoadFile(const char* name);
  // The empty-rectangle picture stands for a picture the bag cannot give.
  void SetPlaceholder();

  // Stretches the image to the rectangle; the scales follow the size drawn.
  void Draw(CDC* dc, int x, int y, int width, int height);
  // The first hot spot, in stored order, under the point (in drawn units).
  CHotSpot* HitTest(int x, int y);
  CHotSpot* GetHotSpot(int index);
  int GetHotSpotCount() const { return static_cast<int>(hotSpots_.size()); }

  // Sizes on the context: pixels at its resolution over the image's; pixels
  // for a null context; 0 without an image.
  int GetWidth(const CDC* dc) const;
  int GetHeight(const CDC* dc) const;
  int GetPixelWidth() const;
  int GetPixelHeight() const;
  // The image, or null; the placeholder is not owned.
  const CGraphic* GetImage() const { return image_; }
  double GetXScale() const { return xScale_; }
  double GetYScale() const { return yScale_; }

 private:
  bool loadStream(input::File& file);
  bool readImage(input::File& file, std::uint32_t count);
  void clear();

  std::unique_ptr<CGraphic> ownImage_;
  CGraphic* image_ = nullptr;
  double xScale_ = 1.0;
  double yScale_ = 1.0;
  std::vector<std::unique_ptr<CHotSpot>> hotSpots_;
};
