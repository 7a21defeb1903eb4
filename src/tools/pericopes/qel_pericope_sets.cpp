/*
 * Answers queries about pericope sets from one in-memory table keyed by set name. The collection
 * fills that table in PrepareCollection, which its counting, indexing and search operations run
 * first, while GetItemByName and GetName take the table as last built. A set holds just a
 * collection pointer and a name, so a rebuild changes what it reports; lists and pericopes carry
 * copies of their records. A search on one set goes through the collection with a one-name list.
 * New objects stay in a unique_ptr until they are handed out, so an exception on the way frees
 * them.
 */
#include "tools/pericopes/qel_pericope_sets.h"

#include <memory>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/component_links.h"
#include "core/log/loglib.h"
#include "tools/common/component_hand_out.h"
#include "core/time/iso8601.h"
#include "core/unicode/utf8.h"
#include "diesel/xml/template_xml.h"
#include "files/dtp/data_type_file.h"
#include "files/xml/parse_xml_file.h"
#include "library/common_components.h"
#include "tools/pericopes/pericope_set_loader.h"

namespace LibraryTools {

namespace {

// An object created through one of these ids has no collection until Attach is called. A set in
// that state ends in E_FAIL wherever it needs its record or its title.
const ClassRegistration<CQelPericopeSets> kRegisterSets(CLSID_LibraryTools_QelPericopeSets);
const ClassRegistration<CQelPericopeSet> kRegisterSet(CLSID_LibraryTools_QelPericopeSet);
const ClassRegistration<CQelPericopes> kRegisterList(CLSID_LibraryTools_QelPericopes);
const ClassRegistration<CQelPericope> kRegisterPericope(CLSID_LibraryTools_QelPericope);

// Every operation's frame: a null out pointer answers E_POINTER, anything
// thrown inside E_OUTOFMEMORY or E_FAIL.
template <class Out, class Body>
HRESULT Guarded(Out* out, Body&& body) {
  if (out == nullptr) return E_POINTER;
  *out = {};
  // Bodies may return nothing or an HRESULT of their own, such as S_FALSE. The out value was
  // cleared above, so a body that finds nothing can just return.
  return MethodFrame(body);
}

// Callers get a copy, so their text does not depend on a table record that the next rebuild drops.
char16_t* NewText(const unicode::ustring& text) { return WideStrDupOrThrow(text.c_str()); }

// The names an IQelStrings holds, in its order.
std::vector<unicode::ustring> NamesOf(IUnknown& list) {
  auto* strings = InterfaceCast<IQelStrings>(&list);
  if (strings == nullptr) ThrowResult(E_NOINTERFACE);
  std::uint32_t count = 0;
  ThrowIfFailed(strings->GetCount(&count));
  WideStrListHolder texts;
  ThrowIfFailed(strings->GetStrings(0, count, texts.textsSlot(), texts.countSlot()));
  std::vector<unicode::ustring> names;
  // The loop runs to the size the holder reports, not to the count asked for. A null entry becomes
  // an empty name, which keeps the positions aligned with the list.
  for (std::uint32_t i = 0; i < texts.size(); ++i) names.emplace_back(texts[i] != nullptr ? texts[i] : u"");
  return names;
}

// A new object of a registered class, owned until handed out.
std::unique_ptr<IUnknown> Create(const char* progId) {
  std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), progId));
  if (!object) ThrowResult(E_FAIL);
  return object;
}

// The name is not checked against the table here; an unknown one shows up later as E_FAIL from
// Record. A null parent leaves the parent unset, as CQelPericope::PericopeSet wants.
std::unique_ptr<IUnknown> NewSet(CQelPericopeSets* collection, const unicode::ustring& name, IUnknown* parent) {
  auto set = std::make_unique<CQelPericopeSet>();
  if (parent != nullptr) SetParentOf(*set, parent);
  set->Attach(collection, name);
  return std::unique_ptr<IUnknown>(static_cast<IUnknown*>(set.release()));
}

