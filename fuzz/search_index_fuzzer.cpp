// Opens arbitrary bytes (plain or "VZCS") as a search index file: reads the
// header, uses every level map and the sequences between the levels they
// name, looks up field names, finds every directory entry's index, asks
// every meta index each of its questions, and looks words up through every
// table of every word index, reading their postings, and asks every topic
// index each of its questions, also through a resource's stock data types
// (topic names, topics of articles, look-ups of its own terms), and searches every data type index with each
// match type and every navigation index with each of its questions about its
// stored data types, under a
// comparison that relates texts as spans (a text holds the texts it begins)
// and adds entries to the data type indexes in memory, and lists, resolves,
// steps, tests and moves by the references and units of every navigation
// index through a resource's stock data types (every data type a numeric
// hierarchy). Every
// failure must be an io::Exception or an assertion (util::RuntimeError);
// anything else is a crash for the fuzzer.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/utility.h"
#include "core/util/runtime_error.h"
#include "core/xml/xml_dom.h"
#include "entry_points.h"
#include "files/input/mem_file.h"
#include "resource/names/data_type_names.h"
#include "resource/stock/stock_data_types.h"
#include "searchindex/index_file.h"
#include "searchindex/datatype_index.h"
#include "searchindex/index_manager.h"
#include "searchindex/meta_index.h"
#include "searchindex/navigation_index.h"
#include "searchindex/posting_list.h"
#include "searchindex/topic_index.h"
#include "searchindex/word_index.h"

