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

// The answers of an opened resource. Out texts are new 16-bit copies the
// caller deletes with delete[]; out lists are a count and a new array of new
// texts, both cleared first. 0 answers, 1 has nothing to answer; ignored
// arguments are passed as 0.
VESTAMAR_DECLARE_INTERFACE(IQelResourcePositionInfo);
class IQelResourcePositionInfo : public virtual IUnknown {
 public:
  virtual HRESULT IsValidPosition(const char16_t* position) = 0;
  virtual HRESULT DescribePosition(const char16_t* position, std::uint32_t reserved, char16_t** text) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourcePositionCompare);
class IQelResourcePositionCompare : public virtual IUnknown {
 public:
  // -1, 0 or 1 in *order.
  virtual HRESULT ComparePositions(const char16_t* first, const char16_t* second, std::uint32_t reserved,
                                   std::int32_t* order) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourcePositionExplore);
class IQelResourcePositionExplore : public virtual IUnknown {
 public:
  virtual HRESULT IsPositionInResource(const char16_t* position) = 0;
  // Relations 1 first, 2 last, 3 previous, 4 next, by the navigation type
  // ("article", "bible-book", "bible-chapter"); an empty text on failure.
  virtual HRESULT GetRelativePosition(const char16_t* position, std::uint32_t relation,
                                      const char16_t* navigationType, std::uint32_t reserved,
                                      char16_t** result) = 0;
};

// Visual-filter articles: the context name of a position's article, and the
// canonical position of a text.
VESTAMAR_DECLARE_INTERFACE(IQelResourceVisualFilterArticleConvert);
class IQelResourceVisualFilterArticleConvert : public virtual IUnknown {
 public:
  virtual HRESULT ConvertPositionToVisualFilterArticle(const char16_t* position, std::uint32_t reserved,
                                                       char16_t** article) = 0;
  virtual HRESULT ConvertVisualFilterArticleToPosition(const char16_t* article, std::uint32_t reserved,
                                                       char16_t** position) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceReferenceInfo);
class IQelResourceReferenceInfo : public virtual IUnknown {
 public:
  virtual HRESULT GetReferenceDataTypes(std::uint32_t* count, char16_t*** names) = 0;
  // 0 not applicable, 1 outside the resource, 2 partly present, 4 present.
  virtual HRESULT TestReference(const char16_t* reference, std::uint32_t reserved, std::int32_t* result) = 0;
  // The confidence when it reaches `minimum`, else minus `minimum`.
  virtual HRESULT ScoreReference(const char16_t* reference, std::int32_t minimum, std::uint32_t option,
                                 std::int32_t* score) = 0;
};

// Relations of GetRelatedReference: 1 first child, 2 last child, 3 previous
// sibling, 4 next sibling, 5 parent.
VESTAMAR_DECLARE_INTERFACE(IQelResourceReferenceExplore);
class IQelResourceReferenceExplore : public virtual IUnknown {
 public:
  virtual HRESULT CanExploreReference(const char16_t* reference) = 0;
  virtual HRESULT GetRelatedReference(const char16_t* reference, std::uint32_t relation, std::uint32_t reserved,
                                      char16_t** related) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceReferenceConvert);
class IQelResourceReferenceConvert : public virtual IUnknown {
 public:
  virtual HRESULT ConvertReferenceToTextReferences(const char16_t* reference, std::uint32_t option,
                                                   std::uint32_t* count, char16_t*** names) = 0;
  virtual HRESULT ConvertReferenceToScheme(const char16_t* reference, const char16_t* dataType,
                                           std::uint32_t option, char16_t** result) = 0;
  virtual HRESULT ConvertReferenceToSchemes(const char16_t* reference, const char16_t* dataType,
                                            std::uint32_t countArgument, std::uint32_t option, std::uint32_t* count,
                                            char16_t*** results) = 0;
  virtual HRESULT ConvertPositionToTextReferences(const char16_t* position, std::uint32_t reserved,
                                                  std::uint32_t* count, char16_t*** names) = 0;
  virtual HRESULT ConvertPositionToReference(const char16_t* position, const char16_t* dataType,
                                             std::uint32_t reserved, char16_t** reference) = 0;
  virtual HRESULT ConvertPositionToReferences(const char16_t* position, const char16_t* dataType,
                                              std::uint32_t countArgument, std::uint32_t reserved,
                                              std::uint32_t* count, char16_t*** references) = 0;
  virtual HRESULT ConvertReferenceToPosition(const char16_t* reference, std::uint32_t option,
                                             char16_t** position) = 0;
  virtual HRESULT ConvertReferenceToPositions(const char16_t* reference, std::uint32_t maximum,
                                              std::uint32_t option, std::uint32_t* count,
                                              char16_t*** positions) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceSettingsCallbackConsumer);
class IQelResourceSettingsCallbackConsumer : public virtual IUnknown {
 public:
  // Null clears the held callback.
  virtual HRESULT SetSettingsCallback(IUnknown* callback) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceCitationRendererCallback);
class IQelResourceCitationRendererCallback : public virtual IUnknown {};

VESTAMAR_DECLARE_INTERFACE(IQelResourceCitationRendererCallbackConsumer);
class IQelResourceCitationRendererCallbackConsumer : public virtual IUnknown {
 public:
  virtual HRESULT SetCitationRendererCallback(IUnknown* callback) = 0;
};

// The controls a resource offers for itself: "display", "popup", "contents"
// and "locator".
VESTAMAR_DECLARE_INTERFACE(IQelResourceSupportsControl);
class IQelResourceSupportsControl : public virtual IUnknown {
 public:
  // The ProgID of the control's class (a constant text, not a copy); 1 with
  // null for a control the resource does not offer.
  virtual HRESULT GetControlProgID(const char16_t* name, const char** progId) = 0;
  // Connects a control made from that ProgID to the resource.
  virtual HRESULT AttachControl(const char16_t* name, IUnknown* control) = 0;
};

// Named features of an object, each made on request.
VESTAMAR_DECLARE_INTERFACE(IQelHasFeatures);
class IQelHasFeatures : public virtual IUnknown {
 public:
  // A new array of new texts that the caller deletes.
  virtual HRESULT GetFeatures(std::uint32_t* count, char16_t*** names) = 0;
  // 0 when the object has the feature, else 1.
  virtual HRESULT HasFeature(const char16_t* name) = 0;
  // A new feature object asked for `iid`; 1 for a feature the object lacks.
  virtual HRESULT GetFeature(const char16_t* name, InterfaceId iid, void** out) = 0;
};
