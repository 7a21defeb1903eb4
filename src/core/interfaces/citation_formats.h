// Citation formats: the installed formats by name, one format's templates and
// descriptive data, and the renderer that turns citation data into the text
// of a style. Texts handed out are new char16_t arrays freed with delete[];
// elements are XmlDom::XmlElement handles.
#pragma once

#include <cstdint>

#include "core/interfaces/script_value.h"
#include "core/interfaces/unknown.h"

class DIQelMetadata;
class DIQelBaggage;

VESTAMAR_DECLARE_INTERFACE(IQelCitationRenderer);
class IQelCitationRenderer : public virtual IUnknown {
 public:
  // `element` is a const XmlDom::XmlElement* on a "citation-data" root;
  // null fails.
  virtual HRESULT Load(const void* element) = 0;
  // The citation of the style (null is the empty style).
  virtual HRESULT Render(const char16_t* style, char16_t** text) = 0;
  // Forgets every field; always 0.
  virtual HRESULT Clear() = 0;
};

// The script twin.
VESTAMAR_DECLARE_INTERFACE(DIQelCitationRenderer);
class DIQelCitationRenderer : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT Load(const void* element) = 0;
  virtual HRESULT Render(const char16_t* style, char16_t** text) = 0;
  virtual HRESULT Clear() = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelCitationFormat);
class IQelCitationFormat : public virtual IUnknown {
 public:
  // `language` is a blank-separated list of language tags, most preferred
  // first.
  virtual HRESULT GetTitle(const char16_t* language, char16_t** title) = 0;
  virtual HRESULT GetSortTitle(const char16_t* language, char16_t** sortTitle) = 0;
  // A new renderer bound to this format; it must not outlive the format.
  virtual HRESULT OpenRenderer(InterfaceId iid, void** renderer) = 0;
};

// The script twin.
VESTAMAR_DECLARE_INTERFACE(DIQelCitationFormat);
class DIQelCitationFormat : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT Name(char16_t** name) = 0;
  virtual HRESULT Title(const char16_t* language, char16_t** title) = 0;
  virtual HRESULT SortTitle(const char16_t* language, char16_t** sortTitle) = 0;
  virtual HRESULT Metadata(DIQelMetadata** metadata) = 0;
  virtual HRESULT Baggage(DIQelBaggage** baggage) = 0;
  virtual HRESULT OpenRenderer(DIQelCitationRenderer** renderer) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelCitationFormats);
class IQelCitationFormats : public virtual IUnknown {
 public:
  // The format of that name, new and owned by the caller; an unknown name
  // gives null and 0.
  virtual HRESULT GetFormat(const char16_t* name, InterfaceId iid, void** format) = 0;
  // Not provided on this platform: answers -1.
  virtual HRESULT EnumFormats(void** enumerator) = 0;
  virtual HRESULT GetCount(std::uint32_t* count) = 0;
  // The format at that position in name order; past the end gives null and 0.
  virtual HRESULT GetFormatAt(std::uint32_t index, InterfaceId iid, void** format) = 0;
  // The category's change time (seconds since 1970, UTC), the list brought
  // up to date first.
  virtual HRESULT GetChangeTime(std::int32_t* time) = 0;
  virtual HRESULT Refresh() = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelCitationFormats2);
class IQelCitationFormats2 : public virtual IQelCitationFormats {};

// The script twin.
VESTAMAR_DECLARE_INTERFACE(DIQelCitationFormats);
class DIQelCitationFormats : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT Count(std::uint32_t* count) = 0;
  // A text names a format; a number that is not negative counts one.
  virtual HRESULT Item(const ScriptTaggedValue& index, DIQelCitationFormat** format) = 0;
  // Not provided on this platform: answers -1.
  virtual HRESULT NewEnum(void** enumerator) = 0;
  // The change time as "YYYY-MM-DD" (UTC).
  virtual HRESULT LastChangeText(char16_t** text) = 0;
  virtual HRESULT Refresh() = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelCitationFormats2);
class DIQelCitationFormats2 : public virtual DIQelCitationFormats {};
