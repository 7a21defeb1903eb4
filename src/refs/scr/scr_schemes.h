// The table of scripture schemes, keyed by their exact key names, filled once
// at start-up from the ".VSR" files of the system data folder and only read
// afterwards, from any thread, without locks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "core/collections/string_maps.h"
#include "refs/scr/scr_scheme.h"

namespace refs {

class CScrSchemeTable {
 public:
  CScrSchemeTable();
  CScrSchemeTable(const CScrSchemeTable&) = delete;
  CScrSchemeTable& operator=(const CScrSchemeTable&) = delete;
  ~CScrSchemeTable();

  int32_t GetCount() const { return schemes_.GetCount(); }
  // The scheme with exactly that key name (case counts), or null.
  const CScrScheme* Find(std::string_view keyName) const;

  // Keeps the scheme unless the table holds one of the same key whose
  // version is not older; answers whether it was kept (the older one is
  // deleted).
  bool Add(std::unique_ptr<CScrScheme> scheme);

  // Empties the table, then reads every ".VSR" file of the folder. A file
  // that cannot be read is logged and skipped; a file without a scheme is
  // skipped silently. Returns the number of schemes.
  int32_t Load(const std::filesystem::path& folder);

  void RemoveAll();

 private:
  CMapStringToOb schemes_;
};

CScrSchemeTable& TheScrSchemes();

// Loads the process-wide table from the folder (by default the "QWSystem"
// folder of the system data); returns the number of schemes.
int32_t LoadScriptureSchemes(const std::filesystem::path& folder);
int32_t LoadScriptureSchemes();

// The scheme of the process-wide table with exactly that key name, or null.
const CScrScheme* FindScheme(std::string_view keyName);

}  // namespace refs
