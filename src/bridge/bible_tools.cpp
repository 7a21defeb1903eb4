/*
 * Combines a configuration file with the resource catalogue to tell which study resources are
 * installed. Construction reads the file once into page maps, ID lists and ranges, and does not
 * consult the catalogue. A resource list is built when first asked for: configured IDs, if it has
 * them, then those found by type, sorted by title and kept in an optional member. The catalogue
 * must be registered before that first request, because a list built without one is empty and is
 * kept as such.
 */
#include "bridge/bible_tools.h"

#include <algorithm>
#include <system_error>

#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/script/script_xml.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "frontend/registry.h"
#include "platform/folders.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptValue;

namespace {

namespace fs = std::filesystem;

constexpr const char* kBibleToolsFacility = "BibleTools";
constexpr const char* kStrongsOptionPath =
    "/qel-resource/metadata/controls/control[@name='display']/options/option[@name='inline-strongs']";
constexpr const char* kBibleType = "text.monograph.bible";
constexpr const char* kGrammarType = "text.monograph.grammar";
constexpr const char* kVisualizationType = "text.visualization.bible";
constexpr const char* kCriticalApparatusType = "text.monograph.critical-apparatus.bible";

// The message goes in as an argument to "%s", so a percent sign in it is not read as a format.
void LogLine(int level, const char* message) {
  if (LogLevelEnabled(level)) LogMessage(level, kBibleToolsFacility, "%s", message);
}

// A null string reads as empty text, so callers test for emptiness only.
std::string Text(const XmlDom::XmlString& text) { return text.IsNull() ? std::string() : std::string(text.chars()); }

// Every element the expression selects.
template <class Visit>
void ForEachElement(const XmlDom::XmlDocument& document, const char* expression, Visit&& visit) {
  XmlDom::XmlNodeList nodes = document.SelectNodes(expression);
  for (XmlDom::XmlNode node = nodes.NextNode(); !node.IsNull(); node = nodes.NextNode()) {
    // Type 1 is the DOM's number for an element node; other nodes the expression selects are
    // passed over, because visit takes an element.
    if (node.GetNodeType() == 1) visit(XmlDom::XmlElement(node));
  }
}

// type -> folder/path for every element with both attributes non-empty; a
// later type replaces an earlier one.
void ReadPageMap(const XmlDom::XmlDocument& document, const char* expression, const fs::path& folder,
                 std::map<std::string, std::string>& map) {
  ForEachElement(document, expression, [&](const XmlDom::XmlElement& element) {
    const std::string type = Text(element.GetAttribute("type"));
    const std::string path = Text(element.GetAttribute("path"));
    if (!type.empty() && !path.empty()) map[type] = folder.string() + "/" + path;
  });
}

void ReadIds(const XmlDom::XmlDocument& document, const char* expression, std::vector<std::string>& ids) {
  ForEachElement(document, expression, [&](const XmlDom::XmlElement& element) {
    std::string id = Text(element.GetAttribute("id"));
    if (!id.empty()) ids.push_back(std::move(id));
  });
}

// The option being declared is enough; its value is not examined. Empty or unparsable metadata
// answers false.
bool CarriesInlineStrongs(const std::string& metadataXml) {
  if (metadataXml.empty()) return false;
  // The parser gets a private, writable copy, so the catalogue's own text stays untouched.
  std::string buffer = metadataXml;
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(buffer.data(), static_cast<int>(buffer.size()), 0);
  return !document.IsNull() && document.SelectNodes(kStrongsOptionPath).GetLength() > 0;
}

// Keeps the first occurrence and its place. That place matters later, since the sort leaves IDs
// with equal titles in their order of arrival.
void AppendAbsent(std::vector<std::string>& ids, std::string id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
}

VBibleTools& ToolsOf(ScriptHostObject& self) { return static_cast<VBibleTools&>(self); }

const ScriptMethod kBibleToolsMethods[] = {
    {"ResourceHasStrongsNumbers", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       return ScriptValue::boolean(
           ToolsOf(self).resourceHasStrongsNumbers(script::RequiredText(arguments, 0, "resourceID != nil")));
     }},
    {"HasGrammarResources", 0,
     [](ScriptHostObject& self, script::Arguments) {
       return ScriptValue::boolean(ToolsOf(self).hasGrammarResources());
     }},
    {"HasVisualizationResources", 0,
     [](ScriptHostObject& self, script::Arguments) {
       return ScriptValue::boolean(ToolsOf(self).hasVisualizationResources());
     }},
    {"HasCriticalApparatusResources", 0,
     [](ScriptHostObject& self, script::Arguments) {
       return ScriptValue::boolean(ToolsOf(self).hasCriticalApparatusResources());
     }},
};
const ScriptClass kBibleToolsClass{"VBibleTools", kBibleToolsMethods, {}};

}  // namespace

