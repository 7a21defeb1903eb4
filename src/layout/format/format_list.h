// CFormatList: the character formats of a title in number order, with the
// font table their fonts live in (and its font-name table), the resolution
// the fonts are made for and two zoom values. The title reads it from its
// style chunk; styles and runs refer to formats by number, and runs that
// ask for formats the file did not list grow it.
//
// The format table at the start of the style chunk, little-endian:
//
//   u16           unused
//   u16           unused
//   u16 n         font-name entries, each a name and a face, both a u16
//                 byte count and the bytes
//   u16 N         format records (format.h), numbered in order
//
// The paragraph style table follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/collections/object.h"
#include "layout/format/font_table.h"
#include "layout/format/format.h"
#include "layout/format/format_change.h"

class RtfTableSink;

namespace input {
class File;
}

class CFormatList : public CObject {
 public:
  explicit CFormatList(int resolution = 96) : fontTable_(resolution) {}
  CFormatList(const CFormatList&) = delete;
  CFormatList& operator=(const CFormatList&) = delete;
  // Formats go before the font objects they use, those before the names.
  ~CFormatList() override { formats_.clear(); }
  MFCObjectType GetObjectType() const override { return MFCObjectType::FormatList; }

  // Replaces the list by the format table at the file's position (above),
  // fonts made for the screen's resolution, and appends the entry
  // "Hack_Hebrew" to the font-name table. Answers the number of formats. A
  // table that does not fit the file throws the file layer's overrun error
  // and leaves the list empty and the file where it was.
  int Load(input::File& file);

  // Appends a format: the list becomes its owner and, when it has no number
  // yet, its place its number. Answers the format.
  CFormat* Add(std::unique_ptr<CFormat> format);
  // The format with that number, or null past the end (and below 0).
  CFormat* GetFormat(int number) const;
  CFormat* GetAt(int number) const { return GetFormat(number); }
  int GetCount() const { return static_cast<int>(formats_.size()); }

  // The first format with all these attributes; color -1 takes the default
  // colour of the flags' kind. Without one, with create a new format at the
  // end (its fonts at the list's zoom), without create null.
  CFormat* FindOrAdd(const FontDescription& font, std::uint32_t flags, COLORREF color, std::uint16_t language,
                     std::uint16_t offset, COLORREF backColor, std::int32_t fourth, bool create,
                     std::uint32_t flags2, COLORREF color2, COLORREF color3);
  // No second flags, white effect colours.
  CFormat* FindOrAddFromRecord(const FormatRecord& record, bool create);
  // The format that the base becomes under the change, found or added.
  CFormat* ApplyChange(const CFormat& base, const CFormatChange& change);

  // Scales every font object to the zoom without making fonts; they are made
  // again on next use.
  void SetZoom(int zoom);
  // Formats whose resolved face is exactly `oldFace` take `newFace`, their
  // fonts found or made anew at the list's zoom.
  void ReplaceFace(std::string_view oldFace, std::string_view newFace);
  void ClearMarks();
  // Registers each format's face, with its family word, and its colour.
  void WriteFontTable(RtfTableSink& sink);

  CFontTable& GetFontTable() { return fontTable_; }
  const CFontTable& GetFontTable() const { return fontTable_; }
  CFontMap& GetFontMap() { return fontTable_.GetFontMap(); }
  const CFontMap& GetFontMap() const { return fontTable_.GetFontMap(); }

  // -1 takes the screen's vertical resolution. Both zooms become 100.
  void SetResolution(int resolution);
  int GetResolution() const { return fontTable_.GetResolution(); }
  int GetZoom() const { return zoom_; }
  int GetSecondZoom() const { return secondZoom_; }

 private:
  void Clear();

  CFontTable fontTable_;
  std::vector<std::unique_ptr<CFormat>> formats_;
  int zoom_ = 100;
  int secondZoom_ = 100;
};

// The process-wide format of styles and runs without one (format number -1),
// made on first request; its map is the UTF-8 map when its face has none.
CFormat& GetDefaultFormat();

// The RTF family word of a pitch-and-family byte: "roman", "swiss",
// "modern", "script", "decor", else "nil".
const char* RtfFamilyName(std::uint8_t pitchAndFamily);

// Carrying a format over the further character runs of a range is not done
// on this platform: logs the port line.
void MergeRunFormat(CFormat& format, const CFormat& next);
