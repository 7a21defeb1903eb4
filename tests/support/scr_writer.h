// Writers of scripture scheme files (".VSR", chunk form "VSRF"; layout in
// src/refs/scr/scr_scheme_reader.cpp) and of the compact form of scripture
// references (layout in src/refs/scr/scr.h), for tests.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vestamar::test {

struct ScrFieldSpec {
  std::string name;
  std::vector<std::pair<std::uint32_t, std::string>> labels;  // written when labelled
  bool labelled = false;
  std::optional<std::uint32_t> labelCount;  // stored instead of labels.size()
};

struct ScrSchemeSpec {
  std::uint32_t value = 0;
  std::string displayName;
  std::string keyName;
  std::vector<ScrFieldSpec> fields;
  std::optional<std::uint32_t> fieldCount;  // stored instead of fields.size()
  std::optional<std::array<std::uint16_t, 4>> version = std::array<std::uint16_t, 4>{1, 0, 0, 0};
};

std::vector<std::uint8_t> scrSchemeData(const ScrSchemeSpec& scheme);
// A scheme from its readable table (data/schemes/*.vsr.txt: "scheme",
// "display", "value", "version" and "field" lines; "#" starts a comment).
// Throws std::runtime_error naming the line of a malformed table.
ScrSchemeSpec readScrSchemeTable(const std::filesystem::path& table);
std::vector<std::uint8_t> scrSchemeFile(const ScrSchemeSpec& scheme);

struct CompactScrSpec {
  std::optional<std::string> schemeName;  // written first when given
  std::vector<std::uint32_t> values;
  std::optional<std::uint16_t> nameLength;  // stored instead of the name's length
  std::optional<std::uint16_t> count;       // stored instead of values.size()
};

std::vector<std::uint8_t> compactScr(const CompactScrSpec& scr);

}  // namespace vestamar::test
