/*
 * Gives page scripts two ways to the data files. One goes through the engine: a query is made
 * under the engine's file manager, given a category and executed, and its results and each result
 * wrap objects the engine handed out, which they own. The other reads the disk itself: a category
 * becomes a folder below a base folder, each file in it is read and parsed at once, and the list
 * then answers by index or name from memory. The script tables translate between script values and
 * these classes, and engine failures are logged and become null or zero.
 */
#include "bridge/data_files.h"

#include <algorithm>
#include <climits>

#include "bridge/script_results.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/file_manager.h"
#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/script/script_xml.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "files/dtp/library_document.h"
#include "library/common_components.h"
#include "platform/folders.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using script::Arguments;

namespace {

constexpr const char* kQueryFacility = "FileManager";
constexpr const char* kFileFacility = "VestamarFile";
constexpr const char* kDataFilesFacility = "DataFileManager";

// The level test spares only the logging call: a caller that joins strings has already built the
// message by then.
void LogError(const char* facility, const std::string& message) {
  if (LogLevelEnabled(kLogError)) VLogMessage(kLogError, facility, message);
}

// ---- Script tables

const ScriptMethod kFileManagerMethods[] = {
    {"CreateQuery", 0,
     [](ScriptHostObject& self, Arguments) { return HostValue(static_cast<VFileManager&>(self).createQuery()); }},
};
const ScriptClass kFileManagerClass{"VFileManager", kFileManagerMethods, {}};

// The cast is unchecked. It holds because the tables that use it reach scripts only through
// kQueryClass, which VFileManagerQuery::scriptClass() alone returns; the other casts in these
// tables rest on the same pairing.
VFileManagerQuery& QueryOf(ScriptHostObject& self) { return static_cast<VFileManagerQuery&>(self); }

const ScriptMethod kQueryMethods[] = {
    {"Execute", 0, [](ScriptHostObject& self, Arguments) { return HostValue(QueryOf(self).execute()); }},
};
const ScriptProperty kQueryProperties[] = {
    {"Category", [](ScriptHostObject& self) { return TextOrNull(QueryOf(self).category()); },
     [](ScriptHostObject& self, const ScriptValue& value) {
       script::CheckParameter(!script::IsNone(value), "newCategory != nil");
       // OptionalText reads from an argument list by position, so the single value is put in a
       // list of one.
       const ScriptValue one[] = {value};
       QueryOf(self).setCategory(script::OptionalText(one, 0));
     }},
};
const ScriptClass kQueryClass{"VFileManagerQuery", kQueryMethods, kQueryProperties};

VFileManagerQueryResults& ResultsOf(ScriptHostObject& self) { return static_cast<VFileManagerQueryResults&>(self); }

const ScriptMethod kResultsMethods[] = {
    {"Item", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return HostValue(ResultsOf(self).itemAtIndex(script::IntegerArgument(arguments[0])));
     }},
};
const ScriptProperty kResultsProperties[] = {
    {"Count", [](ScriptHostObject& self) { return ScriptValue::number(ResultsOf(self).count()); }},
};
const ScriptClass kResultsClass{"VFileManagerQueryResults", kResultsMethods, kResultsProperties};

const ScriptProperty kResultProperties[] = {
    {"FilePath",
     [](ScriptHostObject& self) { return TextOrNull(static_cast<VFileManagerQueryResult&>(self).filePath()); }},
};
const ScriptClass kResultClass{"VFileManagerQueryResult", {}, kResultProperties};

const ScriptMethod kDataFileManagerMethods[] = {
    {"DataFiles", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& category = script::RequiredText(arguments, 0, "categoryString != nil");
       return HostValue(static_cast<VDataFileManager&>(self).dataFilesForCategory(category));
     }},
};
const ScriptClass kDataFileManagerClass{"VDataFileManager", kDataFileManagerMethods, {}};

VDataFiles& FilesOf(ScriptHostObject& self) { return static_cast<VDataFiles&>(self); }

const ScriptMethod kDataFilesMethods[] = {
    {"ItemAtIndex", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::int32_t index = script::IntegerArgument(arguments[0]);
       // The sign is tested first, because -1 cast to std::size_t would become a huge number. With
       // three files, 0 to 2 pass and 3 does not. VDataFiles::itemAtIndex relies on this test.
       script::CheckParameter(index >= 0 && static_cast<std::size_t>(index) < FilesOf(self).count(),
                              "[fileArray count] > (unsigned)index");
       return HostValue(FilesOf(self).itemAtIndex(static_cast<std::size_t>(index)));
     }},
    {"ItemWithName", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return HostValue(FilesOf(self).itemWithName(script::RequiredText(arguments, 0, "itemName != nil")));
     }},
};
const ScriptProperty kDataFilesProperties[] = {
    {"Count", [](ScriptHostObject& self) { return ScriptValue::number(static_cast<double>(FilesOf(self).count())); }},
};
const ScriptClass kDataFilesClass{"VDataFiles", kDataFilesMethods, kDataFilesProperties};

