// The library's pericope sets for pages (Application.PericopeSets) and for
// the guide and home pages' passage look-up:
//
//   var found = Application.PericopeSets.FindReferenceInAllSets('bible.43.3', 15, '');
//   for (var i = 0; i < found.Count; ++i) found.Item(i).Title;
//
// - `VPericopeSets`: every set (FindDataType, FindReferenceInAllSets, Item),
//   and, hidden from scripts, the title search of the front end's pages;
// - `VPericopeSet`: one set by name (FindReference);
// - `VPericopes`: a result list (Count, Item);
// - `VPericope`: Title, Reference, PericopeSetName, PericopeSetIndex.
//
// Each wrapper owns one engine object and asks it again at every read; it
// keeps the engine objects that made its own alive (the collection, the
// list), not their wrappers. The searches over all sets cover the sets there
// were when the collection was made. A failed engine call is logged
// (facility "Pericope") and answers null, an empty list or -1; a missing
// argument or a negative count fails the parameter check. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "frontend/bridge.h"
#include "platform/script_value.h"

class DIQelPericope;
class DIQelPericopeSet;
class DIQelPericopes;
class IUnknown;
class VStrings;

namespace LibraryTools {
class CQelPericopeSets;
}

namespace bridge {

class VPericope;
class VPericopes;
class VPericopeSet;

class VPericopeSets final : public platform::ScriptHostObject, public PericopeSets {
 public:
  // The one collection over the library's sets, made at the first call.
  static const std::shared_ptr<VPericopeSets>& sharedInstance();
  // Over the engine's collection (null: every call is logged and answers
  // nothing); asks it for its sets' names now.
  explicit VPericopeSets(std::shared_ptr<LibraryTools::CQelPericopeSets> engine);
  ~VPericopeSets() override;

  const platform::ScriptClass& scriptClass() const override;

  // The names of the sets of the data type (with subtypes: also its
  // subtypes'); an empty list, never null.
  std::shared_ptr<VStrings> findDataType(const std::string& dataType, bool includeSubtypes);
  // Null when there is no set of that name.
  std::shared_ptr<VPericopeSet> itemNamed(const std::string& pericopeSetName);

  // PericopeSets: each answers a VPericopes.
  std::shared_ptr<platform::ScriptHostObject> findReferenceInAllSets(const std::string& reference,
                                                                     std::int32_t maxResults,
                                                                     const std::string& compareType) override;
  std::shared_ptr<platform::ScriptHostObject> matchTitleInAllSets(const std::string& title, std::int32_t maxResults,
                                                                  std::int32_t minimumScore,
                                                                  const std::string& matchType) override;

 private:
  std::shared_ptr<LibraryTools::CQelPericopeSets> m_pericopeSets;
  // The names of every set, as the engine's string list the searches take.
  std::shared_ptr<IUnknown> m_pericopeSetStrings;
};

class VPericopeSet final : public platform::ScriptHostObject {
 public:
  explicit VPericopeSet(std::shared_ptr<DIQelPericopeSet> set) : m_pericopeSet(std::move(set)) {}
  const platform::ScriptClass& scriptClass() const override;

  std::shared_ptr<VPericopes> findReference(const std::string& reference, std::int32_t maxResults,
                                            const std::string& compareType);

 private:
  std::shared_ptr<DIQelPericopeSet> m_pericopeSet;
};

class VPericopes final : public platform::ScriptHostObject {
 public:
  explicit VPericopes(std::shared_ptr<DIQelPericopes> pericopes) : m_pericopes(std::move(pericopes)) {}
  const platform::ScriptClass& scriptClass() const override;

  // Asked of the engine at every call; 0 (logged) when it cannot tell.
  std::int32_t count() const;
  // A new object at each call; null for an index without a pericope. A
  // negative index fails the parameter check.
  std::shared_ptr<VPericope> itemAtIndex(std::int32_t index) const;

 private:
  std::shared_ptr<DIQelPericopes> m_pericopes;
};

class VPericope final : public platform::ScriptHostObject {
 public:
  explicit VPericope(std::shared_ptr<DIQelPericope> pericope) : m_pericope(std::move(pericope)) {}
  const platform::ScriptClass& scriptClass() const override;

  // Each none when the engine gives none.
  std::optional<std::string> title() const;
  std::optional<std::string> reference() const;
  std::optional<std::string> pericopeSetName() const;
  // The place in its set; -1 when the engine gives none.
  std::int32_t index() const;

 private:
  std::shared_ptr<DIQelPericope> m_pericope;
};

}  // namespace bridge
