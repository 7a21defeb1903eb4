// The resource window's toolbar on the controller's window: the items of
// resource_toolbar.h rendered through the toolkit's toolbar, their clicks
// and menus sent to the controller's operations, the pop-up menus read from
// the window's menus as they stand when they open, validation on idle.
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/event_loop.h"
#include "platform/folders.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_toolbar.h"
#include "reswindow/resource_window_preferences.h"

namespace reswindow {

namespace {

namespace id = toolbar_item;
using platform::ui::MenuItem;
using platform::ui::ToolbarItem;

// The toolkit's menus carry no check marks: the entry that is on is marked
// in its title.
constexpr const char* kCheckMark = "\xE2\x9C\x93 ";

// The mark goes in front of the title, so a marked title no longer equals the plain one. Compare
// entries by tag or identifier.
std::string Marked(const std::string& title, bool on) { return on ? kCheckMark + title : title; }

// The tag is the percentage itself, with 0 kept for the automatic size: 150 gives "150%".
std::string ZoomTitle(int tag) { return tag == 0 ? std::string("Automatic") : std::to_string(tag) + "%"; }

// The image of the system data's resource toolbar folder; a name without an
// extension is a PNG.
std::filesystem::path ToolbarImagePath(const std::string& name) {
  // Without this test an empty name would end as the path of a file called ".png" in the folder.
  if (name.empty()) return {};
  std::filesystem::path file = platform::Folders::systemData() / "ResourceToolbar" / name;
  // "back" becomes "back.png", while "back.tiff" stays as it is. What follows the last dot counts
  // as an extension, so a name such as "size1.5" gets no ".png".
  if (!file.has_extension()) file += ".png";
  return file;
}

// The check mark goes into the title alone. The identifier stays the same whether the entry is on
// or off.
MenuItem Entry(std::string identifier, const std::string& title, bool on, std::function<void()> action) {
  MenuItem item;
  item.identifier = std::move(identifier);
  item.title = Marked(title, on);
  item.action = std::move(action);
  return item;
}

MenuItem Separator() {
  MenuItem item;
  item.separator = true;
  return item;
}

// An action on the controller while it lives.
std::function<void()> OnController(std::weak_ptr<VResourceController> weak,
                                   std::function<void(VResourceController&)> action) {
  // The weak pointer keeps an open menu from holding the controller alive. Once locked, the shared
  // pointer keeps the controller in being until the action returns; if it has already gone, the
  // click does nothing.
  return [weak = std::move(weak), action = std::move(action)] {
    if (std::shared_ptr<VResourceController> self = weak.lock()) action(*self);
  };
}

// An action that runs once the menu that sent it has gone (on the loop's
// next turn): it may rebuild the toolbar the menu hangs under.
std::function<void()> AfterTheMenu(platform::EventLoop* loop, std::function<void()> action) {
  // The loop is held as a plain pointer and may be null, in which case the action runs at once.
  // Actions made by OnController can wait here without harm, since they look for the controller
  // only when they run.
  return [loop, action = std::move(action)] {
    if (loop != nullptr) {
      loop->post(action);
    } else {
      action();
    }
  };
}

// The toolbar's item list as the reference box swap edits it.
class IdentifierList final : public ToolbarItemList {
 public:
  // Holds a reference and no copy, so each edit lands directly in the caller's vector, which must
  // outlive this object.
  explicit IdentifierList(std::vector<std::string>& items) : items_(items) {}
  void removeItemAt(std::size_t index) override {
    // An index past the end is ignored, as erasing there would be undefined.
    if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  void insertItemAt(const std::string& identifier, std::size_t index) override {
    // An index past the end appends: position 9 in a list of four items becomes position 4.
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), identifier);
  }

 private:
  std::vector<std::string>& items_;
};

}  // namespace

// Null without a window, so the callers test the result before they use it.
platform::ui::Toolbar* VResourceController::toolbar() const { return window_ ? window_->toolbar() : nullptr; }