const ScriptProperty kDataFileProperties[] = {
    {"XML",
     [](ScriptHostObject& self) { return HostValue(static_cast<VDataFile&>(self).wrappedFile()->xmlDocument()); }},
};
const ScriptClass kDataFileClass{"VDataFile", {}, kDataFileProperties};

// Both callers test the holder for null first, since a null text means none to a script and not an
// empty string.
std::string Utf8Of(const WideStrArrayHolder& text) { return unicode::Utf8(text.view()); }

// A name of the file's document element, or none.
std::optional<std::string> DocumentName(const VVestamarFile& file) {
  if (!file.xmlDocument()) return std::nullopt;
  const XmlDom::XmlElement root = file.xmlDocument()->documentElement();
  // A missing attribute gives none, while one that is present but empty gives "". itemWithName
  // depends on the difference: a search for "" finds a file with name="" and passes over files
  // that have no name at all.
  if (root.IsNull() || !root.HasAttribute("name")) return std::nullopt;
  const XmlDom::XmlString name = root.GetAttribute("name");
  return std::string(name.IsNull() ? "" : name.chars());
}

}  // namespace

// ---- VFileManager

const std::shared_ptr<VFileManager>& VFileManager::sharedInstance() {
  // The shared pointer is itself on the heap and is not deleted, so no destructor runs at exit and
  // the returned reference stays valid even while other static objects are being destroyed.
  static const auto* const instance =
      new std::shared_ptr<VFileManager>(std::make_shared<VFileManager>(GetFileManager()));
  return *instance;
}

const ScriptClass& VFileManager::scriptClass() const { return kFileManagerClass; }

std::shared_ptr<VFileManagerQuery> VFileManager::createQuery() const {
  return std::make_shared<VFileManagerQuery>(fileManager_);
}

// ---- VFileManagerQuery

VFileManagerQuery::VFileManagerQuery(IQelFileManager* fileManager) {
  // Until the interface has been obtained, `made` owns the new object, so the early return below
  // destroys it and leaves m_query null. Every later call tests for that null.
  std::unique_ptr<IUnknown> made(CreateObjectByName(GetClassRegistry(), CLSID_FileManager_QelFileManagerQuery));
  DIQelFileManagerQuery* query = nullptr;
  if (made == nullptr || Failed(QueryInterfaceAs(made.get(), &query)) || query == nullptr) {
    LogError(kQueryFacility, "VFileManagerQuery unable to create a query");
    return;
  }
  // `made` and `query` stand for one object. Ownership is moved from the first holder to m_query;
  // leaving it in both would delete the object twice.
  made.release();
  m_query.reset(query);
  IQelHasParentInit* parent = nullptr;
  // The engine query needs its file manager as parent, given through a separate interface. A
  // failure in any of these steps is only logged: m_query stays set, and later calls still go to
  // the engine query.
  if (fileManager == nullptr || Failed(QueryInterfaceAs(static_cast<IUnknown*>(query), &parent)) || parent == nullptr ||
      Failed(parent->SetParent(static_cast<IUnknown*>(fileManager)))) {
    LogError(kQueryFacility, "VFileManagerQuery unable to set FileManager as parent");
  }
}

// The header only declares the engine classes, and std::unique_ptr needs the complete type to
// delete its object. The destructors of the three query classes are therefore defined in this
// file, where the interfaces are included.
VFileManagerQuery::~VFileManagerQuery() = default;

const ScriptClass& VFileManagerQuery::scriptClass() const { return kQueryClass; }

std::optional<std::string> VFileManagerQuery::category() const {
  WideStrArrayHolder text;
  if (m_query == nullptr || Failed(m_query->GetCategory(text.receive()))) {
    LogError(kQueryFacility, "VFileManagerQuery unable to get Category");
    return std::nullopt;
  }
  // The call succeeded but there is no category: this gives none, like a failure, but without a
  // log entry.
  if (text.get() == nullptr) return std::nullopt;
  return Utf8Of(text);
}

