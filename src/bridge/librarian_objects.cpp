/*
 * Binds four catalogue objects to page script through constant tables of methods and properties. A
 * call from a page reaches a table's function, which casts the host object back to its C++ type
 * where it needs it, converts the arguments, asks the object or the registered catalogue, and
 * wraps the answer as a ScriptValue. Lists of entries are held by their object, while lookups by
 * ID go to the catalogue at each call. A bad index is answered in two ways: some methods fail a
 * parameter check, others give null or an empty title.
 */
#include "bridge/librarian_objects.h"

#include <algorithm>
#include <memory>

#include "core/script/script_arguments.h"
#include "core/script/script_metadata.h"
#include "frontend/registry.h"

namespace bridge {

using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using script::Arguments;

namespace {

// Looked up at each call and not kept, so a catalogue registered later is found. Null when none is
// registered, which callers must test.
const shell::ResourceManager* Catalogue() {
  return frontend::isRegistered<shell::ResourceManager>() ? &frontend::implementation<shell::ResourceManager>()
                                                           : nullptr;
}

// An entry as pages see it: the record is its own script object.
ScriptValue EntryValue(shell::ResourceRef entry) {
  if (!entry) return ScriptValue::null();
  // The cast only drops the const that hostObject does not take; the script value shares ownership
  // of the same record and no copy is made.
  return ScriptValue::hostObject(std::const_pointer_cast<shell::Resource>(std::move(entry)));
}

// An unset text and an empty one look the same to a page: both read as "".
ScriptValue TextOrEmpty(const std::optional<std::string>& text) { return ScriptValue::string(text.value_or("")); }

// ---- Information

const ScriptMethod kInformationMethods[] = {
    {"Resource", 1,
     [](ScriptHostObject&, Arguments arguments) {
       const std::string& id = script::RequiredText(arguments, 0, "resourceID != nil");
       const shell::ResourceManager* catalogue = Catalogue();
       return EntryValue(catalogue != nullptr ? catalogue->resourceForResourceID(id) : nullptr);
     }},
};
const platform::ScriptClass kInformationClass{"VLibrarianInformation", kInformationMethods, {}};

// ---- Locations

const VLibrarianLocations& LocationsOf(ScriptHostObject& self) { return static_cast<const VLibrarianLocations&>(self); }

const ScriptMethod kLocationsMethods[] = {
    {"Item", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::int32_t index = script::IntegerArgument(arguments[0]);
       script::CheckParameter(index >= 0, "index >= 0");
       // The list is fetched once, and both the bound check and the read use that copy. A page's
       // earlier Count came from a separate query, so its number may no longer match.
       const std::vector<std::string> all = LocationsOf(self).allResourcesWithThisResourceID();
       script::CheckParameter(index < static_cast<std::int32_t>(all.size()), "index < (int)[allResources count]");
       return ScriptValue::string(all[static_cast<std::size_t>(index)]);
     }},
};
const ScriptProperty kLocationsProperties[] = {
    {"Count",
     [](ScriptHostObject& self) {
       return ScriptValue::number(static_cast<double>(LocationsOf(self).allResourcesWithThisResourceID().size()));
     }},
};
const platform::ScriptClass kLocationsClass{"VLibrarianLocations", kLocationsMethods, kLocationsProperties};

// ---- Sortable titles

const VLibrarianSortableResourceTitle& TitleOf(ScriptHostObject& self) {
  // The cast is unchecked. It holds because this table is handed out only by
  // VLibrarianSortableResourceTitle::scriptClass; the other tables depend on the same pairing.
  return static_cast<const VLibrarianSortableResourceTitle&>(self);
}

const ScriptProperty kTitleProperties[] = {
    {"Title", [](ScriptHostObject& self) { return TextOrEmpty(TitleOf(self).title()); }},
    {"SortTitle", [](ScriptHostObject& self) { return TextOrEmpty(TitleOf(self).sortTitle()); }},
};
const platform::ScriptClass kTitleClass{"VLibrarianSortableResourceTitle", {}, kTitleProperties};

// ---- Resource lists

const VLibrarianResources& ListOf(ScriptHostObject& self) { return static_cast<const VLibrarianResources&>(self); }

// A null XmlString must not reach the std::string constructor, so a missing attribute or text
// becomes "".
std::string Text(const XmlDom::XmlString& text) { return text.IsNull() ? std::string() : std::string(text.chars()); }

ScriptValue Texts(const std::vector<std::string>& texts) {
  std::vector<ScriptValue> values;
  values.reserve(texts.size());
  for (const std::string& text : texts) values.push_back(ScriptValue::string(text));
  return ScriptValue::list(std::move(values));
}

// A record as GetRecords gives it. Authors and cover are read from the
// metadata element as pages read it: the creators' texts that are not
// blank, in document order, and the first front cover's path.
ScriptValue RecordValue(const shell::ResourceRef& entry) {
  // A missing entry still takes its place as null, so record i of a slice stays entry start + i.
  if (!entry) return ScriptValue::null();
  std::vector<std::string> authors;
  std::string cover;
  const std::shared_ptr<VMetadata> metadata = VMetadata::fromXmlData(entry->metadataXML());
  // Without a metadata element the authors stay an empty list and the cover "", and the rest of
  // the record is still filled.
  if (const std::shared_ptr<VXmlElement>& element = metadata->metadataElement()) {
    const XmlDom::XmlNode root = element->xmlNode();
    // The descendant-or-self step also matches when the root is itself the dc-metadata element.
    const XmlDom::XmlNodeList elements =
        root.SelectNodes(reinterpret_cast<const XmlDom::XChar*>("descendant-or-self::dc-metadata/dc-element"));
    for (unsigned i = 0; i < elements.GetLength(); ++i) {
      const XmlDom::XmlElement creator(elements.GetItem(i));
      // A prefix test, so a qualified name such as "dc.creator.x" counts too. An element without a
      // name reads as "" and is skipped.
      if (!Text(creator.GetAttribute(reinterpret_cast<const XmlDom::XChar*>("name"))).starts_with("dc.creator")) continue;
      std::string text = Text(creator.GetText());
      if (!text.empty()) authors.push_back(std::move(text));
    }
    const XmlDom::XmlNode image = root.SelectSingleNode(
        reinterpret_cast<const XmlDom::XChar*>("descendant-or-self::image[@type='front-cover']"));
    if (!image.IsNull()) cover = Text(XmlDom::XmlElement(image).GetAttribute(reinterpret_cast<const XmlDom::XChar*>("path")));
  }
  const std::string& id = entry->resourceID();
  // The fields have no names and are told apart by position: ID at 0, authors at 4, cover at 5,
  // the files of the ID at 6. Inserting one in the middle would shift those after it for every
  // page that reads records.
  return ScriptValue::list({ScriptValue::string(id), ScriptValue::string(entry->preferredTitle()),
                            ScriptValue::string(entry->preferredSortTitle()),
                            ScriptValue::string(entry->fullPathToFile()), Texts(authors), ScriptValue::string(cover),
                            Texts(VLibrarianLocations(id).allResourcesWithThisResourceID())});
}

// Serves both the GetCount method and the Count property. Null entries are counted, since they
// keep their index.
ScriptValue Count(ScriptHostObject& self) {
  return ScriptValue::number(static_cast<double>(ListOf(self).resources().size()));
}

const ScriptMethod kResourcesMethods[] = {
    {"GetCount", 0, [](ScriptHostObject& self, Arguments) { return Count(self); }},
    {"GetResourceID", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       // An index outside the list and a null entry both answer null here, whereas GetItem fails
       // its check on a bad index.
       const shell::Resource* entry = ListOf(self).at(script::IntegerArgument(arguments[0]));
       return entry != nullptr ? ScriptValue::string(entry->resourceID()) : ScriptValue::null();
     }},
    {"GetResourceTitle", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const shell::Resource* entry = ListOf(self).at(script::IntegerArgument(arguments[0]));
       return entry != nullptr ? ScriptValue::string(entry->preferredTitle()) : ScriptValue::null();
     }},
    {"GetSortableResourceTitle", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       // The object is made before the lookup, so a page gets one even for a bad index; its unset
       // texts then read as "".
       auto title = std::make_shared<VLibrarianSortableResourceTitle>();
       if (const shell::Resource* entry = ListOf(self).at(script::IntegerArgument(arguments[0]))) {
         title->setTitle(entry->preferredTitle());
         title->setSortTitle(entry->preferredSortTitle());
       }
       return ScriptValue::hostObject(std::move(title));
     }},
    {"GetItem", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const auto& resources = ListOf(self).resources();
       const std::int32_t index = script::IntegerArgument(arguments[0]);
       // One comparison covers both ends: as unsigned, -1 becomes 4294967295 and fails as too
       // large.
       script::CheckParameter(static_cast<std::uint32_t>(index) < resources.size(),
                              "(unsigned)index < [resources count]");
       return EntryValue(resources[static_cast<std::size_t>(index)]);
     }},
    {"GetRecords", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       std::vector<ScriptValue> records;
       // The slice is a view into the list's own storage, so the list must not be replaced while
       // the loop runs.
       for (const shell::ResourceRef& entry :
            ListOf(self).slice(script::IntegerArgument(arguments[0]), script::IntegerArgument(arguments[1])))
         records.push_back(RecordValue(entry));
       return ScriptValue::list(std::move(records));
     }},
};
const ScriptProperty kResourcesProperties[] = {
    {"Count", Count},
};
const platform::ScriptClass kResourcesClass{"VLibrarianResources", kResourcesMethods, kResourcesProperties};

}  // namespace

