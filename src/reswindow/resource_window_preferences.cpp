/*
 * Keeps one resource's stored preferences and its window in step. setup loads the file and pushes
 * the stored values into the window; after that each user action changes the window, the stored
 * value and the matching member together. A stored zoom of 0 means automatic: it is shown at the
 * window's default zoom but stays 0 in the file, which is how zoomSettingsChanged knows what to
 * update. prefs_ holds changes in memory until persist is called, so a method that sets several
 * values persists once, after the last of them.
 */
#include "reswindow/resource_window_preferences.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "frontend/zoom_steps.h"
#include "reswindow/interlinear_options.h"

namespace reswindow {

namespace {

constexpr const char* kInlineStrongsOption = "inline-strongs";
constexpr const char* kBibleTextOnlyOption = "bible-text-only";
constexpr const char* kInterlinearOption = "interlinear";
constexpr const char* kInterlinearSeparator = "||";

// Limits the value before narrowing, so one outside the range of int ends at the nearest bound
// instead of wrapping.
int clampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// A stored flag as the window takes it: the low 8 bits of its number.
bool flagOf(std::string_view text) { return (static_cast<unsigned>(PreferenceIntValue(text)) & 0xFFu) != 0; }

}  // namespace

int ResourceWindowPreferences::steppedZoom(int tag, int base) { return frontend::SteppedZoom(tag, base); }

// %g keeps six significant digits, so 1234.567 is stored as 1234.57 and a frame read back can
// differ slightly from the one written.
std::string ResourceWindowPreferences::rectText(const platform::ViewRect& rect) {
  char text[160];
  std::snprintf(text, sizeof text, "{{%g, %g}, {%g, %g}}", rect.x, rect.y, rect.width, rect.height);
  return text;
}

std::optional<platform::ViewRect> ResourceWindowPreferences::parseRect(std::string_view text) {
  const std::string copy(text);
  platform::ViewRect rect;
  // sscanf does not count %n in its result, so four numbers with end still 0 means the closing
  // braces were missing. Anything after the braces is ignored.
  int end = 0;
  if (std::sscanf(copy.c_str(), " {{%lf ,%lf }, {%lf ,%lf }}%n", &rect.x, &rect.y, &rect.width, &rect.height, &end) !=
          4 ||
      end == 0)
    return std::nullopt;
  // %lf also accepts "inf" and "nan", which must not reach the layout. A negative origin is
  // allowed, a negative size is not.
  if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height) ||
      rect.width < 0 || rect.height < 0)
    return std::nullopt;
  return rect;
}

// The window is held by reference and must outlive this object.
ResourceWindowPreferences::ResourceWindowPreferences(PreferencesWindow& window, std::filesystem::path folder)
    : window_(window), prefs_(std::move(folder)) {}

// Loading comes first because every later step reads prefs_. The steps after it go from the active
// index and the zooms to the contents pane and then the options that depend on the kind of
// resource.
void ResourceWindowPreferences::setup(const std::string& resourceID) {
  prefs_.load(resourceID);

  // The index the window answers with is written back, so the file names the one really in use
  // even when the stored one was absent or not taken.
  if (std::optional<std::string> active = window_.applyActiveIndex(prefs_.objectForKey(prefs::kActiveIndex)))
    storeActiveIndex(*active);

  // The default replaces the value only in this local variable. The stored 0 remains, so the
  // outline goes on following the application's zoom.
  int contentsZoom = prefs_.intValueForKey(prefs::kContentsZoom);
  if (contentsZoom < 1) contentsZoom = window_.defaultZoom();
  window_.setContentsRowHeight(rowHeight(contentsZoom));

  // performSetScale stores what it applies, to the view that has the focus. A stored zoom that is
  // no pop-up item, such as 110, selects nothing and is therefore passed on as 0, automatic.
  selectZoomItem(prefs_.intValueForKey(prefs::kZoom));
  performSetScaleFromPopUp();

  if (prefs_.objectForKey(prefs::kContentsRatio) != nullptr) {
    // A share outside 0..100 (a hand-edited file) would give a pane a
    // negative width.
    const int ratio = std::clamp(prefs_.intValueForKey(prefs::kContentsRatio), 0, 100);
    // Only the widths are set: a window 800 wide with a ratio of 25 gives 200 and 600. This has to
    // come before toggleContentView below, which replaces these frames with the stored ones where
    // they parse.
    const double width = window_.windowWidth();
    split_.contents.width = width * ratio / 100;
    split_.resource.width = width - split_.contents.width;
  }

  if (prefs_.boolValueForKey(prefs::kContentsVisible)) toggleContentView(true);

  if (window_.resourceIsBible()) {
    applyBibleOption(prefs::kInlineStrongs, kInlineStrongsOption, displayStrongs_);
    applyBibleOption(prefs::kBibleTextOnly, kBibleTextOnlyOption, bibleTextOnly_);
  }

  if (window_.resourceIsInterlinear()) {
    // The resource's own lines are applied, not stored: only the sheet stores.
    const std::string* stored = prefs_.objectForKey(prefs::kInterlinear);
    std::optional<std::string> value = stored != nullptr ? std::optional(*stored) : window_.defaultInterlinearOption();
    if (value) window_.setOption(kInterlinearOption, *value);
  }
}