void VFileManagerQuery::setCategory(const std::string& category) {
  const std::u16string text = unicode::Utf16(category);
  if (m_query == nullptr || Failed(m_query->SetCategory(text.c_str())))
    LogError(kQueryFacility, "VFileManagerQuery unable to set Category");
}

// The caller gets an object even when Execute fails. If the engine left `results` null, that
// object logs on each use, counts 0 and gives no items, so a script can loop over it without
// testing for null.
std::shared_ptr<VFileManagerQueryResults> VFileManagerQuery::execute() {
  DIQelFileManagerQueryResults* results = nullptr;
  if (m_query == nullptr || Failed(m_query->Execute(&results))) {
    LogError(kQueryFacility, "VFileManagerQuery unable to call Execute");
  }
  // Whatever the engine handed out is wrapped, as its owner.
  return std::make_shared<VFileManagerQueryResults>(std::unique_ptr<DIQelFileManagerQueryResults>(results));
}

// ---- VFileManagerQueryResults

VFileManagerQueryResults::VFileManagerQueryResults(std::unique_ptr<DIQelFileManagerQueryResults> results)
    : m_results(std::move(results)) {}

VFileManagerQueryResults::~VFileManagerQueryResults() = default;

const ScriptClass& VFileManagerQueryResults::scriptClass() const { return kResultsClass; }

std::int32_t VFileManagerQueryResults::count() const {
  std::uint32_t count = 0;
  if (m_results == nullptr || Failed(m_results->GetCount(&count))) {
    LogError(kQueryFacility, "VFileManagerQueryResults unable to call Count");
    return 0;
  }
  // The engine counts unsigned and the script face signed. The cap keeps a count above INT32_MAX
  // from turning negative: 3000000000 becomes 2147483647.
  return static_cast<std::int32_t>(std::min<std::uint32_t>(count, INT32_MAX));
}

// The index is not checked here. A negative one wraps, so -1 is asked for as 4294967295, and the
// engine has to refuse it.
std::shared_ptr<VFileManagerQueryResult> VFileManagerQueryResults::itemAtIndex(std::int32_t index) const {
  DIQelFileManagerQueryResult* result = nullptr;
  if (m_results == nullptr || Failed(m_results->GetItem(static_cast<std::uint32_t>(index), &result))) {
    LogError(kQueryFacility, "VFileManagerQueryResults unable to call Item");
    // A failing GetItem may still have set the pointer, and nothing else owns it yet. Deleting
    // null does nothing.
    delete result;
    return nullptr;
  }
  if (result == nullptr) return nullptr;
  return std::make_shared<VFileManagerQueryResult>(std::unique_ptr<DIQelFileManagerQueryResult>(result));
}

// ---- VFileManagerQueryResult

VFileManagerQueryResult::VFileManagerQueryResult(std::unique_ptr<DIQelFileManagerQueryResult> result)
    : m_result(std::move(result)) {}

VFileManagerQueryResult::~VFileManagerQueryResult() = default;

const ScriptClass& VFileManagerQueryResult::scriptClass() const { return kResultClass; }

std::optional<std::string> VFileManagerQueryResult::filePath() const {
  WideStrArrayHolder path;
  if (m_result == nullptr || Failed(m_result->GetPath(path.receive()))) {
    LogError(kQueryFacility, "VFileManagerQueryResult unable to get FilePath");
    return std::nullopt;
  }
  if (path.get() == nullptr) return std::nullopt;
  return Utf8Of(path);
}

// ---- VVestamarFile

std::shared_ptr<VVestamarFile> VVestamarFile::fileAtPath(const std::string& path) {
  const dtp::LibraryDocument read = dtp::ReadLibraryDocument(path, dtp::PlainXml::kAccepted);
  // Tested ahead of the general failure so that the log can show the signature that was found; the
  // other failures carry their cause in `reason`.
  if (read.failure == dtp::LibraryDocument::Failure::kUnrecognised) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, kFileFacility, "VVestamarFile unrecognized signature (%d). Path: %s",
                 dtp::SignedSignature(read.signature), path.c_str());
    return nullptr;
  }
  if (!read.ok()) {
    LogError(kFileFacility, "VVestamarFile could not read " + path + ": " + read.reason);
    return nullptr;
  }
  XmlDom::XmlDocument document = XmlDom::ParseXmlBytes(read.bytes.data(), static_cast<int>(read.bytes.size()));
  // A document without a root element counts as unparsed. The file object is made only after this
  // test, so what fileAtPath returns has a document with a root.
  if (document.IsNull() || document.GetDocumentElement().IsNull()) {
    LogError(kFileFacility, "VVestamarFile could not parse the XML of " + path);
    return nullptr;
  }
  auto file = std::make_shared<VVestamarFile>(path);
  file->setXmlDocument(std::make_shared<VXmlDocument>(std::move(document)));
  return file;
}

