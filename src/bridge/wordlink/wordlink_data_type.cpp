/*
 * Keeps the verbs of one WordLink data type: the default order, the map by resource ID and the
 * user's promoted order. The three live together in a VerbOrders snapshot that is not changed once
 * published. An edit copies it under the editing_ lock, changes the copy and publishes that, while
 * readers go on with the snapshot they took. Whether a verb is enabled is kept in the verb object
 * itself, outside the snapshot. User edits are then written to the user defaults after the lock is
 * released; loading from there, by restore() or the two setters that take names, writes nothing
 * back.
 */
#include "bridge/wordlink/wordlink_data_type.h"

#include <algorithm>
#include <utility>

#include "bridge/wordlink/wordlink_detail.h"
#include "core/com/wide_str.h"
#include "core/script/script_arguments.h"
#include "core/script/script_metadata.h"
#include "core/util/describe_thrown.h"
#include "platform/error.h"
#include "platform/user_defaults.h"

namespace bridge {

using platform::PropertyArray;
using platform::PropertyDictionary;
using platform::PropertyValue;
using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using wordlink_detail::AttributeText;
using wordlink_detail::Log;
using wordlink_detail::OptionalText;

namespace {

// ---- Definition reading

std::string DataTypeText(DIQelDataType& dataType, bool sortTitle) {
  WideStrArrayHolder text;
  const HRESULT hr = sortTitle ? dataType.SortTitle(nullptr, nullptr, text.receive())
                               : dataType.Title(nullptr, nullptr, text.receive());
  // Only S_OK counts; another success code, such as S_FALSE, gives an empty text too.
  if (hr != S_OK || text.get() == nullptr) return {};
  return DataTypeStockImpl::ScriptText(text.get());
}

// The first element the relative path selects under `metadata`, or null.
XmlDom::XmlElement FirstElement(const XmlDom::XmlElement& metadata, const char* path) {
  XmlDom::XmlNodeList nodes = metadata.SelectNodes(path);
  for (XmlDom::XmlNode node = nodes.NextNode(); !node.IsNull(); node = nodes.NextNode()) {
    // Node type 1 is an element in the DOM; other kinds of node are passed over.
    if (node.GetNodeType() == 1) return XmlDom::XmlElement(node);
  }
  return {};
}

std::optional<std::string> EventAction(const XmlDom::XmlElement& metadata, const char* path) {
  const XmlDom::XmlElement event = FirstElement(metadata, path);
  if (event.IsNull()) return std::nullopt;
  std::string action = AttributeText(event, "action");
  // An empty action counts as none, so ReadDisplayOptions() leaves the appearance as it was.
  if (action.empty()) return std::nullopt;
  return action;
}

// Hyperlink style, colour and the two actions of the display options.
void ReadDisplayOptions(const XmlDom::XmlElement& metadata, VWordLinkDataType::Appearance& appearance) {
  // The predicate passes over styles without a hyperlink attribute, so the colour is also taken
  // only from the first style that has one.
  const XmlDom::XmlElement style = FirstElement(metadata, "display-options/style[@hyperlink]");
  if (!style.IsNull()) {
    appearance.isHyperlink = AttributeText(style, "hyperlink") == "yes";
    std::string color = AttributeText(style, "color");
    // A style without a colour keeps the default of Appearance.
    if (!color.empty()) appearance.textColor = std::move(color);
  }
  if (auto hover = EventAction(metadata, "display-options/event[@app = 'VZKT' and @name = 'hover']"))
    appearance.hoverAction = std::move(hover);
  if (auto over = EventAction(metadata, "display-options/event[@app = 'VZKT' and @name = 'over']"))
    appearance.overAction = std::move(over);
}

// ---- User defaults

std::optional<std::vector<std::string>> NamesOf(const PropertyValue& value, const char* key,
                                                const std::string& dataType) {
  const PropertyArray* items = value.get<PropertyArray>();
  if (items == nullptr) {
    Log(kLogWarning, "Ignoring %s entry for %s: not an array of names", key, dataType.c_str());
    return std::nullopt;
  }
  std::vector<std::string> names;
  names.reserve(items->size());
  bool skipped = false;
  for (const PropertyValue& item : *items) {
    if (const std::string* name = item.get<std::string>()) {
      // Order and duplicates are kept. An array of "A", 5, "B" gives "A" and "B", with one log
      // line however many items are skipped.
      names.push_back(*name);
    } else {
      skipped = true;
    }
  }
  if (skipped) Log(kLogWarning, "Ignoring items of %s entry for %s that are not names", key, dataType.c_str());
  return names;
}

std::optional<PropertyDictionary> StoredDictionary(const platform::UserDefaults& defaults, const char* key) {
  const std::optional<PropertyValue> value = defaults.value(key);
  if (!value) return std::nullopt;
  const PropertyDictionary* map = value->get<PropertyDictionary>();
  if (map == nullptr) {
    Log(kLogWarning, "Ignoring user default %s: not a dictionary", key);
    return std::nullopt;
  }
  // The dictionary belongs to the local `value`, so it is returned as a copy.
  return *map;
}

// Replaces the one entry of the data type (read, copy, set, write back).
void StoreNames(platform::UserDefaults* defaults, const char* key, const std::string& dataType,
                const std::vector<WordLinkVerbRef>& verbs, bool onlyDisabled) {
  // Without user defaults the change is kept in memory only.
  if (defaults == nullptr) return;
  PropertyArray names;
  for (const WordLinkVerbRef& verb : verbs) {
    // With `onlyDisabled` the enabled verbs are left out, so the same routine writes both the
    // promoted and the disabled list.
    if (!onlyDisabled || !verb->enabled()) names.emplace_back(verb->name());
  }
  // The current default is read again so that entries of other data types survive. A default that
  // is missing or not a dictionary is replaced by a new one.
  PropertyDictionary map = StoredDictionary(*defaults, key).value_or(PropertyDictionary{});
  // An empty list is stored as an empty array and not removed, so StoredVerbNames() can tell a
  // list the user emptied from one never stored.
  map[dataType] = std::move(names);
  defaults->set(key, std::move(map));
  try {
    defaults->save();
  } catch (const platform::Error&) {
    // The change stays in memory for this run; the next save may succeed.
    Log(kLogError, "Could not save %s: %s", key, util::DescribeCurrentException().c_str());
  }
}

// ---- Script face

VWordLinkDataType& DataTypeOf(ScriptHostObject& self) { return static_cast<VWordLinkDataType&>(self); }

// A missing verb reaches script as null; VerbAt() has already logged the bad index by then.
ScriptValue VerbValue(WordLinkVerbRef verb) {
  return verb ? ScriptValue::hostObject(std::move(verb)) : ScriptValue::null();
}

// Script indexes arrive as signed integers and are checked in VerbAt(), so these entries pass them
// on unchanged.
const ScriptMethod kWordlinkDataTypeMethods[] = {
    {"UserVerbNames", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       return VerbValue(DataTypeOf(self).userVerbNames(script::IntegerArgument(arguments[0])));
     }},
    {"UserVerbNameCount", 0,
     [](ScriptHostObject& self, script::Arguments) {
       return ScriptValue::number(static_cast<double>(DataTypeOf(self).userVerbNameCount()));
     }},
    {"VerbAtIndex", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       return VerbValue(DataTypeOf(self).verbAtIndex(script::IntegerArgument(arguments[0])));
     }},
    {"VerbCount", 0,
     [](ScriptHostObject& self, script::Arguments) {
       return ScriptValue::number(static_cast<double>(DataTypeOf(self).verbCount()));
     }},
};
const ScriptProperty kWordlinkDataTypeProperties[] = {
    {"OverAction", [](ScriptHostObject& self) { return OptionalText(DataTypeOf(self).overAction()); }},
    {"HoverAction", [](ScriptHostObject& self) { return OptionalText(DataTypeOf(self).hoverAction()); }},
};
const ScriptClass kWordlinkDataTypeClass{"VWordLinkDataType", kWordlinkDataTypeMethods, kWordlinkDataTypeProperties};

