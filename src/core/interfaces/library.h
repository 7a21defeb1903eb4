// The library floor's interfaces: preference documents, their script
// bridges and the preferences manager.
//
// Text. Text arguments are NUL-terminated 16-bit arrays; null counts as
// empty. Text handed out is a new array that the receiver deletes with array
// delete; a list of names is a new array of such texts plus a count.
//
// Key paths. A key path names a key by the names of its ancestors joined
// with "/"; empty pieces are skipped, so "a//b/" names the same key as "a/b",
// and "", "/" or null name the document's top level.
//
// Results. 0 is success; 1 means the key or value is absent (nothing
// changed); negative is a failure.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/interfaces/unknown.h"

namespace XmlDom {
class XmlDocument;
class XmlElement;
}

class DIQelStrings;

VESTAMAR_DECLARE_INTERFACE(IQelPreferences);
class IQelPreferences : public virtual IUnknown {
 public:
  virtual HRESULT GetValue(const char16_t* keyPath, const char16_t* valueName,
                           char16_t** text) = 0;
  virtual HRESULT SetValue(const char16_t* keyPath, const char16_t* valueName,
                           const char16_t* text) = 0;
  virtual HRESULT CreateKey(const char16_t* keyPath) = 0;
  virtual HRESULT ValueExists(const char16_t* keyPath, const char16_t* valueName) = 0;
  virtual HRESULT KeyExists(const char16_t* keyPath) = 0;
  virtual HRESULT DeleteValue(const char16_t* keyPath, const char16_t* valueName) = 0;
  virtual HRESULT DeleteKey(const char16_t* keyPath) = 0;
  // Count 0 and a null array for a key without values.
  virtual HRESULT GetValueNames(const char16_t* keyPath, std::uint32_t* count,
                                char16_t*** names) = 0;
  virtual HRESULT GetKeyNames(const char16_t* keyPath, std::uint32_t* count,
                              char16_t*** names) = 0;
  // Replaces the key's content by copies of the children of `document`'s
  // root element; the caller keeps its document.
  virtual HRESULT SetKeyXml(const char16_t* keyPath, XmlDom::XmlDocument* document) = 0;
  // Hands out a copy of the key's element in a document of its own, as a new
  // XmlDom::XmlElement that the caller deletes; null for an absent key.
  // `document` and `iid` are not used.
  virtual HRESULT GetKeyXml(const char16_t* keyPath, XmlDom::XmlDocument* document,
                            InterfaceId iid, void** out) = 0;
};

// The script side of a preference document.
VESTAMAR_DECLARE_INTERFACE(DIQelPreferences);
class DIQelPreferences : public virtual IUnknown {
 public:
  virtual HRESULT GetApplication(IUnknown** application) = 0;
  virtual HRESULT GetParent(IUnknown** parent) = 0;
  // Hands out a copy of `defaultText` (empty for null) and answers 1 when the
  // value is absent.
  virtual HRESULT GetValue(const char16_t* keyPath, const char16_t* valueName,
                           const char16_t* defaultText, char16_t** text) = 0;
  virtual HRESULT SetValue(const char16_t* keyPath, const char16_t* valueName,
                           const char16_t* text) = 0;
  virtual HRESULT CreateKey(const char16_t* keyPath) = 0;
  virtual HRESULT ValueExists(const char16_t* keyPath, const char16_t* valueName,
                              std::uint8_t* exists) = 0;
  virtual HRESULT KeyExists(const char16_t* keyPath, std::uint8_t* exists) = 0;
  virtual HRESULT DeleteValue(const char16_t* keyPath, const char16_t* valueName) = 0;
  virtual HRESULT DeleteKey(const char16_t* keyPath) = 0;
  // The names as a new string list that the caller deletes; an absent key
  // gives an empty list.
  virtual HRESULT GetValueNames(const char16_t* keyPath, DIQelStrings** names) = 0;
  virtual HRESULT GetKeyNames(const char16_t* keyPath, DIQelStrings** names) = 0;
  virtual HRESULT SetKeyXml(const char16_t* keyPath, XmlDom::XmlDocument* document) = 0;
  virtual HRESULT GetKeyXml(const char16_t* keyPath, XmlDom::XmlDocument* document,
                            void** out) = 0;
};

// The events a preference document's sinks register for. No operation fires
// them yet; the registrations and their filters are kept.
VESTAMAR_DECLARE_INTERFACE(IQelPreferencesEvents);
class IQelPreferencesEvents : public virtual IUnknown {};