void VResourceController::setupToolbar() {
  // The metadata is read before the toolbar is looked for, so a window without a toolbar has it
  // too. An empty text leaves resourceMetadata_ as it was.
  if (services_.metadataXML) {
    std::string xml = services_.metadataXML(resourceID_);
    if (!xml.empty()) resourceMetadata_ = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
  }
  toolbarIdentifier_ = NextResourceToolbarIdentifier();
  platform::ui::Toolbar* bar = toolbar();
  if (bar == nullptr) return;
  bar->setDisplayMode(platform::ui::ToolbarDisplayMode::kIconOnly);
  bar->onValidate = [this](platform::ui::Toolbar&) { validateToolbar(); };
  // The flag has to be set before the next line, which chooses the default items by it. Nothing is
  // drawn yet: showToolbar turns the identifiers into items.
  comboBoxVisible_ = false;
  toolbarItems_ = DefaultToolbarItemIdentifiers(comboBoxVisible_);
}

// A snapshot of the index and navigation entries. Items built from it keep these entries until
// showToolbar runs again, whereas toolbarMenu asks for them afresh.
ToolbarItemSource VResourceController::toolbarItemSource() const {
  ToolbarItemSource source;
  source.localize = services_.localize;
  source.activeIndexEntries = index_.menu();
  source.navigationEntries = navigator_.navigationUnitItems();
  return source;
}

// The pointer leads into toolbarModel_, where showToolbar assigns over the kept items, so use it
// at once and do not store it.
const ResourceToolbarItem* VResourceController::toolbarItem(const std::string& identifier) const {
  const auto found = toolbarModel_.find(identifier);
  return found != toolbarModel_.end() ? &found->second : nullptr;
}

// Builds the whole toolbar anew from toolbarItems_ each time it is called. The new items replace
// the old ones in one go, and then come the zoom button's handler, visibility and a request for
// validation.
void VResourceController::showToolbar() {
  platform::ui::Toolbar* bar = toolbar();
  if (bar == nullptr) return;
  const ToolbarItemSource source = toolbarItemSource();
  std::vector<ToolbarItem> items;
  for (const std::string& identifier : toolbarItems_) {
    if (identifier == id::kFlexibleSpace) {
      items.push_back(ToolbarItem::flexibleSpace());
      continue;
    }
    std::optional<ResourceToolbarItem> item = MakeResourceToolbarItem(identifier, source);
    // An identifier for which no item can be made is passed over and leaves no gap.
    if (!item) continue;
    // Rendering has to come before the item is stored, because storing moves its contents away.
    items.push_back(renderToolbarItem(*item));
    // The same identifier built again replaces the kept item.
    toolbarModel_.insert_or_assign(identifier, std::move(*item));
  }
  bar->setItems(std::move(items));
  // Has to follow setItems, since the zoom button it looks up is among the items just set. A
  // rebuilt button needs its handler again.
  wireToolbarControls();
  bar->setVisible(true);
  bar->setNeedsValidation();
}

// Makes one of three kinds: a hosted control, a plain image button, or a button with a menu. The
// closures capture copies of the identifier and the action, never the item itself, because
// showToolbar moves the item away after this call.
ToolbarItem VResourceController::renderToolbarItem(const ResourceToolbarItem& item) {
  const std::string identifier = item.identifier;
  ToolbarItem rendered;
  if (item.control == ToolbarControl::kView) {
    platform::ui::Layout control;
    if (item.view == kZoomMenuView) {
      // Starts as "Automatic"; validateToolbar puts in the zoom really selected.
      control = platform::ui::Layout::button(item.view, ZoomTitle(0));
    } else if (item.view == kPassageComboView) {
      control = platform::ui::Layout::comboBox(item.view);
    } else {
      control = platform::ui::Layout::textField(item.view);
    }
    control.size = {item.width, item.height};
    rendered = ToolbarItem::custom(identifier, item.label, item.toolTip, std::move(control));
  } else if (item.control == ToolbarControl::kImageButton) {
    rendered = ToolbarItem::button(identifier, item.label, item.toolTip, ToolbarImagePath(item.image), {});
    const ToolbarAction action = item.action;
    rendered.action = [this, action] { performToolbarAction(action, 0); };
  } else {
    rendered = ToolbarItem::button(identifier, item.label, item.toolTip, ToolbarImagePath(item.image), {});
    // A pop-up: its menu opens at once, or after a held press while a click
    // sends the button's own action.
    if (item.menuDelay == 0) {
      // With no delay the click itself opens the menu. toolbarMenu is called inside the closure,
      // so the entries are those of the moment of the click and not of the rendering.
      rendered.action = [this, identifier] {
        if (platform::ui::Toolbar* bar = toolbar()) bar->popUpItemMenu(identifier, toolbarMenu(identifier));
      };
    } else {
      const ToolbarAction action = item.action;
      rendered.action = [this, identifier, action] { performToolbarButton(identifier, action); };
    }
    // Set for both kinds of pop-up button, and built when it is asked for.
    rendered.holdMenu = [this, identifier] { return toolbarMenu(identifier); };
  }
  // The menu form's submenu stands for the item when it overflows.
  if (item.menuForm && item.menuForm->hasSubmenu)
    rendered.overflowMenu = [this, identifier] { return toolbarMenuForm(identifier); };
  return rendered;
}

