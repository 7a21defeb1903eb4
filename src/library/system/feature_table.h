// The features of a library system or library user: the table of what can
// be made (the two built-in features and those of the feature lists), and
// the features made so far with their agents.
//
// Feature lists are data files whose main entry holds
//   <qel-library-features><features>
//     <feature name="Name" progid="Component.Class" .../>
//   </features></qel-library-features>
// Only the first <features> element counts; a <feature> without a name is
// skipped; the whole <feature> element goes to the feature when it is made.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/interfaces/component_links.h"
#include "core/interfaces/unknown.h"
#include "core/xml/xml_dom.h"

class IQelFileManager;

namespace LibrarySystem {

inline constexpr char16_t kFileManagerFeature[] = u"FileManager";
inline constexpr char16_t kPreferencesManagerFeature[] = u"PreferencesManager";
inline constexpr char kFeatureListRoot[] = "qel-library-features";

// The document element of a data file's main entry when it is named
// `expectedRoot` (any name when that is null). Null, and logged, when the
// file cannot be opened or read or its root has another name; null without a
// line for an empty entry.
XmlDom::XmlElement GetRootElementFromFile(const std::string& path, const char* expectedRoot);

struct FeatureInfo {
  std::string progId;          // kept whole, whatever its length
  XmlDom::XmlElement element;  // its <feature> element; null for the built-ins
};

// The log texts of one kind of maker.
struct FeatureMessages {
  const char* invalidFeature;  // the ProgID made nothing
  const char* cannotAttach;    // the feature gave no agent
  const char* noFeatureInit;   // the feature cannot take its <feature> element
};

class FeatureTable {
 public:
  FeatureTable() = default;
  FeatureTable(const FeatureTable&) = delete;
  FeatureTable& operator=(const FeatureTable&) = delete;
  ~FeatureTable();

  // Held across a whole look-up or creation (recursive: making the file
  // manager opens the preferences manager first). Search threads open
  // features, the volume manager above all, while the main thread does.
  std::recursive_mutex& Mutex() { return mutex_; }

  bool InfoRead() const { return infoRead_; }
  void SetInfoRead() { infoRead_ = true; }

  // Enters "FileManager" and "PreferencesManager".
  void EnterBuiltIns();
  // Reads the feature lists the file manager catalogues under `category`;
  // answers GetFiles' result.
  HRESULT ReadFeatureLists(IQelFileManager& fileManager, const char16_t* category);
  // Enters the <feature> elements of a list's root. A feature already made
  // keeps its entry.
  void ReadFeatureInfo(const XmlDom::XmlElement& root);

  const FeatureInfo* Find(const std::u16string& name) const;
  bool IsCreated(const std::u16string& name) const { return created_.count(name) != 0; }

  // Hands out a feature made before, its parent set to `parent`; false when
  // it was not made yet. A failure of the agent is thrown.
  bool HandOut(const std::u16string& name, IUnknown* parent, InterfaceId iid, void** out);
  // Makes the named feature by its ProgID. E_FAIL is thrown (and logged when
  // creation failed) when it cannot be had: no entry, an empty or unknown
  // ProgID.
  std::unique_ptr<IUnknown> Create(const std::u16string& name, const FeatureMessages& messages) const;
  // Readies a new feature before it is kept: the file manager sets up its
  // cache folder; a listed feature receives its parent and <feature> element
  // (one that cannot take them is logged and used all the same). Failures of
  // the built-ins are thrown.
  void Prepare(const std::u16string& name, IUnknown& object, IUnknown* parent, const FeatureMessages& messages) const;
  // Keeps the new feature with its agent and hands it out. E_FAIL is thrown
  // (logged) when it gives no agent; nothing is kept then.
  void Keep(const std::u16string& name, std::unique_ptr<IUnknown> object, IUnknown* parent, InterfaceId iid,
            void** out, const FeatureMessages& messages);

 private:
  struct Created {
    std::unique_ptr<IUnknown> object;
    std::unique_ptr<IQelCycleChildAgent> agent;
  };

  std::map<std::u16string, FeatureInfo> table_;
  std::map<std::u16string, Created> created_;
  bool infoRead_ = false;
  std::recursive_mutex mutex_;
};

}  // namespace LibrarySystem