std::unique_ptr<IUnknown> NamesList(const std::vector<unicode::ustring>& names) {
  std::unique_ptr<IUnknown> list = Create(CLSID_Utility_QelStrings);
  auto* strings = InterfaceCast<IQelStrings>(list.get());
  if (strings == nullptr) ThrowResult(E_NOINTERFACE);
  // These pointers lead into the strings of `names`, which must stay alive and unchanged until
  // SetStrings returns.
  std::vector<const char16_t*> texts;
  for (const auto& name : names) texts.push_back(name.c_str());
  ThrowIfFailed(strings->SetStrings(0, 0, static_cast<std::uint32_t>(texts.size()), texts.data()));
  return list;
}

}  // namespace

// ---- the collection ------------------------------------------------------

CQelPericopeSets::CQelPericopeSets() = default;
CQelPericopeSets::~CQelPericopeSets() = default;

// Both pointers are borrowed and must stay valid while the collection is in use; null selects the
// shared manager. Setting them does not force a rebuild, because PrepareCollection compares just
// the catalogue's stamp, so call this before the first use.
void CQelPericopeSets::UseSources(IQelFileManager* fileManager, IUnknown* dataTypes) {
  fileManager_ = fileManager;
  dataTypes_ = dataTypes;
}

const std::u16string* CQelPericopeSets::PathOf(const unicode::ustring& name) const {
  return map_.PathOf(std::u16string(name.c_str(), name.size()));
}

// Brings the catalogue map up to date, then reloads every catalogued set if the map's load stamp
// differs from the one of the last build. A rebuild invalidates references into the table,
// including those from Record.
void CQelPericopeSets::PrepareCollection() {
  IQelFileManager* fileManager = fileManager_ != nullptr ? fileManager_ : GetFileManager();
  if (fileManager == nullptr) ThrowResult(E_FAIL);
  map_.EnsureLoaded(fileManager);
  map_.RefreshIfChanged(*fileManager);
  // The stamps are compared for equality, not order, so a stamp that moves backwards causes a
  // rebuild too. Before the first build lastBuild_ is empty and the test fails.
  if (lastBuild_ && *lastBuild_ == map_.LastLoad()) return;

  IUnknown* dataTypes = dataTypes_ != nullptr ? dataTypes_ : GetDataTypeManager();
  if (dataTypes == nullptr) ThrowResult(E_FAIL);
  // Read once and kept for the life of the collection, so later edits to the file have no effect
  // here. A list given through UseExcludedGuids beforehand keeps the file from being read.
  if (!excludedGuids_) excludedGuids_ = ReadExcludedSetGuids(ExcludedSetGuidsFile());

  // Clearing drops the sets that have left the catalogue. It comes after the manager checks, so a
  // missing manager leaves the old table in place.
  table_.clear();
  for (const auto& [name, path] : map_.Names()) {
    std::optional<LoadedPericopeSet> loaded;
    try {
      loaded = LoadPericopeSet(unicode::Utf8(path), *dataTypes, *excludedGuids_);
    } catch (const PericopeSetFormatError& error) {
      LOGLIB_EVENT("PericopeSets", "PericopeSets: " << unicode::Utf8(path) << " ignored: " << error.description());
      continue;
    }
    // The key is the name from the loaded set, not the catalogue's. If two files give the same
    // name, the later one replaces the earlier.
    if (loaded) table_[loaded->name] = std::move(loaded->record);
  }
  // Set last on purpose: a build cut short by an exception does not record its stamp, so the next
  // call builds again.
  lastBuild_ = map_.LastLoad();
}

// The list takes over the records themselves, so a later rebuild of the table does not alter a
// list already given out.
void* CQelPericopeSets::NewList(std::vector<PericopeRecord> records, IUnknown* parent) {
  auto list = std::make_unique<CQelPericopes>();
  if (parent != nullptr) SetParentOf(*list, parent);
  list->Attach(this, std::move(records));
  return HandOut(std::unique_ptr<IUnknown>(static_cast<IUnknown*>(list.release())), IID_DIQelPericopes);
}

