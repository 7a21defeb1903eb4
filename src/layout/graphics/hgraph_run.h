// CHGraphRun: a picture in a paragraph (run type 97). The picture is named
// by a specification: optional bracketed size attributes, then "!" and the
// name of a picture in the title's bag, or a file name; an empty
// specification carries the picture inline.
//
// Record, after the type code (little-endian):
//
//   common run header (run.h)
//   u16 n, n bytes   specification
//   picture stream (hgraph.h)      only when n is 0
//
// Attributes, names separated by single spaces, case ignored, each group
// starting afresh: "[Percent=50 TwipsX=1440 TwipsY=720 ActualSize PixelSize
// NoHotSpots HeightLine HeightAscent WidthStretch WidthFit]".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "layout/runs/run.h"

class CFormat;
class CHGraph;
class ITitle;
class ITitlePictures;

class CHGraphRun : public CRun {
 public:
  // Attribute bits.
  static constexpr std::uint16_t kAttributesGiven = 0x0001;
  static constexpr std::uint16_t kPixelSize = 0x0002;
  static constexpr std::uint16_t kActualSize = 0x0004;
  static constexpr std::uint16_t kTwips = 0x0008;
  static constexpr std::uint16_t kPercent = 0x0010;
  static constexpr std::uint16_t kOneTwipsValue = 0x0020;
  static constexpr std::uint16_t kHeightLine = 0x0040;
  static constexpr std::uint16_t kHeightAscent = 0x0080;
  static constexpr std::uint16_t kWidthStretch = 0x0100;
  static constexpr std::uint16_t kWidthFit = 0x0200;

  // The size of a run without a picture.
  static constexpr std::int32_t kEmptyBoxSize = 25;

  // Reads the record after the type code; `type` is kept as the stored
  // value. A record cut short throws io::OverrunError, a metafile
  // signature input::BagfileLoadingError.
  CHGraphRun(input::File& file, ITitle* title, std::uint16_t type);
  // A picture of a paragraph style, by its specification; the stored value
  // (non-zero) keeps the text.
  CHGraphRun(const char* specification, std::uint16_t storedValue, ITitle* title);
  ~CHGraphRun() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::HGraphRun; }

  std::int32_t GetAscent() const override;
  std::int32_t GetDescent() const override;
  void Measure(CDC* dc) override;
  bool Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t ascent, std::int32_t descent) override;
  void Copy(ICopySink& sink, std::int32_t start, std::int32_t count) override;
  std::int32_t XToNearestPosition(CDC* dc, std::int32_t x) override;
  std::int32_t XToPosition(CDC*, std::int32_t) override { return 0; }
  std::int32_t GetLength() const override { return 1; }
  CHotSpot* HitTestHotSpot(std::int32_t x, std::int32_t y) override;
  std::int32_t GetHotSpotCount() const override;
  CHotSpot* GetHotSpot(std::int32_t index) override;

  // Reads the attributes and finds or loads the picture the name gives.
  void ParseSpec(const std::string& text);
  // Sizes the run for the available width and the paragraph's format (null:
  // the default format).
  void Fit(CDC* dc, std::int32_t availableWidth, CFormat* format);

  const std::string& GetSpecification() const { return specification_; }
  std::uint16_t GetStoredValue() const { return storedValue_; }
  ITitle* GetTitle() const { return title_; }
  CHGraph* GetPicture() const { return picture_; }
  bool IsShared() const { return shared_; }
  std::uint16_t GetAttributes() const { return attributes_; }
  std::uint16_t GetTwipsWidth() const { return twipsWidth_; }
  std::uint16_t GetTwipsHeight() const { return twipsHeight_; }
  std::uint8_t GetPercent() const { return percent_; }
  bool HotSpotsOn() const { return hotSpotsOn_; }

 private:
  void parseAttributes(const std::string& text, std::size_t& at);
  void reduceAttributes();
  void findPicture(const std::string& name);
  void markHotSpots();
  ITitlePictures* pictures() const;

  std::string specification_;
  std::uint16_t storedValue_ = 0;
  ITitle* title_ = nullptr;
  // The picture: the own one, or one of the title's shared pictures.
  std::unique_ptr<CHGraph> ownPicture_;
  CHGraph* picture_ = nullptr;
  bool shared_ = false;
  std::uint16_t attributes_ = 0;
  std::uint16_t twipsWidth_ = 0;
  std::uint16_t twipsHeight_ = 0;
  std::uint8_t percent_ = 0;
  bool hotSpotsOn_ = true;
  std::int32_t ascent_ = 0;
  std::int32_t descent_ = 0;
};
