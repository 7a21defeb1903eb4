// CQuery: the state of one search over one index. The nodes of the query
// tree, its constraints and term expansion ask it which document an index
// unit belongs to, whether the search is cancelled, which number a leaf has,
// which languages and field sets match a text, and which meta and topic
// index the search uses.
//
// Every query has one work budget, sized from its document and the index;
// building nodes, visiting dictionary entries, walking index documents and
// trying hit combinations spend it. Once spent, the query acts as cancelled
// and keeps an error text, as a failed parse keeps its first error.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"
#include "searchindex/level_map.h"
#include "searchindex/query/query_options.h"
#include "searchindex/query/query_result.h"
#include "searchindex/query/query_term_entry.h"

namespace SearchUtil {

class CIndexManager;
class CMetaIndex;
class CQueryConstraint;
class CQueryNode;
class CQueryTermRecord;
class CTopicIndex;

// A name written in a query that stands for another name.
struct CQueryAlias {
  unicode::ustring language;  // in which the name is compared; may be empty
  unicode::ustring target;
};

class CQuery {
 public:
  // Asked at the query's polling points: true stops the search.
  using CancelTest = std::function<bool()>;

  enum Mode : std::uint32_t { kModeNone = 0, kModeResults = 1, kModeTermList = 2 };

  // Work a query may always do, and what each byte of its document may add
  // for each unit of the index.
  static constexpr std::uint64_t kBaseWork = std::uint64_t{1} << 22;
  static constexpr std::uint64_t kWorkPerByteAndUnit = 16;
  static constexpr char kBudgetSpentError[] =
      "The search was stopped: it needs more work than its query and index allow.";

  // The manager is borrowed and outlives the query.
  explicit CQuery(CIndexManager* manager);
  ~CQuery();
  CQuery(const CQuery&) = delete;
  CQuery& operator=(const CQuery&) = delete;

  CIndexManager* IndexManager() const { return manager_; }

  // Clears the kept answer.
  void SetCancelTest(CancelTest test);
  // False without a test; otherwise asks it until it first answers true and
  // from then on answers true without asking. A spent budget answers true.
  bool IsCancelled();

  // Version 1 indexes only: documents become the units of that level.
  void SetVersionOneLevel(std::uint16_t level);
  std::uint16_t VersionOneLevel() const { return versionOneLevel_; }
  // Versions 2 and 3: the level map of that name, or the first level map
  // when none has it or the name is empty. Version 1: nothing.
  void SetDocumentLevel(const unicode::ustring& name);
  // The chain to the version-1 level, or the document level map; null when
  // the index has no level maps.
  const ILevelMap* CurrentLevelMap() const;
  // Index unit n -> (document, offset); (n, 0) without a level map.
  ILevelMap::Mapped MapUnit(std::uint32_t n) const;

  // Looked up by name on the first call and kept; null while the manager
  // has none (asked again next time). A broken record throws as the
  // manager's FindIndex does.
  CMetaIndex* MetaIndex();
  CTopicIndex* TopicIndex();

  // Leaves are numbered from 1 in the order they are registered; a leaf
  // registered again keeps its number.
  std::uint32_t RegisterTerm(CQueryNode* leaf);
  // Null for 0 and past the last number.
  CQueryNode* TermByNumber(std::uint32_t number) const;
  std::uint32_t TermCount() const { return static_cast<std::uint32_t>(leaves_.size()); }

  // The numbers of the languages table's entries one of whose
  // space-separated tags begins with `tag`, ignoring case.
  void LanguageNumbersFor(const unicode::ustring& tag, std::set<std::uint32_t>& numbers);
  // The numbers of the field-set table's entries that hold every name,
  // ignoring case.
  void FieldSetNumbersFor(const std::vector<unicode::ustring>& names, std::set<std::uint32_t>& numbers);
  // The field set of the names that sets a and b share: a itself when they
  // are equal; 0 when either is 0 or past the table, or without a meta
  // index; -1 when the table has no entry for the shared names.
  std::int32_t CombineFields(std::int32_t a, std::int32_t b);
  // How many combinations had to be looked up by their text.
  std::uint32_t FieldSetLookups() const { return fieldSetLookups_; }

  std::uint32_t GetMode() const { return mode_; }
  void SetMode(std::uint32_t mode) { mode_ = mode; }
  // The options in effect, or null. Either borrowed from the caller or read
  // from the query document and owned; both apply their document level.
  const CQueryOptions* Options() const { return options_; }
  void SetOptions(const CQueryOptions* borrowed);
  void AdoptOptions(std::unique_ptr<CQueryOptions> owned);

  // The root constraint, owned; null when the query has none.
  CQueryConstraint* Constraint() const { return constraint_.get(); }
  void SetConstraint(std::unique_ptr<CQueryConstraint> constraint);

  const XmlDom::XmlNode& AuxiliaryNode() const { return auxiliaryNode_; }
  void SetAuxiliaryNode(const XmlDom::XmlNode& node) { auxiliaryNode_ = node; }
  std::map<unicode::ustring, CQueryAlias>& Aliases() { return aliases_; }
  const std::map<unicode::ustring, CQueryAlias>& Aliases() const { return aliases_; }
  std::uint32_t NextAutomaticId() { return ++automaticIds_; }