// ---- VDataFileManager

const std::shared_ptr<VDataFileManager>& VDataFileManager::sharedInstance() {
  static const auto* const instance =
      new std::shared_ptr<VDataFileManager>(std::make_shared<VDataFileManager>(defaultFolder()));
  return *instance;
}

std::filesystem::path VDataFileManager::defaultFolder() {
  return platform::Folders::dataRoot() / "Common" / "DataFiles";
}

const ScriptClass& VDataFileManager::scriptClass() const { return kDataFileManagerClass; }

// Turns a category from a script into a path and proves that it lies below folder_. The folder
// need not exist: weakly_canonical accepts a missing tail, and the caller then finds nothing to
// list.
std::optional<std::filesystem::path> VDataFileManager::categoryFolder(const std::string& category) const {
  namespace fs = std::filesystem;
  // System calls end a path at the first NUL, so a name containing one could be checked as one
  // path and opened as another.
  if (category.empty() || category.find('\0') != std::string::npos) return std::nullopt;
  const fs::path relative(category);
  // Joining with an absolute path discards the left side: "/base" / "/other" is "/other".
  if (relative.has_root_path()) return std::nullopt;
  std::error_code error;
  const fs::path base = fs::weakly_canonical(folder_, error);
  if (error) return std::nullopt;
  const fs::path folder = fs::weakly_canonical(folder_ / relative, error);
  if (error) return std::nullopt;
  // Strictly below the base, after links and ".." are resolved.
  const auto [baseEnd, folderAt] = std::mismatch(base.begin(), base.end(), folder.begin(), folder.end());
  // The paths are compared element by element, not as text. With the base /r/DataFiles, "Styles"
  // passes; "../Other" stops at the DataFiles element and is refused, and so is "../DataFiles2",
  // which a comparison of characters would let through. If the folder runs out together with the
  // base, it is the base itself and is refused too.
  if (baseEnd != base.end() || folderAt == folder.end()) return std::nullopt;
  return folder;
}

// Nothing is cached: each call lists the folder and parses its files again, so the cost grows with
// the folder and changes on disk show up in the next list.
std::shared_ptr<VDataFiles> VDataFileManager::dataFilesForCategory(const std::string& category) const {
  namespace fs = std::filesystem;
  std::vector<std::shared_ptr<VVestamarFile>> files;
  const std::optional<fs::path> folder = categoryFolder(category);
  if (!folder) {
    LogError(kDataFilesFacility, "VDataFileManager refused a category outside the data files: " + category);
    return std::make_shared<VDataFiles>(std::move(files));
  }
  std::vector<std::string> names;
  std::error_code error;
  // The error_code forms do not throw. A folder that is missing or cannot be opened ends the loop
  // at once, and an error on the way keeps the names gathered so far.
  for (fs::directory_iterator entry(*folder, error), end; !error && entry != end; entry.increment(error))
    names.push_back(entry->path().filename().string());
  // By name, so that "the first" of two files is the same on every disk.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    // Files that do not load leave no gap. If the second of three fails, the third gets index 1
    // and the count is 2.
    if (auto file = VVestamarFile::fileAtPath((*folder / name).string())) files.push_back(std::move(file));
  }
  return std::make_shared<VDataFiles>(std::move(files));
}

// ---- VDataFiles, VDataFile

const ScriptClass& VDataFiles::scriptClass() const { return kDataFilesClass; }

std::shared_ptr<VDataFile> VDataFiles::itemAtIndex(std::size_t index) const {
  // at() throws std::out_of_range for a bad index. Each call makes a new wrapper, but wrappers for
  // one index share the same file and parsed document.
  return std::make_shared<VDataFile>(fileArray_.at(index));
}

std::shared_ptr<VDataFile> VDataFiles::itemWithName(const std::string& name) const {
  // Names are compared exactly, case included, and the order set by dataFilesForCategory decides
  // between files that carry the same name.
  for (const auto& file : fileArray_) {
    if (DocumentName(*file) == name) return std::make_shared<VDataFile>(file);
  }
  return nullptr;
}

const ScriptClass& VDataFile::scriptClass() const { return kDataFileClass; }

}  // namespace bridge
