#include "platform/view/cairo/cairo_font_tables.h"

#include <hb-ot.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <array>
#include <string>

#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_handles.h"

namespace platform {

namespace {

struct HbBlobFree {
  void operator()(hb_blob_t* p) const { hb_blob_destroy(p); }
};
using HbBlob = std::unique_ptr<hb_blob_t, HbBlobFree>;

// The family, weight and slant of the installed face with this PostScript
// name, as a Pango description at size; null when none is installed.
detail::FontDescription DescribeFace(FcConfig* config, const std::string& postScriptName, double size) {
  detail::FcPatternHandle pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(postScriptName.c_str()));
  detail::FcObjectSetHandle objects(FcObjectSetCreate());
  for (const char* name : {FC_FAMILY, FC_WEIGHT, FC_SLANT}) FcObjectSetAdd(objects.get(), name);
  const detail::FcFontSetHandle fonts(FcFontList(config, pattern.get(), objects.get()));
  if (fonts == nullptr || fonts->nfont == 0) return nullptr;
  FcChar8* family = nullptr;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  if (FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &family) != FcResultMatch) return nullptr;
  FcPatternGetInteger(fonts->fonts[0], FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(fonts->fonts[0], FC_SLANT, 0, &slant);
  detail::FontDescription description(pango_font_description_new());
  pango_font_description_set_family(description.get(), reinterpret_cast<const char*>(family));
  pango_font_description_set_weight(description.get(),
                                    static_cast<PangoWeight>(FcWeightToOpenTypeDouble(static_cast<double>(weight))));
  if (slant != FC_SLANT_ROMAN) pango_font_description_set_style(description.get(), PANGO_STYLE_ITALIC);
  pango_font_description_set_absolute_size(description.get(), size * PANGO_SCALE);
  return description;
}

std::string PostScriptNameOf(hb_face_t* face) {
  std::array<char, 256> name{};
  unsigned length = name.size();
  hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length, name.data());
  return std::string(name.data(), length);
}

class CairoFontTables final : public FontTables {
 public:
  explicit CairoFontTables(detail::GObject<PangoFont> font) : font_(std::move(font)) {}

  bool found() const override { return font_ != nullptr; }

  std::optional<std::vector<std::uint8_t>> table(std::uint32_t tag) override {
    if (font_ == nullptr) return std::nullopt;
    hb_font_t* shaped = pango_font_get_hb_font(font_.get());
    if (shaped == nullptr) return std::nullopt;
    const HbBlob blob(hb_face_reference_table(hb_font_get_face(shaped), tag));
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob.get(), &length);
    if (data == nullptr || length == 0) return std::nullopt;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + length);
  }

 private:
  detail::GObject<PangoFont> font_;  // null when not found
};

}  // namespace

std::string PostScriptName(PangoFont* font) {
  hb_font_t* shaped = font != nullptr ? pango_font_get_hb_font(font) : nullptr;
  return shaped != nullptr ? PostScriptNameOf(hb_font_get_face(shaped)) : std::string();
}

std::unique_ptr<FontTables> CairoFontTableSource::open(std::string_view postScriptName, double pointSize) {
  const std::string name(postScriptName);
  const detail::GObject<PangoContext> context = device_.makeContext();
  PangoFontMap* map = pango_context_get_font_map(context.get());
  detail::GObject<PangoFont> font;
  if (!name.empty() && pointSize > 0 && PANGO_IS_FC_FONT_MAP(map)) {
    const detail::FontDescription description =
        DescribeFace(pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(map)), name, pointSize);
    if (description != nullptr) font.reset(pango_font_map_load_font(map, context.get(), description.get()));
  }
  // Pango falls back to another face rather than fail: only the named one counts.
  if (font != nullptr) {
    hb_font_t* shaped = pango_font_get_hb_font(font.get());
    if (shaped == nullptr || PostScriptNameOf(hb_font_get_face(shaped)) != name) font.reset();
  }
  return std::make_unique<CairoFontTables>(std::move(font));
}

}  // namespace platform
