// Annotation sets and the annotation object: in-memory notes of ten texts
// each, every change recorded with its inverse. Operations held here only as
// slots, Call(SlotTag<slot>, argument), are not provided on this platform and
// answer -1 (core/interfaces/unprovided.h); slot n + 2 is operation n of an
// interface, the operations it extends counted first. Of those, the set's
// FindAnnotation (operation 6), RemoveAnnotation (operation 12) and insertion
// gate (operation 15), and the annotation's edit gate (operation 5) are named
// below, since the set and its commands call them.
//
// Texts in are NUL-terminated 16-bit arrays (null counts as empty); texts out
// are new arrays the receiver deletes with array delete. Annotation objects
// handed out are new; the caller deletes them, before the set.
#pragma once

#include <cstdint>

#include "core/interfaces/unknown.h"
#include "core/interfaces/unprovided.h"

// The engine side of a set.
VESTAMAR_DECLARE_INTERFACE(IQelAnnotations);
class IQelAnnotations : public virtual IUnknown {
 public:
  virtual HRESULT Call(SlotTag<3>, void*) = 0;
  virtual HRESULT Call(SlotTag<4>, void*) = 0;
  virtual HRESULT Call(SlotTag<5>, void*) = 0;
  virtual HRESULT Call(SlotTag<6>, void*) = 0;
  virtual HRESULT Call(SlotTag<7>, void*) = 0;
  virtual HRESULT Call(SlotTag<8>, void*) = 0;  // FindAnnotation (id, iid, out)
  virtual HRESULT Call(SlotTag<9>, void*) = 0;
  // The number of annotations in the top-level list.
  virtual HRESULT GetCount(std::uint32_t* count) = 0;
  // A new object for the annotation at `position`, as `iid`; S_FALSE and
  // null at or past the count.
  virtual HRESULT Item(std::uint32_t position, InterfaceId iid, void** annotation) = 0;
  // Insert at the count.
  virtual HRESULT Add(InterfaceId iid, void** annotation) = 0;
  // A new annotation (text 6 "text/html", the others empty) before the one
  // at `position`, or last when `position` is at or past the count (so -1
  // appends); its object as `iid`. The change is recorded with its inverse.
  virtual HRESULT Insert(std::uint32_t position, InterfaceId iid, void** annotation) = 0;
  virtual HRESULT Call(SlotTag<14>, void*) = 0;  // RemoveAnnotation (position)
  virtual HRESULT Call(SlotTag<15>, void*) = 0;
  virtual HRESULT Call(SlotTag<16>, void*) = 0;
  virtual HRESULT Call(SlotTag<17>, void*) = 0;  // the insertion gate: 0 stops an Insert
  virtual HRESULT Call(SlotTag<18>, void*) = 0;
  // Closes the open transaction, if any, and opens a new one that groups
  // the changes that follow.
  virtual HRESULT BeginTransaction() = 0;
};

inline constexpr SlotTag<8> kFindAnnotationSlot{};
inline constexpr SlotTag<14> kRemoveAnnotationSlot{};
inline constexpr SlotTag<17> kInsertionGateSlot{};

VESTAMAR_DECLARE_INTERFACE(IQelAnnotations2);
class IQelAnnotations2 : public virtual IQelAnnotations {
 public:
  using IQelAnnotations::Call;
  virtual HRESULT Call(SlotTag<20>, void*) = 0;
  virtual HRESULT Call(SlotTag<21>, void*) = 0;
  virtual HRESULT Call(SlotTag<22>, void*) = 0;
  virtual HRESULT Call(SlotTag<23>, void*) = 0;
  virtual HRESULT Call(SlotTag<24>, void*) = 0;
  virtual HRESULT Call(SlotTag<25>, void*) = 0;
  virtual HRESULT Call(SlotTag<26>, void*) = 0;
  virtual HRESULT Call(SlotTag<27>, void*) = 0;
};