const platform::ScriptClass& VLibrarianInformation::scriptClass() const { return kInformationClass; }

const platform::ScriptClass& VLibrarianLocations::scriptClass() const { return kLocationsClass; }

std::vector<std::string> VLibrarianLocations::allResourcesWithThisResourceID() const {
  std::vector<std::string> paths;
  if (const shell::ResourceManager* catalogue = Catalogue()) {
    // Null entries are dropped, so Count and Item agree on the positions of the remaining paths.
    // Without a catalogue the list is empty.
    for (const shell::ResourceRef& entry : catalogue->allPathsForResourceID(m_resourceID))
      if (entry) paths.push_back(entry->fullPathToFile());
  }
  return paths;
}

const platform::ScriptClass& VLibrarianSortableResourceTitle::scriptClass() const { return kTitleClass; }

const platform::ScriptClass& VLibrarianResources::scriptClass() const { return kResourcesClass; }

// The pointer is borrowed from the list's reference; do not keep it past a setResources call or
// the life of the list.
const shell::Resource* VLibrarianResources::at(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= resources_.size()) return nullptr;
  return resources_[static_cast<std::size_t>(index)].get();
}

std::span<const shell::ResourceRef> VLibrarianResources::slice(std::int32_t start, std::int32_t count) const {
  // Both checks must precede the casts: a count of -1 would become a huge size_t and be clamped to
  // the whole rest of the list.
  script::CheckParameter(start >= 0, "start >= 0");
  script::CheckParameter(count >= 0, "count >= 0");
  // Clamping the start first keeps the subtraction below from wrapping and the subspan offset in
  // range. With 10 entries, start 8 and count 5 give from 8 and length 2; start 12 gives from 10
  // and length 0, an empty span.
  const std::size_t from = std::min(static_cast<std::size_t>(start), resources_.size());
  const std::size_t length = std::min(static_cast<std::size_t>(count), resources_.size() - from);
  return std::span<const shell::ResourceRef>(resources_).subspan(from, length);
}

}  // namespace bridge
