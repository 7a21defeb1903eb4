// CFontObject: one logical font of a title, scaled for a zoom and a device
// resolution, with the drawing-layer font made from it on first use and the
// character map its face expects. Formats with the same logical font share
// one object through the title's font table (font_table.h).
#pragma once

#include <cstdint>
#include <memory>

#include "core/collections/object.h"
#include "layout/winsys/gdi_objects.h"

class CDC;
class CFontMap;
class CFontTable;
class CUnicodeFontMap;

class CFontObject : public CObject {
 public:
  // A null record gives the default logical font (DefaultLogFont). The object
  // is scaled at once without making its font. `names` resolves "*" faces
  // and may be null.
  CFontObject(CFontMap* names, const FontDescription* record, int resolution, int zoom, CFontTable* owner);
  // With the font-name table of the owner, when there is one.
  CFontObject(const FontDescription* record, int resolution, int zoom, CFontTable* owner);
  CFontObject(const CFontObject&) = delete;
  CFontObject& operator=(const CFontObject&) = delete;
  ~CFontObject() override;
  MFCObjectType GetObjectType() const override { return MFCObjectType::FontObject; }

  // Drops the drawing font, keeps the zoom and resolution and takes the map of
  // the face; with create, makes the font: height -(zoom × resolution ×
  // height / 144000), no underline (formats draw it), and a width in percent
  // of the average character width measured on the context (0 without one).
  void SetScale(CDC* dc, int zoom, int resolution, bool create);
  // The drawing font, made on first need. Null when the device has none.
  CFont* GetFont(CDC* dc);

  // The record as stored, "*" faces unresolved.
  const FontDescription& GetFontRecord() const { return record_; }
  // The record with a "*" face replaced by the face of the font-name entry it
  // names (ignoring case; cut to 31 bytes). Answers whether it was replaced.
  bool GetFontRecord(FontDescription* out) const;
  CUnicodeFontMap* GetFontMap() const { return fontMap_; }
  // Looks up the map of the face again (the maps go with the language table,
  // which can be loaded anew) and answers the resolved record.
  FontDescription RefreshFontMap();
  CFontTable* GetOwner() const { return owner_; }
  int GetZoom() const { return zoom_; }
  int GetResolution() const { return resolution_; }
  // Whether the resolved face is a special font marked for export, as the
  // special-font list said when the object was made.
  bool IsExportFont() const { return export_; }

 private:
  CFontMap* names_;
  CFontTable* owner_;
  CUnicodeFontMap* fontMap_ = nullptr;
  FontDescription record_;
  std::unique_ptr<CFont> screenFont_;
  int zoom_ = 100;
  int printerZoom_ = 100;
  int resolution_ = 96;
  bool export_ = false;
};

// lfHeight in twips at a zoom and resolution as a device height: negative
// (a character height), in 64-bit arithmetic and kept within 32 bits.
std::int32_t ScaledFontHeight(std::int32_t height, int zoom, int resolution);
