// Feeds arbitrary bytes to the reference parser as a field code, a mark text
// or a Bible reference text. The first byte chooses: bit 0 with a title (one
// without files, so code characters are 0), bits 1-2 the entry, bits 3-4
// the flags words' steering bits, bit 5 the title's flag that sends Bible
// references to its data type manager (it has none, so they turn into bad
// references); the rest is the 8-bit text up to a NUL.
#include <cstdint>
#include <string>
#include <vector>

#include "entry_points.h"
#include "layout/title/parsed_references.h"
#include "layout/title/title.h"
#include "refs/system/bible_reference_data.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(parsed_references)(const std::uint8_t* data, std::size_t size) {
  static const bool loaded = refs::LoadBibleReferenceData();
  (void)loaded;
  if (size < 1 || size > 4096) return 0;
  const std::uint8_t mode = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  CTitle title;
  if ((mode & 0x20) != 0) title.SetTitleFlags(0x4);
  HvrUtil::ParsedReferences parser((mode & 1) != 0 ? &title : nullptr);
  const std::uint16_t flags = (mode & 0x8) != 0 ? 0x8001 : 0x0102;
  const std::uint16_t flags2 = (mode & 0x10) != 0 ? 0x1001 : 0x0200;
  int added = 0;
  switch ((mode >> 1) & 3) {
    case 0:
      added = parser.ParseFieldCode(text.c_str(), 0x3, flags, flags2);
      break;
    case 1:
      added = parser.ParseMarkText(text.c_str(), 0x1, flags, flags2);
      break;
    case 2: {
      std::vector<unicode::ustring> items;
      unicode::ustring resourceName;
      const int count = HvrUtil::ParseBibleReferenceText(parser.GetTitle(), text.c_str(), items, &resourceName);
      if (count != static_cast<int>(items.size())) __builtin_trap();
      added = parser.AddMarkReferences(items, 0, flags, flags2);
      break;
    }
    default:
      added = parser.ParseLinkText(text.c_str(), flags);
      break;
  }
  if (added != parser.GetCount()) __builtin_trap();
  for (const auto& reference : parser.GetReferences()) (void)reference.GetTypedReference();
  return 0;
}
