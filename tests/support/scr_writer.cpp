/*
 * Produces scripture scheme data for tests. A scheme comes either from a text table read by
 * readScrSchemeTable or from a spec filled in by the test; scrSchemeData serialises it, and
 * scrSchemeFile wraps those bytes in a chunk file. compactScr is separate and writes a single
 * reference as a list of values.
 */
#include "support/scr_writer.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/byte_writer.h"
#include "support/chunk_writer.h"

namespace vestamar::test {
namespace {

void shortText(ByteWriter& out, const std::string& text) {
  out.u16(static_cast<std::uint16_t>(text.size())).text(text);
}

[[noreturn]] void badSchemeTable(const std::filesystem::path& table, int line, const std::string& what) {
  throw std::runtime_error(table.string() + ":" + std::to_string(line) + ": " + what);
}

}  // namespace

ScrSchemeSpec readScrSchemeTable(const std::filesystem::path& table) {
  std::ifstream in(table);
  if (!in) throw std::runtime_error("cannot read " + table.string());
  ScrSchemeSpec scheme;
  std::string line;
  for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word[0] == '#') continue;
    std::string rest;
    // Everything after the keyword's following blanks is the value, so names may contain spaces.
    std::getline(words >> std::ws, rest);
    if (word == "scheme") {
      scheme.keyName = rest;
    } else if (word == "display") {
      scheme.displayName = rest;
    } else if (word == "value") {
      std::istringstream number(rest);
      if (!(number >> scheme.value)) badSchemeTable(table, lineNumber, "value without a number");
    } else if (word == "version") {
      std::istringstream numbers(rest);
      std::array<std::uint16_t, 4> version{};
      for (std::uint16_t& part : version) {
        // Extraction also fails for a number that does not fit 16 bits, such as 70000.
        if (!(numbers >> part)) badSchemeTable(table, lineNumber, "a version has four numbers");
      }
      scheme.version = version;
    } else if (word == "field") {
      if (rest.empty()) badSchemeTable(table, lineNumber, "field without a name");
      // Fields keep the table's order and are unlabelled; labels can be given only in a spec built
      // in code.
      scheme.fields.push_back({rest, {}, false, {}});
    } else {
      badSchemeTable(table, lineNumber, "unknown line \"" + word + "\"");
    }
  }
  // Display name, value and version may be absent from a table, but the key and at least one field
  // may not.
  if (scheme.keyName.empty() || scheme.fields.empty()) badSchemeTable(table, 0, "a scheme needs a key and fields");
  return scheme;
}

std::vector<std::uint8_t> scrSchemeData(const ScrSchemeSpec& scheme) {
  ByteWriter out;
  out.u32(scheme.value).u32(scheme.fieldCount.value_or(static_cast<std::uint32_t>(scheme.fields.size())));
  shortText(out, scheme.displayName);
  shortText(out, scheme.keyName);
  for (const ScrFieldSpec& field : scheme.fields) {
    out.u32(field.labelled ? 1 : 0);
    shortText(out, field.name);
  }
  // Labels follow in a second pass, after the heads of all fields. With A and C labelled and B
  // not, the order is heads A, B, C, then labels of A, then labels of C. Labels held by an
  // unlabelled field are not written.
  for (const ScrFieldSpec& field : scheme.fields) {
    if (!field.labelled) continue;
    out.u32(field.labelCount.value_or(static_cast<std::uint32_t>(field.labels.size())));
    for (const auto& [value, label] : field.labels) {
      out.u32(value);
      shortText(out, label);
    }
  }
  return out.take();
}

std::vector<std::uint8_t> scrSchemeFile(const ScrSchemeSpec& scheme) {
  ChunkFileWriter writer("VSRF");
  if (scheme.version) {
    ByteWriter version;
    for (std::uint16_t v : *scheme.version) version.u16(v);
    writer.root().add(ChunkSpec("fver", "", version.take()));
  }
  writer.root().add(ChunkSpec("scrs", "", scrSchemeData(scheme)));
  return writer.build();
}

std::vector<std::uint8_t> compactScr(const CompactScrSpec& scr) {
  ByteWriter out;
  // An absent name leaves out its length too, so the data starts with the count; an empty name
  // still writes a length of 0.
  if (scr.schemeName) {
    out.u16(scr.nameLength.value_or(static_cast<std::uint16_t>(scr.schemeName->size()))).text(*scr.schemeName);
  }
  out.u16(scr.count.value_or(static_cast<std::uint16_t>(scr.values.size())));
  for (std::uint32_t value : scr.values) out.u32(value);
  return out.take();
}

}  // namespace vestamar::test
