// "LibrarySystem.QelLibrarySystem": the root of the library on this machine.
// It knows the library's folders, writes "LibrarySystemSettings.qelprf" in
// the preferences folder when made, and hands out features (two built in,
// the others named by the feature lists of "LibraryFeatures/System") and
// library users. It owns what it makes: features, their agents and users are
// deleted with it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/com/cycle_child.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/library.h"
#include "library/system/feature_table.h"

namespace LibrarySystem {

class CQelLibraryUser;

class CQelLibrarySystem final
    : public Component<CQelLibrarySystem, DIQelLibrarySystem, IQelLibrarySystem, IQelLibraryFeatures,
                       IQelCycleChild, IQelCycleChildAgent, IQelHasParentInit>,
      public CObjectRootCycleChild<CQelLibrarySystem>,
      public IQelHasParentImpl {
 public:
  // The system keeps no files under a root of its own: asked for that
  // interface it answers null.
  using AnsweredByCast = InterfaceList<IQelHasRootFolder>;

  CQelLibrarySystem();
  ~CQelLibrarySystem() override;

  // DIQelLibrarySystem
  HRESULT GetParentObject(IUnknown** parent) override;
  HRESULT CreateFeatures(IUnknown** features) override;
  HRESULT OpenUser(const char16_t* name, void** out) override;

  // IQelLibrarySystem (the folder operations serve both)
  HRESULT GetSystemFolder(char16_t** folder) override;
  HRESULT GetCacheFolder(char16_t** folder) override;
  HRESULT GetReservedFolder(char16_t** folder) override;
  HRESULT OpenUser(const char16_t* name, InterfaceId iid, void** out) override;

  // IQelLibraryFeatures. No handler: a feature that cannot be had throws
  // E_FAIL (a long) with the out pointer cleared, a null out pointer throws
  // E_POINTER, a failed cache set-up of "FileManager" throws
  // kSeeLogFileMessage.
  HRESULT OpenFeature(const char16_t* name, InterfaceId iid, void** out) override;

  // IQelCycleChildAgent: the system hands itself out.
  HRESULT GetChild(IUnknown* parent, InterfaceId iid, void** out) override;

  using IQelHasParentImpl::GetParent;

  // The table, for tests.
  FeatureTable& Features() { return m_features; }

 private:
  struct UserEntry {
    std::unique_ptr<CQelLibraryUser> user;
    std::unique_ptr<IQelCycleChildAgent> agent;
  };

  IUnknown* Self() { return static_cast<IQelLibrarySystem*>(this); }
  void InitializeFeatureInfo();
  void WriteSettingsFile() const;

  std::u16string m_systemFolder;
  std::u16string m_cacheFolder;
  std::u16string m_reservedFolder;  // nothing sets it
  FeatureTable m_features;
  std::map<std::u16string, IQelCycleChildAgent*> m_users;  // by login name; agents owned by m_madeUsers
  std::vector<UserEntry> m_madeUsers;
};

// The object that CreateFeatures hands to scripts: it only knows its parent.
class CQelLibraryFeatures final : public Component<CQelLibraryFeatures>, public IQelHasParentImpl {};

// Folder texts as the library system and its users hold them.
std::u16string FolderText(const std::string& utf8);
// A new copy of `text` through `out`, inside the method frame.
HRESULT HandOutText(const std::u16string& text, char16_t** out);
// A new feature-table object with its parent.
HRESULT CreateFeaturesObject(IUnknown* parent, IUnknown** features);

}  // namespace LibrarySystem
