// The metadata converter: bibliographic data of a resource moved between
// named forms ("usmarc", "usmarc-base64", "qel-marc-xml", "dc-qel", "dc-kv",
// "citation-qel"). Form names are compared exactly.
//
// Text forms travel as NUL-terminated char16_t arrays; element forms as
// XmlDom::XmlElement handles. A result is new: a char16_t array the caller
// frees with delete[], or a new XmlDom::XmlElement (on the root of a new
// document) the caller deletes.
#pragma once

#include "core/interfaces/unknown.h"

VESTAMAR_DECLARE_INTERFACE(IQelMetadataConverter);
class IQelMetadataConverter : public virtual IUnknown {
 public:
  // S_OK when converted; S_FALSE when the pair is not supported (the out
  // pointer is then left as it was); E_OUTOFMEMORY; E_FAIL for any other
  // failure, with no result handed out. `input` is a const char16_t* or a
  // const XmlDom::XmlElement*, as the from-form says.
  virtual HRESULT Convert(const char16_t* fromForm, const void* input, const char16_t* toForm,
                          const char16_t* sensitivity, void** result) = 0;
  // S_OK when the pair is supported, S_FALSE when not.
  virtual HRESULT TestConversion(const char16_t* fromForm, const char16_t* toForm) = 0;
};

// The script twin.
VESTAMAR_DECLARE_INTERFACE(DIQelMetadataConverter);
class DIQelMetadataConverter : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  // True when TestConversion answers S_OK; a null flag gives E_POINTER.
  virtual HRESULT IsSupported(const char16_t* fromForm, const char16_t* toForm, bool* supported) = 0;
  // The same operation as IQelMetadataConverter::Convert.
  virtual HRESULT Convert(const char16_t* fromForm, const void* input, const char16_t* toForm,
                          const char16_t* sensitivity, void** result) = 0;
};
