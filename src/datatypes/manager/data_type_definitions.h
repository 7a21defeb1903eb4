// The data type manager's knowledge of the library's data types: the
// definition documents the file manager catalogues under "DataTypes", read
// into the definition table, the alias table and the implementation registry,
// and saved to the definition cache in the caches folder so that start-up
// reads one file instead of every definition.
//
// No lock: one thread at a time. Managers of different threads share only the
// cache file, which is replaced whole (see WriteCache).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/interfaces/file_manager.h"
#include "core/xml/xml_dom.h"
#include "datatypes/manager/definition_tables.h"

namespace DataTypeManager {

class CDataTypeDefinitions {
 public:
  CDataTypeDefinitions();
  CDataTypeDefinitions(const CDataTypeDefinitions&) = delete;
  CDataTypeDefinitions& operator=(const CDataTypeDefinitions&) = delete;

  // The first call keeps the file manager (null when `fileManager` has no
  // IQelFileManager), loads the cache or, when it cannot be used, reads every
  // definition and writes a new cache. Later calls only replace the file
  // manager. A failing stamp query is raised.
  void SetFileManager(IUnknown* fileManager);
  bool initialised() const { return initialised_; }

  // Clears the tables and reads every definition again, then writes the
  // cache. Without a file manager the tables stay empty. A failing file query
  // is raised.
  void RefreshDataTypes();
  // Saves the tables; false (logged) when there is no cache path or the save
  // fails. The tables are kept either way. A stamp of 0 becomes 1 first.
  bool WriteCache();
  // Replaces the tables by the cache's when it is current for
  // `currentStamp` and well formed; otherwise logs why and keeps them.
  bool LoadCache(std::int32_t currentStamp);
  // Reads every definition again when the category changed since the tables
  // were built. A failing stamp query is raised.
  void ReloadIfStale();

  // The root element of a definition document, or a null element (logged)
  // when the file cannot be read or its root is not "qel-data-type".
  XmlDom::XmlElement GetDataTypeDocument(const std::u16string& name, const std::u16string& path) const;
  XmlDom::XmlElement GetDataTypeDocument(const std::u16string& name) const;
  // The path of the name's entry, else of the entry of its text before the
  // first '+', else empty.
  std::u16string GetDataTypePath(const std::u16string& name) const;

  // True with the titles when the entry caches titles for exactly this
  // language list.
  bool GetCachedTitles(const std::u16string& name, const std::u16string& languages, std::u16string* title,
                       std::u16string* sortTitle) const;
  // Caches titles for a language list other than the one cached.
  void SetCachedTitles(const std::u16string& name, const std::u16string& languages, const std::u16string& title,
                       const std::u16string& sortTitle);

  const DefinitionTable& definitions() const { return tables_.definitions; }
  const AliasTable& aliases() const { return tables_.aliases; }
  ImplementationRegistry& implementations() { return tables_.implementations; }
  const ImplementationRegistry& implementations() const { return tables_.implementations; }
  std::int32_t changeStamp() const { return changeStamp_; }
  const std::filesystem::path& cachePath() const { return cachePath_; }

 private:
  std::int32_t CategoryStamp() const;
  void ReadDefinitionFile(const std::u16string& name, const std::u16string& path, DefinitionTables& tables) const;

  std::u16string category_;
  IQelFileManager* fileManager_ = nullptr;
  std::filesystem::path cachePath_;
  bool initialised_ = false;
  std::int32_t changeStamp_ = 0;
  DefinitionTables tables_;
};

}  // namespace DataTypeManager