// The script side of a set: operations 18 (Add), 19 (Insert) and, in the
// second interface, 31 (BeginTransaction) are provided.
VESTAMAR_DECLARE_INTERFACE(DIQelAnnotations);
class DIQelAnnotations : public virtual IUnknown {
 public:
  virtual HRESULT Call(SlotTag<3>, void*) = 0;
  virtual HRESULT Call(SlotTag<4>, void*) = 0;
  virtual HRESULT Call(SlotTag<5>, void*) = 0;
  virtual HRESULT Call(SlotTag<6>, void*) = 0;
  virtual HRESULT Call(SlotTag<7>, void*) = 0;
  virtual HRESULT Call(SlotTag<8>, void*) = 0;
  virtual HRESULT Call(SlotTag<9>, void*) = 0;
  virtual HRESULT Call(SlotTag<10>, void*) = 0;
  virtual HRESULT Call(SlotTag<11>, void*) = 0;
  virtual HRESULT Call(SlotTag<12>, void*) = 0;
  virtual HRESULT Call(SlotTag<13>, void*) = 0;
  virtual HRESULT Call(SlotTag<14>, void*) = 0;
  virtual HRESULT Call(SlotTag<15>, void*) = 0;
  virtual HRESULT Call(SlotTag<16>, void*) = 0;
  virtual HRESULT Call(SlotTag<17>, void*) = 0;
  virtual HRESULT Call(SlotTag<18>, void*) = 0;
  virtual HRESULT Call(SlotTag<19>, void*) = 0;
  // A new annotation appended, as DIQelAnnotation; E_POINTER for a null
  // out pointer.
  virtual HRESULT Add(void** annotation) = 0;
  // A new annotation at `position` (a negative one appends), as
  // DIQelAnnotation; E_POINTER for a null out pointer.
  virtual HRESULT Insert(std::int32_t position, void** annotation) = 0;
  virtual HRESULT Call(SlotTag<22>, void*) = 0;
  virtual HRESULT Call(SlotTag<23>, void*) = 0;
  virtual HRESULT Call(SlotTag<24>, void*) = 0;
  virtual HRESULT Call(SlotTag<25>, void*) = 0;
  virtual HRESULT Call(SlotTag<26>, void*) = 0;
  virtual HRESULT Call(SlotTag<27>, void*) = 0;
  virtual HRESULT Call(SlotTag<28>, void*) = 0;
  virtual HRESULT Call(SlotTag<29>, void*) = 0;
  virtual HRESULT Call(SlotTag<30>, void*) = 0;
  virtual HRESULT Call(SlotTag<31>, void*) = 0;
  virtual HRESULT Call(SlotTag<32>, void*) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelAnnotations2);
class DIQelAnnotations2 : public virtual DIQelAnnotations {
 public:
  using DIQelAnnotations::Call;
  // As IQelAnnotations::BeginTransaction.
  virtual HRESULT BeginTransaction() = 0;
  virtual HRESULT Call(SlotTag<34>, void*) = 0;
  virtual HRESULT Call(SlotTag<35>, void*) = 0;
  virtual HRESULT Call(SlotTag<36>, void*) = 0;
  virtual HRESULT Call(SlotTag<37>, void*) = 0;
  virtual HRESULT Call(SlotTag<38>, void*) = 0;
  virtual HRESULT Call(SlotTag<39>, void*) = 0;
};

// Attribute numbers of an annotation: 0 to 4 are its texts 1 to 5, 6 to 10
// its texts 6 to 10 (6: the content type, "text/html" in a new annotation);
// 5 and numbers above 10 name no text.

