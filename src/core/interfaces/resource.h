// What the library floor uses of the resource model's drivers: a driver
// names its type, opens resources through its factory and can be handed the
// resource type that a service provider lists for it. Drivers live on a
// higher floor and are reached only by ProgID. Below them, the interfaces of
// the resource model's own components.
#pragma once

#include <cstdint>

#include "core/interfaces/unknown.h"
#include "core/unicode/ustring.h"

VESTAMAR_DECLARE_INTERFACE(IQelResourceDriver);
class IQelResourceDriver : public virtual IUnknown {
 public:
  // The driver's type identifier (its ProgID), a text the driver keeps;
  // the caller neither changes nor frees it.
  virtual HRESULT GetDriverID(const char** id) = 0;
  // The attached object's `iid`; E_FAIL while none is attached.
  virtual HRESULT QueryAttachedObject(InterfaceId iid, void** out) = 0;
  // The driver's caches folder, a text the driver keeps.
  virtual HRESULT GetCachesFolder(const char16_t** folder) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceFactory);
class IQelResourceFactory : public virtual IUnknown {
 public:
  // Opens the resource stored under `resourceId` as `iid`; 1 when no
  // location of it opened. Callers pass null for `reserved`.
  virtual HRESULT Open(const char16_t* resourceId, IUnknown* reserved, InterfaceId iid, void** out) = 0;
};

// One resource type of a provider's list.
VESTAMAR_DECLARE_INTERFACE(IQelResourceType);
class IQelResourceType : public virtual IUnknown {
 public:
  // The ProgID of the driver the type serves, as a new 8-bit text that the
  // caller deletes with array delete.
  virtual HRESULT GetIdentifier(char** id) = 0;
};

// A list of resource types; its items belong to the list.
VESTAMAR_DECLARE_INTERFACE(IQelResourceTypes);
class IQelResourceTypes : public virtual IUnknown {
 public:
  virtual HRESULT GetCount(std::uint32_t* count) = 0;
  virtual HRESULT GetItem(std::uint32_t index, IQelResourceType** item) = 0;
};

// A service provider that knows resource types.
VESTAMAR_DECLARE_INTERFACE(IQelResourceTypesProvider);
class IQelResourceTypesProvider : public virtual IUnknown {
 public:
  // A new list that the caller deletes.
  virtual HRESULT GetResourceTypes(IQelResourceTypes** types) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceDriverInit);
class IQelResourceDriverInit : public virtual IUnknown {
 public:
  // Hands the driver its resource type; the type belongs to a list that is
  // deleted after the call, so the driver copies what it keeps.
  virtual HRESULT SetResourceType(IQelResourceType* type) = 0;
};

// A resource's table of contents, derived from the outline of its article
// index. An entry is named by a record of kind 3 and the number of an outline
// header; the root is index -1.
struct ContentsEntry {
  std::uint16_t kind = 0;
  std::int32_t index = -1;
};

// What GetEntryInfo fills per entry; fields not asked for keep -1 or stay
// empty.
struct ContentsEntryInfo {
  std::int32_t depth = -1;
  std::int32_t childCount = -1;
  unicode::ustring label;     // with plane-14 language tags
  unicode::ustring position;  // a position string naming the article
};

// Field mask bits of GetEntryInfo.
inline constexpr std::uint32_t kContentsInfoDepth = 0x01;
inline constexpr std::uint32_t kContentsInfoChildCount = 0x02;
inline constexpr std::uint32_t kContentsInfoLabel = 0x04;
inline constexpr std::uint32_t kContentsInfoPosition = 0x08;
// 0 or 1 in the child count: whether there are children at all.
inline constexpr std::uint32_t kContentsInfoHasChildren = 0x10;
// The kind of every entry of a resource's table of contents.
inline constexpr std::uint16_t kContentsEntryKind = 3;

VESTAMAR_DECLARE_INTERFACE(IQelResourceContents);
class IQelResourceContents : public virtual IUnknown {
 public:
  // {3, -1}; needs no title.
  virtual HRESULT GetRootEntry(ContentsEntry* entry) = 0;
  // Appends the children of `entry` from entries[*count] on, raising *count
  // per child, until *count reaches `capacity`. 1, listing nothing, for an
  // entry outside the title's outline.
  virtual HRESULT GetChildren(ContentsEntry entry, std::uint32_t capacity, ContentsEntry* entries,
                              std::uint32_t* count) = 0;
  // The parent, its parent and so on, ending with the root while the
  // capacity allows; capacity 0 answers 0 at once and touches nothing.
  virtual HRESULT GetParents(ContentsEntry entry, std::uint32_t capacity, ContentsEntry* entries,
                             std::uint32_t* count) = 0;
  // The entry whose title covers a position string (or context name); 1,
  // with {3, -1}, when the text names no place of the title.
  virtual HRESULT GetEntryFromPosition(const char16_t* position, std::uint32_t reserved, ContentsEntry* entry) = 0;
  // One record of `infos` per entry, with the fields `fieldMask` asks for.
  virtual HRESULT GetEntryInfo(std::uint32_t count, const ContentsEntry* entries, std::uint32_t reserved,
                               std::uint32_t fieldMask, ContentsEntryInfo* infos) = 0;
};