HRESULT CQelPericopeSets::Application(void** application) {
  return Guarded(application, [&] { return GetApplication(IID_IUnknown, application); });
}

HRESULT CQelPericopeSets::Parent(void** parent) {
  return Guarded(parent, [&] { return GetParent(IID_IUnknown, parent); });
}

HRESULT CQelPericopeSets::Count(std::uint32_t* count) {
  return Guarded(count, [&] {
    PrepareCollection();
    *count = static_cast<std::uint32_t>(table_.size());
  });
}

HRESULT CQelPericopeSets::Item(const ScriptTaggedValue& which, void** set) {
  return Guarded(set, [&] {
    PrepareCollection();
    if (which.tag == ScriptTaggedValue::kText) {
      // A null or unknown name leaves the result null without raising an error, and so does a
      // position past the end below.
      if (which.text != nullptr && table_.count(which.text) != 0)
        *set = HandOut(NewSet(this, which.text, this), IID_DIQelPericopeSet);
      return;
    }
    // Positions count from 0 in table order. A negative integer wraps to a large one, so -1
    // becomes 4294967295 and fails the range test.
    const auto position = static_cast<std::uint32_t>(which.integer);
    if (which.tag != ScriptTaggedValue::kInteger || position >= table_.size()) return;
    *set = HandOut(NewSet(this, std::next(table_.begin(), position)->first, this), IID_DIQelPericopeSet);
  });
}

HRESULT CQelPericopeSets::Enumerator(void** enumerator) {
  if (enumerator != nullptr) *enumerator = nullptr;
  return E_NOTPROVIDED;
}

HRESULT CQelPericopeSets::LastChangeText(char16_t** text) {
  return Guarded(text, [&] {
    PrepareCollection();
    *text = NewText(FormatIsoDateTime(map_.LastLoad(), 5));
  });
}

HRESULT CQelPericopeSets::FindDataType(const char16_t* dataType, bool includeSubtypes, void** names) {
  return Guarded(names, [&] {
    PrepareCollection();
    const unicode::ustring type(dataType != nullptr ? dataType : u"");
    *names = HandOut(NamesList(FindDataTypeNames(table_, type, includeSubtypes)), IID_DIQelStrings);
  });
}

HRESULT CQelPericopeSets::MatchTitle(IUnknown* names, const char16_t* title, std::uint32_t maximum,
                                     std::uint32_t minimumScore, const char16_t* matchType, void** pericopes) {
  // Cleared before the checks, so the caller sees null even when `names` is the pointer that is
  // missing.
  if (pericopes != nullptr) *pericopes = nullptr;
  if (pericopes == nullptr || names == nullptr) return E_POINTER;
  return MethodFrame([&] {
    PrepareCollection();
    // The text "full" alone turns exact matching on; null or any other text leaves it off.
    const bool exact = matchType != nullptr && unicode::ustring(matchType) == unicode::ustring(u"full");
    auto records = MatchTitleRecords(table_, NamesOf(*names), title != nullptr ? title : u"", maximum,
                                     minimumScore, exact);
    *pericopes = NewList(std::move(records), this);
  });
}

HRESULT CQelPericopeSets::FindReference(IUnknown* names, const char16_t* reference, std::uint32_t /*maximum*/,
                                        const char16_t* compareType, void** pericopes) {
  if (pericopes != nullptr) *pericopes = nullptr;
  if (pericopes == nullptr || names == nullptr) return E_POINTER;
  return MethodFrame([&] {
    PrepareCollection();
    auto records = FindReferenceRecords(table_, NamesOf(*names), reference != nullptr ? reference : u"",
                                        CompareCodeFromText(compareType));
    // The list's parent is the collection's own parent.
    void* parent = nullptr;
    // The result is not looked at: if no parent comes back, the pointer stays null and NewList
    // sets none.
    GetParent(IID_IUnknown, &parent);
    *pericopes = NewList(std::move(records), static_cast<IUnknown*>(parent));
  });
}

