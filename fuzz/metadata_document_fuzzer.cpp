// Arbitrary bytes as a metadata document together with an arbitrary subtype,
// through the three ways a metadata object is made and its three properties.
// Input: one byte n, then n bytes of subtype, then the document.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/log/log.h"
#include "core/script/script_metadata.h"
#include "entry_points.h"

namespace {

void ReadAll(VMetadata& metadata) {
  for (const platform::ScriptProperty& property : metadata.scriptClass().properties) {
    const platform::ScriptValue value = property.get(metadata);
    if (value.asHostObject()) (void)value.asHostObject()->description();
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(metadata_document)(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 65536) return 0;
  const std::size_t subtypeLength = data[0];
  if (subtypeLength + 1 > size) return 0;
  const std::string subtype(reinterpret_cast<const char*>(data + 1), subtypeLength);
  const std::string_view document(reinterpret_cast<const char*>(data + 1 + subtypeLength), size - 1 - subtypeLength);

  const auto whole = VMetadata::fromXmlData(document);
  ReadAll(*whole);
  const auto ofSubtype = VMetadata::fromXmlData(document, subtype);
  ReadAll(*ofSubtype);
  // A subtype selects only an element whose attribute is exactly it.
  if (const auto& element = ofSubtype->metadataElement(); element && !subtype.empty()) {
    if (element->attribute("subtype") != subtype) __builtin_trap();
  }
  if (const auto& element = whole->metadataElement()) {
    const auto alone = VMetadata::fromElement(element->xmlElement());
    ReadAll(*alone);
    if (alone->owner() || alone->guid()) __builtin_trap();
  }
  return 0;
}
