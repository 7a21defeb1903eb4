// Data types made of templates for tests and benchmarks: the settings of
// their "parse-render-impl" element (the data element and what it holds),
// and definitions naming the Diesel-template implementation.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_file_manager.h"

namespace vestamar::test {

struct DieselTemplateType {
  std::u16string name;
  std::string settings;  // XML children of parse-render-impl
};

// The fixture types (each one's purpose is written beside it in the .cpp):
//   "num"    anchored digits through IfGroup, start and end pairs, and a
//            surplus start template; renders "^$(Field,1)^";
//   "page"   numbers or Roman numerals read with UnFormat "?", shown with
//            Format "x";
//   "book"   a title table "books" in forms short and long, en and de,
//            with titles numbered 0 and "x" that are skipped;
//   "verse"  chapter:verse, an end that gives the verse alone;
//   "hash"   the field marker "#";
//   "sub"    the subtype and the input in the map, the subtype in the
//            render template;
//   "plain"  a render template without markers;
//   "norender" no render template;
//   "single" a start pair without an end pair;
//   "score"  two methods scoring 60 and 80;
//   "first"  a certain method before one whose map calls an unknown macro;
//   "broken" a render template calling an unknown macro;
//   "punct"  a pattern holding "," and ")".
const std::vector<DieselTemplateType>& DieselTemplateTypes();

// The settings of a type with the given methods (pattern, map; the end
// pairs the same) and render template.
std::string DieselTemplateSettings(const std::vector<std::pair<std::string, std::string>>& methods,
                                   const std::string& renderTemplate);

// Writes a definition of name with settings into folder and catalogues it.
void addDieselTemplateType(const std::filesystem::path& folder, FakeFileManager& files, const std::u16string& name,
                           const std::string& settings);

}  // namespace vestamar::test