// Handles the click on a button whose menu needs a held press. The identifier matters only for the
// jump buttons, which share one action and are told apart by it.
void VResourceController::performToolbarButton(const std::string& identifier, ToolbarAction action) {
  switch (action) {
    case ToolbarAction::kSetJumpSettings: {
      JumpSender sender;
      sender.kind = JumpSender::Kind::kPopUpButton;
      sender.popUpItems = navigator_.navigationUnitItems();
      // Any identifier other than kNext counts as Previous.
      sender.role = identifier == id::kNext ? JumpSender::Role::kNext : JumpSender::Role::kPrevious;
      setJumpSettings(sender);
      break;
    }
    case ToolbarAction::kBack: performBack(); break;
    case ToolbarAction::kForward: performForward(); break;
    default: break;
  }
}

// The tag has a meaning for kSetScale alone, where it is the zoom to select; the image buttons
// pass 0. Actions without a case here do nothing except ask for validation.
void VResourceController::performToolbarAction(ToolbarAction action, int tag) {
  switch (action) {
    case ToolbarAction::kToggleRefTarget: performToggleRefTarget(); break;
    case ToolbarAction::kToggleContentPane:
      if (preferences_) preferences_->toggleContentPane();
      break;
    case ToolbarAction::kGo: performGo(); break;
    case ToolbarAction::kSetScale:
      if (preferences_) {
        // The selection has to come first: performSetScaleFromPopUp takes no argument and relies
        // on the item selected before it.
        preferences_->selectZoomItem(tag);
        preferences_->performSetScaleFromPopUp();
      }
      break;
    default: break;
  }
  // An action may change what validateToolbar shows, such as the reference target or the zoom, so
  // each one ends by asking for validation.
  if (platform::ui::Toolbar* bar = toolbar()) bar->setNeedsValidation();
}

