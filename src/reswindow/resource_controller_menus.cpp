// The resource window's menu actions as the menu bar's responder chain
// reaches them while the window is in front. While the contents outline has
// the keyboard it is first in the chain: it takes the actions it knows and
// validates them by its own rules; the controller takes the rest.
#include <memory>
#include <string_view>

#include "platform/ui/menu_validator.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_view.h"
#include "reswindow/resource_view_menu_actions.h"
#include "reswindow/resource_window_preferences.h"

namespace reswindow {

namespace {
constexpr std::string_view kActions[] = {"copy:",
                                         "selectAll:",
                                         "performBack:",
                                         "performForward:",
                                         "performSetScale:",
                                         "toggleContentPane:",
                                         "performSetActiveIndex:",
                                         "setJumpSettings:",
                                         "setLink:",
                                         "toggleBibleTextOnly:",
                                         "toggleInlineStrongs:",
                                         "setAsBookmark:",
                                         "addToFavorites:",
                                         "aboutThisResource:"};
// The context menu's actions on the reference an entry carries.
constexpr std::string_view kContextActions[] = {
    context_actions::kWordLink,  context_actions::kWordLinkSummary, context_actions::kVerb,
    context_actions::kSettings,  context_actions::kSpeedSearch,     context_actions::kSearchAllOpen,
    context_actions::kSearchAll, context_actions::kSearch,          context_actions::kReferenceSearch,
    context_actions::kWordStudy};

bool IsContextAction(std::string_view action) {
  for (std::string_view known : kContextActions)
    if (action == known) return true;
  return false;
}
}  // namespace

class VResourceController::MenuFace final : public platform::ui::MenuTarget {
 public:
  explicit MenuFace(VResourceController& owner) : owner_(owner) {}

  bool respondsToAction(std::string_view action) const override {
    if (outlineTaking(action) != nullptr || IsContextAction(action)) return true;
    for (std::string_view known : kActions)
      if (action == known) return true;
    return false;
  }

  bool validateMenuEntry(platform::ui::MenuEntry& entry) override {
    // Any window can be kept as a place, and told about, whatever it shows.
    if (entry.action == "setAsBookmark:" || entry.action == "addToFavorites:" || entry.action == "aboutThisResource:")
      return true;
    if (owner_.hasSubstituteView()) return false;
    if (const ContentsPane* outline = outlineTaking(entry.action)) return outline->validateMenuEntry(entry);
    if (entry.action == "copy:") return owner_.textView_ && owner_.textView_->hasSelection();
    if (entry.action == "selectAll:") return owner_.textView_ && owner_.textView_->hasText();
    if (entry.action == "performBack:") return owner_.canPerformBack();
    if (entry.action == "performForward:") return owner_.canPerformForward();
    if (entry.action == "toggleBibleTextOnly:" || entry.action == "toggleInlineStrongs:")
      return validateDisplayOption(entry);
    return true;
  }

  void performAction(std::string_view action, platform::ui::MenuEntry& sender) override {
    if (ContentsPane* outline = outlineTaking(action)) {
      outline->performMenuEntry(sender);
    } else if (IsContextAction(action)) {
      owner_.performContextAction(action, sender);
    } else if (action == "copy:") {
      owner_.copy();
    } else if (action == "selectAll:") {
      if (owner_.textView_) owner_.textView_->selectAll();
    } else if (action == "performBack:") {
      owner_.performBack(sender.tag);
    } else if (action == "performForward:") {
      owner_.performForward(sender.tag);
    } else if (action == "performSetScale:" && owner_.preferences_) {
      owner_.preferences_->performSetScale(sender.tag);
    } else if (action == "toggleContentPane:" && owner_.preferences_) {
      owner_.preferences_->toggleContentPane();
    } else if (action == "toggleBibleTextOnly:" && owner_.preferences_) {
      owner_.preferences_->toggleBibleTextOnly();
    } else if (action == "toggleInlineStrongs:" && owner_.preferences_) {
      owner_.preferences_->toggleInlineStrongs();
    } else if (action == "performSetActiveIndex:") {
      const ActiveIndexSender item{sender.tag, sender.title, true};
      owner_.performSetActiveIndex(&item);
    } else if (action == "setJumpSettings:") {
      JumpSender jump;
      jump.kind = JumpSender::Kind::kMenuItem;
      jump.tag = sender.tag;
      owner_.setJumpSettings(jump);
    } else if (action == "setAsBookmark:") {
      owner_.setAsBookmark(sender.tag);
    } else if (action == "addToFavorites:") {
      owner_.addToFavorites();
    } else if (action == "aboutThisResource:") {
      owner_.aboutThisResource();
    } else if (action == "setLink:") {
      const LinkSender link{sender.title, sender.tag, true};
      owner_.setLink(&link);
    }
  }

 private:
  // A Bible's display options, checked while on; inline Strong's numbers
  // only where the resource has them.
  bool validateDisplayOption(platform::ui::MenuEntry& entry) const {
    const bool strongs = entry.action == "toggleInlineStrongs:";
    if (owner_.preferences_) {
      const bool on =
          owner_.preferences_->file().boolValueForKey(strongs ? prefs::kInlineStrongs : prefs::kBibleTextOnly);
      entry.state = on ? platform::ui::MenuState::kOn : platform::ui::MenuState::kOff;
    }
    return owner_.resourceIsBible() && (!strongs || owner_.resourceHasInlineStrongs());
  }

  // The outline when it has the keyboard and takes the action; else null.
  // A hidden pane's outline takes nothing, wherever the focus was left.
  ContentsPane* outlineTaking(std::string_view action) const {
    ContentsPane* outline = owner_.contents_.get();
    if (outline == nullptr || !owner_.contentsShowing() || !outline->hasFocus()) return nullptr;
    return outline->takesMenuAction(action) ? outline : nullptr;
  }

  VResourceController& owner_;
};

platform::ui::MenuTarget* VResourceController::menuTarget() {
  if (!menuFace_) menuFace_ = std::make_shared<MenuFace>(*this);
  return menuFace_.get();
}

}  // namespace reswindow
