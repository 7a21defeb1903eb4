// The library's data files for pages, two ways:
// - `VFileManager` (Application.SystemFileManager): queries of the engine's
//   file manager, the catalogue of the data root by category. A query's
//   results and each result are new objects over the engine's own.
// - `VDataFileManager` (Application.DataFileManager): the XML data files of
//   one folder "Common/DataFiles/<category>" of the data root, each read
//   through `VVestamarFile` and handed out as an XML document.
//
// Engine failures are logged and answer the empty result; a file that cannot
// be read is logged and left out. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/script_value.h"

class IQelFileManager;
class DIQelFileManagerQuery;
class DIQelFileManagerQueryResults;
class DIQelFileManagerQueryResult;
class VXmlDocument;

namespace bridge {

class VFileManagerQuery;

class VFileManager final : public platform::ScriptHostObject {
 public:
  // The one object, over the shared file manager.
  static const std::shared_ptr<VFileManager>& sharedInstance();
  // Over `fileManager` (null: every query fails, logged); it outlives the
  // object and its queries.
  explicit VFileManager(IQelFileManager* fileManager) : fileManager_(fileManager) {}

  const platform::ScriptClass& scriptClass() const override;

  // The engine file manager; the citation formats read through it too.
  IQelFileManager* qelFileManager() const { return fileManager_; }
  std::shared_ptr<VFileManagerQuery> createQuery() const;

 private:
  IQelFileManager* fileManager_;
};

class VFileManagerQueryResults;

class VFileManagerQuery final : public platform::ScriptHostObject {
 public:
  // A new engine query whose parent is `fileManager`; without one, or when
  // the query cannot be made, the calls below log and answer nothing.
  explicit VFileManagerQuery(IQelFileManager* fileManager);
  ~VFileManagerQuery() override;

  const platform::ScriptClass& scriptClass() const override;

  std::optional<std::string> category() const;
  void setCategory(const std::string& category);
  // None only when the engine answers none.
  std::shared_ptr<VFileManagerQueryResults> execute();

 private:
  std::unique_ptr<DIQelFileManagerQuery> m_query;
};

class VFileManagerQueryResult;

class VFileManagerQueryResults final : public platform::ScriptHostObject {
 public:
  // Takes over the engine's results.
  explicit VFileManagerQueryResults(std::unique_ptr<DIQelFileManagerQueryResults> results);
  ~VFileManagerQueryResults() override;

  const platform::ScriptClass& scriptClass() const override;

  // Asked of the engine at every call.
  std::int32_t count() const;
  // A new object at each call; none for an index the engine has no file for.
  std::shared_ptr<VFileManagerQueryResult> itemAtIndex(std::int32_t index) const;

 private:
  std::unique_ptr<DIQelFileManagerQueryResults> m_results;
};

class VFileManagerQueryResult final : public platform::ScriptHostObject {
 public:
  explicit VFileManagerQueryResult(std::unique_ptr<DIQelFileManagerQueryResult> result);
  ~VFileManagerQueryResult() override;

  const platform::ScriptClass& scriptClass() const override;

  std::optional<std::string> filePath() const;

 private:
  std::unique_ptr<DIQelFileManagerQueryResult> m_result;
};

// One data file and its parsed document.
class VVestamarFile {
 public:
  // The file's document, or none (logged under "VestamarFile"): a file that
  // is not readable or not a regular file, of an unrecognised kind (fewer
  // than four bytes included), a volume without "Index.xml", or XML that
  // does not parse.
  static std::shared_ptr<VVestamarFile> fileAtPath(const std::string& path);

  explicit VVestamarFile(std::string path) : pathToFile_(std::move(path)) {}

  const std::string& pathToFile() const { return pathToFile_; }
  const std::shared_ptr<VXmlDocument>& xmlDocument() const { return xmlDocument_; }
  void setXmlDocument(std::shared_ptr<VXmlDocument> document) { xmlDocument_ = std::move(document); }

 private:
  std::string pathToFile_;
  std::shared_ptr<VXmlDocument> xmlDocument_;
};

class VDataFiles;

class VDataFileManager final : public platform::ScriptHostObject {
 public:
  static const std::shared_ptr<VDataFileManager>& sharedInstance();
  // "Common/DataFiles" of the data root.
  static std::filesystem::path defaultFolder();
  // Over the data files below `folder` ("Common/DataFiles" of the data root
  // for the shared one).
  explicit VDataFileManager(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const platform::ScriptClass& scriptClass() const override;

  // The readable files of the category's folder, by name. A category whose
  // folder would not lie inside the data files' folder ("..", an absolute
  // path, NUL, a link out) is refused, logged, and gives an empty list, as a
  // missing folder does.
  std::shared_ptr<VDataFiles> dataFilesForCategory(const std::string& category) const;
  // The category's folder, or none when the category is refused.
  std::optional<std::filesystem::path> categoryFolder(const std::string& category) const;

 private:
  std::filesystem::path folder_;
};

class VDataFile;

class VDataFiles final : public platform::ScriptHostObject {
 public:
  explicit VDataFiles(std::vector<std::shared_ptr<VVestamarFile>> files) : fileArray_(std::move(files)) {}

  const platform::ScriptClass& scriptClass() const override;

  std::size_t count() const { return fileArray_.size(); }
  // A new object over the file at the index, which the caller has checked.
  std::shared_ptr<VDataFile> itemAtIndex(std::size_t index) const;
  // The first file whose document element's "name" is exactly the name.
  std::shared_ptr<VDataFile> itemWithName(const std::string& name) const;

 private:
  std::vector<std::shared_ptr<VVestamarFile>> fileArray_;
};

class VDataFile final : public platform::ScriptHostObject {
 public:
  explicit VDataFile(std::shared_ptr<VVestamarFile> file) : wrappedFile_(std::move(file)) {}

  const platform::ScriptClass& scriptClass() const override;

  const std::shared_ptr<VVestamarFile>& wrappedFile() const { return wrappedFile_; }

 private:
  std::shared_ptr<VVestamarFile> wrappedFile_;
};

}  // namespace bridge
