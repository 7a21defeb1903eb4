// Writer of pericope sets for tests: the compiled tables, the reference
// index tree (layouts at the top of tools/pericopes/pericope_compiled_data.h
// and tools/pericopes/pericope_set_indexer.h) and whole pericope files, with
// switches that break one part each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vestamar::test {

struct PericopeFixture {
  std::u16string title;
  std::u16string reference;  // a dotted reference of the data type double
};

struct CompiledDataSwitches {
  bool titleOffsetPastData = false;     // title 0 starts past the data's end
  bool tableOffsetPastData = false;     // the reference table lies past the end
  bool lastTitleUnterminated = false;   // the last title has no zero unit and ends the data
};

// Titles and references in the order given (pericope i is entry i).
std::vector<std::uint8_t> pericopeCompiledData(const std::vector<PericopeFixture>& pericopes,
                                               const CompiledDataSwitches& switches = {});

struct ReferenceTreeSwitches {
  bool indexPastCount = false;    // the first leaf key's pericope index is the count
  bool zeroChildOffset = false;   // the root's second child offset is 0
  bool cyclicChild = false;       // the root's last child offset points at the root
  bool childPastEntry = false;    // the root's first child offset lies past the entry
};

// The tree over the pericopes sorted by reference (start, then end; stable),
// `fanOut` keys a leaf and children a node: one level up to fanOut
// pericopes, two up to fanOut², and so on. Each bound text is the key of
// its child's subtree that ends last.
std::vector<std::uint8_t> pericopeReferenceTree(const std::vector<PericopeFixture>& pericopes, unsigned fanOut,
                                                const ReferenceTreeSwitches& switches = {});

struct PericopeSetFileOptions {
  std::string name = "Set";
  std::string guid = "{ 00000000-0000-0000-0000-000000000001 }";
  std::string dataType = "bible";  // empty: an empty data-type name
  bool withDataTypeElement = true;
  bool withReferenceIndex = true;
  bool withCompiledData = true;
  unsigned fanOut = 4;
  std::vector<std::pair<std::string, std::string>> titles = {{"en", "A set"}};  // language, title
  std::string sortAs;  // every title's sort form; empty: the title and " sort"
  CompiledDataSwitches compiled;
  ReferenceTreeSwitches tree;
  std::vector<std::uint8_t> compiledOverride;  // when not empty, the compiled data entry as it stands
  std::vector<std::uint8_t> treeOverride;      // when not empty, the reference index entry as it stands
};

// A whole pericope file: the "qel-pericope-set" document, the compiled data
// and the reference index in one data type file.
std::vector<std::uint8_t> writePericopeSetFile(const std::vector<PericopeFixture>& pericopes,
                                               const PericopeSetFileOptions& options = {});

}  // namespace vestamar::test