HRESULT CQelPericopeSets::GetItemByName(const char16_t* name, IUnknown** set) {
  // There is no PrepareCollection here, so before the first build the table is empty and every
  // name answers S_FALSE. The caller owns the returned object.
  return Guarded(set, [&]() -> HRESULT {
    if (name == nullptr || table_.count(name) == 0) return S_FALSE;
    *set = NewSet(this, name, this).release();
    return S_OK;
  });
}

HRESULT CQelPericopeSets::GetName(std::uint32_t position, char16_t** name) {
  return Guarded(name, [&]() -> HRESULT {
    if (position < table_.size()) *name = NewText(std::next(table_.begin(), position)->first);
    // The code is the same with or without a name, so callers must test the pointer. With three
    // sets, positions 0 to 2 give a text and 3 gives null.
    return S_FALSE;
  });
}

// ---- one set -------------------------------------------------------------

const PericopeSetRecord& CQelPericopeSet::Record() const {
  if (collection_ == nullptr) ThrowResult(E_FAIL);
  // Looked up on each call because a rebuild may have dropped the set, which then gives E_FAIL.
  // Use the returned reference before anything can run PrepareCollection again.
  const auto found = collection_->Table().find(name_);
  if (found == collection_->Table().end()) ThrowResult(E_FAIL);
  return found->second;
}

// Titles are not in the table: each call opens the set's file and parses its document again. A set
// without a catalogue path fails, but one without metadata returns a null element, which Title and
// SortAs turn into empty text.
XmlDom::XmlElement CQelPericopeSet::TitleElement(const char16_t* language) const {
  if (collection_ == nullptr) ThrowResult(E_FAIL);
  const std::u16string* path = collection_->PathOf(name_);
  if (path == nullptr) ThrowResult(E_FAIL);
  DataTypeFile file(unicode::Utf8(*path).c_str());
  const XmlDom::XmlDocument document = ParseWholeDataDocument(file.mainEntry());
  if (document.IsNull()) ThrowResult(E_FAIL);
  const XmlDom::XmlNode metadata = document.GetDocumentElement().SelectSingleNode("metadata");
  if (metadata.IsNull()) return {};
  XmlDom::XmlNodeList titles = metadata.SelectNodes("title");
  return MatchLanguage(language, titles);
}

std::unique_ptr<IUnknown> CQelPericopeSet::OneNameList() const { return NamesList({name_}); }

HRESULT CQelPericopeSet::Application(void** application) {
  return Guarded(application, [&] { return GetApplication(IID_IUnknown, application); });
}

HRESULT CQelPericopeSet::Parent(void** parent) {
  // The result of GetParent is dropped, so callers must test the pointer rather than rely on the
  // code.
  return Guarded(parent, [&] { GetParent(IID_IUnknown, parent); });
}

HRESULT CQelPericopeSet::Name(char16_t** name) { return GetName(name); }

HRESULT CQelPericopeSet::Title(const char16_t* language, char16_t** title) {
  return Guarded(title, [&] {
    const XmlDom::XmlElement element = TitleElement(language);
    *title = NewText(element.IsNull() ? unicode::ustring() : XmlStringToText(element.GetText()));
  });
}

HRESULT CQelPericopeSet::SortAs(const char16_t* language, char16_t** sortAs) {
  return Guarded(sortAs, [&] {
    const XmlDom::XmlElement element = TitleElement(language);
    *sortAs = NewText(element.IsNull() ? unicode::ustring() : XmlStringToText(element.GetAttribute("sort-as")));
  });
}

HRESULT CQelPericopeSet::Metadata(void** metadata) {
  // SetOwner takes an interface id with the pointer, so the pointer must be this object's
  // IQelHasMetadata base; with several bases, their addresses can differ.
  IQelHasMetadata* self = this;
  return Guarded(metadata, [&, self] {
    std::unique_ptr<IUnknown> wrapper = Create(CLSID_Utility_QelMetadata);
    auto* owner = InterfaceCast<IQelHasOwnerInit>(wrapper.get());
    if (owner == nullptr) ThrowResult(E_NOINTERFACE);
    ThrowIfFailed(owner->SetOwner(IID_IQelHasMetadata, self));
    *metadata = HandOut(std::move(wrapper), IID_DIQelMetadata);
  });
}

