/*
 * Builds and keeps the map from data type name to the object holding its verbs. The constructor
 * fills it from the data type manager and the XML verb file, addResourceInfo merges in the verbs
 * that resources offer, and loadUserPrefs then applies the stored user choices to the types
 * present. Lookups read whichever map is currently published, while edits prepare another map and
 * swap it in whole. The data type objects themselves are shared between the old and new maps.
 * Since stored choices apply to resource verbs only, loadUserPrefs belongs after addResourceInfo.
 */
#include "bridge/wordlink/wordlink_data_types.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

#include "bridge/wordlink/wordlink_detail.h"
#include "core/script/script_xml.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "platform/folders.h"
#include "platform/user_defaults.h"

namespace bridge {

using wordlink_detail::AttributeText;
using wordlink_detail::Log;

namespace {

namespace fs = std::filesystem;

constexpr const char* kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// Node type 1 is an element, so blank text and XML comments ahead of the child are stepped over.
// Without a child element the result is a null element, which TitleText turns into an empty title.
XmlDom::XmlElement FirstChildElement(const XmlDom::XmlElement& element) {
  for (XmlDom::XmlNode node = element.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
    if (node.GetNodeType() == 1) return XmlDom::XmlElement(node);
  }
  return {};
}

// The title's text: trimmed, unless the element asks for its blanks to stay.
std::string TitleText(const XmlDom::XmlElement& title) {
  if (title.IsNull()) return {};
  const XmlDom::XmlString space = title.GetAttributeNS(kXmlNamespace, "space");
  const bool preserve = !space.IsNull() && std::string_view(space.chars()) == "preserve";
  const XmlDom::XmlString text = preserve ? title.GetRawText() : title.GetText();
  return text.IsNull() ? std::string() : std::string(text.chars());
}

// All six values must be non-empty, or the entry is refused as a whole. Only the presence of
// priority and score is checked: "0" is accepted, and text without leading digits counts as 0.
std::optional<DataTypeVerbEntry> ReadEntry(const XmlDom::XmlElement& element) {
  std::string dataType = AttributeText(element, "data-type");
  std::string name = AttributeText(element, "name");
  const std::string priority = AttributeText(element, "priority");
  const std::string score = AttributeText(element, "score");
  std::string command = AttributeText(element, "command");
  const std::string title = TitleText(FirstChildElement(element));
  if (dataType.empty() || name.empty() || priority.empty() || score.empty() || command.empty() || title.empty())
    return std::nullopt;
  return DataTypeVerbEntry{std::move(dataType),
                           VWordLinkVerb::nonResourceVerb(std::move(name), title, LeadingInteger(priority),
                                                          LeadingInteger(score), std::move(command))};
}

// Compares without regard to case; the largest 32-bit count keeps the length limit from cutting
// off a title.
bool SortTitleBefore(const WordLinkDataTypeRef& left, const WordLinkDataTypeRef& right) {
  return WideStrNCompareNoCase(unicode::Utf16(left->sortTitle()).c_str(), unicode::Utf16(right->sortTitle()).c_str(),
                               0xFFFFFFFFu) < 0;
}

}  // namespace

// Skips leading blanks, takes at most one sign and stops at the first character that is no digit:
// "12abc" gives 12, "+-5" and "" give 0. Values beyond the 32-bit range are clamped to its nearest
// end.
std::int32_t LeadingInteger(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::int64_t value = 0;
  // One above the largest positive value, 2147483648, because that is the magnitude of the
  // smallest negative one; the positive result is cut back by one on return.
  constexpr std::int64_t kBeyond = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Clamping at each digit keeps the 64-bit product from overflowing however long the number is.
    // For "99999999999" the tenth digit brings 9999999999 down to 2147483648, and the eleventh
    // ends there again.
    value = std::min(value * 10 + (text[at] - '0'), kBeyond);
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

// A file that is missing, unreadable or unparsable yields an empty list and a log line, so
// construction goes on without these verbs. A bad entry costs only itself.
std::vector<DataTypeVerbEntry> ReadDataTypeVerbs(const fs::path& file) {
  std::error_code error;
  if (!fs::exists(file, error)) {
    Log(kLogError, "Unable to locate DataTypeVerbs.xml. Non-Resource Verbs will not be loaded.");
    return {};
  }
  std::optional<std::string> bytes;
  // A path that exists but is a directory, say, leaves `bytes` empty and is reported as
  // unreadable, not as missing.
  if (fs::is_regular_file(file, error)) bytes = script::ReadFileBytes(file);
  if (!bytes) {
    Log(kLogError, "Unable to read DataTypeVerbs.xml. Non-Resource Verbs will not be loaded.");
    return {};
  }
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(bytes->data(), static_cast<int>(bytes->size()), 0);
  if (document.IsNull()) {
    Log(kLogError, "Unable to parse DataTypeVerbs.xml. Non-Resource Verbs will not be loaded.");
    return {};
  }
  std::vector<DataTypeVerbEntry> entries;
  XmlDom::XmlNodeList nodes = document.SelectNodes("/qel-user-interface/data-type-verb");
  for (XmlDom::XmlNode node = nodes.NextNode(); !node.IsNull(); node = nodes.NextNode()) {
    if (node.GetNodeType() != 1) continue;
    if (auto entry = ReadEntry(XmlDom::XmlElement(node))) {
      entries.push_back(std::move(*entry));
    } else {
      Log(kLogWarning, "Missing some data in a Non-Resource Verb entry in DataTypeVerbs.xml. Ignoring.");
    }
  }
  return entries;
}

fs::path VWordLinkDataTypes::defaultVerbFile() { return platform::Folders::systemData() / "DataTypeVerbs.xml"; }

VWordLinkDataTypes::VWordLinkDataTypes(WordLinkServices services, const fs::path& verbFile)
    : services_(std::move(services)), dataTypes_(std::make_shared<const DataTypeMap>()) {
  DataTypeMap map;
  const VDataTypeManager* manager = services_.dataTypes.get();
  const std::uint32_t count = manager != nullptr ? manager->dataTypeCount() : 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::shared_ptr<VDataType> dataType = manager->dataTypeAtIndex(i);
    if (!dataType) continue;
    const std::string usable = manager->getUsableDataType(dataType->name());
    // Several data types can share one usable name; the first creates the object and the others
    // are passed over.
    if (usable.empty() || map.count(usable) != 0) continue;
    if (auto made = VWordLinkDataType::initWithName(usable, services_)) map.emplace(usable, std::move(made));
  }
  // The file names data types as they stand, not by their usable names.
  std::map<std::string, std::vector<WordLinkVerbRef>> verbs;
  for (DataTypeVerbEntry& entry : ReadDataTypeVerbs(verbFile)) {
    auto found = map.find(entry.dataType);
    if (found == map.end()) {
      // A type named only in the file is created on demand. If that fails, its verb is dropped.
      auto made = VWordLinkDataType::initWithName(entry.dataType, services_);
      if (!made) continue;
      found = map.emplace(entry.dataType, std::move(made)).first;
    }
    // Only the verb is moved out, so entry.dataType is still intact as the key. Grouping by type
    // keeps file order, which decides between verbs that sort as equal.
    verbs[entry.dataType].push_back(std::move(entry.verb));
  }
  // at() finds every name, since a verb is grouped only once its type is in the map.
  for (const auto& [name, list] : verbs) map.at(name)->addVerbs(list);
  dataTypes_.store(std::make_shared<const DataTypeMap>(std::move(map)));
}

// Takes the map as it is, without reading the verb file or asking the manager for types.
VWordLinkDataTypes::VWordLinkDataTypes(WordLinkServices services, DataTypeMap dataTypes)
    : services_(std::move(services)), dataTypes_(std::make_shared<const DataTypeMap>(std::move(dataTypes))) {}

void VWordLinkDataTypes::addResourceInfo(const std::vector<shell::ResourceRef>& resources) {
  const std::lock_guard lock(editing_);
  // The copy is shallow: verbs added to an existing type also show to holders of the old map,
  // whereas new types appear only with the store at the end.
  auto working = std::make_shared<DataTypeMap>(*dataTypeMap());
  const VDataTypeManager* manager = services_.dataTypes.get();
  // The verbs each data type gets, added in one step at the end; a later
  // resource of the same ID competes with the pending verb.
  struct Pending {
    std::vector<WordLinkVerbRef> verbs;
    std::map<std::string, std::int32_t> priorities;
  };
  std::map<std::string, Pending> pending;
  for (const shell::ResourceRef& resource : resources) {
    if (!resource) continue;
    for (const shell::VResourceDataType& supported : resource->supportedDataTypes()) {
      if (!supported.isWordLinkable) continue;
      const std::string usable =
          manager != nullptr ? manager->getUsableDataType(supported.dataTypeName) : supported.dataTypeName;
      auto filed = working->find(usable);
      if (filed == working->end()) {
        auto made = VWordLinkDataType::initWithName(usable, services_);
        if (!made) continue;
        filed = working->emplace(usable, std::move(made)).first;
      }
      const auto priority = static_cast<std::int32_t>(supported.calculatePriority());
      const std::string& id = resource->resourceID();
      Pending& toAdd = pending[usable];
      std::optional<std::int32_t> existing;
      // The queued priority is checked first because it has already beaten any filed verb. With 10
      // filed, an offer of 20 is queued; a later 15 or another 20 is ignored, while 30 is queued
      // too.
      if (const auto queued = toAdd.priorities.find(id); queued != toAdd.priorities.end()) {
        existing = queued->second;
      } else if (const WordLinkVerbRef verb = filed->second->verbForResourceID(id)) {
        existing = verb->priority();
      }
      if (existing && *existing >= priority) {
        Log(kLogNotice, "Ignoring duplicate verb: (ResourceID=%s; DataType=%s)", id.c_str(), usable.c_str());
        continue;
      }
      // A beaten verb stays in the list ahead of its successor. The order matters, as addVerbs
      // lets the later verb of the same resource replace the earlier one.
      toAdd.verbs.push_back(
          VWordLinkVerb::resourceVerb(id, resource->preferredTitle(), resource->preferredSortTitle(), priority));
      toAdd.priorities[id] = priority;
    }
  }
  // A type whose offers were all ignored still gets this call, with an empty list.
  for (const auto& [usable, toAdd] : pending) working->at(usable)->addVerbs(toAdd.verbs);
  dataTypes_.store(std::move(working));
}

// Without a manager the part before the first dot is the name: "a.b.c" looks up "a", and a
// reference without a dot is used whole. An unknown type gives null and is not created.
WordLinkDataTypeRef VWordLinkDataTypes::dataTypeForReference(const std::string& reference) const {
  const std::string usable = services_.dataTypes ? services_.dataTypes->getUsableDataType(reference)
                                                 : reference.substr(0, reference.find('.'));
  const auto snapshot = dataTypeMap();
  const auto found = snapshot->find(usable);
  return found == snapshot->end() ? nullptr : found->second;
}

std::vector<WordLinkDataTypeRef> VWordLinkDataTypes::sortedDataTypes() const {
  const auto snapshot = dataTypeMap();
  std::vector<WordLinkDataTypeRef> sorted;
  sorted.reserve(snapshot->size());
  for (const auto& [name, dataType] : *snapshot) sorted.push_back(dataType);
  // The map iterates by name and the sort is stable, so types with equal sort titles stay in name
  // order.
  std::stable_sort(sorted.begin(), sorted.end(), SortTitleBefore);
  return sorted;
}

// Stored names of types that are not in the map are skipped, and without user defaults nothing
// changes.
void VWordLinkDataTypes::loadUserPrefs() {
  if (services_.defaults == nullptr) return;
  const auto snapshot = dataTypeMap();
  for (const auto& [name, names] : StoredVerbMap(*services_.defaults, kWordLinkUserPromotedVerbMapKey)) {
    if (const auto found = snapshot->find(name); found != snapshot->end()) found->second->setUserPromotedVerbs(&names);
  }
  for (const auto& [name, names] : StoredVerbMap(*services_.defaults, kWordLinkDisabledVerbMapKey)) {
    if (const auto found = snapshot->find(name); found != snapshot->end()) found->second->setDisabledVerbs(&names);
  }
}

}  // namespace bridge