namespace {

using SearchUtil::ILevelMap;

void UseMap(const ILevelMap& map, std::uint32_t seed) {
  for (std::uint32_t i = 0; i < 64; ++i, seed = seed * 2654435761u + 1) {
    const ILevelMap::Mapped mapped = map.MapUnit(i < 32 ? i : seed);
    std::uint32_t first = 0, last = 0;
    map.UnitRange(mapped.unit, first, last);
    map.UnitRange(seed, first, last);
  }
}

constexpr std::size_t kMaxEntries = 256;

// Drops the later copies of each text, keeping the order: asking the same
// question twice reaches nothing new and costs as much again.
void DropRepeats(std::vector<std::u16string>& texts) {
  std::set<std::u16string> kept;
  texts.erase(std::remove_if(texts.begin(), texts.end(), [&](const std::u16string& text) { return !kept.insert(text).second; }),
              texts.end());
}

void UsePostings(SearchUtil::CWordIndex& index, SearchUtil::CPostingsEntry& entry) {
  try {
    SearchUtil::CPostingList& list = index.GetPostings(entry);
    for (std::uint32_t d = 0; d < list.DocumentCount() && d < 64; ++d) {
      for (std::uint32_t h = 0; h < list.HitCount() && h < 16; ++h) {
        std::uint32_t position = 0, field = 0;
        list.ReadHit(h, &position, nullptr, nullptr, &field, nullptr, nullptr, nullptr);
      }
      list.NextDocument();
    }
  } catch (const util::RuntimeError&) {
    // A broken list: the other words are still read.
  }
}

void UseWordIndex(SearchUtil::CWordIndex& index) {
  using SearchUtil::CWordIndex;
  SearchUtil::CWordTable& table = index.GetDictionary();
  std::size_t seen = 0;
  for (auto it = table.Begin(); !it.IsEnd() && seen < kMaxEntries; it = table.Next(it), ++seen) {
    if (seen % 8 == 0) UsePostings(index, it.GetValue());
    std::unique_ptr<char16_t[]> allocated;
    std::int32_t length = 0;
    char16_t buffer[8];
    const SearchUtil::CTerm& key = it.GetKey();
    index.NormalizeTerm(index.GetStemmer(u"en", true), key.c_str(), static_cast<std::int32_t>(key.Length()), buffer, 8,
                        allocated, length, u"de");
    CWordIndex::FoldCase(key.c_str(), static_cast<std::int32_t>(key.Length()), buffer, 8, allocated, length, nullptr);
  }
  for (int t = 0; t < CWordIndex::kVariantTableCount; ++t) {
    SearchUtil::CWordTermTree& variants = index.GetVariantTable(static_cast<CWordIndex::VariantTable>(t));
    SearchUtil::CWordTermTree::Tree& tree = variants.GetTree();
    seen = 0;
    for (auto it = tree.Begin(); !it.IsEnd() && seen < kMaxEntries; it = tree.Next(it), ++seen) {
      SearchUtil::CTermLookupPathList* list = variants.Find(it.GetKey());
      if (list == nullptr) continue;
      for (std::size_t i = 0; i < list->paths.size() && i < 16; ++i) {
        const auto entry = variants.Resolve(*list, i);
        if (!entry.IsEnd()) UsePostings(index, entry.GetValue());
      }
    }
    std::vector<SearchUtil::CTermLookupPathList*> lists;
    variants.Match(u"l", SearchUtil::kTermMatchPrefix, lists);
  }
  index.SetStemmer(u"de", 8);
  index.GetStemmer(u"la", true);
}

bool FirstWordAsTitle(void*, const SearchUtil::CArticleOffsetRange& range, unicode::ustring& text) {
  text = range.StartArticle() % 2 == 0 ? u"a" : u"\u05D1\u05B0";
  return range.StartArticle() % 3 != 0;
}

// Resolves and tests topic texts made of the index's own terms, lists the
// topics of their articles, with the metadata naming its lists.
void UseTopicDataTypes(SearchUtil::CTopicIndex& index, const ILevelMap* articleMap,
                       const std::vector<SearchUtil::CTerm>& seen, const std::vector<std::uint32_t>& ids) {
  std::string xml = "<qel-resource>";
  for (const auto& name : index.ListNames()) {
    std::string narrow;
    for (const char16_t unit : name.view())
      if (unit > 0x20 && unit < 0x7F && unit != u'"' && unit != u'&' && unit != u'<') narrow.push_back(static_cast<char>(unit));
    xml += "<index type=\"topic\" name=\"x+" + narrow + "\"><language name=\"" + narrow +
           "\"/><language name=\"all\"/></index>";
  }
  xml += "</qel-resource>";
  const XmlDom::XmlDocument metadata = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
  ResUtil::CStockDataTypes dataTypes([]() -> IQelDataTypeManager* { return nullptr; });
  dataTypes.SetTopicIndex(&index, metadata.IsNull() ? nullptr : &metadata);
  dataTypes.SetArticleMap(const_cast<ILevelMap*>(articleMap));
  dataTypes.SetPreferredTextCallback(&FirstWordAsTitle, nullptr);
  std::vector<unicode::ustring> names;
  dataTypes.GetDataTypes(names);
  names.emplace_back(u"text+all");
  names.emplace_back(u"text");
  if (names.size() > 6) names.resize(6);
  std::vector<unicode::ustring> texts;
  std::vector<ResUtil::CResolvedReference> entries;
  // Every name at once: it answers the same whatever name is asked about.
  for (const std::uint32_t id : ids) dataTypes.FindAllReferences({id, 0, id, 1}, texts);
  for (const auto& name : names) {
    dataTypes.HasDataType(name);
    for (const std::uint32_t id : ids) dataTypes.FindReferences({id, 0, id, 1}, name, false, &texts);
    for (const auto& term : seen) {
      if (term.IsNull()) continue;
      const unicode::ustring value = ResUtil::EscapeSpecialCharacters(term.c_str());
      const unicode::ustring text = ResUtil::JoinReference(name.c_str(), value.c_str());
      for (const std::int32_t minimum : {0, 90}) {
        entries.clear();
        dataTypes.ResolveReferenceText(text, minimum, &entries);
      }
      dataTypes.TestReference(text);
    }
  }
}

void UseTopicIndex(SearchUtil::CTopicIndex& index, const ILevelMap* articleMap) {
  using SearchUtil::CTerm;
  std::vector<CTerm> seen;
  std::vector<std::uint32_t> ids;
  for (const auto& name : index.ListNames()) {
    if (SearchUtil::CTopicIndex::TermTree* tree = index.GetTermTree(name)) {
      std::size_t steps = 0;
      for (auto it = tree->Begin(); !it.IsEnd() && steps < kMaxEntries; it = tree->Next(it), ++steps) {
        if (seen.size() < 12) seen.push_back(it.GetKey());
        for (const std::uint32_t id : it.GetValue())
          if (ids.size() < 12 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
      }
    }
    if (SearchUtil::CTopicIndex::IdTree* tree = index.GetIdTree(name)) {
      std::size_t steps = 0;
      for (auto it = tree->Begin(); !it.IsEnd() && steps < kMaxEntries; it = tree->Next(it), ++steps) {}
    }
  }
  seen.emplace_back(u"a");
  seen.emplace_back(u"\u05D1");
  std::vector<std::uint32_t> found;
  std::vector<CTerm> terms;
  for (const auto& term : seen) {
    index.FindIds(nullptr, term, found);
    if (term.IsNull()) continue;
    // Only the prefix bit bears on a pattern of plain ASCII, and on every
    // pattern of a first-version index: the mark and Hebrew bits change
    // nothing there.
    const std::u16string_view units = term.View();
    const bool scripted = index.GetVersion() != 1 &&
                          std::any_of(units.begin(), units.end(), [](char16_t unit) { return unit >= 0x80; });
    for (std::uint32_t mode = 0; mode < (scripted ? 16u : 2u); ++mode) index.MatchTerms(nullptr, term.c_str(), mode, terms);
  }
  for (const std::uint32_t id : ids) index.FindTerms(nullptr, id, terms);
  index.FindTerms(nullptr, 0xFFFFFFFF, terms);
  UseTopicDataTypes(index, articleMap, seen, ids);
}

void UseMetaIndex(SearchUtil::CMetaIndex& meta) {
  if (auto* words = dynamic_cast<SearchUtil::CWordIndex*>(meta.GetTextIndex())) UseWordIndex(*words);
  std::vector<unicode::ustring> names;
  for (const char16_t* pattern : {static_cast<const char16_t*>(nullptr), u"t", u"head.x", u"+"}) {
    meta.MatchFieldNames(pattern, names);
  }
  meta.MatchFieldNames(nullptr, names);
  for (const auto& name : names) meta.GetFieldIndex(name);
  meta.FindLanguage(u"en");
  meta.FindFieldSet(u"text");
  for (const std::uint32_t number : {0u, 1u, 7u, 0xFFFFFFFFu}) {
    meta.GetLanguageText(number);
    meta.GetFieldSetText(number);
  }
  meta.EnumerateLanguages([](std::uint32_t, const unicode::ustring&, void*) { return true; }, nullptr);
  meta.EnumerateFieldSets([](std::uint32_t, const unicode::ustring&, void*) { return true; }, nullptr);
  const auto count = static_cast<std::uint32_t>(meta.NormCount());
  meta.GetNorm(0, 0);
  meta.GetNorm(0, count - 1);
  meta.GetNorm(count / 2, count - 1);
  meta.GetNorm(3, 1);
  meta.SetFlags(0x10, 0x10);
  meta.SetOptions(0x0F);
}

// Texts as spans: a text covers every text it begins ("bible.1" holds
// "bible.1.2"); starts and ends in code-unit order.
class SpanTextCompare final : public Component<SpanTextCompare, IQelDataTypeCompare> {
 public:
  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) override {
    const std::u16string_view l(left != nullptr ? left : u""), r(right != nullptr ? right : u"");
    // One pass over the common start answers the order and both holds: the
    // tree searches call this for nearly every key they pass.
    const auto [atL, atR] = std::mismatch(l.begin(), l.end(), r.begin(), r.end());
    const bool lHoldsR = atL == l.end(), rHoldsL = atR == r.end();
    const int starts = lHoldsR && rHoldsL ? 0 : lHoldsR ? -1 : rHoldsL ? 1 : *atL < *atR ? -1 : 1;
    const int ends = lHoldsR && rHoldsL ? 0 : lHoldsR ? 1 : rHoldsL ? -1 : starts;
    std::uint32_t flags = starts < 0 ? dtCompareStartsBefore : starts == 0 ? dtCompareStartsEqual : dtCompareStartsAfter;
    flags |= ends < 0 ? dtCompareEndsBefore : ends == 0 ? dtCompareEndsEqual : dtCompareEndsAfter;
    if (lHoldsR || rHoldsL) flags |= dtCompareIntersect;
    else flags |= starts < 0 ? dtCompareLessThan : dtCompareGreaterThan;
    if (lHoldsR && rHoldsL) flags |= dtCompareEqual;
    if (rHoldsL) flags |= dtCompareLeftInRight;
    if (lHoldsR) flags |= dtCompareRightInLeft;
    *relations = flags & mask;
    return S_OK;
  }
};

// The definition's text, parsed once: every search asks for it again.
const XmlDom::XmlDocument& NarrowDefinitionDocument() {
  static const XmlDom::XmlDocument document = [] {
    char xml[] =
        "<qel-data-type><metadata/><index-options><reference-index narrow-intersect=\"true\"/></index-options>"
        "<syntax type=\"numeric-hierarchy\"/></qel-data-type>";
    return XmlDom::ParseXmlMemory(xml, static_cast<int>(sizeof xml - 1), 1);
  }();
  return document;
}

// A definition whose reference index is searched with "narrow-intersect".
class NarrowDefinition final : public Component<NarrowDefinition, IQelHasMetadata> {
 public:
  NarrowDefinition() : document_(NarrowDefinitionDocument()) {}
  HRESULT GetGuid(char16_t**) override { return E_NOTIMPL; }
  HRESULT GetVersion(std::int32_t*) override { return E_NOTIMPL; }
  HRESULT GetName(char16_t**) override { return E_NOTIMPL; }
  HRESULT GetCreator(char16_t**) override { return E_NOTIMPL; }
  HRESULT GetOwnerName(char16_t**) override { return E_NOTIMPL; }
  HRESULT GetMetadataElement(InterfaceId, void** element) override {
    *element = new XmlDom::XmlElement(document_.GetDocumentElement().FindChildElement("metadata"));
    return S_OK;
  }