HRESULT CQelPericopeSet::Baggage(void** baggage) {
  IQelHasBaggage* self = this;
  return Guarded(baggage, [&, self] {
    std::unique_ptr<IUnknown> wrapper = Create(CLSID_Utility_QelBaggage);
    auto* owner = InterfaceCast<IQelHasOwnerInit>(wrapper.get());
    if (owner == nullptr) ThrowResult(E_NOINTERFACE);
    ThrowIfFailed(owner->SetOwner(IID_IQelHasBaggage, self));
    *baggage = HandOut(std::move(wrapper), IID_DIQelBaggage);
  });
}

HRESULT CQelPericopeSet::DataType(char16_t** dataType) {
  return Guarded(dataType, [&] { *dataType = NewText(Record().dataTypeName); });
}

HRESULT CQelPericopeSet::Pericopes(InterfaceId iid, void** pericopes) {
  return Guarded(pericopes, [&] {
    auto list = std::make_unique<CQelPericopes>();
    SetParentOf(*list, static_cast<DIQelPericopeSet*>(this));
    // WholeSetRecords reads the table as it stands; nothing here refreshes it first.
    list->Attach(collection_, WholeSetRecords(name_, Record()));
    *pericopes = HandOut(std::unique_ptr<IUnknown>(static_cast<IUnknown*>(list.release())), iid);
  });
}

HRESULT CQelPericopeSet::MatchTitle(const char16_t* title, std::uint32_t maximum, std::uint32_t minimumScore,
                                    const char16_t* matchType, void** pericopes) {
  return Guarded(pericopes, [&] {
    if (collection_ == nullptr) ThrowResult(E_FAIL);
    const std::unique_ptr<IUnknown> names = OneNameList();
    // Passing through the collection refreshes the table before the search. It also makes the
    // collection, not this set, the parent of the resulting list.
    return collection_->MatchTitle(names.get(), title, maximum, minimumScore, matchType, pericopes);
  });
}

HRESULT CQelPericopeSet::FindReference(const char16_t* reference, std::uint32_t maximum,
                                       const char16_t* compareType, void** pericopes) {
  return Guarded(pericopes, [&] {
    if (collection_ == nullptr) ThrowResult(E_FAIL);
    const std::unique_ptr<IUnknown> names = OneNameList();
    // The list's parent here is the collection's own parent, as FindReference on the collection
    // sets it.
    return collection_->FindReference(names.get(), reference, maximum, compareType, pericopes);
  });
}

HRESULT CQelPericopeSet::GetName(char16_t** name) {
  return Guarded(name, [&] { *name = NewText(name_); });
}

// These answer without touching their out pointers, so a caller's variable keeps its earlier
// value.
HRESULT CQelPericopeSet::GetGuid(char16_t**) { return E_NOTPROVIDED; }
HRESULT CQelPericopeSet::GetVersion(std::int32_t*) { return E_NOTPROVIDED; }
HRESULT CQelPericopeSet::GetCreator(char16_t**) { return E_NOTPROVIDED; }
HRESULT CQelPericopeSet::GetOwnerName(char16_t**) { return E_NOTPROVIDED; }
HRESULT CQelPericopeSet::GetMetadataElement(InterfaceId, void**) { return E_NOTPROVIDED; }
HRESULT CQelPericopeSet::GetBaggageType(const char16_t*, std::int32_t*) { return E_NOTPROVIDED; }
HRESULT CQelPericopeSet::GetBaggagePath(const char16_t*, const char16_t*, char16_t**) { return E_NOTPROVIDED; }

// ---- a list --------------------------------------------------------------