// The returned function asks the registry at each call, so a catalogue registered after the tools
// object was made is still found. The registration test comes first, and implementation is called
// only when it succeeds.
CatalogueLookup RegisteredCatalogue() {
  return []() -> const shell::ResourceManager* {
    return frontend::isRegistered<shell::ResourceManager>() ? &frontend::implementation<shell::ResourceManager>()
                                                            : nullptr;
  };
}

VBibleTools::VBibleTools(const fs::path& dataFolder, CatalogueLookup catalogue) : catalogue_(std::move(catalogue)) {
  readIndex(dataFolder);
}

VBibleTools::VBibleTools() : VBibleTools(platform::Folders::systemData(), RegisteredCatalogue()) {}

const ScriptClass& VBibleTools::scriptClass() const { return kBibleToolsClass; }

void VBibleTools::readIndex(const fs::path& dataFolder) {
  const fs::path file = dataFolder / "BibleTools" / "Index.xml";
  std::error_code error;
  // With the error_code overload, a file system error is not thrown; it counts as a missing file.
  if (!fs::exists(file, error)) {
    LogLine(kLogError, "BibleTools/Index.xml could not be located in main bundle.");
    return;
  }
  std::optional<std::string> bytes;
  // A directory or other special file under this name leaves bytes unset and is reported as not
  // loadable instead of being read.
  if (fs::is_regular_file(file, error)) bytes = script::ReadFileBytes(file);
  if (!bytes) {
    LogLine(kLogError, "BibleTools/Index.xml could not be loaded.");
    return;
  }
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(bytes->data(), static_cast<int>(bytes->size()), 0);
  if (document.IsNull()) {
    LogLine(kLogError, "BibleTools/Index.xml could not be parsed.");
    return;
  }
  ReadPageMap(document, "/qel-user-interface/data/data-type-ui", dataFolder, morphDataTypeToUIMap_);
  ReadPageMap(document, "/qel-user-interface/data/agreement-ui", dataFolder, morphDataTypeToAgreementUIMap_);
  ReadIds(document, "/qel-user-interface/data/strongs-resources/res", strongsResourcesHack_);
  ReadIds(document, "/qel-user-interface/data/grammar-resources/res", grammarResourcesHack_);
  ForEachElement(document, "/qel-user-interface/data/bible-ranges/*", [&](const XmlDom::XmlElement& element) {
    // The title is the first child's own text, as written.
    const XmlDom::XmlNode first = element.GetFirstChild();
    // A title is null when the element is empty or its first child has no value of its own, as
    // with a nested element. Such a range is skipped, whereas one lacking only its ref attribute
    // is kept with an empty ref.
    const XmlDom::XmlString title = first.IsNull() ? XmlDom::XmlString() : first.GetNodeValue();
    if (title.IsNull()) {
      LogLine(kLogWarning, "BibleTools/Index.xml: a Bible range without a title is skipped.");
      return;
    }
    bibleRanges_.push_back({Text(title), Text(element.GetAttribute("ref"))});
  });
}

