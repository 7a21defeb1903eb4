// "Preferences.QelPreferencesManager": maps preference names such as
// "LibrarySystem/Settings" to preference documents stored as
// <preferences folder>/<name>.qelprf. Each name's document is read on first
// request, kept for the manager's life and handed out again; SavePreferences
// writes back the documents with unsaved changes.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/com/component.h"
#include "core/com/cycle_child.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/library.h"

namespace Preferences {

class CQelPreferencesManager final
    : public Component<CQelPreferencesManager, DIQelPreferencesManager, IQelPreferencesManager,
                       IQelPreferencesManagerPersist, IQelFeatureInit, IQelHasRootFolder,
                       IQelHasRootFolderInit, IQelHasApplication, IQelHasParent,
                       IQelHasParentInit, IQelCycleChild>,
      public IQelHasParentImpl,
      public CObjectRootCycleChild<CQelPreferencesManager>,
      public IQelHasApplicationImplT<CQelPreferencesManager> {
 public:
  // Reads the preferences folder (and creates it when missing).
  CQelPreferencesManager();
  ~CQelPreferencesManager() override;

  // DIQelPreferencesManager
  HRESULT GetApplication(IUnknown** application) override;
  HRESULT GetParent(IUnknown** parent) override;
  HRESULT OpenPreferences(const char16_t* name, void** out) override;

  // IQelPreferencesManager, IQelPreferencesManagerPersist
  HRESULT OpenPreferences(const char16_t* name, InterfaceId iid, void** out) override;
  HRESULT SavePreferences() override;

  // IQelFeatureInit: not used for this feature.
  HRESULT InitializeFeature(IUnknown* parent, XmlDom::XmlElement* feature) override;

  // IQelHasRootFolder, IQelHasRootFolderInit
  HRESULT GetRootFolder(char16_t** folder) override;
  HRESULT InitRootFolder() override;

  using IQelHasApplicationImplT<CQelPreferencesManager>::GetApplication;
  using IQelHasParentImpl::GetParent;

 private:
  struct Entry {
    std::string path;                 // the file, as computed when opened
    std::unique_ptr<IUnknown> document;
    std::unique_ptr<IQelCycleChildAgent> agent;
  };

  // Hands the entry's document out through its agent, the manager being its
  // parent.
  void HandOut(Entry& entry, InterfaceId iid, void** out);
  // Writes one changed document; false when it could not be written.
  bool SaveEntry(Entry& entry);

  std::string m_rootFolder;  // UTF-8
  std::map<std::u16string, Entry> m_documents;
};

}  // namespace Preferences