// Builds the menu from the current state on every call. An identifier without a branch gives an
// empty menu. The actions reach the controller through a weak pointer, since a menu may outlast
// it.
std::vector<MenuItem> VResourceController::toolbarMenu(const std::string& identifier) {
  std::vector<MenuItem> menu;
  std::weak_ptr<VResourceController> weak = weak_from_this();
  auto act = [weak](std::function<void(VResourceController&)> action) { return OnController(weak, std::move(action)); };
  if (identifier == id::kPrevious || identifier == id::kNext) {
    for (const MenuEntry& entry : navigator_.navigationUnitItems()) {
      const int tag = entry.tag;
      // This sender carries the unit's tag and leaves the role at its default. The entries made in
      // toolbarMenuForm set the role as well.
      menu.push_back(Entry(entry.title, entry.title, entry.on, act([tag](VResourceController& self) {
                             JumpSender sender;
                             sender.kind = JumpSender::Kind::kMenuItem;
                             sender.tag = tag;
                             self.setJumpSettings(sender);
                           })));
    }
  } else if (identifier == id::kBack || identifier == id::kForward) {
    const bool back = identifier == id::kBack;
    const MenuEntries entries = back ? navigator_.backMenu() : navigator_.forwardMenu();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const int tag = entries[i].tag;
      // The identifier comes from the place in the list ("history0", "history1"), because the same
      // title may occur twice in a history. What performBack and performForward receive is the
      // entry's tag.
      menu.push_back(Entry("history" + std::to_string(i), entries[i].title, entries[i].on,
                           act([back, tag](VResourceController& self) {
                             back ? self.performBack(tag) : self.performForward(tag);
                           })));
    }
  } else if (identifier == id::kRefLocations) {
    const MenuEntries& entries = referenceBox_.referenceLocations();
    for (const MenuEntry& entry : entries) {
      const int tag = entry.tag;
      menu.push_back(Entry("location" + std::to_string(tag), entry.title, entry.on,
                           act([tag](VResourceController& self) { self.performSelectReferenceLocation(tag); })));
    }
  } else if (identifier == id::kLinks) {
    for (const MenuEntry& entry : links_.menu()) {
      // An entry with an empty title stands for a separator.
      if (entry.title.empty()) {
        menu.push_back(Separator());
        continue;
      }
      // The closure keeps its own copy of the sender. The pointer given to setLink leads into that
      // copy and is good only while the call lasts.
      const LinkSender sender{entry.title, entry.tag, true};
      menu.push_back(
          Entry(entry.title, entry.title, entry.on, act([sender](VResourceController& self) { self.setLink(&sender); })));
    }
  } else if (identifier == id::kActiveIndex) {
    // A new index may swap the reference box, which rebuilds the toolbar.
    platform::EventLoop* loop = services_.toolkit != nullptr ? &services_.toolkit->loop() : nullptr;
    for (const MenuEntry& entry : index_.menu()) {
      const ActiveIndexSender sender{entry.tag, entry.title, true};
      // The delay is the outer layer and the check for the controller the inner one, so a window
      // closed before the loop's next turn is noticed. Without a toolkit the loop is null and the
      // action runs at once.
      menu.push_back(Entry(entry.title, entry.title, entry.on,
                           AfterTheMenu(loop, act([sender](VResourceController& self) {
                                          self.performSetActiveIndex(&sender);
                                        }))));
    }
  }
  return menu;
}

// The menu of an item that has overflowed. It differs from toolbarMenu where there is no button
// left to click: the jump entries carry their direction, the index entries have tags of their own,
// and links and zoom come from the item kept by showToolbar.
std::vector<MenuItem> VResourceController::toolbarMenuForm(const std::string& identifier) {
  // The history and the reference locations stand for themselves.
  if (identifier == id::kBack || identifier == id::kForward || identifier == id::kRefLocations)
    return toolbarMenu(identifier);
  std::vector<MenuItem> menu;
  std::weak_ptr<VResourceController> weak = weak_from_this();
  auto act = [weak](std::function<void(VResourceController&)> action) { return OnController(weak, std::move(action)); };
  if (identifier == id::kPrevious || identifier == id::kNext) {
    // Each unit steps by itself.
    const JumpSender::Role role = identifier == id::kNext ? JumpSender::Role::kNext : JumpSender::Role::kPrevious;
    for (const MenuEntry& entry : navigator_.navigationUnitItems()) {
      const int tag = entry.tag;
      // The role has to travel with the entry, as the Previous and Next menus list the same units
      // with the same tags.
      menu.push_back(Entry(entry.title, entry.title, entry.on, act([tag, role](VResourceController& self) {
                             JumpSender sender;
                             sender.kind = JumpSender::Kind::kMenuItem;
                             sender.tag = tag;
                             sender.role = role;
                             self.setJumpSettings(sender);
                           })));
    }
  } else if (identifier == id::kActiveIndex) {
    // Copies tagged 9000 and up.
    platform::EventLoop* loop = services_.toolkit != nullptr ? &services_.toolkit->loop() : nullptr;
    const MenuEntries entries = index_.menu();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // The tag is the base plus the place in the list, so the third entry gets 9002. toolbarMenu
      // sends the entry's own tag instead.
      const ActiveIndexSender sender{kActiveIndexCopyTag + static_cast<int>(i), entries[i].title, true};
      menu.push_back(Entry(entries[i].title, entries[i].title, entries[i].on,
                           AfterTheMenu(loop, act([sender](VResourceController& self) {
                                          self.performSetActiveIndex(&sender);
                                        }))));
    }
  } else if (const ResourceToolbarItem* item = toolbarItem(identifier); item != nullptr && item->menuForm) {
    // The link set's submenu by tag, the zoom's by percent.
    for (const ToolbarMenuItem& entry : item->menuForm->submenu) {
      if (entry.separator) {
        menu.push_back(Separator());
        continue;
      }
      const int tag = entry.tag;
      // Only link and zoom entries are taken over; one with another action is left out. Both kinds
      // are added without a check mark.
      if (entry.action == ToolbarAction::kSetLink) {
        const LinkSender sender{entry.title, tag, true};
        menu.push_back(Entry(entry.title, entry.title, false,
                             act([sender](VResourceController& self) { self.setLink(&sender); })));
      } else if (entry.action == ToolbarAction::kSetScale) {
        // Going through performToolbarAction, and not straight to the preferences, also gets the
        // toolbar validated, which refreshes the zoom button's title.
        menu.push_back(Entry("zoom" + std::to_string(tag), entry.title, false, act([tag](VResourceController& self) {
                               self.performToolbarAction(ToolbarAction::kSetScale, tag);
                             })));
      }
    }
  }
  return menu;
}

