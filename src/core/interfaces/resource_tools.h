// The script twins and creation-events interfaces of the resource tools.
// Only the font-map text converter has named operations; the others exist on
// this platform as slots (core/interfaces/unprovided.h), each answering a
// fixed result without reading its argument.
#pragma once

#include "core/interfaces/unprovided.h"

class IQelStrings;

#define VESTAMAR_TOOL_INTERFACE(Name, Count) \
  VESTAMAR_DECLARE_INTERFACE(Name);           \
  class Name : public UnprovidedSlots<UnprovidedRoot<struct Name##Tag>, Count> {}

VESTAMAR_TOOL_INTERFACE(DIQelKardoHotSpotGraphic, 4);
VESTAMAR_TOOL_INTERFACE(DIQelKardoHotSpotGraphicHotSpots, 3);
VESTAMAR_TOOL_INTERFACE(DIQelKardoHotSpotGraphicHotSpot, 2);
// The fourth operation is Stop.
VESTAMAR_TOOL_INTERFACE(DIQelKardoResourceCompiler, 7);
VESTAMAR_TOOL_INTERFACE(DIQelResourceCreator, 7);
VESTAMAR_TOOL_INTERFACE(DIQelKardoResourceIndexer, 5);
VESTAMAR_TOOL_INTERFACE(DIQelKardoResourceCreationManager, 8);
VESTAMAR_TOOL_INTERFACE(DIQelKardoResourceCreationEventsBridge, 2);
// The events of the compiler and the indexer.
VESTAMAR_TOOL_INTERFACE(IQelKardoResourceCreationEvents, 3);
// The events of the creator.
VESTAMAR_TOOL_INTERFACE(IQelResourceCreationEvents, 3);

#undef VESTAMAR_TOOL_INTERFACE

// Text between a font's 8-bit character map and Unicode. Texts are
// NUL-terminated 16-bit strings; a text handed out is a new[] copy the
// caller frees with delete[].
VESTAMAR_DECLARE_INTERFACE(DIQelKardoFontMapTextConverter);
class DIQelKardoFontMapTextConverter : public virtual IUnknown {
 public:
  // 0 when the font's map converted the text, 1 when it comes back as given.
  virtual HRESULT ConvertToUnicode(const char16_t* text, const char16_t* fontName, char16_t** converted) = 0;
  // The map's bytes, one 16-bit unit per byte; results as ConvertToUnicode.
  virtual HRESULT ConvertFromUnicode(const char16_t* text, const char16_t* fontName, char16_t** converted) = 0;
  // A new string list (owned by the caller) of the map names, sorted.
  virtual HRESULT GetFontMapNames(IQelStrings** names) = 0;
};
