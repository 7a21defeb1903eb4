// A WordLink model over a small library of data type definitions read by the
// engine's own manager and usable-names component, a verb file of the test's
// making, user defaults in a temporary file, and records that rate their
// data types.
//
//   bible      unifies its subtype kjv ("bible+kjv.43" files under "bible")
//   strongs    subtypes h and g, not unified
//   linked     display options: a hyperlink style in #0000ff, VZKT hover
//              and over events (and an over event of another program)
//   gone       a plain definition (a test takes its file away)
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/memory_catalogue.h"
#include "bridge/wordlink/wordlink_data_types.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "datatypes/manager/usable_data_types.h"
#include "frontend/catalogue_stub.h"
#include "frontend/shell.h"
#include "platform/user_defaults.h"
#include "support/data_type_library.h"
#include "support/fake_file_manager.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace vestamar::test {

// A data type rated `rating` on all three scales: priority rating * 100.
inline shell::VResourceDataType Rated(const std::string& name, std::uint32_t rating, bool wordLinkable = true) {
  shell::VResourceDataType type;
  type.dataTypeName = name;
  type.isWordLinkable = wordLinkable;
  type.breadth = type.depth = type.ease = rating;
  return type;
}

// A catalogue record with nothing but an ID, its title and rated data types.
inline shell::ResourceRef Resource(const std::string& id, const std::string& title,
                                   std::vector<shell::VResourceDataType> dataTypes) {
  return std::make_shared<MemoryRecord>(id, title, std::vector<std::string>{}, std::string(), std::move(dataTypes));
}

class WordLinkLibrary {
 public:
  WordLinkLibrary() {
    const std::filesystem::path folder = home_.root() / "datatypes";
    std::filesystem::create_directories(folder);
    DataTypeDefinition bible;
    bible.metadata = {{"", nullptr, {{"Bible", "en"}}, {{"Bible", "en", "", ""}}, "yes"},
                      {"kjv", nullptr, {}, {{"King James Version", "en", "", ""}}}};
    addDefinition(folder, files_, u"bible", bible);
    DataTypeDefinition strongs;
    strongs.metadata = {{"", nullptr, {}, {{"Strong's Numbers", "en", "", ""}}},
                        {"h", nullptr, {}, {{"Strong's Hebrew", "en", "", ""}}},
                        {"g", nullptr, {}, {{"Strong's Greek", "en", "", ""}}}};
    addDefinition(folder, files_, u"strongs", strongs);
    DataTypeDefinition linked;
    linked.metadata = {{"",
                        nullptr,
                        {},
                        {{"Linked", "en", "", ""}},
                        nullptr,
                        "<display-options><style hyperlink=\"yes\" color=\"#0000ff\"/>"
                        "<event app=\"OTHER\" name=\"over\" action=\"not ours\"/>"
                        "<event app=\"VZKT\" name=\"hover\" action=\"tip|name=Linked\"/>"
                        "<event app=\"VZKT\" name=\"over\" action=\"status|text=Linked\"/>"
                        "</display-options>"}};
    addDefinition(folder, files_, u"linked", linked);
    DataTypeDefinition gone;
    gone.metadata = {{"", nullptr, {}, {{"Gone", "en", "", ""}}}};
    addDefinition(folder, files_, u"gone", gone);
    engine_.SetFileManager(&files_);
    usable_.SetDataTypeManager(&engine_);
    bridge::VDataTypeManager::Hooks hooks;
    hooks.usableDataTypes = &usable_;
    manager_ = std::make_shared<bridge::VDataTypeManager>(&engine_, std::move(hooks));
    writeVerbs("");
  }

  // The verb file: `entries` inside the root element.
  void writeVerbs(const std::string& entries) {
    writeFile(verbFile(), "<?xml version=\"1.0\"?>\n<qel-user-interface>" + entries + "</qel-user-interface>\n");
  }
  std::filesystem::path verbFile() const { return home_.root() / "DataTypeVerbs.xml"; }

  bridge::WordLinkServices services() { return {manager_, &defaults_}; }
  std::unique_ptr<bridge::VWordLinkDataTypes> build() {
    return std::make_unique<bridge::VWordLinkDataTypes>(services(), verbFile());
  }

  platform::UserDefaults& defaults() { return defaults_; }
  const std::shared_ptr<bridge::VDataTypeManager>& manager() const { return manager_; }
  const TempHome& home() const { return home_; }

 private:
  TempHome home_;
  FakeFileManager files_;
  DataTypeManager::CQelDataTypeManager engine_;
  DataTypeManager::CUsableDataTypes usable_;
  std::shared_ptr<bridge::VDataTypeManager> manager_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
};

// A catalogue of lists the test sets; it writes down which of them a start
// of the WordLink handler asked for.
class ListCatalogue final : public CatalogueStub {
 public:
  std::vector<shell::ResourceRef> installedResources() const override {
    asked.push_back("installed");
    return installed;
  }
  std::vector<shell::ResourceRef> lastInstalledResources() const override {
    asked.push_back("last");
    return last;
  }
  bool resourcesHaveChanged() const override { return changed; }
  bool cachesHaveBeenCleared() const override { return cleared; }

  std::vector<shell::ResourceRef> installed;
  std::vector<shell::ResourceRef> last;
  bool changed = false;
  bool cleared = false;
  mutable std::vector<std::string> asked;
};

// The names of the verbs, in order.
inline std::vector<std::string> Names(const std::vector<bridge::WordLinkVerbRef>& verbs) {
  std::vector<std::string> names;
  for (const auto& verb : verbs) names.push_back(verb->name());
  return names;
}

// A verb file entry; a null item is left out.
inline std::string VerbEntry(const char* dataType, const char* name, const char* priority, const char* score,
                             const char* command, const char* title) {
  std::string xml = "<data-type-verb";
  const std::pair<const char*, const char*> attributes[] = {
      {"data-type", dataType}, {"name", name}, {"priority", priority}, {"score", score}, {"command", command}};
  for (const auto& [key, value] : attributes) {
    if (value != nullptr) xml += std::string(" ") + key + "=\"" + value + "\"";
  }
  xml += ">";
  if (title != nullptr) xml += title;
  return xml + "</data-type-verb>";
}

}  // namespace vestamar::test