VESTAMAR_DECLARE_INTERFACE(IQelPreferencesAdvise);
class IQelPreferencesAdvise : public virtual IUnknown {
 public:
  // Registers `sink` for `iid` with the key path and value name it watches.
  virtual HRESULT AdviseFilter(IUnknown* sink, InterfaceId iid, const char16_t* keyPath,
                               const char16_t* valueName, std::uint32_t* cookie) = 0;
  virtual HRESULT UnadviseFilter(IUnknown* sink, std::uint32_t cookie) = 0;
};

// Persistence in C file streams. Load and Save close the stream they are
// given; the caller does not close it again.
VESTAMAR_DECLARE_INTERFACE(IPersistStreamInit);
class IPersistStreamInit : public virtual IUnknown {
 public:
  // 0 when there are unsaved changes, 1 when there are none.
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(std::FILE* stream) = 0;
  virtual HRESULT Save(std::FILE* stream, bool clearDirty) = 0;
  virtual HRESULT GetSizeMax(std::uint64_t* size) = 0;
  virtual HRESULT InitNew() = 0;
};

// Persistence in XML documents; reached through the implementing class, not
// through QueryInterface.
class IQelPersistXML : public virtual IUnknown {
 public:
  // Takes `document` over, shared with the caller.
  virtual HRESULT LoadXml(XmlDom::XmlDocument* document) = 0;
  // As IQelPreferences::GetKeyXml of the top level.
  virtual HRESULT SaveXml(XmlDom::XmlDocument* document, bool clearDirty, InterfaceId iid,
                          void** out) = 0;
};

// Script bridges kept for pages that create them by name; they hold no
// state.
VESTAMAR_DECLARE_INTERFACE(DIQelPersistPreferencesBridge);
class DIQelPersistPreferencesBridge : public virtual IUnknown {
 public:
  virtual HRESULT Initialize() = 0;
  virtual HRESULT Load(IUnknown* object) = 0;
  virtual HRESULT Save(IUnknown* object) = 0;
  virtual HRESULT IsDirty(std::uint8_t* dirty) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelPreferencesEventsBridge);
class DIQelPreferencesEventsBridge : public virtual IUnknown {
 public:
  virtual HRESULT Advise(IUnknown* object) = 0;
  virtual HRESULT Unadvise() = 0;
};

