#include "support/scr_writer.h"

#include "support/byte_writer.h"
#include "support/chunk_writer.h"

namespace vestamar::test {
namespace {

void shortText(ByteWriter& out, const std::string& text) {
  out.u16(static_cast<std::uint16_t>(text.size())).text(text);
}

}  // namespace

std::vector<std::uint8_t> scrSchemeData(const ScrSchemeSpec& scheme) {
  ByteWriter out;
  out.u32(scheme.value).u32(scheme.fieldCount.value_or(static_cast<std::uint32_t>(scheme.fields.size())));
  shortText(out, scheme.displayName);
  shortText(out, scheme.keyName);
  for (const ScrFieldSpec& field : scheme.fields) {
    out.u32(field.labelled ? 1 : 0);
    shortText(out, field.name);
  }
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
  if (scr.schemeName) {
    out.u16(scr.nameLength.value_or(static_cast<std::uint16_t>(scr.schemeName->size()))).text(*scr.schemeName);
  }
  out.u16(scr.count.value_or(static_cast<std::uint16_t>(scr.values.size())));
  for (std::uint32_t value : scr.values) out.u32(value);
  return out.take();
}

}  // namespace vestamar::test
