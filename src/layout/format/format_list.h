// CFormatList: the character formats of a title in number order, with the
// font table their fonts live in, the resolution the fonts are made for and
// two zoom values. The title reads it from its style chunk; styles and runs
// refer to formats by number.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/collections/object.h"
#include "layout/format/font_table.h"
#include "layout/format/format.h"

class CFormatList : public CObject {
 public:
  explicit CFormatList(int resolution = 96) : fontTable_(resolution) {}
  CFormatList(const CFormatList&) = delete;
  CFormatList& operator=(const CFormatList&) = delete;
  // Formats go before the font objects they use.
  ~CFormatList() override { formats_.clear(); }
  MFCObjectType GetObjectType() const override { return MFCObjectType::FormatList; }

  // Appends a format: the list becomes its owner and, when it has no number
  // yet, its place its number. Answers the format.
  CFormat* Add(std::unique_ptr<CFormat> format);
  // The format with that number, or null past the end (and below 0).
  CFormat* GetFormat(int number) const;
  CFormat* GetAt(int number) const { return GetFormat(number); }
  int GetCount() const { return static_cast<int>(formats_.size()); }

  CFontTable& GetFontTable() { return fontTable_; }
  const CFontTable& GetFontTable() const { return fontTable_; }

  // -1 takes the screen's vertical resolution. Both zooms become 100.
  void SetResolution(int resolution);
  int GetResolution() const { return fontTable_.GetResolution(); }
  int GetZoom() const { return zoom_; }
  int GetSecondZoom() const { return secondZoom_; }

 private:
  CFontTable fontTable_;
  std::vector<std::unique_ptr<CFormat>> formats_;
  int zoom_ = 100;
  int secondZoom_ = 100;
};

// The process-wide format of styles and runs without one (format number -1),
// made on first request; its map is the UTF-8 map when its face has none.
CFormat& GetDefaultFormat();