// Whether first <= index < end; otherwise one log line.
bool IndexInside(std::size_t index, std::size_t first, std::size_t end, const char* what, const std::string& dataType) {
  // The end is exclusive. With first 1 and end 3, the indexes 1 and 2 pass, while 0 and 3 are
  // logged and refused.
  if (index >= first && index < end) return true;
  Log(kLogError, "%s: index %zu is outside the list of %s", what, index, dataType.c_str());
  return false;
}

bool IndexInside(std::size_t index, std::size_t count, const char* what, const std::string& dataType) {
  return IndexInside(index, 0, count, what, dataType);
}

WordLinkVerbRef VerbAt(const std::vector<WordLinkVerbRef>& verbs, std::int64_t index, const char* what,
                       const std::string& dataType) {
  // Tested before the cast, which would turn -1 into a huge unsigned number; the log line then
  // shows the index as the caller gave it.
  if (index < 0) {
    Log(kLogError, "%s: index %lld is outside the list of %s", what, static_cast<long long>(index), dataType.c_str());
    return nullptr;
  }
  if (!IndexInside(static_cast<std::size_t>(index), verbs.size(), what, dataType)) return nullptr;
  return verbs[static_cast<std::size_t>(index)];
}

void SortDefaultOrder(std::vector<WordLinkVerbRef>& verbs) {
  // A stable sort leaves verbs that rank equal in their present order, so a verb appended before
  // sorting comes after its older equals.
  std::stable_sort(verbs.begin(), verbs.end(), [](const WordLinkVerbRef& left, const WordLinkVerbRef& right) {
    return WordLinkVerbGoesBefore(*left, *right);
  });
}

}  // namespace

