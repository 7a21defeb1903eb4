#include "support/common_components_home.h"

#include <stdexcept>

#include "platform/environment.h"
#include "core/com/progids.h"
#include "platform/folders.h"

namespace vestamar::test {
namespace {

constexpr char kFeatureListsFolder[] = "LibraryFeatures";

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::filesystem::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::filesystem::path CommonComponentsHome() {
  const auto home = platform::environmentValue("VESTAMAR_TEST_HOME");
  if (!home) {
    throw std::runtime_error("VESTAMAR_TEST_HOME is not set: run this program through ctest");
  }
  const std::filesystem::path folder(*home);
  if (!folder.is_absolute() || !IsInside(platform::Folders::dataRoot(), folder) ||
      !IsInside(platform::Folders::caches(), folder) || !IsInside(platform::Folders::preferences(), folder)) {
    throw std::runtime_error("the library folders do not lie inside VESTAMAR_TEST_HOME: run this program through ctest");
  }
  return folder;
}

std::string CommonComponentsScenario() { return platform::environmentValue("VESTAMAR_TEST_SCENARIO").value_or(""); }

void InstallShippedFeatureLists(const std::filesystem::path& dataRoot) {
  const std::filesystem::path shipped = platform::Folders::systemData() / kFeatureListsFolder;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped)) {
    // The data files only; their readable sources stay behind.
    if (!entry.is_regular_file() || entry.path().extension() == ".xml") continue;
    const std::filesystem::path target = dataRoot / kFeatureListsFolder / entry.path().lexically_relative(shipped);
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(entry.path(), target, std::filesystem::copy_options::overwrite_existing);
  }
}

void InstallDataTypeDefinition(const std::filesystem::path& dataRoot, const std::string& name,
                               DataTypeDefinition definition) {
  definition.rootAttributes.emplace_back("category", "DataTypes");
  definition.rootAttributes.emplace_back("name", name);
  writeDefinitionFile(dataRoot / "DataTypes" / (name + ".qeldtp"), definition);
}

DataTypeDefinition EnglishBibleDefinition() {
  DataTypeDefinition bible;
  bible.metadata = {{"", nullptr, {{"Bible", "en"}}, {{"Bible", "en", "", ""}}}};
  bible.parseRenderLanguages = {"en"};
  bible.progId = CLSID_DataTypeBibleImpl_QelDataTypeBibleParseRender;
  bible.compareProgId = CLSID_DataTypeBibleImpl_QelDataTypeBibleCompare;
  return bible;
}

void InstallBibleDataRoot(const std::filesystem::path& dataRoot) {
  std::filesystem::create_directories(dataRoot);
  InstallShippedFeatureLists(dataRoot);
  InstallDataTypeDefinition(dataRoot, "bible", EnglishBibleDefinition());
}

DataTypeDefinition SubtypeDefinition(std::vector<std::string> subtypes, const std::string& compareProgId,
                                     const std::string& rootChildren) {
  DataTypeDefinition definition;
  for (std::string& subtype : subtypes) {
    DefinitionMetadata metadata;
    metadata.subtype = std::move(subtype);
    metadata.aliases = {{"Fixture " + metadata.subtype, "en"}};
    definition.metadata.push_back(metadata);
  }
  definition.compareProgId = compareProgId;
  definition.rootChildren = rootChildren;
  return definition;
}

}  // namespace vestamar::test
