// Display settings per data type: whether its references show as
// hyperlinks, their text colour, and the actions for hovering and moving
// over them. They are kept under usable data-type names (so the subtypes of
// a type that unifies them share one set) in an options store, which hands
// out a view per data type and, to scripts, a collection of them.
#pragma once

#include <cstdint>

#include "core/interfaces/script_value.h"
#include "core/interfaces/unknown.h"

// The mask bits that say which members of DataTypeOptionValues are meant.
inline constexpr std::uint32_t kDataTypeOptionIsHyperlink = 1;
inline constexpr std::uint32_t kDataTypeOptionTextColor = 2;
inline constexpr std::uint32_t kDataTypeOptionHoverAction = 4;
inline constexpr std::uint32_t kDataTypeOptionOverAction = 8;

// The settings of one data type. Texts handed out in it are new copies that
// the receiver deletes; texts given in it stay the caller's. The texts are
// not interpreted here: whatever displays references decides their meaning.
struct DataTypeOptionValues {
  std::uint8_t isHyperlink = 0;
  char16_t* textColor = nullptr;
  char16_t* hoverAction = nullptr;
  char16_t* overAction = nullptr;
};

class DIQelDataTypeOptionsDataTypes;

// The settings of one data type, as engine callers see them.
VESTAMAR_DECLARE_INTERFACE(IQelDataTypeOptionsDataType);
class IQelDataTypeOptionsDataType : public virtual IUnknown {
 public:
  virtual HRESULT GetName(char16_t** name) = 0;
  virtual HRESULT GetOptions(std::uint32_t mask, DataTypeOptionValues* values) = 0;
  virtual HRESULT SetOptions(std::uint32_t mask, const DataTypeOptionValues* values) = 0;
  // True while the data type has no settings of its own (they are not saved).
  virtual HRESULT GetUseDefaults(std::uint8_t* useDefaults) = 0;
  // 1 is true, any other value false.
  virtual HRESULT SetUseDefaults(std::uint8_t useDefaults) = 0;
  // Marks the store changed, so its next save writes.
  virtual HRESULT MarkChanged() = 0;
};

// The same settings as page scripts see them.
VESTAMAR_DECLARE_INTERFACE(DIQelDataTypeOptionsDataType);
class DIQelDataTypeOptionsDataType : public virtual IUnknown {
 public:
  virtual HRESULT Application(IUnknown** application) = 0;
  virtual HRESULT Parent(IUnknown** parent) = 0;
  virtual HRESULT Name(char16_t** name) = 0;
  virtual HRESULT get_IsHyperlink(std::uint8_t* isHyperlink) = 0;
  virtual HRESULT put_IsHyperlink(std::uint8_t isHyperlink) = 0;
  virtual HRESULT get_TextColor(char16_t** textColor) = 0;
  virtual HRESULT put_TextColor(const char16_t* textColor) = 0;
  virtual HRESULT get_HoverAction(char16_t** hoverAction) = 0;
  virtual HRESULT put_HoverAction(const char16_t* hoverAction) = 0;
  virtual HRESULT get_OverAction(char16_t** overAction) = 0;
  virtual HRESULT put_OverAction(const char16_t* overAction) = 0;
  // 0 when the operation succeeded, 1 when it failed.
  virtual HRESULT get_UseDefaults(std::uint8_t* useDefaults) = 0;
  virtual HRESULT put_UseDefaults(std::uint8_t useDefaults) = 0;
  virtual HRESULT MarkChanged() = 0;
};

// The options store, as engine callers see it. Views are new objects that
// the caller deletes; they must not be used after the store is gone.
VESTAMAR_DECLARE_INTERFACE(IQelDataTypeOptions);
class IQelDataTypeOptions : public virtual IUnknown {
 public:
  // The view of the settings of the name's usable data type, made on first
  // request with the defaults.
  virtual HRESULT GetDataTypeOptions(const char16_t* dataType, InterfaceId iid, void** out) = 0;
  // No enumerator is made (null); the count of data types is.
  virtual HRESULT EnumDataTypeOptions(InterfaceId iid, void** enumerator, std::uint32_t* count) = 0;
  virtual HRESULT GetDataTypeOptionsCount(std::uint32_t* count) = 0;
  // The view of the index-th data type in name order; nothing (S_OK) past
  // the count.
  virtual HRESULT GetDataTypeOptionsByIndex(std::uint32_t index, InterfaceId iid, void** out) = 0;
};

// An object that shows references by the options of a store: it keeps a
// plain link to the store (not owned), or drops it for null.
VESTAMAR_DECLARE_INTERFACE(IQelDataTypeOptionsConsumer);
class IQelDataTypeOptionsConsumer : public virtual IUnknown {
 public:
  virtual HRESULT SetDataTypeOptions(IQelDataTypeOptions* options) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelDataTypeOptions);
class DIQelDataTypeOptions : public virtual IUnknown {
 public:
  virtual HRESULT Application(IUnknown** application) = 0;
  virtual HRESULT Parent(IUnknown** parent) = 0;
  // A new collection over the store.
  virtual HRESULT DataTypes(DIQelDataTypeOptionsDataTypes** collection) = 0;
};

// The store's data types for scripts.
VESTAMAR_DECLARE_INTERFACE(DIQelDataTypeOptionsDataTypes);
class DIQelDataTypeOptionsDataTypes : public virtual IUnknown {
 public:
  virtual HRESULT Application(IUnknown** application) = 0;
  virtual HRESULT Parent(IUnknown** parent) = 0;
  virtual HRESULT Count(std::uint32_t* count) = 0;
  // Always null: scripts iterate with Item.
  virtual HRESULT NewEnum(IUnknown** enumerator) = 0;
  // A new view by name (a text) or by position (an integer); null for any
  // other tag and for a position past the count.
  virtual HRESULT Item(const ScriptTaggedValue& index, DIQelDataTypeOptionsDataType** item) = 0;
};

// Events of the options for scripts: not provided on this platform.
VESTAMAR_DECLARE_INTERFACE(DIQelDataTypeOptionsEventsBridge);
class DIQelDataTypeOptionsEventsBridge : public virtual IUnknown {
 public:
  virtual HRESULT Advise(IUnknown* object) = 0;
  virtual HRESULT Unadvise() = 0;
};
