#include "platform/view/cairo/cairo_device.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cstdlib>
#include <set>

#include "platform/error.h"
#include "platform/view/cairo/cairo_font.h"
#include "platform/view/cairo/cairo_font_tables.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/cairo/cairo_image.h"

namespace platform {

namespace {

constexpr double kDefaultFontSize = 12;
constexpr const char* kDefaultFontFamily = "Lucida Grande";

// Fontconfig weights (0 to 210) as Pango weights (100 to 1000).
int PangoWeightOf(int fontconfigWeight) {
  return static_cast<int>(FcWeightToOpenTypeDouble(static_cast<double>(fontconfigWeight)));
}

detail::FcFontSetHandle ListFonts(FcConfig* config, const char* object, const char* value,
                                  std::initializer_list<const char*> wanted) {
  detail::FcPatternHandle pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), object, reinterpret_cast<const FcChar8*>(value));
  detail::FcObjectSetHandle objects(FcObjectSetCreate());
  for (const char* name : wanted) FcObjectSetAdd(objects.get(), name);
  return detail::FcFontSetHandle(FcFontList(config, pattern.get(), objects.get()));
}

}  // namespace

CairoDevice::CairoDevice(const Settings& settings) : settings_(settings) {
  if (settings.fontConfigFile.empty()) {
    config_.reset(FcInitLoadConfigAndFonts());
  } else {
    // fontconfig reads a relative name from its own folder, not ours.
    const std::filesystem::path file = std::filesystem::absolute(settings.fontConfigFile);
    config_.reset(FcConfigCreate());
    if (config_ == nullptr ||
        !FcConfigParseAndLoad(config_.get(), reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config_.get())) {
      throw Error("cannot load the font configuration '" + settings.fontConfigFile.string() + "'");
    }
  }
  if (config_ == nullptr) throw Error("cannot load the font configuration");
  fontMap_.reset(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
  if (fontMap_ == nullptr) throw Error("no font map for the image backend");
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_.get()), config_.get());
  context_ = makeContext();
  defaultFont_.reset(pango_font_description_new());
  pango_font_description_set_family(defaultFont_.get(), kDefaultFontFamily);
  pango_font_description_set_absolute_size(defaultFont_.get(), kDefaultFontSize * PANGO_SCALE);
}

CairoDevice::~CairoDevice() {
  fontInstances_.reset();
  fontTables_.reset();
  desktop_.reset();
  context_.reset();
  fontMap_.reset();
}

detail::GObject<PangoContext> CairoDevice::makeContext() const {
  detail::GObject<PangoContext> context(pango_font_map_create_context(fontMap_.get()));
  pango_cairo_context_set_resolution(context.get(), 72);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  // Whole-pixel advances, as Pango lays out a line by default: the engine
  // measures a line run by run in whole device units, so a run's width then
  // loses nothing and the words of a line stand where Pango would put them.
  // With fractional advances every run gave up a fraction of a pixel and the
  // spaces between words wandered.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(context.get(), options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context.get(), TRUE);
  return context;
}

VICUFontManager& CairoDevice::fontInstances() const {
  if (fontInstances_ == nullptr) {
    fontTables_ = std::make_unique<CairoFontTableSource>(*this);
    // Late: the writer may be set after the first view is made.
    fontInstances_ = std::make_unique<VICUFontManager>(
        *fontTables_, [this](int level, std::string_view facility, std::string_view text) {
          if (fontLog_) fontLog_(level, facility, text);
        });
  }
  return *fontInstances_;
}

bool CairoDevice::hasFamily(const char* family) const {
  const detail::FcFontSetHandle fonts = ListFonts(config_.get(), FC_FAMILY, family, {FC_FAMILY});
  return fonts != nullptr && fonts->nfont > 0;
}

bool CairoDevice::familyIsAvailable(const char* family) const {
  if (hasFamily(family)) return true;
  // An alias the configuration prefers for this very name counts; families
  // added after it (generic fallbacks such as sans-serif) do not.
  detail::FcPatternHandle pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (!FcConfigSubstitute(config_.get(), pattern.get(), FcMatchPattern)) return false;
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(pattern.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return false;
    if (hasFamily(reinterpret_cast<const char*>(name))) return true;
  }
  return false;
}

