// "Preferences.QelPreferences": one document of named keys and text values,
// stored as a small XML file (see preference_tree.h for the form). The
// preferences manager keeps one per preference name; the library system,
// the librarian and the data type options keep their settings in them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "core/com/advise_impl.h"
#include "core/com/component.h"
#include "core/com/cycle_child.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/library.h"
#include "core/xml/xml_dom.h"
#include "library/preferences/preference_tree.h"

namespace Preferences {

class CQelPreferences final
    : public Component<CQelPreferences, DIQelPreferences, IQelPreferences, IQelPreferencesAdvise,
                       IQelAdvise, IQelHasApplication, IQelHasParent, IQelHasParentInit,
                       IQelCycleChild, IPersistStreamInit>,
      public IQelHasParentImpl,
      public CObjectRootCycleChild<CQelPreferences>,
      public IQelHasApplicationImplT<CQelPreferences>,
      public IQelAdviseImpl,
      public IQelPersistXML {
 public:
  // The agent comes from GetAgent, never from QueryInterface.
  using AnsweredByCast = InterfaceList<IQelCycleChildAgent>;

  CQelPreferences();

  // DIQelPreferences
  HRESULT GetApplication(IUnknown** application) override;
  HRESULT GetParent(IUnknown** parent) override;
  HRESULT GetValue(const char16_t* keyPath, const char16_t* valueName,
                   const char16_t* defaultText, char16_t** text) override;
  HRESULT SetValue(const char16_t* keyPath, const char16_t* valueName,
                   const char16_t* text) override;
  HRESULT CreateKey(const char16_t* keyPath) override;
  HRESULT ValueExists(const char16_t* keyPath, const char16_t* valueName,
                      std::uint8_t* exists) override;
  HRESULT KeyExists(const char16_t* keyPath, std::uint8_t* exists) override;
  HRESULT DeleteValue(const char16_t* keyPath, const char16_t* valueName) override;
  HRESULT DeleteKey(const char16_t* keyPath) override;
  HRESULT GetValueNames(const char16_t* keyPath, DIQelStrings** names) override;
  HRESULT GetKeyNames(const char16_t* keyPath, DIQelStrings** names) override;
  HRESULT SetKeyXml(const char16_t* keyPath, XmlDom::XmlDocument* document) override;
  HRESULT GetKeyXml(const char16_t* keyPath, XmlDom::XmlDocument* document,
                    void** out) override;

  // IQelPreferences (the operations not shared with the script side)
  HRESULT GetValue(const char16_t* keyPath, const char16_t* valueName,
                   char16_t** text) override;
  HRESULT ValueExists(const char16_t* keyPath, const char16_t* valueName) override;
  HRESULT KeyExists(const char16_t* keyPath) override;
  HRESULT GetValueNames(const char16_t* keyPath, std::uint32_t* count,
                        char16_t*** names) override;
  HRESULT GetKeyNames(const char16_t* keyPath, std::uint32_t* count,
                      char16_t*** names) override;
  HRESULT GetKeyXml(const char16_t* keyPath, XmlDom::XmlDocument* document, InterfaceId iid,
                    void** out) override;

  // IQelPreferencesAdvise, IQelAdvise
  HRESULT AdviseFilter(IUnknown* sink, InterfaceId iid, const char16_t* keyPath,
                       const char16_t* valueName, std::uint32_t* cookie) override;
  HRESULT UnadviseFilter(IUnknown* sink, std::uint32_t cookie) override;
  HRESULT Unadvise(InterfaceId eventInterface, std::uint32_t cookie) override;

  // IQelPersistXML
  HRESULT LoadXml(XmlDom::XmlDocument* document) override;
  HRESULT SaveXml(XmlDom::XmlDocument* document, bool clearDirty, InterfaceId iid,
                  void** out) override;

  // IPersistStreamInit
  HRESULT IsDirty() override;
  HRESULT Load(std::FILE* stream) override;
  HRESULT Save(std::FILE* stream, bool clearDirty) override;
  HRESULT GetSizeMax(std::uint64_t* size) override;
  HRESULT InitNew() override;

  // Grows with every change of the document's content (edits, loads,
  // resets), so a reader can tell whether what it derived is still current.
  std::uint64_t ChangeCount() const { return m_changeCount; }

  // The link operations keep the mix-ins' forms beside the script ones.
  using IQelHasApplicationImplT<CQelPreferences>::GetApplication;
  using IQelHasParentImpl::GetParent;
  using IQelAdviseImpl::Advise;

 private:
  void ResetToEmpty();
  // The document's root; throws E_FAIL while a failed Load left no tree.
  XmlDom::XmlElement RequireRoot() const;
  HRESULT ListNames(const char16_t* keyPath, bool keys, std::uint32_t* count,
                    char16_t*** names);
  HRESULT ListNamesAsStrings(const char16_t* keyPath, bool keys, DIQelStrings** names);
  void MarkEdited() {
    m_initialized = true;
    m_dirty = true;
    ++m_changeCount;
  }

  // The child indexes of m_document, kept current by the edits here and
  // cleared whenever the document is replaced.
  Preferences::ChildIndexes* Indexes();

  XmlDom::XmlDocument m_document;
  Preferences::ChildIndexes m_indexes;
  bool m_initialized = false;
  bool m_dirty = false;
  std::uint64_t m_changeCount = 0;
  std::map<std::uint32_t, std::pair<std::u16string, std::u16string>> m_adviseFilters;
};

// A new[] 16-bit copy of NUL-terminated UTF-8 text (null gives the empty
// text); the receiver deletes it with array delete.
char16_t* NewWideStringFromUtf8(const char* text);

// Stores 0 through `out` when it is not null.
template <class T>
void ClearOutValue(T* out) {
  if (out != nullptr) *out = T{};
}

}  // namespace Preferences
