// What a resource window does with its per-resource preferences: applies
// them at set-up, zooms the text and the contents outline in the zoom
// pop-up's steps, shows and hides the contents pane and keeps its split,
// follows the application's default zoom where the resource has none of its
// own, and stores every change at once (resource_preferences.h has the file).
//
// The window itself is reached through `PreferencesWindow`; the controller
// gives one (resource_controller_prefs.cpp), tests give fakes. Main thread.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/zoom_steps.h"
#include "platform/view/geometry.h"
#include "reswindow/resource_preferences.h"

namespace reswindow {

// The view that has the keyboard focus when a zoom is asked for.
enum class ZoomFocus { kResourceView, kContentsOutline, kOther };

class PreferencesWindow {
 public:
  virtual ~PreferencesWindow() = default;
  virtual ZoomFocus zoomFocus() const = 0;
  // The application's "DefaultZoom".
  virtual int defaultZoom() const = 0;
  // The resource view's zoom percent (above 0).
  virtual void setViewScale(int percent) = 0;
  // The outline's row height; the outline reloads.
  virtual void setContentsRowHeight(double height) = 0;
  virtual double windowWidth() const = 0;
  // Puts the contents pane beside the text, or takes it away.
  virtual void showContentsPane(bool shown) = 0;
  virtual void makeResourceViewFirstResponder() = 0;
  virtual void redisplayResourceView() = 0;
  // Applies a display option (inline-strongs, bible-text-only, interlinear).
  virtual void setOption(const std::string& name, const std::string& value) = 0;
  virtual bool resourceIsBible() const = 0;
  virtual bool resourceIsInterlinear() const = 0;
  // "names||order" of the resource's own interlinear lines; none without.
  virtual std::optional<std::string> defaultInterlinearOption() const = 0;
  // Takes the stored active index (null when none is stored) and answers
  // the window's active index afterwards; none when it has none.
  virtual std::optional<std::string> applyActiveIndex(const std::string* stored) = 0;
};

// The frames of the two panes of the contents split.
struct ContentsSplit {
  platform::ViewRect contents;
  platform::ViewRect resource;
};

class ResourceWindowPreferences {
 public:
  // Tags of the zoom pop-up's items: automatic (0) and the zoom steps; the
  // two below ask for the next step in or out.
  static constexpr std::array<int, 11> kZoomTags{0, 50, 75, 100, 125, 150, 175, 200, 250, 300, 400};
  static constexpr int kZoomInTag = frontend::kZoomInTag;
  static constexpr int kZoomOutTag = frontend::kZoomOutTag;

  // The zoom one step in (kZoomInTag) or out (kZoomOutTag) from `base`.
  static int steppedZoom(int tag, int base);
  // The outline's row height at a zoom percent (12.31 at 100).
  static double rowHeight(int zoom) { return zoom / 10.0 * 1.231; }
  // A frame as text, "{{x, y}, {width, height}}", and back.
  static std::string rectText(const platform::ViewRect& rect);
  static std::optional<platform::ViewRect> parseRect(std::string_view text);

  explicit ResourceWindowPreferences(PreferencesWindow& window, std::filesystem::path folder = PreferenceFolder());

  // Loads the resource's file and applies it to the window.
  void setup(const std::string& resourceID);

  // Zoom: a tag of the pop-up, or kZoomInTag / kZoomOutTag; applied to the
  // view with the focus and stored.
  void performSetScale(int tag);
  // The pop-up as the sender: the tag of its selected item, 0 for none.
  void performSetScaleFromPopUp() { performSetScale(selectedZoomTag_.value_or(0)); }
  // The application's default zoom changed.
  void zoomSettingsChanged();
  // The pop-up follows the focus: the stored zoom of the focused view.
  void windowUpdated();
  // Selects the pop-up item tagged `tag`; no item when no item has it.
  void selectZoomItem(int tag);
  std::optional<int> selectedZoomTag() const { return selectedZoomTag_; }

  // Contents pane.
  void toggleContentView(bool show);
  void toggleContentPane() { toggleContentView(!contentsShowing_); }
  // Stores both panes' frames; does not write the file.
  void storeSplitViewShape();
  // The divider moved: the frames, the contents pane's share, then the file.
  void splitViewResized(const platform::ViewRect& contents, const platform::ViewRect& resource);
  void performToggleTocSync();

  // Bible options.
  void toggleInlineStrongs();
  void toggleBibleTextOnly();

  // The interlinear sheet completed with its line names and order.
  void updateInterlinearPrefs(const std::string& names, const std::string& order);
  // The line order the sheet opens with: after the first "||" of the stored
  // value, else the resource's own.
  std::string interlinearSheetOption() const;

  // The window's active index changed: stored and written.
  void storeActiveIndex(const std::string& name);

  const ResourcePreferences& file() const { return prefs_; }
  bool contentsShowing() const { return contentsShowing_; }
  bool displayStrongs() const { return displayStrongs_; }
  bool bibleTextOnly() const { return bibleTextOnly_; }
  const ContentsSplit& split() const { return split_; }
  void setSplit(const ContentsSplit& split) { split_ = split; }

 private:
  int zoomOrDefault(int zoom) const { return zoom > 0 ? zoom : window_.defaultZoom(); }
  void applyBibleOption(const char* key, const char* option, bool& flag);
  void toggleBibleOption(const char* key, const char* option, bool& flag);

  PreferencesWindow& window_;
  ResourcePreferences prefs_;
  std::optional<int> selectedZoomTag_;
  ContentsSplit split_;
  bool contentsShowing_ = false;
  bool displayStrongs_ = false;
  bool bibleTextOnly_ = false;
};

}  // namespace reswindow