void ResourceWindowPreferences::applyBibleOption(const char* key, const char* option, bool& flag) {
  const std::string* stored = prefs_.objectForKey(key);
  const std::string value = stored != nullptr ? *stored : "no";
  window_.setOption(option, value);
  // The flag must match what the window was just given, because toggleBibleOption works out the
  // next value from it.
  flag = flagOf(value);
}

void ResourceWindowPreferences::selectZoomItem(int tag) {
  const bool known = std::find(kZoomTags.begin(), kZoomTags.end(), tag) != kZoomTags.end();
  selectedZoomTag_ = known ? std::optional(tag) : std::nullopt;
}

void ResourceWindowPreferences::performSetScale(int tag) {
  // The focus is read once, so the zoom that a step starts from and the zoom that gets stored
  // belong to the same view.
  const ZoomFocus focus = window_.zoomFocus();
  int zoom = tag;
  if (tag == kZoomInTag || tag == kZoomOutTag) {
    const int stored = prefs_.intValueForKey(focus == ZoomFocus::kResourceView ? prefs::kZoom : prefs::kContentsZoom);
    // Steps start from the zoom in effect: a stored 0 is replaced by the default first, so the
    // result is a fixed zoom and no longer automatic.
    zoom = steppedZoom(tag, zoomOrDefault(stored));
  }
  switch (focus) {
    case ZoomFocus::kResourceView:
      // The view needs a real percentage, but the raw tag is stored. With tag 0 and a default of
      // 120 the view gets 120 and the file gets 0.
      window_.setViewScale(zoomOrDefault(zoom));
      prefs_.setInt(zoom, prefs::kZoom);
      prefs_.persist();
      selectZoomItem(zoom);
      break;
    case ZoomFocus::kContentsOutline:
      prefs_.setInt(zoom, prefs::kContentsZoom);
      prefs_.persist();
      window_.setContentsRowHeight(rowHeight(zoomOrDefault(zoom)));
      break;
    case ZoomFocus::kOther:
      break;
  }
}

void ResourceWindowPreferences::zoomSettingsChanged() {
  if (prefs_.intValueForKey(prefs::kZoom) == 0) window_.setViewScale(window_.defaultZoom());
  if (prefs_.intValueForKey(prefs::kContentsZoom) == 0) window_.setContentsRowHeight(rowHeight(window_.defaultZoom()));
}

void ResourceWindowPreferences::windowUpdated() {
  switch (window_.zoomFocus()) {
    case ZoomFocus::kContentsOutline:
      selectZoomItem(prefs_.intValueForKey(prefs::kContentsZoom));
      break;
    case ZoomFocus::kResourceView:
      selectZoomItem(prefs_.intValueForKey(prefs::kZoom));
      break;
    case ZoomFocus::kOther:
      break;
  }
}

