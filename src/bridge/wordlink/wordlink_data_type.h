// `VWordLinkDataType`: the verbs of one usable data type in their default
// order (priority, then sort title), the resource verbs by resource ID, the
// verbs the user promoted in the user's order, and how references of the
// type show (hyperlink, colour, hover and over actions).
//
// The three verb lists form one immutable snapshot (`VerbOrders`) that every
// edit replaces whole: a WordLink run on another thread takes `orders()` once
// and iterates it while the main thread edits. Edits are serialised among
// themselves; a read only copies the snapshot pointer.
//
// The user's order and disabled verbs are kept in the user defaults
// "WordLinkUserPromotedVerbMap" and "WordLinkDisabledVerbMap" (dictionaries:
// data type name -> array of verb names), written at every edit. An index
// outside its list, from a page or from the preferences window, answers null
// or changes nothing and writes one log line (facility "WordLink").
//
// Pages see UserVerbNames(index), UserVerbNameCount(), VerbAtIndex(index),
// VerbCount(), and the properties OverAction and HoverAction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bridge/data_type_bridge.h"
#include "bridge/wordlink/wordlink_detail.h"
#include "bridge/wordlink/wordlink_verb.h"
#include "platform/script_value.h"

namespace platform {
class UserDefaults;
}

namespace bridge {

// What the WordLink model reads and writes outside itself.
struct WordLinkServices {
  // Where data types come from and which usable name a name files under.
  std::shared_ptr<const VDataTypeManager> dataTypes;
  // The user's promoted and disabled verbs; none: nothing is read or kept.
  platform::UserDefaults* defaults = nullptr;

  // The shared data type manager and the standard user defaults.
  static WordLinkServices standard();
};

inline constexpr const char* kWordLinkUserPromotedVerbMapKey = "WordLinkUserPromotedVerbMap";
inline constexpr const char* kWordLinkDisabledVerbMapKey = "WordLinkDisabledVerbMap";

class VWordLinkDataType final : public platform::ScriptHostObject {
 public:
  struct VerbOrders {
    std::vector<WordLinkVerbRef> defaultVerbOrder;
    // Resource verbs only, by resource ID; each is also in defaultVerbOrder.
    std::map<std::string, WordLinkVerbRef> verbMap;
    // Each is also in defaultVerbOrder.
    std::vector<WordLinkVerbRef> userPromotedVerbOrder;
  };

  // What the archive keeps of a data type beside its verbs.
  struct Appearance {
    std::string name;
    std::string title;
    std::string sortTitle;
    bool isHyperlink = false;
    std::string textColor = "auto";
    std::optional<std::string> hoverAction;
    std::optional<std::string> overAction;

    bool operator==(const Appearance&) const = default;
  };

  // The data type of that name as the manager defines it, with no verbs;
  // null when the manager has no such data type. Without metadata the type
  // keeps the defaults (logged).
  static std::shared_ptr<VWordLinkDataType> initWithName(const std::string& name, const WordLinkServices& services);

  // A data type with these verbs, as the archive restores it: the default
  // order sorted again, the promoted order from the user defaults.
  static std::shared_ptr<VWordLinkDataType> restore(Appearance appearance,
                                                    std::vector<WordLinkVerbRef> defaultVerbOrder,
                                                    std::map<std::string, WordLinkVerbRef> verbMap,
                                                    const WordLinkServices& services);

  VWordLinkDataType(Appearance appearance, const WordLinkServices& services);

  const platform::ScriptClass& scriptClass() const override;

  const Appearance& appearance() const { return appearance_; }
  const std::string& name() const { return appearance_.name; }
  const std::string& title() const { return appearance_.title; }
  const std::string& sortTitle() const { return appearance_.sortTitle; }
  bool isHyperlink() const { return appearance_.isHyperlink; }
  const std::string& textColor() const { return appearance_.textColor; }
  const std::optional<std::string>& hoverAction() const { return appearance_.hoverAction; }
  const std::optional<std::string>& overAction() const { return appearance_.overAction; }