 private:
  XmlDom::XmlDocument document_;
};

class SpanTextManager final
    : public Component<SpanTextManager, IQelDataTypeImplementations, IQelDataTypeManager> {
 public:
  HRESULT GetCompareImpl(const char16_t*, InterfaceId iid, void** out) override { return compare_.QueryInterface(iid, out); }
  HRESULT GetIndexingImpl(const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetParseRenderImpl(const char16_t*, const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetScanTextImpl(const char16_t*, const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }

  // Every data type is narrow-intersect, so that match type 11 takes that
  // path and match type 8 the plain intersect one.
  HRESULT GetDataType(const char16_t*, InterfaceId iid, void** out) override {
    auto definition = std::make_unique<NarrowDefinition>();
    const HRESULT hr = definition->QueryInterface(iid, out);
    if (*out != nullptr) definition.release();
    return hr;
  }
  HRESULT GetDataTypeNames(InterfaceId, void**, uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetDataTypeCount(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetDataTypeByIndex(uint32_t, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetLastUpdate(int32_t*) override { return E_NOTIMPL; }
  HRESULT GetDataTypeFromAlias(const char16_t*, const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }

 private:
  SpanTextCompare compare_;
};

bool Count(const std::u16string&, SearchUtil::CPostingsEntry&, void* context) {
  return ++*static_cast<std::size_t*>(context) < kMaxEntries;
}

void UseDatatypeIndex(SearchUtil::CDatatypeIndex& index) {
  std::vector<std::u16string> references = {index.GetTypePrefix() + u"1", index.GetTypePrefix() + u"1.2.3-1.2.5",
                                            index.GetTypePrefix(), u"other.1", u"nodot"};
  // The first keys in tree order, up to `limit` of them kept.
  const auto walk = [&](std::size_t limit, std::vector<std::u16string>* keys) {
    const auto take = [&](auto& tree) {
      std::size_t seen = 0;
      for (auto it = tree.Begin(); !it.IsEnd() && seen < kMaxEntries; it = tree.Next(it), ++seen)
        if (keys != nullptr && seen < limit) keys->push_back(index.GetTypePrefix() + std::u16string(it.GetKey().View()));
    };
    if (auto* p = dynamic_cast<SearchUtil::CDatatypeIndex1P*>(&index)) take(p->GetTree());
    if (auto* r = dynamic_cast<SearchUtil::CDatatypeIndex1R*>(&index)) take(r->GetTree());
  };
  walk(8, &references);
  DropRepeats(references);
  for (const std::u16string& reference : references) {
    for (const int matchType : {0, 3, 6, 7, 8, 9, 10, 11, 12, 17, 18}) {
      std::size_t count = 0;
      index.Search(reference, matchType, Count, &count);
    }
    try {
      index.Find(reference);
    } catch (const util::RuntimeError&) {
      // A broken posting list: the other references are still searched.
    }
  }
  // Entries added in memory into the stored tree, then the tree walked and
  // searched again.
  for (const std::u16string& reference : references) {
    for (const char16_t* tail : {u"", u".1", u".0-9", u"-2"}) {
      try {
        index.FindOrAdd(reference + tail);
        index.Find(reference + tail);
      } catch (const util::RuntimeError&) {
        // A node or list cut short on the way: the others are still added.
      }
    }
  }
  walk(0, nullptr);
  for (const int matchType : {0, 8, 11, 17, 18}) {
    std::size_t count = 0;
    index.Search(references.front(), matchType, Count, &count);
  }
}

// Only texts of stored data types: any other name would be resolved through
// the process's shared data type manager.
void UseStockDataTypes(SearchUtil::CNavigationIndex& index, IQelDataTypeManager& manager,
                       const std::vector<std::u16string>& references) {
  ResUtil::CStockDataTypes dataTypes([&]() -> IQelDataTypeManager* { return &manager; });
  dataTypes.AddNavigationIndex(&index);
  std::vector<unicode::ustring> names;
  dataTypes.GetDataTypes(names);
  if (names.size() > 8) names.resize(8);
  const SearchUtil::CArticleOffsetRange spans[] = {{0, 0, 0xFFFFFFFF, 0xFFFFFFFF}, {1, 0, 1, 10}, {0, 5, 0, 5}};
  std::vector<unicode::ustring> texts;
  for (const unicode::ustring& name : names) {
    SearchUtil::CArticleOffsetRange first, last;
    dataTypes.GetDataTypeSpan(name, first, last);
    for (const auto& span : spans) {
      for (const bool rangeForm : {false, true}) {
        dataTypes.FindReferences(span, name, rangeForm, &texts);
        dataTypes.FindReferences(span, name, rangeForm, nullptr);
      }
    }
  }
  for (const auto& span : spans) dataTypes.FindAllReferences(span, texts);
  std::vector<ResUtil::CResolvedReference> entries;
  for (const std::u16string& reference : references) {
    const unicode::ustring text(reference.data(), static_cast<unicode::ustring::size_type>(reference.size()));
    for (const std::int32_t minimum : {0, 80, 100}) dataTypes.ResolveReferenceText(text, minimum, &entries);
    ResUtil::CResolveQuery query;
    query.text = text;
    query.mode = 0;
    dataTypes.ResolveReference(query, &entries);
    dataTypes.TestReference(text);
    for (int operation = 0; operation <= 6; ++operation) dataTypes.GetNewReference(text, operation);
  }
  // Moves by entries and by units of levels 1 and 2, from the spans above
  // and from the ends of each type's extent.
  for (const unicode::ustring& name : names) {
    SearchUtil::CArticleOffsetRange first, last;
    std::vector<SearchUtil::CArticleOffsetRange> positions(std::begin(spans), std::end(spans));
    if (dataTypes.GetDataTypeSpan(name, first, last)) {
      positions.emplace_back(first.StartArticle(), first.StartOffset(), first.StartArticle(), first.StartOffset());
      positions.push_back(first);
      positions.emplace_back(last.EndArticle(), last.EndOffset(), last.EndArticle(), last.EndOffset());
      positions.emplace_back(first.StartArticle(), first.StartOffset() + 1, first.StartArticle(), first.StartOffset() + 1);
    }
    for (const auto& position : positions) {
      for (const std::int32_t level : {-1, 0, 1, 2}) {
        SearchUtil::CArticleOffsetRange range;
        dataTypes.GetReferenceRange(position, name, level, range);
        dataTypes.GetPositionRelation(position, name, level);
        for (const std::int32_t count : {1, 3, -1, -3, 40}) dataTypes.FindReferenceOffset(position, name, level, count, range);
      }
    }
  }
}

void UseNavigationIndex(SearchUtil::CNavigationIndex& index, IQelDataTypeManager& manager) {
  using SearchUtil::CArticleOffsetRange;
  using SearchUtil::CNavigationIndex;
  // Only stored data types are asked: resolving another name asks the
  // process's shared data type manager whether a stored type compares its
  // subtypes, and that manager reads the user's library. The aliases are
  // tested in searchindex's shared-components test program.
  std::vector<unicode::ustring> names;
  index.GetDataTypes(names);
  const std::set<std::u16string> stored = [&] {
    std::set<std::u16string> all;
    for (const unicode::ustring& name : names) all.emplace(name.view());
    return all;
  }();
  const auto isStoredType = [&](const std::u16string& reference) {
    return stored.count(reference.substr(0, reference.find(u'.'))) != 0;
  };
  if (names.size() > 8) names.resize(8);
  const CArticleOffsetRange spans[] = {{0, 0, 0xFFFFFFFF, 0xFFFFFFFF}, {1, 0, 1, 10}, {0, 5, 0, 5}};
  std::vector<std::u16string> stock;
  for (const unicode::ustring& name : names) {
    try {
      index.HasDataType(name);
      std::vector<std::u16string> references;
      std::vector<CNavigationIndex::RangePosition> ranges;
      for (const CArticleOffsetRange& span : spans) {
        index.GetReferencesInRange(name, span, references);
        index.FindRangesIntersecting(name, span, ranges, 16);
        index.FindRangesStartingAt(name, span, ranges, CNavigationIndex::kNoLimit);
        index.FindRangesEndingAt(name, span, ranges, 2);
        index.FindRangeBracket(name, span);
      }
      index.GetRangeExtent(name);
      index.GetRangeTreeEnd(name);
      DropRepeats(references);
      if (references.size() > 8) references.resize(8);
      references.push_back(std::u16string(name.view()) + u".1");
      references.push_back(std::u16string(name.view()) + u".");
      references.push_back(std::u16string(name.view()) + u".1.2.3");
      if (references.size() > 3) references.push_back(references.front() + u".9");
      std::vector<CNavigationIndex::ReferencePosition> found;
      for (const std::u16string& reference : references) {
        if (!isStoredType(reference)) continue;
        CArticleOffsetRange range;
        index.GetReferenceRange(reference, range);
        index.FindReference(reference, found);
        index.FindReferencesIntersecting(reference, found, 4);
        index.FindReferenceBracket(reference);
        index.GetReferenceTreeEnd(reference);
        index.FindKeyPrefixSpan(reference, range);
        std::vector<CNavigationIndex::ApproximateKey> matches;
        index.FindApproximateKeys(reference, matches, 2);
      }
      for (const std::u16string& reference : references)
        if (isStoredType(reference) && stock.size() < 32 && std::find(stock.begin(), stock.end(), reference) == stock.end())
          stock.push_back(reference);
    } catch (const util::RuntimeError&) {
      // A tree cut short: the other data types are still asked.
    }
  }
  try {
    UseStockDataTypes(index, manager, stock);
  } catch (const util::RuntimeError&) {
    // A tree cut short on the way.
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(search_index)(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFF) return 0;
  input::MemFile<util::op::Noop> input(data, static_cast<io::offset_t>(size));
  try {
    SearchUtil::CIndexFile file(input);
    SpanTextManager dataTypes;
    SearchUtil::CIndexManager manager;
    manager.Attach(file);
    manager.SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dataTypes));
    if (!manager.ReadHeader()) return 0;

    std::set<std::uint16_t> levels{0};
    for (std::uint32_t level = 0; level < manager.LevelCount() && level < 8; ++level) {
      levels.insert(static_cast<std::uint16_t>(level));
      manager.DocumentCount(level);
    }
    if (const ILevelMap* first = manager.FirstLevelMap()) UseMap(*first, 1);
    for (const auto& entry : manager.Directory()) {
      manager.FindLevelMap(unicode::ustring(entry.name.data()));
      manager.GetNameId(unicode::ustring(entry.name.data()));
    }
    for (std::uint16_t from : levels) {
      for (std::uint16_t to : levels) {
        const auto sequence = manager.NewLevelMapSequence(from, to);
        UseMap(*sequence, from * 31u + to);
      }
    }
    manager.SetNameFilter({u"title", u"text"});
    manager.IsNameIdSelected(1);
    for (const auto& entry : manager.Directory()) {
      try {
        SearchUtil::CIndex* index = manager.FindIndex(entry.name.data());
        if (auto* meta = dynamic_cast<SearchUtil::CMetaIndex*>(index)) UseMetaIndex(*meta);
        if (auto* words = dynamic_cast<SearchUtil::CWordIndex*>(index)) UseWordIndex(*words);
        if (auto* topics = dynamic_cast<SearchUtil::CTopicIndex*>(index)) {
          const auto articles = manager.NewLevelMapSequence(0, 1);
          UseTopicIndex(*topics, manager.Version() == 1 ? articles.get() : nullptr);
        }
        if (auto* references = dynamic_cast<SearchUtil::CDatatypeIndex*>(index)) UseDatatypeIndex(*references);
        if (auto* navigation = dynamic_cast<SearchUtil::CNavigationIndex*>(index)) UseNavigationIndex(*navigation, dataTypes);
      } catch (const util::RuntimeError&) {
        // A record cut short: the other entries are still looked up.
      }
    }
  } catch (const util::RuntimeError&) {
  }
  return 0;
}
