// Owning handles of the C objects of Cairo, Pango, GLib and fontconfig.
#pragma once

#include <cairo.h>

#include <fontconfig/fontconfig.h>
#include <glib-object.h>
#include <pango/pango.h>

#include <memory>

namespace platform::detail {

struct CairoSurfaceFree {
  void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
};
struct CairoFree {
  void operator()(cairo_t* p) const { cairo_destroy(p); }
};
struct FontDescriptionFree {
  void operator()(PangoFontDescription* p) const { pango_font_description_free(p); }
};
struct FontMetricsFree {
  void operator()(PangoFontMetrics* p) const { pango_font_metrics_unref(p); }
};
struct GObjectFree {
  void operator()(gpointer p) const { g_object_unref(p); }
};
struct FcConfigFree {
  void operator()(FcConfig* p) const { FcConfigDestroy(p); }
};
struct FcPatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FcObjectSetFree {
  void operator()(FcObjectSet* p) const { FcObjectSetDestroy(p); }
};
struct FcFontSetFree {
  void operator()(FcFontSet* p) const { FcFontSetDestroy(p); }
};
struct GErrorFree {
  void operator()(GError* p) const { g_error_free(p); }
};

using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceFree>;
using Cairo = std::unique_ptr<cairo_t, CairoFree>;
using FontDescription = std::unique_ptr<PangoFontDescription, FontDescriptionFree>;
using FontMetricsHandle = std::unique_ptr<PangoFontMetrics, FontMetricsFree>;
template <typename T>
using GObject = std::unique_ptr<T, GObjectFree>;
using FcConfigHandle = std::unique_ptr<FcConfig, FcConfigFree>;
using FcPatternHandle = std::unique_ptr<FcPattern, FcPatternFree>;
using FcObjectSetHandle = std::unique_ptr<FcObjectSet, FcObjectSetFree>;
using FcFontSetHandle = std::unique_ptr<FcFontSet, FcFontSetFree>;
using GErrorHandle = std::unique_ptr<GError, GErrorFree>;

}  // namespace platform::detail
