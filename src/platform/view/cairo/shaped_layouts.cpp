#include "platform/view/cairo/shaped_layouts.h"

#include <pango/pangocairo.h>

#include <utility>

namespace platform {

PangoLayout* ShapedLayouts::find(const std::string& key) {
  const auto found = index_.find(key);
  if (found == index_.end()) return nullptr;
  entries_.splice(entries_.begin(), entries_, found->second);
  return found->second->layout.get();
}

PangoLayout* ShapedLayouts::keep(std::string key, detail::GObject<PangoLayout> layout, std::size_t units) {
  if (const auto found = index_.find(key); found != index_.end()) erase(found->second);
  entries_.push_front(Entry{std::move(key), std::move(layout), units});
  // The key's view is into the entry's own string, which a list node keeps
  // in place.
  index_.emplace(entries_.front().key, entries_.begin());
  units_ += units;
  // The newest stays even alone over the budget: it is about to be drawn.
  while (entries_.size() > 1 && (entries_.size() > maxLayouts_ || units_ > maxTextUnits_))
    erase(std::prev(entries_.end()));
  return entries_.front().layout.get();
}

void ShapedLayouts::clear() {
  index_.clear();
  entries_.clear();
  units_ = 0;
}

void ShapedLayouts::erase(std::list<Entry>::iterator entry) {
  index_.erase(entry->key);
  units_ -= entry->units;
  entries_.erase(entry);
}

ContextUpdates::ContextUpdates()
    : surfaceOptions_(cairo_font_options_create()),
      options_(cairo_font_options_create()),
      nextSurfaceOptions_(cairo_font_options_create()),
      nextOptions_(cairo_font_options_create()) {}

void ContextUpdates::update(cairo_t* cr, PangoLayout* layout) {
  PangoContext* context = pango_layout_get_context(layout);
  cairo_matrix_t transform;
  cairo_get_matrix(cr, &transform);
  // Translation aside, as Pango takes it.
  const std::array<double, 4> matrix{transform.xx, transform.yx, transform.xy, transform.yy};
  cairo_surface_get_font_options(cairo_get_target(cr), nextSurfaceOptions_.get());
  cairo_get_font_options(cr, nextOptions_.get());
  if (known_ && serial_ == pango_context_get_serial(context) && matrix == matrix_ &&
      cairo_font_options_equal(nextSurfaceOptions_.get(), surfaceOptions_.get()) &&
      cairo_font_options_equal(nextOptions_.get(), options_.get()))
    return;
  pango_cairo_update_layout(cr, layout);
  known_ = true;
  serial_ = pango_context_get_serial(context);
  matrix_ = matrix;
  std::swap(surfaceOptions_, nextSurfaceOptions_);
  std::swap(options_, nextOptions_);
}

}  // namespace platform