// The engine side of one annotation.
VESTAMAR_DECLARE_INTERFACE(IQelAnnotation);
class IQelAnnotation : public virtual IUnknown {
 public:
  virtual HRESULT Call(SlotTag<3>, void*) = 0;
  virtual HRESULT Call(SlotTag<4>, void*) = 0;
  virtual HRESULT Call(SlotTag<5>, void*) = 0;
  virtual HRESULT Call(SlotTag<6>, void*) = 0;
  virtual HRESULT Call(SlotTag<7>, void*) = 0;  // the edit gate: 0 stops a change
  virtual HRESULT Call(SlotTag<8>, void*) = 0;
  // A new copy of the attribute's text; empty for a number without text.
  // E_POINTER for a null out pointer.
  virtual HRESULT GetAttribute(std::uint32_t number, char16_t** text) = 0;
  // Sets the attribute's text and records the inverse in the set; a number
  // without text changes nothing.
  virtual HRESULT SetAttribute(std::uint32_t number, const char16_t* text) = 0;
  virtual HRESULT Call(SlotTag<11>, void*) = 0;
  virtual HRESULT Call(SlotTag<12>, void*) = 0;
  virtual HRESULT Call(SlotTag<13>, void*) = 0;
  virtual HRESULT Call(SlotTag<14>, void*) = 0;  // the comments (iid, out)
  virtual HRESULT Call(SlotTag<15>, void*) = 0;
};

inline constexpr SlotTag<4> kAnnotationNumberSlot{};
inline constexpr SlotTag<7> kEditGateSlot{};
inline constexpr SlotTag<14> kAnnotationCommentsSlot{};

// The comments of an annotation: only its id is used on this platform.
VESTAMAR_DECLARE_INTERFACE(DIQelAnnotationComments);
class DIQelAnnotationComments : public virtual IUnknown {};

// The script side of one annotation. The attribute accessors and Application
// and Parent answer S_FALSE when the operation they call fails.
VESTAMAR_DECLARE_INTERFACE(DIQelAnnotation);
class DIQelAnnotation : public virtual IUnknown {
 public:
  // The application, which is the parent (the set), as IUnknown.
  virtual HRESULT Application(void** application) = 0;
  // The set, as IUnknown.
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT Call(SlotTag<5>, void*) = 0;
  // IQelAnnotation operation 2's number, or -1 when it fails (always here).
  virtual HRESULT Number(std::int32_t* number) = 0;
  virtual HRESULT Call(SlotTag<7>, void*) = 0;
  virtual HRESULT Call(SlotTag<8>, void*) = 0;
  virtual HRESULT Call(SlotTag<9>, void*) = 0;
  virtual HRESULT GetAttribute0(char16_t** text) = 0;
  virtual HRESULT PutAttribute0(const char16_t* text) = 0;
  virtual HRESULT GetAttribute1(char16_t** text) = 0;
  virtual HRESULT PutAttribute1(const char16_t* text) = 0;
  virtual HRESULT GetAttribute2(char16_t** text) = 0;
  virtual HRESULT PutAttribute2(const char16_t* text) = 0;
  virtual HRESULT GetAttribute3(char16_t** text) = 0;
  virtual HRESULT PutAttribute3(const char16_t* text) = 0;
  virtual HRESULT Call(SlotTag<18>, void*) = 0;
  virtual HRESULT Call(SlotTag<19>, void*) = 0;
  virtual HRESULT Call(SlotTag<20>, void*) = 0;
  virtual HRESULT Call(SlotTag<21>, void*) = 0;
  virtual HRESULT Call(SlotTag<22>, void*) = 0;
  virtual HRESULT GetAttribute6(char16_t** text) = 0;
  virtual HRESULT PutAttribute6(const char16_t* text) = 0;
  virtual HRESULT GetAttribute7(char16_t** text) = 0;
  virtual HRESULT PutAttribute7(const char16_t* text) = 0;
  virtual HRESULT Call(SlotTag<27>, void*) = 0;
  virtual HRESULT Call(SlotTag<28>, void*) = 0;
  virtual HRESULT Call(SlotTag<29>, void*) = 0;
  virtual HRESULT Call(SlotTag<30>, void*) = 0;
  virtual HRESULT Call(SlotTag<31>, void*) = 0;
  virtual HRESULT Call(SlotTag<32>, void*) = 0;
  // IQelAnnotation's comments as DIQelAnnotationComments: not provided, -1.
  // E_POINTER for a null out pointer.
  virtual HRESULT Comments(void** comments) = 0;
  virtual HRESULT Call(SlotTag<34>, void*) = 0;
  virtual HRESULT Call(SlotTag<35>, void*) = 0;
  virtual HRESULT Call(SlotTag<36>, void*) = 0;
};
