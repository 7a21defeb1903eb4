// KardoRes::CKardoBibleDataTypeReferenceConverter
// ("KardoRes.KardoBibleDataTypeReferenceConverter"): Bible data-type texts
// between versification maps and to position keys (the interface is in
// core/interfaces/bible_reference_converter.h). A verse keeps its ordinal
// from map to map; each map gives the ordinal its own book, chapter and
// verse. Numbers in the texts are decimal ("bible.64.3.08" is verse 8).
//
// Key of a reference that a map places at ordinal o with placement code c
// (refs/maps/ref_codes.h, 0 to 6):
//
//   c 0-2 (before a book, chapter or verse)   7 * o + c
//   c 3   (exact)                             7 * (o + 1) + 3
//   c 4-6 (after a verse, chapter or book)    7 * (o + 2) + c
//
// so a key decodes to its ordinal alone. Stateless.
#pragma once

#include <cstdint>

#include "core/com/component.h"
#include "core/interfaces/bible_reference_converter.h"
#include "refs/maps/ref_codes.h"

namespace KardoRes {

uint32_t EncodeReferenceKey(refs::RefNumber ordinal, int32_t placement);
// The ordinal a key names; keys beyond the 16-bit ordinals give the largest.
refs::RefNumber DecodeReferenceKey(uint32_t key);

class CKardoBibleDataTypeReferenceConverter final
    : public Component<CKardoBibleDataTypeReferenceConverter, DIKardoBibleDataTypeReferenceConverter,
                       IKardoBibleDataTypeReferenceConvert> {
 public:
  HRESULT ConvertBibleReference(const char16_t* reference, const char16_t* target, char16_t** converted) override;
  HRESULT ConvertReferenceToKeys(const char16_t* reference, uint32_t* startKey, uint32_t* endKey) override;
  HRESULT ConvertKeysToReference(const char16_t* mapName, uint32_t startKey, uint32_t endKey,
                                 char16_t** reference) override;
};

}  // namespace KardoRes