detail::FcPatternHandle CairoDevice::findFace(const char* face) const {
  for (const char* object : {FC_FULLNAME, FC_POSTSCRIPT_NAME}) {
    const detail::FcFontSetHandle fonts = ListFonts(config_.get(), object, face, {FC_FAMILY, FC_WEIGHT, FC_SLANT});
    if (fonts != nullptr && fonts->nfont > 0) return detail::FcPatternHandle(FcPatternDuplicate(fonts->fonts[0]));
  }
  return nullptr;
}

int CairoDevice::steppedWeight(const char* family, int weight, int step) const {
  const detail::FcFontSetHandle fonts = ListFonts(config_.get(), FC_FAMILY, family, {FC_WEIGHT});
  if (fonts == nullptr) return weight;
  std::set<int> weights;
  for (int i = 0; i < fonts->nfont; ++i) {
    int fcWeight = 0;
    if (FcPatternGetInteger(fonts->fonts[i], FC_WEIGHT, 0, &fcWeight) == FcResultMatch) {
      weights.insert(PangoWeightOf(fcWeight));
    }
  }
  if (step > 0) {
    const auto heavier = weights.upper_bound(weight);
    return heavier != weights.end() ? *heavier : weight;
  }
  const auto lighter = weights.lower_bound(weight);
  return lighter != weights.begin() ? *std::prev(lighter) : weight;
}

std::unique_ptr<DeviceFont> CairoDevice::makeFont(const FontRequest& request) {
  if (request.face.empty() || !(request.size > 0)) return nullptr;
  detail::FontDescription description(pango_font_description_new());
  const char* face = request.face.c_str();
  switch (request.lookup) {
    case FontRequest::Lookup::kFamily:
      if (!familyIsAvailable(face)) return nullptr;
      pango_font_description_set_family(description.get(), face);
      break;
    case FontRequest::Lookup::kFaceName: {
      const detail::FcPatternHandle found = findFace(face);
      if (found == nullptr) return nullptr;
      FcChar8* family = nullptr;
      int weight = FC_WEIGHT_REGULAR;
      int slant = FC_SLANT_ROMAN;
      if (FcPatternGetString(found.get(), FC_FAMILY, 0, &family) != FcResultMatch) return nullptr;
      FcPatternGetInteger(found.get(), FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(found.get(), FC_SLANT, 0, &slant);
      pango_font_description_set_family(description.get(), reinterpret_cast<const char*>(family));
      pango_font_description_set_weight(description.get(), static_cast<PangoWeight>(PangoWeightOf(weight)));
      if (slant != FC_SLANT_ROMAN) pango_font_description_set_style(description.get(), PANGO_STYLE_ITALIC);
      break;
    }
    case FontRequest::Lookup::kBestMatch:
      pango_font_description_set_family(description.get(), face);
      break;
  }
  pango_font_description_set_absolute_size(description.get(), request.size * PANGO_SCALE);
  if (request.italic) pango_font_description_set_style(description.get(), PANGO_STYLE_ITALIC);

  detail::GObject<PangoFont> font(pango_font_map_load_font(fontMap_.get(), context_.get(), description.get()));
  if (font == nullptr) return nullptr;
  if (request.weightStep != 0) {
    // Step among the weights installed for the family really found.
    const detail::FontDescription actual(pango_font_describe(font.get()));
    const int weight = steppedWeight(pango_font_description_get_family(actual.get()),
                                     pango_font_description_get_weight(actual.get()), request.weightStep);
    pango_font_description_set_family(description.get(), pango_font_description_get_family(actual.get()));
    pango_font_description_set_weight(description.get(), static_cast<PangoWeight>(weight));
    font.reset(pango_font_map_load_font(fontMap_.get(), context_.get(), description.get()));
    if (font == nullptr) return nullptr;
  }
  return std::make_unique<CairoFont>(std::move(description), font.get());
}

std::unique_ptr<DeviceImage> CairoDevice::decodeImage(std::span<const std::byte> bytes) {
  return decodeCairoImage(bytes, maxPicturePixels());
}

HostView& CairoDevice::desktopView() {
  if (desktop_ == nullptr) desktop_ = std::make_unique<CairoHostView>(*this, ViewRect{0, 0, 1, 1});
  return *desktop_;
}

}  // namespace platform