// Gives the zoom button its menu arrow and its handler. A toolbar without that button is left as
// it is.
void VResourceController::wireToolbarControls() {
  platform::ui::Control* zoom = control(kZoomMenuView);
  if (zoom == nullptr) return;
  zoom->setShowsMenuArrow(true);
  std::weak_ptr<VResourceController> weak = weak_from_this();
  zoom->onClick = [weak] {
    // Controller and button are both looked up at the click. The toolbar may have been rebuilt
    // since the handler was set, so a button pointer kept from then could be stale.
    std::shared_ptr<VResourceController> self = weak.lock();
    platform::ui::Control* button = self ? self->control(kZoomMenuView) : nullptr;
    if (button == nullptr) return;
    const std::optional<int> selected = self->preferences_ ? self->preferences_->selectedZoomTag() : std::nullopt;
    std::vector<MenuItem> menu;
    for (const ToolbarMenuItem& entry : ZoomMenuItems()) {
      const int tag = entry.tag;
      // An empty optional equals no tag, not even 0, so without a selected zoom no entry is
      // marked.
      menu.push_back(Entry("zoom" + std::to_string(tag), entry.title, selected == tag,
                           OnController(weak, [tag](VResourceController& owner) {
                             owner.performToolbarAction(ToolbarAction::kSetScale, tag);
                           })));
    }
    // The height as the vertical offset places the menu at the button's lower edge: a button 22
    // high opens it at {0, 22}.
    button->popUpMenu(menu, {0, button->size().height});
  };
}

// Brings the visible items into line with the controller's state and changes nothing in that
// state. The state is read once, so all items are judged by the same values.
void VResourceController::validateToolbar() {
  platform::ui::Toolbar* bar = toolbar();
  if (bar == nullptr) return;
  const ToolbarValidationState state{isReferenceTarget(), substituteShown_};
  for (const std::string& identifier : bar->itemIdentifiers()) {
    if (identifier.empty()) continue;
    const ToolbarItemValidation result = ValidateResourceToolbarItem(identifier, state);
    bar->setItemEnabled(identifier, result.enabled);
    // An empty image name means that the item keeps the image it has.
    if (!result.image.empty()) bar->setItemImage(identifier, ToolbarImagePath(result.image));
  }
  // The link button shows the joined set.
  bar->setItemImage(id::kLinks, ToolbarImagePath(links_.buttonImage()));
  if (platform::ui::Control* zoom = control(kZoomMenuView)) {
    const std::optional<int> selected = preferences_ ? preferences_->selectedZoomTag() : std::nullopt;
    // Without preferences or a selected zoom the tag falls back to 0, which reads "Automatic".
    zoom->setText(ZoomTitle(selected.value_or(0)));
    zoom->setEnabled(!substituteShown_);
  }
}

// True means that the item list changed and the toolbar was rebuilt, so control pointers fetched
// earlier have to be fetched again. False means that nothing was touched here.
bool VResourceController::swapToolbarReferenceBox(bool useComboBox) {
  if (toolbar() == nullptr) return false;
  IdentifierList list(toolbarItems_);
  if (!SwapReferenceBox(useComboBox, comboBoxVisible_, list)) return false;
  // The order matters: showToolbar creates the new reference control, and only then can
  // attachReferenceBox connect to it.
  showToolbar();
  attachReferenceBox();
  return true;
}

}  // namespace reswindow