WordLinkServices WordLinkServices::standard() { return {SharedDataTypeManager(), &platform::UserDefaults::standard()}; }

// Starts with an empty snapshot and not a null one, so readers can use orders() before the first
// verb is added.
VWordLinkDataType::VWordLinkDataType(Appearance appearance, const WordLinkServices& services)
    : appearance_(std::move(appearance)), services_(services), orders_(std::make_shared<const VerbOrders>()) {}

std::shared_ptr<VWordLinkDataType> VWordLinkDataType::initWithName(const std::string& name,
                                                                   const WordLinkServices& services) {
  // Null means that there is no data type manager or that it has no definition of this name.
  if (!services.dataTypes) return nullptr;
  const std::shared_ptr<VDataType> definition = services.dataTypes->getDataType(name);
  if (!definition) return nullptr;
  Appearance appearance;
  appearance.name = name;
  appearance.title = DataTypeText(definition->dataType(), false);
  appearance.sortTitle = DataTypeText(definition->dataType(), true);
  // Either step can come out empty: the metadata may not be a VMetadata, or it may hold no
  // element. Both end in the null element tested below.
  const auto* metadata = definition->metadata().hostObjectAs<VMetadata>();
  const std::shared_ptr<VXmlElement> element = metadata != nullptr ? metadata->metadataElement() : nullptr;
  const XmlDom::XmlElement metadataElement = element ? element->xmlElement() : XmlDom::XmlElement();
  if (metadataElement.IsNull()) {
    // The data type is still made, with its titles but with the default display options.
    Log(kLogError, "VWordLinkDataType could not determine metadata XML for data type: %s", appearance.title.c_str());
  } else {
    ReadDisplayOptions(metadataElement, appearance);
  }
  return std::make_shared<VWordLinkDataType>(std::move(appearance), services);
}

std::shared_ptr<VWordLinkDataType> VWordLinkDataType::restore(Appearance appearance,
                                                              std::vector<WordLinkVerbRef> defaultVerbOrder,
                                                              std::map<std::string, WordLinkVerbRef> verbMap,
                                                              const WordLinkServices& services) {
  // Starts from the plain constructor; the definition is not consulted, since the caller supplies
  // the whole appearance.
  auto dataType = std::make_shared<VWordLinkDataType>(std::move(appearance), services);
  auto orders = std::make_shared<VerbOrders>();
  // The verbs are sorted again here, so the result does not depend on the order in which the
  // caller held them.
  SortDefaultOrder(defaultVerbOrder);
  orders->defaultVerbOrder = std::move(defaultVerbOrder);
  orders->verbMap = std::move(verbMap);
  if (services.defaults != nullptr) {
    if (const auto names = StoredVerbNames(*services.defaults, kWordLinkUserPromotedVerbMapKey, dataType->name())) {
      // The promoted order follows the stored names. With stored "C", "X", "A" and verbs A, B, C
      // the result is C, A: a name without a verb is dropped from the list but stays in the user
      // default.
      for (const std::string& name : *names) {
        const auto found = std::find_if(orders->defaultVerbOrder.begin(), orders->defaultVerbOrder.end(),
                                        [&](const WordLinkVerbRef& verb) { return verb->name() == name; });
        if (found != orders->defaultVerbOrder.end()) orders->userPromotedVerbOrder.push_back(*found);
      }
    }
  }
  // Published once complete; from here on the snapshot is shared and must not be changed.
  dataType->publish(std::move(orders));
  return dataType;
}

