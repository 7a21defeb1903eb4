/*
 * Maps feature names to the class and XML element that describe them, and holds the feature
 * objects already made. EnterBuiltIns and ReadFeatureLists fill the table, the latter from data
 * type files found through the file manager. A new feature goes through Create, Prepare and Keep
 * under one name, after which HandOut finds it among the created ones. Once a feature exists, its
 * table entry is no longer updated from the lists. Unreadable files are traced and skipped, while
 * running out of memory is passed on.
 */
#include "library/system/feature_table.h"

#include <exception>
#include <new>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/file_manager.h"
#include "core/interfaces/library.h"
#include "core/log/loglib.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "files/dtp/data_type_file.h"
#include "files/input/file.h"
#include "files/io/describe_load_error.h"
#include "files/xml/parse_xml_file.h"

namespace LibrarySystem {
namespace {

constexpr char kLogCategory[] = "LibrarySystem";

// A missing attribute gives a null string, so missing and empty attributes look the same to the
// callers.
std::string TextOf(const XmlDom::XmlString& text) { return text.IsNull() ? std::string() : text.chars(); }

}  // namespace

// A null element stands for each kind of unusable file, so the caller has one case to test. A null
// expectedRoot accepts any root name.
XmlDom::XmlElement GetRootElementFromFile(const std::string& path, const char* expectedRoot) {
  XmlDom::XmlDocument document;
  try {
    DataTypeFile file(path.c_str());
    input::File& entry = file.mainEntry();
    // An empty entry gives the null element without a trace.
    if (entry.length() == 0) return XmlDom::XmlElement();
    document = ParseWholeDataDocument(entry);
  } catch (const std::bad_alloc&) {
    // Lack of memory says nothing about the file, so it must not be traced and skipped like a bad
    // one by the handler below.
    throw;
  } catch (...) {
    LOGLIB_TRACE(kLogCategory, " LibrarySystem Error reading document for "
                                   << path << " : expected a data type file: " << io::DescribeCurrentLoadError());
    return XmlDom::XmlElement();
  }
  XmlDom::XmlElement root = document.GetDocumentElement();
  if (root.IsNull()) {
    LOGLIB_TRACE(kLogCategory, " LibrarySystem Error reading document for " << path);
    return root;
  }
  const std::string name = TextOf(root.GetTagName());
  if (expectedRoot != nullptr && name != expectedRoot) {
    LOGLIB_TRACE(kLogCategory, " has root element as" << name << "should be " << expectedRoot);
    return XmlDom::XmlElement();
  }
  return root;
}

FeatureTable::~FeatureTable() = default;

void FeatureTable::EnterBuiltIns() {
  // Built-ins have no XML element, and Prepare treats both by name without looking for one. The
  // assignment replaces an entry already in the table under that name.
  table_[kFileManagerFeature] = FeatureInfo{CLSID_FileManager_QelFileManager, XmlDom::XmlElement()};
  table_[kPreferencesManagerFeature] = FeatureInfo{CLSID_Preferences_QelPreferencesManager, XmlDom::XmlElement()};
}

HRESULT FeatureTable::ReadFeatureLists(IQelFileManager& fileManager, const char16_t* category) {
  FileQueryRecord criteria;
  criteria.setText(kFileQueryCategory, WideStrDupOrThrow(category));
  FileQueryResults files;
  std::int32_t date = 0;
  const HRESULT hr = fileManager.GetFiles(FileQueryBit(kFileQueryCategory), &criteria, 0, FileQueryBit(kFileQueryPath),
                                          files.countSlot(), files.recordsSlot(), &date);
  // Done before the result is looked at, so the category text is cleared after a failed query too.
  criteria.clearTexts();
  // The test of hr inside the condition keeps a failed query from reading any records, and the
  // failure is returned below. A file without a usable root is passed over and the next one is
  // read.
  for (std::uint32_t i = 0; hr >= 0 && i < files.size(); ++i) {
    const char16_t* path = files[i].text(kFileQueryPath);
    if (path == nullptr) continue;
    const std::string utf8 = UnicodeRangeToUTF8(path, path + std::char_traits<char16_t>::length(path));
    const XmlDom::XmlElement root = GetRootElementFromFile(utf8, kFeatureListRoot);
    if (!root.IsNull()) ReadFeatureInfo(root);
  }
  return hr;
}

void FeatureTable::ReadFeatureInfo(const XmlDom::XmlElement& root) {
  // XPath counts from 1, so this takes the feature elements of the first features child of the
  // root. Any further features child is ignored.
  XmlDom::XmlNodeList features = root.SelectNodes(reinterpret_cast<const XmlDom::XChar*>("features[1]/feature"));
  for (XmlDom::XmlNode node = features.NextNode(); !node.IsNull(); node = features.NextNode()) {
    const XmlDom::XmlElement feature(node);
    const std::string name = TextOf(feature.GetAttribute("name"));
    if (name.empty()) {
      LOGLIB_TRACE(kLogCategory, "ReadFeatureInfo Element <feature> has no 'name' attribute.");
      continue;
    }
    const std::u16string key = unicode::Utf16(name);
    // The entry of a living feature stays as it was when the object was made.
    if (IsCreated(key)) {
      LOGLIB_TRACE(kLogCategory,
                   "ReadFeatureInfo Feature info for " << name << "not updated, as it has already been created.");
      continue;
    }
    // For a feature not yet created the last entry read wins: if two lists name the same feature,
    // the second replaces the first, built-ins included. A missing progid is stored as empty text
    // and makes Create fail later.
    table_[key] = FeatureInfo{TextOf(feature.GetAttribute("progid")), feature};
  }
}

const FeatureInfo* FeatureTable::Find(const std::u16string& name) const {
  const auto found = table_.find(name);
  return found == table_.end() ? nullptr : &found->second;
}

bool FeatureTable::HandOut(const std::u16string& name, IUnknown* parent, InterfaceId iid, void** out) {
  const auto found = created_.find(name);
  // False means that the feature has not been made yet and leaves the output untouched. A feature
  // that exists but cannot be handed out throws instead.
  if (found == created_.end()) return false;
  ThrowIfFailed(found->second.agent->GetChild(parent, iid, out));
  return true;
}

std::unique_ptr<IUnknown> FeatureTable::Create(const std::u16string& name, const FeatureMessages& messages) const {
  const FeatureInfo* info = Find(name);
  // An unknown name and an entry without a class id fail alike, without the trace that a failed
  // creation gets below.
  if (info == nullptr || info->progId.empty()) ThrowResult(E_FAIL);
  std::unique_ptr<IUnknown> object;
  try {
    object.reset(CreateObjectByName(GetClassRegistry(), info->progId.c_str()));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    object.reset();  // a constructor that failed: logged below
  }
  if (object == nullptr) {
    LOGLIB_TRACE(kLogCategory, messages.invalidFeature);
    ThrowResult(E_FAIL);
  }
  return object;
}

void FeatureTable::Prepare(const std::u16string& name, IUnknown& object, IUnknown* parent,
                           const FeatureMessages& messages) const {
  if (name == kFileManagerFeature || name == kPreferencesManagerFeature) {
    if (name == kFileManagerFeature) {
      IQelFileManagerCache* cache = nullptr;
      ThrowIfFailed(QueryInterfaceAs(&object, &cache));
      // A successful query may still give no pointer, so both are checked before the cache folder
      // is set up.
      if (cache == nullptr) ThrowResult(E_FAIL);
      ThrowIfFailedSeeLog(cache->InitCacheFolder());
    }
    // Both set their root folder when made; they only have to be able to.
    IQelHasRootFolderInit* root = nullptr;
    ThrowIfFailed(QueryInterfaceAs(&object, &root));
    return;
  }
  IQelFeatureInit* init = InterfaceCast<IQelFeatureInit>(&object);
  // A feature without this interface is traced but not refused, so it can still be kept and handed
  // out.
  if (init == nullptr) {
    LOGLIB_TRACE(kLogCategory, messages.noFeatureInit);
    return;
  }
  // Find is not tested for null: the name must be in the table, which Create has already required
  // for the same name. The call needs a changeable element, hence the local one.
  XmlDom::XmlElement element = Find(name)->element;
  init->InitializeFeature(parent, &element);  // its answer is the feature's own affair
}

// Takes ownership of the object. If it offers no cycle agent, it is destroyed by the throw, and
// nothing is entered under the name.
void FeatureTable::Keep(const std::u16string& name, std::unique_ptr<IUnknown> object, IUnknown* parent,
                        InterfaceId iid, void** out, const FeatureMessages& messages) {
  IQelCycleChild* child = InterfaceCast<IQelCycleChild>(object.get());
  void* agent = nullptr;
  if (child == nullptr || child->GetAgent(IID_IQelCycleChildAgent, &agent) < 0 || agent == nullptr) {
    LOGLIB_TRACE(kLogCategory, messages.cannotAttach);
    ThrowResult(E_FAIL);
  }
  Created created{std::move(object), std::unique_ptr<IQelCycleChildAgent>(static_cast<IQelCycleChildAgent*>(agent))};
  // A feature made meanwhile under the same name (by re-entry) stays.
  auto [entry, inserted] = created_.emplace(name, std::move(created));
  // The entry is already stored at this point, so a failure here leaves the feature created, and
  // HandOut can offer it again.
  ThrowIfFailed(entry->second.agent->GetChild(parent, iid, out));
}

}  // namespace LibrarySystem
