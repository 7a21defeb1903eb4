// The resource window's per-resource preferences: the controller's side.
// The behaviour is ResourceWindowPreferences'; this face lends it the
// window's resource view, contents pane and defaults.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "layout/title/title.h"
#include "platform/notification_center.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "reswindow/interlinear_options.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_display.h"
#include "reswindow/resource_view.h"
#include "reswindow/resource_window_preferences.h"

namespace reswindow {

namespace {

// Lets a resource's stored preferences act on its window: the zoom, the contents pane, the display
// options and the active index. On its first call setupResource makes a PreferencesFace and a
// ResourceWindowPreferences on top of it; every call then runs setup for the current resource ID.
// The preferences reach the controller's view, pane and index through the face, whose methods test
// for a view, window or pane before touching it. EngineModes is a short-lived adapter that carries
// one option to the engine's display.
constexpr double kContentsPaneWidth = 180;

// The engine window's modes, reached through the view's display object.
class EngineModes final : public interlinear::DisplayModeTarget {
 public:
  // The view is held by reference and must outlive this object. The title may be null.
  EngineModes(VResourceView& view, CTitle* title) : view_(view), title_(title) {}
  // The display is used without a test, so whoever makes an EngineModes has to check it first, as
  // setOption does.
  std::uint32_t displayModes() const override { return view_.kardoResourceDisplay()->GetDisplayModes(); }
  void switchDisplayMode(std::uint32_t mode, bool on) override {
    view_.kardoResourceDisplay()->SwitchDisplayMode(mode, on);
  }
  CInterlinearData* interlinearData() const override {
    // No title means no interlinear data, reported as null.
    return title_ != nullptr ? title_->GetInterlinearData(false) : nullptr;
  }
  void refresh() override { view_.refresh(); }

 private:
  VResourceView& view_;
  CTitle* title_;
};

}  // namespace

// Belongs to the controller it refers to, so owner_ is valid as long as the face is used through
// that controller.
class VResourceController::PreferencesFace final : public PreferencesWindow {
 public:
  explicit PreferencesFace(VResourceController& owner) : owner_(owner) {}

  // The outline while it has the focus, else the text.
  ZoomFocus zoomFocus() const override {
    // The outline must be showing as well as focused; focus left behind in a hidden pane doesn't
    // count.
    if (owner_.contents_ && owner_.tocShowing_ && owner_.contents_->hasFocus()) return ZoomFocus::kContentsOutline;
    return owner_.textView_ ? ZoomFocus::kResourceView : ZoomFocus::kOther;
  }
  int defaultZoom() const override { return owner_.defaultZoom(); }
  void setViewScale(int percent) override {
    // Zero and negative values are dropped before the cast, which would turn -1 into 4294967295.
    if (owner_.textView_ && percent > 0) owner_.textView_->setScale(static_cast<std::uint32_t>(percent));
  }
  void setContentsRowHeight(double) override {
    // The outline takes its row height when it arrives; it reloads now.
    if (owner_.contents_) owner_.contents_->reloadData();
  }
  double windowWidth() const override { return owner_.window_ ? owner_.window_->frame().width : 0; }
  void showContentsPane(bool shown) override {
    // Recorded even when the pane control doesn't exist, since zoomFocus reads this flag.
    owner_.tocShowing_ = shown;
    if (platform::ui::Control* pane = owner_.control(kContentsPaneId)) {
      // The pane as wide as it was last, else a width that shows a
      // chapter's label.
      const double stored = owner_.preferences_ ? owner_.preferences_->split().contents.width : 0;
      // A stored width of 240 is used as it is; 0, or no preferences, gives 180. The size is set
      // before the pane is revealed, and hiding leaves it unchanged.
      if (shown) pane->setSize({stored > 0 ? stored : kContentsPaneWidth, 0});
      pane->setHidden(!shown);
    }
    if (shown && owner_.contents_) owner_.contents_->reloadData();
  }
  void makeResourceViewFirstResponder() override { owner_.makeTextViewFirstResponder(); }
  void redisplayResourceView() override {
    if (owner_.textView_) owner_.textView_->hostView().setNeedsDisplay();
  }
  void setOption(const std::string& name, const std::string& value) override {
    VResourceView* view = owner_.textView_.get();
    // All three are needed: EngineModes uses the display without testing it, and a view without an
    // edit object isn't ready for options.
    if (view == nullptr || view->kardoResourceDisplay() == nullptr || view->edit() == nullptr) return;
    EngineModes modes(*view, owner_.title());
    interlinear::SetOption(modes, name, value);
  }
  bool resourceIsBible() const override { return owner_.resourceIsBible(); }
  bool resourceIsInterlinear() const override { return owner_.resourceIsInterlinear(); }
  std::optional<std::string> defaultInterlinearOption() const override {
    return interlinear::DefaultPreferenceValue(owner_.resourceMetadata_);
  }
  // The stored index is re-applied as performSetActiveIndex with no sender
  // does; the caller stores it.
  std::optional<std::string> applyActiveIndex(const std::string* stored) override {
    // A null pointer means nothing was stored, and the index keeps its present name.
    if (stored != nullptr) owner_.index_.setName(*stored);
    const std::string name = owner_.index_.name();
    // With no name there is nothing to mark or apply, and the empty optional tells the caller so.
    if (name.empty()) return std::nullopt;
    // Marked before the menu is refilled, so that the shown menu carries the new mark.
    owner_.index_.markLabelOf(name);
    owner_.activeIndexMenuChanged();
    owner_.setActiveIndex(name);
    return name;
  }

  // Filled once by setupResource, and only when a notification centre is available.
  platform::NotificationToken zoomObserver;

 private:
  VResourceController& owner_;
};

int VResourceController::defaultZoom() const {
  const platform::UserDefaults* defaults = services_.defaults;
  const std::int64_t zoom = defaults != nullptr ? defaults->integerValue("DefaultZoom", 100) : 100;
  // The stored value is 64 bits wide and is narrowed only inside the int range: 150 stays 150,
  // while 0, a negative or a too large number gives 100.
  return zoom > 0 && zoom <= INT32_MAX ? static_cast<int>(zoom) : 100;
}

void VResourceController::makeTextViewFirstResponder() {
  if (platform::ui::Control* text = control(kTextViewId)) text->grabFocus();
}

void VResourceController::setupResource() {
  // Done on the first call only, so a later resource in the same window reuses the objects and
  // adds no second observer. The face is made first because the preferences are built on a
  // reference to it.
  if (!preferencesFace_) {
    preferencesFace_ = std::make_shared<PreferencesFace>(*this);
    preferences_ = std::make_shared<ResourceWindowPreferences>(*preferencesFace_);
    if (services_.notifications != nullptr) {
      // The callback holds a plain pointer and doesn't own the preferences, so they have to live
      // as long as the observer can be called.
      ResourceWindowPreferences* preferences = preferences_.get();
      preferencesFace_->zoomObserver = services_.notifications->addObserver(
          "VZoomSettingsChanged", std::nullopt, platform::NotificationDelivery::PostingThread,
          [preferences](const platform::Notification&) { preferences->zoomSettingsChanged(); });
    }
  }
  // Runs on every call, after the objects exist, to switch the preferences to the resource the
  // window now holds.
  preferences_->setup(resourceID_);
}

}  // namespace reswindow