  // Reading the query document (query_document.cpp). ParseNode reads one
  // query node element: null for an unknown name or a subtree nested too
  // deeply (both fail the query with an error text), or a cancel.
  // ResolveNames replaces names written in the query by the auxiliary
  // node's names: items of `container` named `item`, of `type` when given;
  // title comparisons spend the budget.
  static constexpr std::uint32_t kMaxNodeDepth = 64;
  std::unique_ptr<CQueryNode> ParseNode(const XmlDom::XmlElement& element);
  // ParseNode by element: a "term" (or a "not-term" inside "terms"), an
  // operator ("and", "or", "and-not") and a "terms" list.
  std::unique_ptr<CQueryNode> ParseTermElement(const XmlDom::XmlElement& source);
  std::unique_ptr<CQueryNode> ParseOperatorElement(const XmlDom::XmlElement& source, bool orNode, bool andNot);
  std::unique_ptr<CQueryNode> ParseTermsElement(XmlDom::XmlElement& source);
  void ResolveNames(std::vector<unicode::ustring>& names, const char* container, const char* item,
                    const char* type);
  // The tree read from the document, owned; null when there is none.
  CQueryNode* Root() const { return root_.get(); }
  void SetRoot(std::unique_ptr<CQueryNode> root);

  // The budget: kBaseWork, plus kWorkPerByteAndUnit for each byte of the
  // query document and each unit the index counts at any level.
  void SizeWorkBudget(std::size_t queryBytes);
  void SetWorkBudget(std::uint64_t units) { workLeft_ = units; }
  std::uint64_t WorkLeft() const { return workLeft_; }
  // False, with the query cancelled and kBudgetSpentError kept, when fewer
  // units are left; nothing more is spent then.
  bool SpendWork(std::uint64_t units);
  // Keeps the first error; later ones are dropped.
  void SetError(std::string text);
  bool HasError() const { return !error_.empty(); }
  const std::string& ErrorText() const { return error_; }

  // Term expansion: one word of a term record into the index terms it
  // stands for, added to `terms` (text, topic and reference records).
  void ExpandTerm(const CQueryTermRecord& record, std::size_t word, CQueryTermSet& terms);
  // The two steps of word expansion: the forms a word may take in the
  // dictionary, then the dictionary entries they reach.
  void CollectCandidates(const CQueryTermRecord& record, std::size_t word, CQueryCandidateSet& candidates);
  void ExpandTerms(const CQueryTermRecord& record, std::size_t word, const CQueryCandidateSet& candidates,
                   CQueryExpansionSet& expansions);
  // Canonical decomposition, marks removed, canonical composition; the text
  // unchanged when ICU fails or nothing would be left.
  static unicode::ustring NormalizeText(const unicode::ustring& text);
  // The entries of `positive` that `negative` does not cancel.
  void SubtractTerms(const CQueryTermSet& positive, const CQueryTermSet& negative, CQueryTermSet& out);
  // An Or node over one leaf per index term of the word, with the record's
  // id; null when the query is cancelled.
  std::unique_ptr<CQueryNode> BuildTermAlternatives(const CQueryTermRecord& record, std::size_t word);
  std::unique_ptr<CQueryNode> BuildTermNode(const CQueryTermEntry& entry);
  // A regular expression that ran past its limits is reported once a query.
  bool TakeRegexStopReport() { return !std::exchange(regexStopReported_, true); }

  // Evaluation (query_evaluation.cpp). NextResult: the next document of the
  // root that matched with hits or as a whole, its hits turned into
  // (unit of the first level map, position in that unit) and its unit and
  // offset where the document begins; null at the end or on a cancel. The
  // record is the query's and changes with the next call.
  const CQueryResult* NextResult();
  // 0 to 10000: the result's score over the root's weight and the
  // document's norm; 10000 without a meta index looked up or a level map.
  std::int32_t Score(const CQueryResult& result);
  // The next term of the root's term walk; null, with type 4, without a
  // root or at the end.
  const unicode::ustring* NextTerm(std::uint32_t& type);

 private:
  using NameTable = std::vector<std::vector<unicode::ustring>>;
  // The meta index's tables split into their names (sorted, without
  // repeats), made on first need: hits ask for combinations again and again.
  const NameTable* LanguageTable();
  const NameTable* FieldSetTable();

  CIndexManager* manager_;
  CMetaIndex* metaIndex_ = nullptr;
  CTopicIndex* topicIndex_ = nullptr;
  std::string metaIndexName_ = "text";
  std::string topicIndexName_ = "topics";
  std::uint16_t versionOneLevel_ = 0;
  std::unique_ptr<CLevelMapSequence> versionOneLevelMap_;
  const ILevelMap* documentLevelMap_ = nullptr;
  XmlDom::XmlNode auxiliaryNode_;
  std::uint32_t mode_ = kModeNone;
  const CQueryOptions* options_ = nullptr;
  std::unique_ptr<CQueryOptions> ownedOptions_;
  std::unique_ptr<CQueryConstraint> constraint_;
  CancelTest cancelTest_;
  bool cancelled_ = false;
  std::uint32_t fieldSetLookups_ = 0;
  std::unique_ptr<NameTable> languageTable_;
  std::unique_ptr<NameTable> fieldSetTable_;
  std::map<unicode::ustring, CQueryAlias> aliases_;
  std::unordered_map<const CQueryNode*, std::uint32_t> termNumbers_;
  std::vector<CQueryNode*> leaves_;
  std::uint32_t automaticIds_ = 0;
  std::unique_ptr<CQueryNode> root_;
  CQueryResult current_;
  std::uint32_t nodeDepth_ = 0;
  std::set<std::string> generatedIds_;
  std::uint64_t workLeft_ = UINT64_MAX;
  std::string error_;
  bool regexStopReported_ = false;
};

}  // namespace SearchUtil
