// Writers of a title's style chunk "ttbl" (the format table described at the
// top of src/layout/format/format_list.h, then the paragraph style table)
// and of the special-font list "Fonts.xml".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/format_record_writer.h"
#include "support/style_table_writer.h"

namespace vestamar::test {

struct FontNameFields {
  std::string name;
  std::string face;
};

struct TtblFields {
  std::vector<FontNameFields> fontNames;
  std::vector<FormatRecordFields> formats;
  // Broken data: counts other than the lists' sizes, and the bytes cut to a
  // length.
  std::optional<std::uint16_t> fontNameCount;
  std::optional<std::uint16_t> formatCount;
  std::optional<std::size_t> cutTo;
  // The paragraph style table: its count and these styles.
  bool styleTable = true;
  std::vector<StyleSpec> styles;
};

std::vector<std::uint8_t> ttblBytes(const TtblFields& fields);

struct SpecialFontFields {
  std::string name;
  std::optional<std::string> lang;
  std::optional<std::string> exportValue;  // the "export" attribute
  std::optional<std::string> eightBit;     // the "eight-bit" attribute
};

// A "special-font-info" document with one "font" element per entry.
std::string fontsXml(const std::vector<SpecialFontFields>& fonts);

}  // namespace vestamar::test
