// "LibrarySystem.QelLibraryUser": the account that runs the program, with
// its login name, cache and preferences folders and its own features (two
// built in, the others named by the feature lists of "LibraryFeatures/User").
// It owns the features it makes.
#pragma once

#include <string>

#include "core/com/component.h"
#include "core/com/cycle_child.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/library.h"
#include "library/system/feature_table.h"

namespace LibrarySystem {

class CQelLibraryUser final
    : public Component<CQelLibraryUser, DIQelLibraryUser, IQelLibraryUser, IQelLibraryFeatures,
                       IQelHasRootFolder, IQelCycleChild, IQelHasParent, IQelHasParentInit>,
      public CObjectRootCycleChild<CQelLibraryUser>,
      public IQelHasParentImpl {
 public:
  // The user comes from its agent, never from QueryInterface.
  using AnsweredByCast = InterfaceList<IQelCycleChildAgent>;

  // Creates the cache and preferences folders when missing.
  CQelLibraryUser();
  ~CQelLibraryUser() override;

  // Makes the cache and preferences folders and reads the login name and
  // folder texts again.
  void SetUpFolders();

  // DIQelLibraryUser
  HRESULT GetParentObject(IUnknown** parent) override;
  HRESULT CreateFeatures(IUnknown** features) override;

  // IQelLibraryUser (shared with the script side)
  HRESULT GetLoginName(char16_t** name) override;
  HRESULT GetCacheFolder(char16_t** folder) override;
  HRESULT GetSystemText(char16_t** text) override;
  HRESULT Validate() override;

  // IQelLibraryFeatures: E_FAIL with a cleared out pointer when the feature
  // cannot be had.
  HRESULT OpenFeature(const char16_t* name, InterfaceId iid, void** out) override;

  // IQelHasRootFolder: not provided (-1).
  HRESULT GetRootFolder(char16_t** folder) override;

  using IQelHasParentImpl::GetParent;

 private:
  IUnknown* Self() { return static_cast<IQelLibraryUser*>(this); }
  void InitializeFeatureInfo();
  // Drops a stored root folder that names no folder.
  void CheckStoredRootFolder(IUnknown& preferencesManager);

  std::u16string m_loginName;
  std::u16string m_cacheFolder;
  std::u16string m_preferencesFolder;
  FeatureTable m_features;
};

}  // namespace LibrarySystem
