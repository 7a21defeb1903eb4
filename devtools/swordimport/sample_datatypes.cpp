#include "swordimport/sample_datatypes.h"

#include <string>
#include <utility>

#include "kjvimport/kjv_text.h"
#include "support/common_components_home.h"
#include "support/data_type_library.h"

namespace vestamar::swordimport {

namespace {

// A Strong's number as readers type it: the testament's letter (either
// case; none means the lexicon's own), leading zeros, at most four digits
// ("G26", "g0026", "26"), or the reference text itself ("strongs+g.26"). A
// letter of the other testament is refused: its UnFormat of a non-number
// fails the attempt, so the score is 0 rather than the 100 IfGroup gave.
constexpr const char* kStrongsMap =
    "$(IfGroup,2,$(Group,2))$(If,$(And,$(Group,1),$(NeI,$(Group,1),$(SubType))),$(UnFormat,1,x))";

std::string Element(const std::string& name, const std::string& text) {
  return "<" + name + ">" + text + "</" + name + ">";
}

}  // namespace

vestamar::test::DataTypeDefinition StrongsDefinition() {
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
  // Parsed and shown through templates: "G26" reads as strongs+g.26, which
  // shows as the lexicons' own headings do, "G0026".
  strongs.parseRenderLanguages = {""};
  strongs.progId = "DataTypeStockImpl.QelDataTypeStandardDieselParseRender";
  std::string parse;
  // At most four digits after the zeros (the engine's patterns have no
  // counted repeats).
  for (const char* pattern : {"^([GgHh]?)0*([1-9][0-9]?[0-9]?[0-9]?)$",
                              "^strongs\\+([gh])\\.0*([1-9][0-9]?[0-9]?[0-9]?)$"})
    parse += Element("start-template", pattern) + Element("start-map", kStrongsMap);
  strongs.implementationChildren =
      Element("data", Element("render", Element("template", "^$(Upper,$(SubType))$(Right,000$(Field,1),4)^")) +
                          Element("parse", parse));
  return strongs;
}

vestamar::test::DataTypeDefinition TextDefinition() {
  test::DataTypeDefinition text;
  // One definition serves every language: "text+en", "text+he"... fall back
  // to it, and the string type reads the language after the "+".
  // Unified: WordLink and the search see one "text" type whatever the language.
  text.metadata = {{"", nullptr, {{"Text", "en"}}, {{"Text", "en", "", ""}}, "yes"}};
  text.parseRenderLanguages = {""};
  text.progId = "DataTypeStockImpl.QelDataTypeStringImpl";
  text.compareProgId = "DataTypeStockImpl.QelDataTypeStringImpl";
  // Quoted where a word is shown as a word (status line, tips); a list of
  // words reads as one with its separator kept.
  text.implementationChildren =
      "<start-quote>\u201C</start-quote><end-quote>\u201D</end-quote>"
      "<multi-render-delim xml:space=\"preserve\">; </multi-render-delim>";
  return text;
}

void WriteSampleDataTypes(const std::filesystem::path& dataRoot, std::ostream& log) {
  test::DataTypeDefinition bible;
  bible.metadata = {{"", nullptr, {{"Bible", "en"}}, {{"Bible", "en", "", ""}}}};
  bible.parseRenderLanguages = {"en"};
  bible.progId = "DataTypeBibleImpl.QelDataTypeBibleParseRender";
  bible.compareProgId = "DataTypeBibleImpl.QelDataTypeBibleCompare";
  // References are book.chapter.verse: chapter steps read the hierarchy.
  bible.syntax = "numeric-hierarchy";

  test::DataTypeDefinition strongs = StrongsDefinition();
  try {
    test::InstallDataTypeDefinition(dataRoot, "bible", bible);
    test::InstallDataTypeDefinition(dataRoot, "strongs", strongs);
    test::InstallDataTypeDefinition(dataRoot, "text", TextDefinition());
  } catch (const std::exception& error) {
    throw kjvimport::ImportError(std::string("cannot write the data type definitions: ") + error.what());
  }
  log << "data types: wrote " << (dataRoot / "DataTypes").string() << " (bible, strongs, text)\n";
}

}  // namespace vestamar::swordimport
