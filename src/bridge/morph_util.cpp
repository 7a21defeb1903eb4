/*
 * Answers questions about morphology data types from two sources: a fixed table pairing type names
 * with languages, and records read out of the metadata of installed resources. Questions about
 * languages use the table alone. Questions about resources go through records(), which on its
 * first call has constructData() ask the catalogue for candidates, turn each one's metadata into a
 * Record and fill the set of types in use. Both results are then kept for the life of the object,
 * so activeDataTypes_ may be read only after records() has run.
 */
#include "bridge/morph_util.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "core/xml/xpath_literal.h"
#include "frontend/shell.h"

namespace bridge {

namespace {

struct MorphDataType {
  const char* name;
  const char* language;
};

// The morphology data types and their languages ("el" Greek, "he" Hebrew,
// "x-arc" Aramaic, "syr" Syriac), in the order lists show them.
constexpr MorphDataType kMorphDataTypes[] = {
    {"wyq-morph+el", "el"},     {"af-morph", "he"},          {"af-morph+he", "he"},
    {"af-morph+x-arc", "x-arc"}, {"cal-morph+x-arc", "x-arc"}, {"hvr-morph+he", "he"},
    {"hvr-morph+x-arc", "x-arc"}, {"hvr-morph+el", "el"},      {"fr-morph+el", "el"},
    {"mr-morph+el", "el"},       {"js-morph+el", "el"},       {"s3morph", "syr"},
    {"wivu-morph", "he"},        {"wivu-morph+he", "he"},     {"wivu-morph+x-arc", "x-arc"},
    {"sesb-morph+he", "he"},     {"sesb-morph+x-arc", "x-arc"}, {"in-morph+x-arc", "x-arc"},
    {"in-morph+se", "he"},       {"qmorph", "he"},
};

// The resources examined before those the catalogue lists by type: none
// known to this library.
constexpr std::array<const char*, 0> kCandidateIds{};
constexpr const char* kCandidateTypes[] = {"text.analysis.morphology", "text.analysis.lexeme"};

// A null string becomes an empty one, so callers can compare the result without testing for null
// first.
std::string Text(const XmlDom::XmlString& text) { return text.IsNull() ? std::string() : std::string(text.chars()); }

// substr clamps the length, so a text shorter than the prefix compares unequal and does not throw.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The value of every linked-data-type of the table, as one expression.
const std::string& LinkedTypeQuery() {
  // Built at the first call and kept, since the table is constant. The path is absolute, so it
  // selects from the document's root whichever node it is run on, and it ends in /@name, so the
  // nodes found are attributes whose value is the type name. Resource types missing from the table
  // are never selected.
  static const std::string query = [] {
    std::string text = "/qel-resource/metadata/linked-data-types[1]/linked-data-type[";
    for (std::size_t i = 0; i < std::size(kMorphDataTypes); ++i) {
      if (i > 0) text += " or ";
      text += "@name=" + XPathStringLiteral(kMorphDataTypes[i].name);
    }
    return text + "]/@name";
  }();
  return query;
}

XmlDom::XmlDocument ParseMetadata(const std::string& metadataXml) {
  // Empty text skips the parser; recordFromMetadata tests the document with IsNull before using
  // it.
  if (metadataXml.empty()) return {};
  std::string buffer = metadataXml;
  return XmlDom::ParseXmlMemory(buffer.data(), static_cast<int>(buffer.size()), 0);
}

}  // namespace

// The lookup is only stored here; the catalogue is first asked in constructData().
VMorphUtil::VMorphUtil(CatalogueLookup catalogue) : catalogue_(std::move(catalogue)) {}

std::vector<std::string> VMorphUtil::dataTypesOfLanguage(std::optional<std::string_view> language) {
  std::vector<std::string> names;
  for (const MorphDataType& type : kMorphDataTypes) {
    if (!language || *language == type.language) names.emplace_back(type.name);
  }
  return names;
}

std::vector<std::string> VMorphUtil::getDataTypes(const std::string& language) {
  // An empty language means no filter, so it returns the whole table; "syr" returns just
  // "s3morph".
  return dataTypesOfLanguage(language.empty() ? std::nullopt : std::optional<std::string_view>(language));
}

std::string VMorphUtil::getLanguageForDataType(const std::string& dataType) {
  for (const MorphDataType& type : kMorphDataTypes) {
    // The whole name must match: "hvr-morph+el" gives "el", while a name outside the table gives
    // an empty string.
    if (dataType == type.name) return type.language;
  }
  return {};
}

std::string VMorphUtil::createXPathString(std::string_view text) { return XPathStringLiteral(text); }

std::string VMorphUtil::getLanguageFromResourceMetadataXML(const XmlDom::XmlNode& metadata) {
  if (metadata.IsNull()) return {};
  // The leading // searches the whole document, not just the children of the given node.
  XmlDom::XmlNodeList nodes = metadata.SelectNodes("//dc-element[@name='dc.language:iso639']");
  // A single element is taken as it is, even when it says "en". With several, "en" is passed over:
  // "en" then "el" gives "el", and two "en" elements give an empty string.
  if (nodes.GetLength() == 1) return Text(nodes.GetItem(0).GetText());
  for (XmlDom::XmlNode node = nodes.NextNode(); !node.IsNull(); node = nodes.NextNode()) {
    std::string language = Text(node.GetText());
    if (language != "en") return language;
  }
  return {};
}

VMorphUtil::Record VMorphUtil::recordFromMetadata(const std::string& metadataXml) {
  Record record;
  const XmlDom::XmlDocument document = ParseMetadata(metadataXml);
  if (document.IsNull()) return record;
  const XmlDom::XmlNode metadata = document.SelectSingleNode("/qel-resource/metadata");
  if (metadata.IsNull()) return record;
  XmlDom::XmlNodeList types = metadata.SelectNodes("dc-metadata/dc-element[@name='dc.type:qel-types']");
  for (XmlDom::XmlNode node = types.NextNode(); !node.IsNull(); node = types.NextNode()) {
    const std::string type = Text(node.GetText());
    // Either the exact type or a subtype after the dot counts, so a longer word such as
    // "text.monograph.bibles" does not.
    if (type == "text.monograph.bible" || StartsWith(type, "text.monograph.bible.")) record.isBible = true;
    if (StartsWith(type, "text.analysis.morphology.parallel")) record.isParallelMorph = true;
    if (StartsWith(type, "text.analysis.lemma")) record.hasLemma = true;
  }
  // A resource whose types do not mention lemmas still counts as having them when it declares a
  // search field named "lemma" or "base".
  if (!record.hasLemma && !metadata.SelectSingleNode("fields/field[@name='lemma' or @name='base']").IsNull())
    record.hasLemma = true;
  record.language = getLanguageFromResourceMetadataXML(metadata);
  XmlDom::XmlNodeList linked = metadata.SelectNodes(LinkedTypeQuery().c_str());
  for (XmlDom::XmlNode node = linked.NextNode(); !node.IsNull(); node = linked.NextNode()) {
    record.morphDataTypes.push_back(Text(node.GetNodeValue()));
  }
  // Hebrew first; a parallel resource keeps the order of its columns.
  if (record.morphDataTypes.size() > 1 && !record.isParallelMorph) {
    // Goes by the "+he" ending, not by the table's language, and is stable: el, he, x-arc variants
    // become he, el, x-arc, while names without the ending keep their relative order.
    std::stable_partition(record.morphDataTypes.begin(), record.morphDataTypes.end(),
                          [](const std::string& name) { return name.ends_with("+he"); });
  }
  return record;
}

void VMorphUtil::constructData() {
  std::map<std::string, Record> records;
  const shell::ResourceManager* catalogue = catalogue_ ? catalogue_() : nullptr;
  if (catalogue != nullptr) {
    std::vector<std::string> candidates;
    const auto add = [&candidates](std::string id) {
      // A resource found under both type prefixes is examined once.
      if (std::find(candidates.begin(), candidates.end(), id) == candidates.end())
        candidates.push_back(std::move(id));
    };
    for (const char* id : kCandidateIds) add(id);
    for (const char* type : kCandidateTypes) {
      for (std::string& id : catalogue->resourceIDsWithTypePrefix(type)) add(std::move(id));
    }
    for (const std::string& id : candidates) {
      const shell::ResourceRef resource = catalogue->resourceForResourceID(id);
      if (!resource) continue;
      Record record = recordFromMetadata(resource->metadataXML());
      // The types are copied into the set before the record is moved into the map; after the move
      // the vector could no longer be relied on.
      activeDataTypes_.insert(record.morphDataTypes.begin(), record.morphDataTypes.end());
      records.emplace(id, std::move(record));
    }
  }
  // Stored even when there was no catalogue. The engaged optional, not the map's size, marks the
  // work as done, so an empty result is not built again.
  mapData_ = std::move(records);
}

const std::map<std::string, VMorphUtil::Record>& VMorphUtil::records() {
  if (!mapData_) constructData();
  return *mapData_;
}

std::vector<std::string> VMorphUtil::getDataTypesInUse() {
  // Called for its side effect of filling activeDataTypes_. The answer is in the set's
  // alphabetical order, not the table's.
  records();
  return {activeDataTypes_.begin(), activeDataTypes_.end()};
}

std::vector<std::string> VMorphUtil::getResourcesOfDataType(const std::string& dataType) {
  std::vector<std::string> ids;
  for (const auto& [id, record] : records()) {
    if (std::find(record.morphDataTypes.begin(), record.morphDataTypes.end(), dataType) != record.morphDataTypes.end())
      ids.push_back(id);
  }
  return ids;
}

std::vector<std::string> VMorphUtil::getBibleResources() {
  std::vector<std::string> ids;
  for (const auto& [id, record] : records()) {
    if (record.isBible && !record.morphDataTypes.empty()) ids.push_back(id);
  }
  return ids;
}

std::vector<std::string> VMorphUtil::getMorphResources() {
  std::vector<std::string> ids;
  for (const auto& [id, record] : records()) ids.push_back(id);
  return ids;
}

std::optional<std::vector<std::string>> VMorphUtil::getDataTypesForResource(const std::string& resourceID) {
  const auto& all = records();
  const auto found = all.find(resourceID);
  // An unexamined resource and one without linked types get the same answer, so a returned list is
  // never empty.
  if (found == all.end() || found->second.morphDataTypes.empty()) return std::nullopt;
  return found->second.morphDataTypes;
}

bool VMorphUtil::isMorphBibleResource(const std::string& resourceID) {
  const auto& all = records();
  const auto found = all.find(resourceID);
  // Tests the Bible flag alone, whereas getBibleResources also asks for at least one linked type.
  return found != all.end() && found->second.isBible;
}

}  // namespace bridge
