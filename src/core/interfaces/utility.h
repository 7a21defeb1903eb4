// The string list, and the script wrappers of an object's metadata and
// attached files ("baggage"), with the owner interfaces they forward to.
#pragma once

#include <cstdint>

#include "core/interfaces/unknown.h"

// The engine side of a string list. Texts come out as new copies that the
// receiver frees with array delete; a list comes out as a new array of such
// copies plus a count.
VESTAMAR_DECLARE_INTERFACE(IQelStrings);
class IQelStrings : public virtual IUnknown {
 public:
  virtual HRESULT GetCount(std::uint32_t* count) = 0;
  // Copies of up to `count` texts from `start` (cut to the list). The
  // array is allocated even when empty. No frame of its own: a missing out
  // pointer throws E_POINTER and running out of memory std::bad_alloc to the
  // caller's frame.
  virtual HRESULT GetStrings(std::uint32_t start, std::uint32_t count, char16_t*** texts,
                             std::uint32_t* returned) = 0;
  // Replaces up to `removeCount` texts from `start` by copies of
  // `insertCount` texts (null ones copy as empty).
  virtual HRESULT SetStrings(std::uint32_t start, std::uint32_t removeCount,
                             std::uint32_t insertCount, const char16_t* const* texts) = 0;
  // Hands out no collection object (null) and the number of texts.
  virtual HRESULT GetCollection(InterfaceId iid, void** collection, std::uint32_t* count) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelStrings2);
class IQelStrings2 : public virtual IQelStrings {
 public:
  // As SetStrings, but the list takes the texts over (they must come from
  // array new) and nulls the caller's entries.
  virtual HRESULT SetStringsAttach(std::uint32_t start, std::uint32_t removeCount,
                                   std::uint32_t insertCount, char16_t** texts) = 0;
};

// The script side of a string list.
VESTAMAR_DECLARE_INTERFACE(DIQelStrings);
class DIQelStrings : public virtual IUnknown {
 public:
  virtual HRESULT Count(std::uint32_t* count) = 0;
  // S_FALSE and null for an index not below the count.
  virtual HRESULT Item(std::uint32_t index, char16_t** text) = 0;
  virtual HRESULT GetArray(void** array) = 0;
  // Appended when index >= the count, at the front when index <= 0,
  // otherwise before the text at index.
  virtual HRESULT Add(const char16_t* text, std::int32_t index) = 0;
  // An index outside the list changes nothing.
  virtual HRESULT Remove(std::int32_t index) = 0;
  virtual HRESULT RemoveAll() = 0;
  // The position of the first text equal to `text`; the count when none is.
  virtual HRESULT IndexOf(const char16_t* text, std::uint32_t* index) = 0;
};

// Kinds of attached items.
inline constexpr std::int32_t kBaggageNone = 0;
inline constexpr std::int32_t kBaggageFile = 1;
inline constexpr std::int32_t kBaggageFolder = 2;
inline constexpr std::int32_t kBaggageExternal = 3;  // a link, not a local path

// Implemented by objects that carry attached files.
VESTAMAR_DECLARE_INTERFACE(IQelHasBaggage);
class IQelHasBaggage : public virtual IUnknown {
 public:
  virtual HRESULT GetBaggageType(const char16_t* item, std::int32_t* kind) = 0;
  virtual HRESULT GetBaggagePath(const char16_t* item, const char16_t* relativePath,
                                 char16_t** path) = 0;
};

// Implemented by objects that carry metadata. S_FALSE means the value is
// absent.
VESTAMAR_DECLARE_INTERFACE(IQelHasMetadata);
class IQelHasMetadata : public virtual IUnknown {
 public:
  virtual HRESULT GetGuid(char16_t** guid) = 0;
  // Seconds since 1970-01-01T00:00:00Z.
  virtual HRESULT GetVersion(std::int32_t* time) = 0;
  virtual HRESULT GetName(char16_t** name) = 0;
  virtual HRESULT GetCreator(char16_t** creator) = 0;
  virtual HRESULT GetOwnerName(char16_t** ownerName) = 0;
  virtual HRESULT GetMetadataElement(InterfaceId iid, void** element) = 0;
};

// Names and values that a script wrapper hands to scripts.
class NamedConstants;

// The script wrapper of an IQelHasBaggage owner. The owner creates it on
// each request; the caller owns it. Without an owner every forwarded
// operation answers S_FALSE.
VESTAMAR_DECLARE_INTERFACE(DIQelBaggage);
class DIQelBaggage : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  // The kind names ("utilBaggageFile" ...) and their values. Handed out by
  // the first call only (later calls: S_FALSE and null); the wrapper keeps
  // the table.
  virtual HRESULT Constants(const NamedConstants** constants) = 0;
  virtual HRESULT BaggageType(const char16_t* item, std::int32_t* kind) = 0;
  virtual HRESULT BaggagePath(const char16_t* item, const char16_t* relativePath,
                              char16_t** path) = 0;
};

// The script wrapper of an IQelHasMetadata owner, made and owned as above.
VESTAMAR_DECLARE_INTERFACE(DIQelMetadata);
class DIQelMetadata : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT Guid(char16_t** guid) = 0;
  // The year of the owner's version, as four digits.
  virtual HRESULT Version(char16_t** version) = 0;
  virtual HRESULT Name(char16_t** name) = 0;
  virtual HRESULT Creator(char16_t** creator) = 0;
  virtual HRESULT OwnerName(char16_t** ownerName) = 0;
  virtual HRESULT Element(void** element) = 0;
};