const ScriptClass& VWordLinkDataType::scriptClass() const { return kWordlinkDataTypeClass; }

// Swaps in the new snapshot as a whole. Readers that hold the old one keep it alive until they let
// go.
void VWordLinkDataType::publish(std::shared_ptr<const VerbOrders> orders) { orders_.store(std::move(orders)); }

template <class Edit>
void VWordLinkDataType::editOrders(Edit&& edit) {
  // The lock covers copy, edit and publish, so two edits at the same time can't lose one another's
  // change.
  const std::lock_guard lock(editing_);
  auto copy = std::make_shared<VerbOrders>(*orders());
  // An edit that returns false drops the copy, so it may give up at any point without leaving a
  // half-made change.
  if (edit(*copy)) publish(std::move(copy));
}

// The span covers the parameter itself, which lives until addVerbs() returns.
void VWordLinkDataType::addVerb(WordLinkVerbRef verb) { addVerbs(std::span<const WordLinkVerbRef>(&verb, 1)); }

// Adds the verbs in one edit, so the list is sorted and published once for the whole batch. Verbs
// with a resource ID replace an earlier verb of the same resource; the others are simply added. If
// a batch has two verbs for one resource, the later one stays.
void VWordLinkDataType::addVerbs(std::span<const WordLinkVerbRef> verbs) {
  if (verbs.empty()) return;
  editOrders([&](VerbOrders& orders) {
    for (const WordLinkVerbRef& verb : verbs) {
      if (verb->isResourceVerb()) {
        const std::string& id = *verb->resourceID();
        // Only a resource already in the map has a verb to take out.
        if (const auto old = orders.verbMap.find(id); old != orders.verbMap.end()) {
          // Looks by resource ID and not by object, because the new verb is a different object
          // from the one it replaces.
          const auto sameResource = [&](const WordLinkVerbRef& other) { return other->resourceID() == id; };
          const auto first = std::find_if(orders.defaultVerbOrder.begin(), orders.defaultVerbOrder.end(), sameResource);
          if (first != orders.defaultVerbOrder.end()) orders.defaultVerbOrder.erase(first);
          // The user's choice of the resource stays, with its new verb.
          std::replace(orders.userPromotedVerbOrder.begin(), orders.userPromotedVerbOrder.end(), old->second, verb);
        }
        // Set after the replacement above, which needs old->second to be the former verb still.
        orders.verbMap[id] = verb;
      }
      orders.defaultVerbOrder.push_back(verb);
    }
    // New verbs were appended at the end; this moves them to their place by rank.
    SortDefaultOrder(orders.defaultVerbOrder);
    return true;
  });
}

WordLinkVerbRef VWordLinkDataType::verbForResourceID(const std::string& resourceID) const {
  // Holding the snapshot keeps the map alive during the search, even if an edit publishes another
  // one.
  const auto snapshot = orders();
  const auto found = snapshot->verbMap.find(resourceID);
  return found == snapshot->verbMap.end() ? nullptr : found->second;
}

WordLinkVerbRef VWordLinkDataType::verbNamed(const std::string& name) const {
  const auto snapshot = orders();
  // The search follows the default order, so of several verbs with the same name the first in that
  // order is returned.
  for (const WordLinkVerbRef& verb : snapshot->defaultVerbOrder) {
    if (verb->name() == name) return verb;
  }
  return nullptr;
}

template <class Edit>
void VWordLinkDataType::editUserOrder(Edit&& edit) {
  bool changed = false;
  // The result goes two ways: to editOrders(), which publishes only on true, and to `changed`,
  // which decides on saving.
  editOrders([&](VerbOrders& orders) { return changed = edit(orders); });
  // Runs after editOrders() has released the lock, so saving does not hold up other edits. It
  // stores the promoted order current at that moment.
  if (changed) storeUserPromotedVerbsInPrefs();
}