// Showing takes the stored frames into split_ before the window lays out the pane; hiding puts the
// current frames into prefs_ before the pane goes. Both ways end in one persist, which writes the
// frames along with the visible flag.
void ResourceWindowPreferences::toggleContentView(bool show) {
  if (show) {
    contentsShowing_ = true;
    if (const std::string* text = prefs_.objectForKey(prefs::kContentsTOCRect)) {
      // Text that does not parse leaves the frame as it was, for instance with the width that
      // setup took from the ratio.
      if (auto rect = parseRect(*text)) split_.contents = *rect;
    }
    if (const std::string* text = prefs_.objectForKey(prefs::kContentsRsrcRect)) {
      if (auto rect = parseRect(*text)) split_.resource = *rect;
    }
    window_.showContentsPane(true);
  } else {
    contentsShowing_ = false;
    storeSplitViewShape();
    window_.showContentsPane(false);
  }
  window_.makeResourceViewFirstResponder();
  prefs_.setBool(show, prefs::kContentsVisible);
  prefs_.persist();
}

void ResourceWindowPreferences::storeSplitViewShape() {
  prefs_.setObject(prefs::kContentsTOCRect, rectText(split_.contents));
  prefs_.setObject(prefs::kContentsRsrcRect, rectText(split_.resource));
}

void ResourceWindowPreferences::splitViewResized(const platform::ViewRect& contents,
                                                 const platform::ViewRect& resource) {
  split_ = {contents, resource};
  storeSplitViewShape();
  const double total = contents.width + resource.width;
  // Two empty panes have no share to store.
  if (total > 0) prefs_.setInt(clampToInt(static_cast<long long>(100 * contents.width / total)), prefs::kContentsRatio);
  prefs_.persist();
  window_.redisplayResourceView();
}

void ResourceWindowPreferences::performToggleTocSync() {
  const bool on = !prefs_.boolValueForKey(prefs::kAutoSync);
  prefs_.setBool(on, prefs::kAutoSync);
  prefs_.persist();
  // Turning sync on opens a hidden contents pane; turning it off leaves the pane as it is.
  if (on && !contentsShowing_) toggleContentView(true);
}

void ResourceWindowPreferences::toggleBibleOption(const char* key, const char* option, bool& flag) {
  // The flag still holds the old state here, so the option is the opposite of it; the flip on the
  // next line brings the two together again.
  window_.setOption(option, flag ? "0" : "1");
  flag = !flag;
  prefs_.setBool(flag, key);
  prefs_.persist();
}

void ResourceWindowPreferences::toggleInlineStrongs() {
  toggleBibleOption(prefs::kInlineStrongs, kInlineStrongsOption, displayStrongs_);
}

void ResourceWindowPreferences::toggleBibleTextOnly() {
  toggleBibleOption(prefs::kBibleTextOnly, kBibleTextOnlyOption, bibleTextOnly_);
}

void ResourceWindowPreferences::updateInterlinearPrefs(const std::string& names, const std::string& order) {
  const std::string value = names + kInterlinearSeparator + order;
  prefs_.setObject(prefs::kInterlinear, value);
  prefs_.persist();
  window_.setOption(kInterlinearOption, value);
}

std::string ResourceWindowPreferences::interlinearSheetOption() const {
  if (const std::string* stored = prefs_.objectForKey(prefs::kInterlinear)) {
    // A stored value without an order part is passed over, and the resource's own default is used
    // as if nothing were stored.
    if (const std::optional<std::string_view> order = interlinear::OrderPart(*stored)) return std::string(*order);
  }
  // The resource's own order: the order part of its default.
  std::optional<std::string> own = window_.defaultInterlinearOption();
  if (!own) return {};
  const std::optional<std::string_view> order = interlinear::OrderPart(*own);
  // A default without an order part is taken whole as the order. The view is copied into a string
  // because it must not outlive the local value it was taken from.
  return order ? std::string(*order) : *own;
}

void ResourceWindowPreferences::storeActiveIndex(const std::string& name) {
  prefs_.setObject(prefs::kActiveIndex, name);
  prefs_.persist();
}

}  // namespace reswindow