// The preferences manager: one preference document per name, kept for the
// process and written back on request.
VESTAMAR_DECLARE_INTERFACE(IQelPreferencesManager);
class IQelPreferencesManager : public virtual IUnknown {
 public:
  // Hands out the document of `name` (a relative path such as
  // "LibrarySystem/Settings") as the object itself; the caller asks it for
  // the interface it uses. The manager keeps the document.
  virtual HRESULT OpenPreferences(const char16_t* name, InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelPreferencesManagerPersist);
class IQelPreferencesManagerPersist : public virtual IUnknown {
 public:
  // Writes every document with unsaved changes; 1 when any write failed.
  virtual HRESULT SavePreferences() = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelPreferencesManager);
class DIQelPreferencesManager : public virtual IUnknown {
 public:
  // The script forms answer 0 for success and 1 for any failure.
  virtual HRESULT GetApplication(IUnknown** application) = 0;
  virtual HRESULT GetParent(IUnknown** parent) = 0;
  virtual HRESULT OpenPreferences(const char16_t* name, void** out) = 0;
};

// Objects that keep their files under one folder.
VESTAMAR_DECLARE_INTERFACE(IQelHasRootFolder);
class IQelHasRootFolder : public virtual IUnknown {
 public:
  virtual HRESULT GetRootFolder(char16_t** folder) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelHasRootFolderInit);
class IQelHasRootFolderInit : public virtual IUnknown {
 public:
  virtual HRESULT InitRootFolder() = 0;
};

// A library feature created from a feature list receives its parent and its
// <feature> element.
VESTAMAR_DECLARE_INTERFACE(IQelFeatureInit);
class IQelFeatureInit : public virtual IUnknown {
 public:
  virtual HRESULT InitializeFeature(IUnknown* parent, XmlDom::XmlElement* feature) = 0;
};

// Objects that keep their settings under one key of a preference document.
VESTAMAR_DECLARE_INTERFACE(IQelPersistPreferences);
class IQelPersistPreferences : public virtual IUnknown {
 public:
  virtual HRESULT InitNew() = 0;
  // `preferences` offers IQelPreferences.
  virtual HRESULT Load(IUnknown* preferences, const char16_t* key) = 0;
  // Writes only when there are unsaved changes; `clearDirty` then marks them
  // saved. `reserved` is not used.
  virtual HRESULT Save(IUnknown* preferences, const char16_t* key, std::uint32_t reserved, bool clearDirty) = 0;
  // 0 when there are unsaved changes, 1 when there are none.
  virtual HRESULT IsDirty() = 0;
};

// ---------------------------------------------------------------------------
// The library system, its users and their features.
// ---------------------------------------------------------------------------

// Named features: components made by ProgID on first request and kept by
// their maker, handed out as the object itself (the caller asks it for the
// interface it uses) with their parent set to the maker.
VESTAMAR_DECLARE_INTERFACE(IQelLibraryFeatures);
class IQelLibraryFeatures : public virtual IUnknown {
 public:
  virtual HRESULT OpenFeature(const char16_t* name, InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelLibrarySystem);
class IQelLibrarySystem : public virtual IUnknown {
 public:
  virtual HRESULT GetSystemFolder(char16_t** folder) = 0;
  virtual HRESULT GetCacheFolder(char16_t** folder) = 0;
  // A folder text that nothing sets: always empty.
  virtual HRESULT GetReservedFolder(char16_t** folder) = 0;
  // The library user of the account that runs the program; one per login
  // name, a new one for any other name.
  virtual HRESULT OpenUser(const char16_t* name, InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelLibrarySystem);
class DIQelLibrarySystem : public virtual IUnknown {
 public:
  virtual HRESULT GetParentObject(IUnknown** parent) = 0;
  virtual HRESULT GetSystemFolder(char16_t** folder) = 0;
  virtual HRESULT GetCacheFolder(char16_t** folder) = 0;
  virtual HRESULT GetReservedFolder(char16_t** folder) = 0;
  // A new feature-table object whose parent is this system; the caller
  // deletes it.
  virtual HRESULT CreateFeatures(IUnknown** features) = 0;
  virtual HRESULT OpenUser(const char16_t* name, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelLibraryUser);
class IQelLibraryUser : public virtual IUnknown {
 public:
  virtual HRESULT GetLoginName(char16_t** name) = 0;
  virtual HRESULT GetCacheFolder(char16_t** folder) = 0;
  // The parent system's reserved folder (the login name for a user without
  // one).
  virtual HRESULT GetSystemText(char16_t** text) = 0;
  // Nothing to check: 0.
  virtual HRESULT Validate() = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelLibraryUser);
class DIQelLibraryUser : public virtual IUnknown {
 public:
  virtual HRESULT GetParentObject(IUnknown** parent) = 0;
  virtual HRESULT GetLoginName(char16_t** name) = 0;
  virtual HRESULT GetCacheFolder(char16_t** folder) = 0;
  virtual HRESULT GetSystemText(char16_t** text) = 0;
  virtual HRESULT Validate() = 0;
  virtual HRESULT CreateFeatures(IUnknown** features) = 0;
};

// Makes library systems, one per root path, and keeps them.
VESTAMAR_DECLARE_INTERFACE(IQelLibrarySystemFactory);
class IQelLibrarySystemFactory : public virtual IUnknown {
 public:
  // The system folder, ending in "/".
  virtual HRESULT GetSystemFolder(char16_t** folder) = 0;
  virtual HRESULT OpenLibrarySystem(const char16_t* rootPath, InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelLibrarySystemFactory);
class DIQelLibrarySystemFactory : public virtual IUnknown {
 public:
  virtual HRESULT GetSystemFolder(char16_t** folder) = 0;
  virtual HRESULT OpenLibrarySystem(const char16_t* rootPath, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelLibrarySystemFactoryProcess);
class IQelLibrarySystemFactoryProcess : public virtual IUnknown {
 public:
  virtual HRESULT GetProcessId(std::int32_t* id) = 0;
};

// ---------------------------------------------------------------------------
// The application's catalogue of installed resources, from which the system
// cache brings itself up to date. A higher floor installs it
// (SetInstalledResourceCatalogue in library/systemcache); without one,
// nothing is installed.
// ---------------------------------------------------------------------------

struct InstalledResource {
  std::u16string id;
  std::u16string path;   // the full path of the resource file
  std::u16string title;  // the preferred title
  std::string version;   // UTF-8, an ISO 8601 date and time
  std::vector<std::u16string> alternateIds;
};

class IInstalledResourceCatalogue {
 public:
  virtual ~IInstalledResourceCatalogue() = default;
  virtual std::vector<InstalledResource> InstalledResources() = 0;
  // The full path of the resource whose ID, or one of whose alternate IDs,
  // is `id`; empty when none is. The default looks through
  // InstalledResources(); a catalogue with a look-up of its own answers
  // from that.
  // An ID counts before an alternate ID of another resource.
  virtual std::u16string ResourcePathForID(std::u16string_view id) {
    const std::vector<InstalledResource> installed = InstalledResources();
    for (const InstalledResource& resource : installed)
      if (resource.id == id) return resource.path;
    for (const InstalledResource& resource : installed)
      for (const std::u16string& alternate : resource.alternateIds)
        if (alternate == id) return resource.path;
    return {};
  }
};
