#include "support/data_type_library.h"

#include <cstdio>

#include "support/files.h"
#include "support/xml_text.h"

namespace vestamar::test {
namespace {

std::string Attribute(const std::string& name, const std::string& value) {
  return " " + name + "=\"" + xmlEscaped(value) + "\"";
}

std::string Aliases(const std::vector<std::pair<std::string, std::string>>& aliases) {
  std::string xml;
  for (const auto& [text, language] : aliases) {
    xml += "<alias" + (language.empty() ? "" : Attribute("xml:lang", language)) + ">" + xmlEscaped(text) + "</alias>";
  }
  return xml;
}

}  // namespace

std::string DataTypeDefinition::xml() const {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root;
  for (const auto& [name, value] : rootAttributes) xml += Attribute(name, value);
  xml += ">";
  for (const DefinitionMetadata& element : metadata) {
    xml += "<metadata";
    if (!element.subtype.empty()) xml += Attribute("subtype", element.subtype);
    if (element.path != nullptr) xml += Attribute("path", element.path);
    xml += ">" + Aliases(element.aliases);
    for (const DefinitionTitle& title : element.titles) {
      xml += "<title";
      if (!title.language.empty()) xml += Attribute("xml:lang", title.language);
      if (!title.type.empty()) xml += Attribute("type", title.type);
      if (!title.sortAs.empty()) xml += Attribute("sort-as", title.sortAs);
      xml += ">" + xmlEscaped(title.text) + "</title>";
    }
    if (element.unifySubtypes != nullptr)
      xml += "<display-options" + Attribute("unify-subtypes", element.unifySubtypes) + "/>";
    xml += element.children + "</metadata>";
  }
  xml += Aliases(rootAliases);
  const std::string progIdAttribute = progId.empty() ? "" : Attribute("progid", progId);
  if (compareProgId) {
    xml += "<compare-impl" + (compareProgId->empty() ? "" : Attribute("progid", *compareProgId)) + ">" +
           implementationChildren + "</compare-impl>";
  }
  for (const std::string& language : parseRenderLanguages) {
    xml += "<parse-render-impl" + progIdAttribute + (language.empty() ? "" : Attribute("xml:lang", language)) + ">" +
           implementationChildren + "</parse-render-impl>";
  }
  const std::string scanTextAttribute = scanTextProgId ? Attribute("progid", *scanTextProgId) : progIdAttribute;
  for (int i = 0; i < scanTextElements; ++i) xml += "<scantext-impl" + scanTextAttribute + "/>";
  if (syntax) xml += "<syntax" + Attribute("type", *syntax) + "/>";
  return xml + rootChildren + "</" + root + ">";
}

void writeDefinitionFile(const std::filesystem::path& path, const DataTypeDefinition& definition,
                         const std::vector<DataFileEntry>& otherEntries) {
  std::vector<DataFileEntry> entries = otherEntries;
  entries.push_back({"main.xml", definition.xml()});
  writeFile(path, writeDataTypeFile(R"(<dtf ref="main.xml"/>)", entries));
}

void addDefinition(const std::filesystem::path& folder, FakeFileManager& files, const std::u16string& name,
                   const DataTypeDefinition& definition) {
  const std::filesystem::path path = folder / (std::string(name.begin(), name.end()) + ".dtp");
  writeDefinitionFile(path, definition);
  files.addFile(u"DataTypes", name, path.string());
}

DataTypeLibrary writeDataTypeLibrary(const std::filesystem::path& folder, FakeFileManager& files, int fillerCount) {
  const auto add = [&](const std::u16string& name, const std::string& fileName, const DataTypeDefinition& definition,
                       const std::vector<DataFileEntry>& others = {}) {
    const std::filesystem::path path = folder / fileName;
    writeDefinitionFile(path, definition, others);
    files.addFile(u"DataTypes", name, path.string());
  };

  DataTypeDefinition strongs;
  strongs.rootAttributes = {{"guid", "{5C2B}"}, {"version", "2006-03-05T14:20:00Z"}, {"creator", "Test Press"}};
  strongs.metadata = {
      {"h",
       nullptr,
       {{"Strong's Hebrew", "en"}, {"Strong hebräisch", "de"}},
       {{"Hebrew Strong's Numbers", "en", "", "Strong's Hebrew"},
        {"Strongs hebräische Nummern", "de", "", ""},
        {"H", "", "abbreviation", ""}}},
      {"g", nullptr, {{"Strong's Greek", "en"}}, {{"Greek Strong's Numbers", "en", "", ""}}},
  };
  strongs.parseRenderLanguages = {"en", "de"};
  strongs.scanTextElements = 1;
  add(u"strongs", "strongs.dtp", strongs);

  DataTypeDefinition vp;
  vp.metadata = {{"", nullptr, {}, {{"Verse Picker", "en", "", ""}, {"Versauswahl", "de", "", ""}}}};
  add(u"vp", "vp.dtp", vp);

  DataTypeDefinition wrongRoot;
  wrongRoot.root = "other-root";
  wrongRoot.metadata = {{"", nullptr, {{"Wrong", "en"}}, {}}};
  add(u"wrongroot", "wrongroot.dtp", wrongRoot);

  DataTypeDefinition noMetadata;
  noMetadata.parseRenderLanguages = {"en"};
  add(u"nometadata", "nometadata.dtp", noMetadata);

  DataTypeDefinition redirect;
  redirect.metadata = {{"x", "extra.xml", {{"Redirected", "en"}}, {}}};
  DataTypeDefinition extra;
  extra.metadata = {{"x", nullptr, {}, {{"From the extra entry", "en", "", ""}}}};
  add(u"redirect", "redirect.dtp", redirect, {{"extra.xml", extra.xml()}});

  DataTypeDefinition cycle;
  cycle.metadata = {{"self", "", {{"Self", "en"}}, {}}, {"loop", "a.xml", {{"Loop", "en"}}, {}}};
  DataTypeDefinition loopBack;
  loopBack.metadata = {{"loop", "main.xml", {}, {}}};
  add(u"cycle", "cycle.dtp", cycle, {{"a.xml", loopBack.xml()}});

  for (int i = 0; i < fillerCount; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "filler%03d", i);
    DataTypeDefinition filler;
    filler.metadata = {{"", nullptr, {}, {{std::string("Filler ") + name, "en", "", ""}}}};
    filler.parseRenderLanguages = {"en"};
    const std::string narrow(name);
    add(std::u16string(narrow.begin(), narrow.end()), narrow + ".dtp", filler);
  }
  return {folder};
}

}  // namespace vestamar::test