void VWordLinkDataType::promoteVerbAtDefaultIndex(std::size_t index) {
  editUserOrder([&](VerbOrders& orders) {
    if (!IndexInside(index, orders.defaultVerbOrder.size(), "promoteVerbAtDefaultIndex", name())) return false;
    const WordLinkVerbRef& verb = orders.defaultVerbOrder[index];
    auto& promoted = orders.userPromotedVerbOrder;
    // A verb already promoted keeps its place, and nothing is published or saved. Otherwise it
    // goes to the end, below the user's earlier choices.
    if (std::find(promoted.begin(), promoted.end(), verb) != promoted.end()) return false;
    promoted.push_back(verb);
    return true;
  });
}

void VWordLinkDataType::removeVerbAtUserPromotedIndex(std::size_t index) {
  editUserOrder([&](VerbOrders& orders) {
    auto& promoted = orders.userPromotedVerbOrder;
    if (!IndexInside(index, promoted.size(), "removeVerbAtUserPromotedIndex", name())) return false;
    // Only the promotion ends; the verb remains in the default order and in the map.
    promoted.erase(promoted.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
  });
}

void VWordLinkDataType::increasePriorityOfVerbAtIndex(std::size_t index) {
  editUserOrder([&](VerbOrders& orders) {
    auto& promoted = orders.userPromotedVerbOrder;
    // The first entry has none above it.
    if (!IndexInside(index, 1, promoted.size(), "increasePriorityOfVerbAtIndex", name())) return false;
    // With A, B, C and index 2 the result is A, C, B. The allowed indexes are 1 and 2 here, and
    // index - 1 can't wrap because 0 was refused.
    std::swap(promoted[index], promoted[index - 1]);
    return true;
  });
}

void VWordLinkDataType::decreasePriorityOfVerbAtIndex(std::size_t index) {
  editUserOrder([&](VerbOrders& orders) {
    auto& promoted = orders.userPromotedVerbOrder;
    // The last entry has none below it.
    const std::size_t end = promoted.empty() ? 0 : promoted.size() - 1;
    if (!IndexInside(index, 0, end, "decreasePriorityOfVerbAtIndex", name())) return false;
    // With A, B, C the end is 2, so the indexes 0 and 1 pass; index 0 gives B, A, C. A list of
    // none or one has an end of 0 and refuses every index.
    std::swap(promoted[index], promoted[index + 1]);
    return true;
  });
}

void VWordLinkDataType::enableAllDefaultVerbs() { setAllEnabled(true); }

void VWordLinkDataType::disableAllDefaultVerbs() { setAllEnabled(false); }

void VWordLinkDataType::enableDefaultVerbAtIndex(std::size_t index) {
  setEnabledAtIndex(index, true, "enableDefaultVerbAtIndex");
}

void VWordLinkDataType::disableDefaultVerbAtIndex(std::size_t index) {
  setEnabledAtIndex(index, false, "disableDefaultVerbAtIndex");
}

void VWordLinkDataType::setAllEnabled(bool enabled) {
  {
    // Taken although no snapshot is published, so the verbs can't be swapped by addVerbs() halfway
    // through. The block ends before saving to release the lock.
    const std::lock_guard lock(editing_);
    const auto snapshot = orders();
    // The flag sits in the verb objects, which all snapshots share, so the change shows at once to
    // whoever holds an older snapshot.
    for (const WordLinkVerbRef& verb : snapshot->defaultVerbOrder) verb->setEnabled(enabled);
  }
  storeDisabledVerbsInPrefs();
}

void VWordLinkDataType::setEnabledAtIndex(std::size_t index, bool enabled, const char* what) {
  {
    const std::lock_guard lock(editing_);
    // The snapshot is a temporary that ends with this statement; `verb` holds its own reference
    // and stays valid after it.
    const WordLinkVerbRef verb = VerbAt(orders()->defaultVerbOrder, static_cast<std::int64_t>(index), what, name());
    // A bad index has been logged by VerbAt(), and returning here also skips the save.
    if (!verb) return;
    verb->setEnabled(enabled);
  }
  storeDisabledVerbsInPrefs();
}

void VWordLinkDataType::setUserPromotedVerbs(const std::vector<std::string>* names) {
  // Null leaves the promoted order alone, while an empty list clears it.
  if (names == nullptr) return;
  editOrders([&](VerbOrders& orders) {
    std::vector<WordLinkVerbRef> promoted;
    for (const std::string& name : *names) {
      // The texts are looked up as resource IDs, and one without an entry is dropped. The order of
      // the list becomes the promoted order.
      if (const auto found = orders.verbMap.find(name); found != orders.verbMap.end())
        promoted.push_back(found->second);
    }
    orders.userPromotedVerbOrder = std::move(promoted);
    // Goes through editOrders() and not editUserOrder(), so the list is not written back to the
    // user defaults.
    return true;
  });
}

// Only switches verbs off: a verb the list does not name keeps its state, and nothing is saved. As
// above, the texts are looked up as resource IDs and null does nothing.
void VWordLinkDataType::setDisabledVerbs(const std::vector<std::string>* names) {
  if (names == nullptr) return;
  const std::lock_guard lock(editing_);
  const auto snapshot = orders();
  for (const std::string& name : *names) {
    if (const auto found = snapshot->verbMap.find(name); found != snapshot->verbMap.end())
      found->second->setEnabled(false);
  }
}

void VWordLinkDataType::setResourceIDAsTopUserPromotion(const std::string& resourceID) {
  editUserOrder([&](VerbOrders& orders) {
    // Compares the verb's name with the given ID, and searches the default order instead of the
    // map.
    const auto found = std::find_if(orders.defaultVerbOrder.begin(), orders.defaultVerbOrder.end(),
                                    [&](const WordLinkVerbRef& verb) { return verb->name() == resourceID; });
    if (found == orders.defaultVerbOrder.end()) {
      Log(kLogError, "Could not set preferred Bible because %s resource is not in the default verb list.",
          resourceID.c_str());
      return false;
    }
    const WordLinkVerbRef verb = *found;
    auto& promoted = orders.userPromotedVerbOrder;
    // Removed first, so the verb can't end up in the list twice.
    promoted.erase(std::remove(promoted.begin(), promoted.end(), verb), promoted.end());
    if (promoted.empty()) {
      promoted.push_back(verb);
    } else {
      // The verb takes the place of the first entry and does not push it down: A, B with D chosen
      // becomes D, B. Choosing C from A, B, C first leaves A, B and then gives C, B.
      promoted.front() = verb;
    }
    return true;
  });
}

// The index counts in the user's promoted order, while verbAtIndex() counts in the default order.
// Both return null, with a log line, for an index outside their list.
WordLinkVerbRef VWordLinkDataType::userVerbNames(std::int64_t index) const {
  return VerbAt(orders()->userPromotedVerbOrder, index, "userVerbNames", name());
}

WordLinkVerbRef VWordLinkDataType::verbAtIndex(std::int64_t index) const {
  return VerbAt(orders()->defaultVerbOrder, index, "verbAtIndex", name());
}

void VWordLinkDataType::storeUserPromotedVerbsInPrefs() const {
  StoreNames(services_.defaults, kWordLinkUserPromotedVerbMapKey, name(), orders()->userPromotedVerbOrder, false);
}

void VWordLinkDataType::storeDisabledVerbsInPrefs() const {
  // Goes through the whole default order and keeps the names of disabled verbs, so the stored list
  // replaces the former one and a verb enabled again drops out of it.
  StoreNames(services_.defaults, kWordLinkDisabledVerbMapKey, name(), orders()->defaultVerbOrder, true);
}

std::optional<std::vector<std::string>> StoredVerbNames(const platform::UserDefaults& defaults, const char* key,
                                                        const std::string& dataType) {
  const std::optional<PropertyDictionary> map = StoredDictionary(defaults, key);
  // No value means that nothing usable is stored for this data type; an empty list means that an
  // empty array is stored. Callers can treat the two differently.
  if (!map) return std::nullopt;
  const auto entry = map->find(dataType);
  if (entry == map->end()) return std::nullopt;
  return NamesOf(entry->second, key, dataType);
}

std::map<std::string, std::vector<std::string>> StoredVerbMap(const platform::UserDefaults& defaults, const char* key) {
  std::map<std::string, std::vector<std::string>> entries;
  const std::optional<PropertyDictionary> map = StoredDictionary(defaults, key);
  if (!map) return entries;
  for (const auto& [dataType, value] : *map) {
    // An entry that is not an array is logged by NamesOf() and left out, without losing those of
    // the other data types.
    if (auto names = NamesOf(value, key, dataType)) entries.emplace(dataType, std::move(*names));
  }
  return entries;
}

}  // namespace bridge