void* CQelPericopes::NewPericope(const PericopeRecord& record) {
  auto pericope = std::make_unique<CQelPericope>();
  SetParentOf(*pericope, static_cast<DIQelPericopes*>(this));
  // Attach takes the record by value, so the pericope has its own copy and does not read the
  // list's.
  pericope->Attach(collection_, record);
  return HandOut(std::unique_ptr<IUnknown>(static_cast<IUnknown*>(pericope.release())), IID_DIQelPericope);
}

HRESULT CQelPericopes::Application(void** application) {
  // Any nonzero result, failure codes included, is folded into 1, which is S_FALSE.
  return Guarded(application, [&]() -> HRESULT { return GetApplication(IID_IUnknown, application) != 0 ? 1 : 0; });
}

HRESULT CQelPericopes::Parent(void** parent) {
  return Guarded(parent, [&] { GetParent(IID_IUnknown, parent); });
}

HRESULT CQelPericopes::Count(std::uint32_t* count) { return Length(count); }

HRESULT CQelPericopes::Item(std::uint32_t position, void** pericope) {
  return Guarded(pericope, [&] {
    if (position < records_.size()) *pericope = NewPericope(records_[position]);
  });
}

HRESULT CQelPericopes::Enumerator(void** enumerator) {
  if (enumerator != nullptr) *enumerator = nullptr;
  return E_NOTPROVIDED;
}

HRESULT CQelPericopes::Length(std::uint32_t* count) {
  return Guarded(count, [&] { *count = static_cast<std::uint32_t>(records_.size()); });
}

// Makes new pericopes for the part of the range that exists. With 10 records, start 8 and count 5
// give first = 8 and n = 2; start 12 gives first = 10 and n = 0. Slots of `items` beyond `fetched`
// are not written.
HRESULT CQelPericopes::GetRange(std::uint32_t start, std::uint32_t count, void** items, std::uint32_t* fetched) {
  if (fetched != nullptr) *fetched = 0;
  if (fetched == nullptr || (items == nullptr && count != 0)) return E_POINTER;
  return MethodFrame([&] {
    const std::size_t first = std::min<std::size_t>(start, records_.size());
    // The subtraction cannot wrap, because `first` was already limited to the number of records.
    const std::size_t n = std::min<std::size_t>(count, records_.size() - first);
    std::vector<std::unique_ptr<IUnknown>> made;
    for (std::size_t i = 0; i < n; ++i) {
      // NewPericope returns a void pointer obtained for IID_DIQelPericope, so it must be cast back
      // to exactly that interface before any other conversion.
      auto* pericope = static_cast<DIQelPericope*>(NewPericope(records_[first + i]));
      made.emplace_back(static_cast<IUnknown*>(pericope));
      items[i] = pericope;
    }
    for (auto& object : made) object.release();  // all made: the caller owns them now
    *fetched = static_cast<std::uint32_t>(n);
  });
}

// ---- one pericope --------------------------------------------------------

HRESULT CQelPericope::Application(void** application) {
  return Guarded(application, [&] { GetApplication(IID_IUnknown, application); });
}

HRESULT CQelPericope::Parent(void** parent) {
  return Guarded(parent, [&] { GetParent(IID_IUnknown, parent); });
}

HRESULT CQelPericope::Title(char16_t** title) {
  return Guarded(title, [&] { *title = NewText(record_.title); });
}

HRESULT CQelPericope::Reference(char16_t** reference) {
  return Guarded(reference, [&] { *reference = NewText(record_.reference); });
}

HRESULT CQelPericope::PericopeSet(void** set) {
  // Each call makes a new set object without a parent, tied to the collection by name. If a
  // rebuild has dropped that set, the object is still made, but reading its record gives E_FAIL.
  return Guarded(set, [&] { *set = HandOut(NewSet(collection_, record_.setName, nullptr), IID_DIQelPericopeSet); });
}

HRESULT CQelPericope::Index(std::uint32_t* index) {
  return Guarded(index, [&] { *index = record_.index; });
}

}  // namespace LibraryTools
