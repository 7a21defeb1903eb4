// Bible references between versification maps, and as position keys that
// order references of every map on one scale.
//
// A key is an unsigned 32-bit number made from the verse a map places a
// reference at and how it placed it (before, at or after a verse): keys
// sort in canonical Bible order, and a key decodes back to its verse.
//
// Results: 0 success; 1 when the input is no Bible reference or cannot be
// converted (no text handed out); E_OUTOFMEMORY; E_FAIL for any other
// failure, a null out pointer included. Out values are cleared first; a text
// handed out is a new array that the receiver deletes with array delete.
#pragma once

#include <cstdint>

#include "core/interfaces/unknown.h"

VESTAMAR_DECLARE_INTERFACE(IKardoBibleDataTypeReferenceConvert);
class IKardoBibleDataTypeReferenceConvert : public virtual IUnknown {
 public:
  // The reference or range `reference` ("bible.43.3.16", "bible+kjv.1.2.3-1.2.5")
  // written in the map of `target` ("bible+synodal", with or without values).
  virtual HRESULT ConvertBibleReference(const char16_t* reference, const char16_t* target, char16_t** converted) = 0;
  // The first and last key of a reference or range; a reference without
  // verse ends with the last verse of its chapter or book.
  virtual HRESULT ConvertReferenceToKeys(const char16_t* reference, uint32_t* startKey, uint32_t* endKey) = 0;
  // The reference text in the map `mapName` (as in "bible+<map>"; empty for
  // the default map) of the verses a key pair names.
  virtual HRESULT ConvertKeysToReference(const char16_t* mapName, uint32_t startKey, uint32_t endKey,
                                         char16_t** reference) = 0;
};

// The same operations as page scripts reach them.
VESTAMAR_DECLARE_INTERFACE(DIKardoBibleDataTypeReferenceConverter);
class DIKardoBibleDataTypeReferenceConverter : public virtual IUnknown {
 public:
  virtual HRESULT ConvertBibleReference(const char16_t* reference, const char16_t* target, char16_t** converted) = 0;
  virtual HRESULT ConvertReferenceToKeys(const char16_t* reference, uint32_t* startKey, uint32_t* endKey) = 0;
  virtual HRESULT ConvertKeysToReference(const char16_t* mapName, uint32_t startKey, uint32_t endKey,
                                         char16_t** reference) = 0;
};