  // The current snapshot; never null. A WordLink run takes it once and keeps
  // it while it reads (`for (x : orders()->...)` would not keep it).
  std::shared_ptr<const VerbOrders> orders() const { return orders_.load(); }
  std::vector<WordLinkVerbRef> defaultVerbOrder() const { return orders()->defaultVerbOrder; }
  std::vector<WordLinkVerbRef> userPromotedVerbOrder() const { return orders()->userPromotedVerbOrder; }

  // Adds a verb: a resource verb replaces the verb of the same resource
  // (in the user's order too, at its place); the default order is sorted
  // again, an equal verb going after those already there.
  void addVerb(WordLinkVerbRef verb);
  // The same for many verbs, in order, published once.
  void addVerbs(std::span<const WordLinkVerbRef> verbs);

  WordLinkVerbRef verbForResourceID(const std::string& resourceID) const;
  // The first verb of the default order with that name.
  WordLinkVerbRef verbNamed(const std::string& name) const;

  // Edits of the user's order, each written to the user defaults.
  void promoteVerbAtDefaultIndex(std::size_t index);
  void removeVerbAtUserPromotedIndex(std::size_t index);
  // Swaps entries index and index - 1.
  void increasePriorityOfVerbAtIndex(std::size_t index);
  // Swaps entries index and index + 1.
  void decreasePriorityOfVerbAtIndex(std::size_t index);

  // Edits of the enabled flags, each written to the user defaults.
  void enableAllDefaultVerbs();
  void disableAllDefaultVerbs();
  void enableDefaultVerbAtIndex(std::size_t index);
  void disableDefaultVerbAtIndex(std::size_t index);

  // Stored preferences, applied to resource verbs only (a name that is no
  // resource verb is skipped). Null leaves the promoted order unchanged;
  // disabling leaves the verbs not named as they are.
  void setUserPromotedVerbs(const std::vector<std::string>* names);
  void setDisabledVerbs(const std::vector<std::string>* names);

  // Makes the verb named `resourceID` the first of the user's order, in the
  // place of the former first (logged and nothing changes when the default
  // order has no such verb).
  void setResourceIDAsTopUserPromotion(const std::string& resourceID);

  // Null (logged) when the index is outside the list.
  WordLinkVerbRef userVerbNames(std::int64_t index) const;
  std::size_t userVerbNameCount() const { return orders()->userPromotedVerbOrder.size(); }
  WordLinkVerbRef verbAtIndex(std::int64_t index) const;
  std::size_t verbCount() const { return orders()->defaultVerbOrder.size(); }

  void storeUserPromotedVerbsInPrefs() const;
  void storeDisabledVerbsInPrefs() const;

 private:
  // Runs `edit` on a copy of the snapshot and publishes the copy when
  // `edit` answers true.
  template <class Edit>
  void editOrders(Edit&& edit);
  // editOrders, then the promoted order written when `edit` changed it.
  template <class Edit>
  void editUserOrder(Edit&& edit);
  void publish(std::shared_ptr<const VerbOrders> orders);
  void setAllEnabled(bool enabled);
  // `what` names the edit in the log line of an index outside the list.
  void setEnabledAtIndex(std::size_t index, bool enabled, const char* what);

  Appearance appearance_;
  WordLinkServices services_;
  std::mutex editing_;
  wordlink_detail::Snapshot<VerbOrders> orders_;
};

using WordLinkDataTypeRef = std::shared_ptr<VWordLinkDataType>;

// The names stored under `dataType` in one of the two user-default maps;
// none when there is no entry. A map or entry of another type is ignored
// (logged), as are items that are not text.
std::optional<std::vector<std::string>> StoredVerbNames(const platform::UserDefaults& defaults, const char* key,
                                                        const std::string& dataType);
// Every entry of one of the two maps (data type name -> names), read the
// same way.
std::map<std::string, std::vector<std::string>> StoredVerbMap(const platform::UserDefaults& defaults, const char* key);

}  // namespace bridge