std::vector<std::string> VBibleTools::sortedBySortTitle(std::vector<std::string> ids, const shell::ResourceManager& catalogue) {
  // IDs without a record compare equal to every other, which is no strict
  // order: an insertion sort moves an ID only past those it really follows.
  std::vector<std::optional<std::u16string>> keys;
  keys.reserve(ids.size());
  for (const std::string& id : ids) {
    const shell::ResourceRef record = catalogue.resourceForResourceID(id);
    // One key per ID at the same index, converted once here and not at each comparison. An ID
    // without a record gets an empty optional.
    keys.push_back(record ? std::optional(unicode::Utf16(record->preferredSortTitle())) : std::nullopt);
  }
  const auto before = [](const std::optional<std::u16string>& a, const std::optional<std::u16string>& b) {
    // The length limit is the largest 32-bit value, so titles are not cut short for the
    // comparison. A missing key on either side answers false, which makes the pair count as equal.
    return a && b && WideStrNCompareNoCase(a->c_str(), b->c_str(), 0xFFFFFFFFu) < 0;
  };
  // Keys and IDs are swapped together so that they stay paired. Titles C, A, (none), B become A,
  // C, (none), B: A moves past C, but B stops at the ID without a key, so such an ID also bars
  // later ones from moving ahead of it.
  for (std::size_t i = 1; i < ids.size(); ++i) {
    std::size_t j = i;
    while (j > 0 && before(keys[j], keys[j - 1])) {
      std::swap(keys[j], keys[j - 1]);
      std::swap(ids[j], ids[j - 1]);
      --j;
    }
  }
  return ids;
}

std::vector<std::string> VBibleTools::resourcesOfTypes(const std::vector<std::string>& listed, const char* typePrefix) {
  // The lookup itself may be empty, and calling an empty std::function throws, so it is tested
  // before the catalogue it returns.
  const shell::ResourceManager* catalogue = catalogue_ ? catalogue_() : nullptr;
  if (catalogue == nullptr) return {};
  std::vector<std::string> ids;
  for (const std::string& id : listed) {
    // A listed ID counts only if the catalogue has a record of it; its type is not checked.
    if (catalogue->resourceForResourceID(id)) AppendAbsent(ids, id);
  }
  for (std::string& id : catalogue->resourceIDsWithTypePrefix(typePrefix)) AppendAbsent(ids, std::move(id));
  return sortedBySortTitle(std::move(ids), *catalogue);
}

std::vector<std::string> VBibleTools::computeStrongsResources() {
  const shell::ResourceManager* catalogue = catalogue_ ? catalogue_() : nullptr;
  if (catalogue == nullptr) return {};
  std::vector<std::string> ids;
  // Listed IDs need only be installed. The Bibles found below must also declare the inline
  // Strong's option in their metadata.
  for (const std::string& id : strongsResourcesHack_) {
    if (catalogue->resourceForResourceID(id)) AppendAbsent(ids, id);
  }
  for (const std::string& id : catalogue->resourceIDsWithTypePrefix(kBibleType)) {
    // Tested before the metadata is looked at, which saves parsing the XML of a Bible that is
    // already counted.
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
    const shell::ResourceRef record = catalogue->resourceForResourceID(id);
    if (record && CarriesInlineStrongs(record->metadataXML())) ids.push_back(id);
  }
  return sortedBySortTitle(std::move(ids), *catalogue);
}

std::vector<std::string> VBibleTools::strongsResources() {
  // An unset optional means "not computed yet", so an empty result is remembered too and the
  // metadata scan is not repeated.
  if (!strongsResources_) strongsResources_ = computeStrongsResources();
  return *strongsResources_;
}

std::vector<std::string> VBibleTools::grammarResources() {
  if (!grammarResources_) grammarResources_ = resourcesOfTypes(grammarResourcesHack_, kGrammarType);
  return *grammarResources_;
}

std::vector<std::string> VBibleTools::visualizationResources() {
  // There are no configured IDs for this kind, so the type prefix alone decides.
  if (!visualizationResources_) visualizationResources_ = resourcesOfTypes({}, kVisualizationType);
  return *visualizationResources_;
}

std::vector<std::string> VBibleTools::criticalApparatusResources() {
  if (!criticalApparatusResources_) criticalApparatusResources_ = resourcesOfTypes({}, kCriticalApparatusType);
  return *criticalApparatusResources_;
}

// The ID must match exactly, including case. The first call builds the whole list, which may parse
// the metadata of many Bibles; later calls only search it.
bool VBibleTools::resourceHasStrongsNumbers(const std::string& resourceID) {
  const std::vector<std::string> ids = strongsResources();
  return std::find(ids.begin(), ids.end(), resourceID) != ids.end();
}

}  // namespace bridge
