// One-line layouts already shaped, kept by a view: a window draws the same
// runs at each paint, and shaping them again took most of a paint. Keyed as
// the view's measures are (font, extra, direction, context, text). The least
// recently drawn go first once the view keeps kMaxLayouts or kMaxTextUnits of
// text, so a view holds at most a few hundred kilobytes of them.
#pragma once

#include <array>
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/view/cairo/cairo_handles.h"

namespace platform {

class ShapedLayouts {
 public:
  static constexpr std::size_t kMaxLayouts = 512;
  static constexpr std::size_t kMaxTextUnits = 32 * 1024;

  explicit ShapedLayouts(std::size_t maxLayouts = kMaxLayouts, std::size_t maxTextUnits = kMaxTextUnits)
      : maxLayouts_(maxLayouts), maxTextUnits_(maxTextUnits) {}
  ShapedLayouts(const ShapedLayouts&) = delete;
  ShapedLayouts& operator=(const ShapedLayouts&) = delete;

  // The layout kept under `key`, now the most recent; null when none is.
  PangoLayout* find(const std::string& key);
  // Keeps `layout` under `key` (a layout already there is replaced), `units`
  // long in the budget, and returns it.
  PangoLayout* keep(std::string key, detail::GObject<PangoLayout> layout, std::size_t units);
  void clear();

  std::size_t size() const { return entries_.size(); }
  std::size_t textUnits() const { return units_; }

 private:
  struct Entry {
    std::string key;
    detail::GObject<PangoLayout> layout;
    std::size_t units = 0;
  };
  void erase(std::list<Entry>::iterator entry);

  std::size_t maxLayouts_;
  std::size_t maxTextUnits_;
  std::list<Entry> entries_;  // the most recent first
  std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
  std::size_t units_ = 0;
};

// Brings a view's Pango context to the Cairo context it draws on, only when
// that changed: Pango counts every update as a change of the context, and a
// changed context has each of its layouts shaped again at their next use,
// the kept ones too. An update is skipped only when the transform and the
// font options are those of the last one and nothing changed the Pango
// context since (its serial is the same).
class ContextUpdates {
 public:
  ContextUpdates();
  void update(cairo_t* cr, PangoLayout* layout);

 private:
  struct FontOptionsFree {
    void operator()(cairo_font_options_t* p) const { cairo_font_options_destroy(p); }
  };
  using FontOptions = std::unique_ptr<cairo_font_options_t, FontOptionsFree>;

  bool known_ = false;
  guint serial_ = 0;
  std::array<double, 4> matrix_{};
  FontOptions surfaceOptions_;
  FontOptions options_;
  // Scratch for the next call's, kept to spare an allocation per call.
  FontOptions nextSurfaceOptions_;
  FontOptions nextOptions_;
};

}  // namespace platform
