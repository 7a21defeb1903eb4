// "Annotations.QelAnnotation": one annotation of a set, reading and changing
// the texts of its record. A change made outside a running command goes
// through a set-attribute command, so that the set records its inverse.
// Only attributes and their script accessors are provided; every other
// operation answers -1. The object owns nothing and must not outlive its
// set; one made by ProgID stands for no annotation until a set attaches it.
#pragma once

#include <cstdint>

#include "core/com/component.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/com/not_provided.h"
#include "core/com/progids.h"
#include "core/interfaces/annotations.h"
#include "core/unicode/ustring.h"
#include "tools/annotations/annotations_data.h"

namespace Annotations {

class CQelAnnotations;

class CQelAnnotation final
    : public Component<CQelAnnotation, DIQelAnnotation, IQelAnnotation>,
      public NotProvidedSlots<CLSID_Annotations_QelAnnotation, DIQelAnnotation, IQelAnnotation>,
      public IQelHasApplicationImplParent,
      public IQelHasParentImpl {
 public:
  // Makes the object stand for the annotation whose child list is `list`
  // (its owner entry gives the id and the record).
  void Attach(CQelAnnotations* set, AnnotationsData* store, AnnotationList* list);

  // IQelAnnotation
  HRESULT GetAttribute(std::uint32_t number, char16_t** text) override;
  HRESULT SetAttribute(std::uint32_t number, const char16_t* text) override;

  // DIQelAnnotation
  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Number(std::int32_t* number) override;
  HRESULT GetAttribute0(char16_t** text) override { return Accessor(GetAttribute(0, text)); }
  HRESULT PutAttribute0(const char16_t* text) override { return Accessor(SetAttribute(0, text)); }
  HRESULT GetAttribute1(char16_t** text) override { return Accessor(GetAttribute(1, text)); }
  HRESULT PutAttribute1(const char16_t* text) override { return Accessor(SetAttribute(1, text)); }
  HRESULT GetAttribute2(char16_t** text) override { return Accessor(GetAttribute(2, text)); }
  HRESULT PutAttribute2(const char16_t* text) override { return Accessor(SetAttribute(2, text)); }
  HRESULT GetAttribute3(char16_t** text) override { return Accessor(GetAttribute(3, text)); }
  HRESULT PutAttribute3(const char16_t* text) override { return Accessor(SetAttribute(3, text)); }
  HRESULT GetAttribute6(char16_t** text) override { return Accessor(GetAttribute(6, text)); }
  HRESULT PutAttribute6(const char16_t* text) override { return Accessor(SetAttribute(6, text)); }
  HRESULT GetAttribute7(char16_t** text) override { return Accessor(GetAttribute(7, text)); }
  HRESULT PutAttribute7(const char16_t* text) override { return Accessor(SetAttribute(7, text)); }
  HRESULT Comments(void** comments) override;

  using IQelHasParentImpl::GetParent;
  using IQelHasApplicationImplParent::GetApplication;

  // The annotation's id; empty when the object stands for none.
  unicode::ustring Id() const;
  // The annotation's record, or null.
  AnnotationRecord* Record() const;
  // The store of the set, or null.
  AnnotationsData* store() const { return store_; }

 private:
  // The change itself, made while a command runs: nothing when the edit
  // gate answers 0, the record is read-only or the number names no text.
  void ChangeRecord(std::uint32_t number, const char16_t* text);
  // The script accessors answer S_FALSE for a failed call.
  static HRESULT Accessor(HRESULT hr) { return hr < 0 ? S_FALSE : S_OK; }

  CQelAnnotations* set_ = nullptr;
  AnnotationsData* store_ = nullptr;
  AnnotationList* list_ = nullptr;
};

}  // namespace Annotations
