#include "swordimport/sample_datatypes.h"

#include <string>
#include <utility>

#include "kjvimport/kjv_text.h"
#include "support/common_components_home.h"
#include "support/data_type_library.h"

namespace vestamar::swordimport {

void WriteSampleDataTypes(const std::filesystem::path& dataRoot, std::ostream& log) {
  test::DataTypeDefinition bible;
  bible.metadata = {{"", nullptr, {{"Bible", "en"}}, {{"Bible", "en", "", ""}}}};
  bible.parseRenderLanguages = {"en"};
  bible.progId = "DataTypeBibleImpl.QelDataTypeBibleParseRender";
  bible.compareProgId = "DataTypeBibleImpl.QelDataTypeBibleCompare";
  // References are book.chapter.verse: chapter steps read the hierarchy.
  bible.syntax = "numeric-hierarchy";

  test::DataTypeDefinition strongs;
  for (const auto& [subtype, title] : {std::pair{"h", "Strong's Hebrew"}, std::pair{"g", "Strong's Greek"}}) {
    test::DefinitionMetadata metadata;
    metadata.subtype = subtype;
    metadata.aliases = {{title, "en"}};
    metadata.titles = {{title, "en", "", ""}};
    strongs.metadata.push_back(std::move(metadata));
  }
  strongs.compareProgId = "DataTypeStockImpl.QelDataTypeStandardCompare";
  strongs.rootChildren = R"(<compare subtypes="yes"/>)";
  try {
    test::InstallDataTypeDefinition(dataRoot, "bible", bible);
    test::InstallDataTypeDefinition(dataRoot, "strongs", strongs);
  } catch (const std::exception& error) {
    throw kjvimport::ImportError(std::string("cannot write the data type definitions: ") + error.what());
  }
  log << "data types: wrote " << (dataRoot / "DataTypes").string() << " (bible, strongs)\n";
}

}  // namespace vestamar::swordimport
