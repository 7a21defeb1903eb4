// Query documents read into queries over the builder's toy index: the
// checked-in documents of tests/data/searchindex/queries (one per
// behaviour), the messages, options, aliases and name resolution, "terms",
// the reshaping for constraints, the older "qel-xml" form, and cancels.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/opened_index.h"
#include "searchindex/query/qel_xml_conversion.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_constraint.h"
#include "searchindex/query/query_document.h"
#include "searchindex/query/query_node.h"
#include "searchindex/query/query_options.h"
#include "support/captured_log.h"
#include "support/english_default_locale.h"
#include "support/files.h"
#include "support/log_lines.h"
#include "xml_snippet.h"

namespace {
namespace query_document_cases {

using SearchUtil::CQuery;
using SearchUtil::CQueryNode;
using SearchUtil::ParseXmlQuery;

const std::string kQueries = std::string(VESTAMAR_TEST_DATA_DIR) + "/searchindex/queries/";
// The toy corpus's articles in index order.
const std::vector<std::string> kArticles = {"Gen.1", "Gen.2", "John.3", "John.11", "Ps.23"};

vestamar::ixbuild::testing::OpenedIndex& ToyIndex() {
  static vestamar::ixbuild::testing::OpenedIndex index(vestamar::ixbuild::BuildIndex(
      vestamar::ixbuild::ReadCorpusFile(std::string(VESTAMAR_TEST_DATA_DIR) + "/ixbuild/toy_corpus.txt"),
      vestamar::ixbuild::BuildOptions()));
  return index;
}

XmlDom::XmlElement Metadata() { return vestamar::test::ParseSnippet(vestamar::test::readFileText(kQueries + "metadata.xml")); }

std::string Fixture(const std::string& name) { return vestamar::test::readFileText(kQueries + name); }

// The articles a tree matches (with hits, or as a whole), walked to its end.
std::set<std::string> Articles(CQueryNode* root) {
  std::set<std::string> found;
  while (root != nullptr && root->CurrentDocument() != SearchUtil::kNoQueryDocument) {
    const SearchUtil::CQueryResult& result = root->NextResult();
    if (result.hits.empty() && !result.documentLevel) continue;
    const std::uint32_t document = result.document;
    found.insert(document < kArticles.size() ? kArticles[document] : "#" + std::to_string(document));
  }
  return found;
}

struct Outcome {
  std::uint32_t mode = 0;
  std::set<std::string> articles;
  std::string error;
  std::vector<std::string> log;
};

Outcome RunDocument(const std::string& xml, const SearchUtil::CQueryOptions* options = nullptr,
            const std::function<void(CQuery&)>& before = {}) {
  vestamar::test::EnglishDefaultLocale english;
  auto& index = ToyIndex();
  EXPECT_TRUE(index.opened);
  Outcome outcome;
  vestamar::test::CapturedLog log(kLogDebug);
  CQuery query(&index.manager);
  if (before) before(query);
  const XmlDom::XmlElement root = vestamar::test::ParseSnippet(xml);
  const XmlDom::XmlElement metadata = Metadata();
  outcome.mode = ParseXmlQuery(query, root, options, metadata);
  EXPECT_EQ(outcome.mode, query.GetMode());
  outcome.error = query.ErrorText();
  if (outcome.mode == 0) {
    EXPECT_EQ(query.Root(), nullptr);
  }
  outcome.articles = Articles(query.Root());
  for (const std::string& line : vestamar::test::logLines(log))
    if (line.find("SearchUtil") != std::string::npos) outcome.log.push_back(line);
  return outcome;
}

bool Logged(const Outcome& outcome, const std::string& line) {
  for (const std::string& l : outcome.log)
    if (l == line) return true;
  return false;
}

using ArticleSet = std::set<std::string>;

TEST(QueryDocumentFixtures, EachDocumentGivesItsModeAndArticles) {
  struct Case {
    const char* file;
    std::uint32_t mode;
    ArticleSet articles;
  };
  const Case cases[] = {
      {"and.xml", 1, {"Gen.1", "Gen.2"}},
      {"or.xml", 1, {"John.11", "Ps.23"}},
      {"and_not.xml", 1, {"John.3"}},
      {"phrase.xml", 1, {"Gen.1", "Gen.2"}},
      {"term_list.xml", 2, {"John.11"}},
      {"bare_query.xml", 1, {"John.11"}},
      {"missing_type.xml", 1, {"John.11"}},
      {"field_by_title.xml", 1, {"John.3"}},
      {"field_by_alias.xml", 1, {"John.3"}},
      {"topic_by_alias.xml", 1, {"John.3"}},
      {"within.xml", 1, {"Gen.1"}},
      {"qel_xml.xml", 1, {"John.3"}},
      {"qel_xml_twin.xml", 1, {"John.3"}},
      {"for_all.xml", 1, {"Gen.1"}},
      {"no_node.xml", 1, {}},
      {"deepest_allowed.xml", 1, {"John.11"}},
      {"unknown_root_node.xml", 0, {}},
      {"unknown_child.xml", 0, {}},
      {"unknown_in_for_all.xml", 0, {}},
      {"wrong_type.xml", 0, {}},
      {"wrong_root.xml", 0, {}},
      {"too_deep.xml", 0, {}},
      {"too_deep_for_all.xml", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Outcome outcome = RunDocument(Fixture(c.file));
    EXPECT_EQ(outcome.mode, c.mode) << outcome.error;
    EXPECT_EQ(outcome.articles, c.articles);
    EXPECT_EQ(outcome.error.empty(), c.mode != 0) << outcome.error;
  }
}

TEST(QueryDocumentMessages, EachFiresOnItsCaseAtItsLevel) {
  struct Case {
    std::string xml;
    std::string line;
  };
  const Case cases[] = {
      {Fixture("bare_query.xml"),
       "WARNING SearchUtil: ParseXmlQuery() given a query element (instead of a qel-search-query element). No query "
       "options will be applied."},
      {Fixture("wrong_root.xml"),
       "ERROR SearchUtil: Expected qel-search-query element (or query element), but got search instead."},
      {"<qel-search-query><options/></qel-search-query>",
       "ERROR SearchUtil: Expected qel-search-query element (or query element), but got qel-search-query instead."},
      {Fixture("missing_type.xml"), "WARNING SearchUtil: Can't parse query XML: type attribute on query element is missing."},
      {Fixture("qel_xml.xml"), "DEBUG SearchUtil: Converting \"qel-xml\" query to \"vestamar\" query."},
      {Fixture("wrong_type.xml"),
       "ERROR SearchUtil: Can't parse query XML: expected type attribute to be \"vestamar\" but got \"lucene\""},
      {Fixture("unknown_root_node.xml"), "ERROR SearchUtil: Unknown element \"foo\" in query XML."},
      {Fixture("unknown_child.xml"), "ERROR SearchUtil: Unknown element \"foo\" in query XML."},
      {"<query type='vestamar'><term>   </term></query>", "WARNING SearchUtil: Term element resulted in zero terms."},
      {"<query type='vestamar'><terms><term>.</term></terms></query>",
       "WARNING SearchUtil: Term element resulted in zero terms."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    const Outcome outcome = RunDocument(c.xml);
    EXPECT_TRUE(Logged(outcome, c.line)) << ::testing::PrintToString(outcome.log);
  }

  // A null element, and options from the caller: no warning for a bare query.
  vestamar::test::CapturedLog log(kLogDebug);
  CQuery query(&ToyIndex().manager);
  EXPECT_EQ(ParseXmlQuery(query, XmlDom::XmlElement(), nullptr, XmlDom::XmlNode()), 0u);
  EXPECT_EQ(query.ErrorText(), "NULL XML element passed to ParseXmlQuery");
  EXPECT_EQ(vestamar::test::logLines(log),
            std::vector<std::string>{"ERROR SearchUtil: NULL XML element passed to ParseXmlQuery"});
  SearchUtil::CQueryOptions options;
  const Outcome quiet = RunDocument(Fixture("bare_query.xml"), &options);
  EXPECT_EQ(quiet.mode, 1u);
  EXPECT_TRUE(quiet.log.empty()) << ::testing::PrintToString(quiet.log);
}

TEST(QueryDocumentOptions, FromTheDocumentOrTheCallerAndTheDocumentLevel) {
  auto& index = ToyIndex();
  const auto parse = [&](const std::string& xml, const SearchUtil::CQueryOptions* options, CQuery& query) {
    return ParseXmlQuery(query, vestamar::test::ParseSnippet(xml), options, XmlDom::XmlNode());
  };
  const std::string document =
      "<qel-search-query><options><term-list/><document-level name='chapter'/><scores min='-5' max='20000'/>"
      "</options><query type='vestamar'><term>wept</term></query></qel-search-query>";
  {
    CQuery query(&index.manager);
    EXPECT_EQ(parse(document, nullptr, query), 2u);
    ASSERT_NE(query.Options(), nullptr);
    EXPECT_EQ(query.Options()->minimumScore, 0);
    EXPECT_EQ(query.Options()->maximumScore, 10000);
    EXPECT_EQ(query.CurrentLevelMap(), index.manager.FindLevelMap(u"chapter"));
  }
  {
    // The caller's options win: the document's term list is ignored.
    SearchUtil::CQueryOptions mine;
    mine.documentLevel = u"no such level";
    CQuery query(&index.manager);
    EXPECT_EQ(parse(document, &mine, query), 1u);
    EXPECT_EQ(query.Options(), &mine);
    EXPECT_EQ(query.CurrentLevelMap(), index.manager.FirstLevelMap());
  }
  {
    CQuery query(&index.manager);
    EXPECT_EQ(parse("<query type='vestamar'><term>wept</term></query>", nullptr, query), 1u);
    EXPECT_EQ(query.Options(), nullptr);
  }

  // Version 1 keeps the level chosen at construction.
  vestamar::ixbuild::BuildOptions one;
  one.version = 1;
  vestamar::ixbuild::testing::OpenedIndex old(vestamar::ixbuild::BuildIndex(
      vestamar::ixbuild::ReadCorpusFile(std::string(VESTAMAR_TEST_DATA_DIR) + "/ixbuild/toy_corpus.txt"), one));
  ASSERT_TRUE(old.opened);
  CQuery query(&old.manager);
  query.SetVersionOneLevel(2);
  const SearchUtil::ILevelMap* before = query.CurrentLevelMap();
  EXPECT_EQ(parse(document, nullptr, query), 2u);
  EXPECT_EQ(query.VersionOneLevel(), 2u);
  EXPECT_EQ(query.CurrentLevelMap(), before);
}

TEST(QueryDocumentAliases, LaterReplacesEarlierAndEmptyOnesAreIgnored) {
  CQuery query(&ToyIndex().manager);
  const std::string xml =
      "<query type='vestamar'><aliases>"
      "<alias name='a' xml:lang='de'>first</alias><alias name='a'>second</alias>"
      "<alias name=''>nameless</alias><alias name='b'></alias><alias>x</alias><other name='c'>y</other>"
      "</aliases><term>wept</term></query>";
  ASSERT_EQ(ParseXmlQuery(query, vestamar::test::ParseSnippet(xml), nullptr, XmlDom::XmlNode()), 1u);
  ASSERT_EQ(query.Aliases().size(), 1u);
  EXPECT_EQ(query.Aliases().at(u"a").target, u"second");
  EXPECT_TRUE(query.Aliases().at(u"a").language.empty());
}

TEST(QueryDocumentResolveNames, ByNameTypeTitleOrAliasAtPrimaryStrength) {
  vestamar::test::EnglishDefaultLocale english;
  CQuery query(&ToyIndex().manager);
  query.SetAuxiliaryNode(Metadata());
  query.Aliases()[u"quoted"] = SearchUtil::CQueryAlias{u"en", u"people's \"names\""};
  query.Aliases()[u"them"] = SearchUtil::CQueryAlias{u"", u"THEMES"};
  struct Case {
    std::u16string written;
    const char* type;
    std::u16string resolved;
  };
  const Case cases[] = {
      {u"topics", "topic", u"topics"},
      {u"Subjects", "topic", u"topics"},
      {u"subjécts", "topic", u"topics"},
      {u"them", "topic", u"topics"},
      {u"People's \"Names\"", "topic", u"persons"},
      {u"quoted", "topic", u"persons"},
      {u"Not a topic list", "topic", u"Not a topic list"},
      {u"Not a topic list", nullptr, u"topics"},
      {u"unknown'\"]", "topic", u"unknown'\"]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(UnicodeRangeToUTF8(c.written));
    std::vector<unicode::ustring> names{unicode::ustring(c.written.data(), static_cast<std::uint32_t>(c.written.size()))};
    query.ResolveNames(names, "indexes", "index", c.type);
    EXPECT_EQ(UnicodeRangeToUTF8(names[0].view()), UnicodeRangeToUTF8(c.resolved));
  }
  std::vector<unicode::ustring> fields{u"red letters", u"Headings", u"jesus", u"none"};
  query.ResolveNames(fields, "fields", "field", nullptr);
  EXPECT_EQ(fields, (std::vector<unicode::ustring>{u"jesus", u"title", u"jesus", u"none"}));
  // Without that container, or without an auxiliary node, names stay and
  // aliases name their targets.
  std::vector<unicode::ustring> kept{u"Subjects", u"them"};
  query.ResolveNames(kept, "lists", "index", nullptr);
  EXPECT_EQ(kept, (std::vector<unicode::ustring>{u"Subjects", u"THEMES"}));
  query.SetAuxiliaryNode(XmlDom::XmlNode());
  kept = {u"Subjects", u"them"};
  query.ResolveNames(kept, "indexes", "index", "topic");
  EXPECT_EQ(kept, (std::vector<unicode::ustring>{u"Subjects", u"THEMES"}));
}

// The query translation writes a field as an alias ("lemma:x" gives the
// alias "alias1" for "lemma"); an index whose metadata lists no fields, as
// the imported Bibles', still reads it as the field it names.
TEST(QueryDocumentAliases, AFieldAliasHoldsWhateverTheMetadataLists) {
  vestamar::test::EnglishDefaultLocale english;
  const std::string xml =
      "<query type='vestamar'><aliases><alias name='alias1'>jesus</alias></aliases><term id='g'>God</term>"
      "<constraints><field term='g' name='alias1'/></constraints></query>";
  struct Case {
    const char* name;
    std::string metadata;
  };
  const Case cases[] = {
      {"no metadata", ""},
      {"metadata without fields", "<metadata><indexes/></metadata>"},
      {"metadata with fields", vestamar::test::readFileText(kQueries + "metadata.xml")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQuery query(&ToyIndex().manager);
    const XmlDom::XmlElement auxiliary =
        c.metadata.empty() ? XmlDom::XmlElement() : vestamar::test::ParseSnippet(c.metadata);
    ASSERT_EQ(ParseXmlQuery(query, vestamar::test::ParseSnippet(xml), nullptr, auxiliary), 1u) << query.ErrorText();
    // "God" is said in the words of Jesus only in John 3.
    EXPECT_EQ(Articles(query.Root()), ArticleSet{"John.3"});
  }
}

TEST(QueryDocumentIds, AutomaticTermIdsAndGeneratedTermsIds) {
  CQuery query(&ToyIndex().manager);
  const std::string xml =
      "<query type='vestamar'><and><term>God</term><term id='mine'>earth</term><term>the</term>"
      "<terms><term>God</term></terms><terms><term>the</term></terms><terms id='set'><term>God</term></terms>"
      "</and></query>";
  ASSERT_EQ(ParseXmlQuery(query, vestamar::test::ParseSnippet(xml), nullptr, XmlDom::XmlNode()), 1u);
  std::set<std::string> ids;
  std::uint32_t type = 0;
  std::set<std::string> autos;
  std::vector<std::string> generated;
  std::function<void(CQueryNode*)> collect = [&](CQueryNode* node) {
    const std::string& id = node->GetId(false);
    if (!id.empty()) ids.insert(id);
    if (auto* op = dynamic_cast<SearchUtil::CQueryOperatorNode*>(node))
      for (std::size_t i = 0; i < op->ChildCount(); ++i) collect(op->GetChild(i));
  };
  ASSERT_NE(query.Root(), nullptr);
  collect(query.Root());
  (void)type;
  for (const std::string& id : ids) {
    if (id.rfind("auto_", 0) == 0) autos.insert(id);
    else if (id != "mine" && id != "set") generated.push_back(id);
  }
  EXPECT_EQ(autos, (std::set<std::string>{"auto_1", "auto_2"}));
  ASSERT_EQ(generated.size(), 2u);
  for (const std::string& id : generated)
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
}

TEST(QueryDocumentTerms, PositiveMinusNegativeOfReferencesAndText) {
  // Every reference of the type but the one named: Gen.1 still holds
  // others, Ps.23 only those of its own.
  const Outcome references = RunDocument(Fixture("terms_not_reference.xml"));
  EXPECT_EQ(references.mode, 1u);
  EXPECT_EQ(references.articles, (ArticleSet{"Gen.1", "Gen.2", "Ps.23"}));
  const Outcome named = RunDocument("<query type='vestamar'><term type='reference'>strongs+h.430</term></query>");
  EXPECT_EQ(named.articles, (ArticleSet{"Gen.1", "Gen.2"}));

  // "terms" of text minus "God" leave every other word: And with "the".
  const Outcome text = RunDocument(Fixture("terms_not_text.xml"));
  EXPECT_EQ(text.articles, (ArticleSet{"Gen.1", "Gen.2", "John.3"}));

  // The document gains the term that stands for all.
  const XmlDom::XmlElement root = vestamar::test::ParseSnippet(Fixture("terms_not_reference.xml"));
  CQuery query(&ToyIndex().manager);
  ParseXmlQuery(query, root, nullptr, XmlDom::XmlNode());
  const XmlDom::XmlElement added = root.FindChildElement("query").FindChildElement("terms").FindChildElement("term");
  ASSERT_FALSE(added.IsNull());
  EXPECT_TRUE(added.GetAttribute("match") == "any");
  EXPECT_TRUE(added.GetAttribute("type") == "reference");
  EXPECT_TRUE(added.GetText() == "strongs+h.430");

  // A lone "not-term" is read as a "terms" that takes its id; the document
  // stays as it was.
  const XmlDom::XmlElement lone = vestamar::test::ParseSnippet(
      "<query type='vestamar'><not-term id='n' type='reference'>strongs+h.430</not-term></query>");
  CQuery loneQuery(&ToyIndex().manager);
  ASSERT_EQ(ParseXmlQuery(loneQuery, lone, nullptr, XmlDom::XmlNode()), 1u);
  ASSERT_NE(loneQuery.Root(), nullptr);
  EXPECT_EQ(loneQuery.Root()->GetId(false), "n");
  EXPECT_TRUE(lone.FindChildElement("terms").IsNull());
  EXPECT_TRUE(lone.FindChildElement("not-term").GetAttribute("id") == "n");
  EXPECT_EQ(Articles(loneQuery.Root()), (ArticleSet{"Gen.1", "Gen.2", "Ps.23"}));
}

TEST(QueryDocumentReshape, AndNodesCarryTheConstraint) {
  struct Case {
    const char* node;
    std::uint32_t rootKind;
    std::vector<std::uint32_t> childKinds;
  };
  using K = CQueryNode;
  const Case cases[] = {
      // An Or without id: non-And children wrapped, after the others, last first.
      {"<or><term id='a'>wept</term><and><term>God</term><term>earth</term></and><term id='b'>Hirte</term></or>",
       K::kOrNode, {K::kAndNode, K::kAndNode, K::kAndNode}},
      {"<and><term>God</term><term>earth</term></and>", K::kAndNode, {K::kOrNode, K::kOrNode}},
      {"<term>wept</term>", K::kAndNode, {K::kOrNode}},
      {"<terms id='t'><term>wept</term><term>Hirte</term></terms>", K::kAndNode, {K::kOrNode}},
  };
  for (const Case& c : cases) {
    for (const bool constrained : {false, true}) {
      SCOPED_TRACE(std::string(c.node) + (constrained ? " constrained" : ""));
      const std::string xml = std::string("<query type='vestamar'>") + c.node +
                              (constrained ? "<constraints><count terms='a'/><bad/></constraints>" : "") +
                              "</query>";
      CQuery query(&ToyIndex().manager);
      ASSERT_EQ(ParseXmlQuery(query, vestamar::test::ParseSnippet(xml), nullptr, XmlDom::XmlNode()), 1u);
      EXPECT_EQ(query.Constraint() != nullptr, constrained);
      CQueryNode* root = query.Root();
      ASSERT_NE(root, nullptr);
      if (!constrained) continue;
      EXPECT_EQ(root->Kind(), c.rootKind);
      auto* op = dynamic_cast<SearchUtil::CQueryOperatorNode*>(root);
      ASSERT_NE(op, nullptr);
      std::vector<std::uint32_t> kinds;
      for (std::size_t i = 0; i < op->ChildCount(); ++i) kinds.push_back(op->GetChild(i)->Kind());
      EXPECT_EQ(kinds, c.childKinds);
    }
  }
  // Wrapped last first: the Or's children after reshaping are the And,
  // then "b"'s wrapper, then "a"'s.
  CQuery query(&ToyIndex().manager);
  ParseXmlQuery(query,
                vestamar::test::ParseSnippet("<query type='vestamar'><or><term id='a'>wept</term><and><term>God</term>"
                                             "<term>earth</term></and><term id='b'>Hirte</term></or>"
                                             "<constraints/></query>"),
                nullptr, XmlDom::XmlNode());
  auto* op = dynamic_cast<SearchUtil::CQueryOperatorNode*>(query.Root());
  ASSERT_NE(op, nullptr);
  ASSERT_EQ(op->ChildCount(), 3u);
  EXPECT_EQ(query.Constraint(), nullptr);
  const auto wrappedId = [&](std::size_t i) {
    auto* wrapper = dynamic_cast<SearchUtil::CQueryOperatorNode*>(op->GetChild(i));
    return wrapper != nullptr && wrapper->ChildCount() == 1 ? wrapper->GetChild(0)->GetId(false) : std::string("?");
  };
  EXPECT_EQ(wrappedId(1), "b");
  EXPECT_EQ(wrappedId(2), "a");
}

TEST(QueryDocumentCancel, ACancelAtEachPollingPointLeavesNoRoot) {
  // Counts the polls of a full reading, then cancels at each one in turn.
  const std::string xml =
      "<query type='vestamar'><and><or><term>God</term><term>the earth</term></or>"
      "<and-not><terms><term>wept</term><not-term>God</not-term></terms><term type='topic'>Love</term></and-not>"
      "</and><constraints><for-any><term>light</term><count/></for-any></constraints></query>";
  int polls = 0;
  {
    CQuery query(&ToyIndex().manager);
    query.SetCancelTest([&] {
      ++polls;
      return false;
    });
    ASSERT_EQ(ParseXmlQuery(query, vestamar::test::ParseSnippet(xml), nullptr, XmlDom::XmlNode()), 1u);
  }
  ASSERT_GT(polls, 10);
  for (int at = 1; at <= polls; ++at) {
    SCOPED_TRACE(at);
    CQuery query(&ToyIndex().manager);
    int asked = 0;
    query.SetCancelTest([&] { return ++asked >= at; });
    ParseXmlQuery(query, vestamar::test::ParseSnippet(xml), nullptr, XmlDom::XmlNode());
    EXPECT_EQ(query.Root(), nullptr);
    EXPECT_EQ(Articles(query.Root()), ArticleSet{});
  }
}

TEST(QueryDocumentBudget, ASpentBudgetFailsWithTheQuerysError) {
  const Outcome outcome = RunDocument(Fixture("and.xml"), nullptr, [](CQuery& query) { query.SetWorkBudget(2); });
  EXPECT_EQ(outcome.mode, 0u);
  EXPECT_EQ(outcome.error, CQuery::kBudgetSpentError);
}

// Each matching document with its hits as (position, length).
std::vector<std::pair<std::uint32_t, std::vector<std::pair<std::uint32_t, std::uint32_t>>>> Hits(
    const std::string& xml) {
  CQuery query(&ToyIndex().manager);
  EXPECT_EQ(ParseXmlQuery(query, vestamar::test::ParseSnippet(xml), nullptr, Metadata()), 1u);
  std::vector<std::pair<std::uint32_t, std::vector<std::pair<std::uint32_t, std::uint32_t>>>> found;
  while (query.Root() != nullptr && query.Root()->CurrentDocument() != SearchUtil::kNoQueryDocument) {
    const SearchUtil::CQueryResult& result = query.Root()->NextResult();
    if (result.hits.empty()) continue;
    found.emplace_back(result.document, std::vector<std::pair<std::uint32_t, std::uint32_t>>());
    for (const SearchUtil::CQueryHit& hit : result.hits) found.back().second.emplace_back(hit.position, hit.length);
  }
  return found;
}

TEST(QelXmlConversion, AQueryAndItsHandWrittenTwinFindTheSameHits) {
  const auto converted = Hits(Fixture("qel_xml.xml"));
  EXPECT_FALSE(converted.empty());
  EXPECT_EQ(converted, Hits(Fixture("qel_xml_twin.xml")));
  // Two id-less terms under one "near" are two terms, not one.
  const std::string near = "<query type='qel-xml'><near><term>God</term><term>light</term></near></query>";
  const std::string twin =
      "<query type='vestamar'><and><term id='x'>God</term><term id='y'>light</term></and>"
      "<constraints><and><within terms='x y' unit='character' max='48'/></and></constraints></query>";
  EXPECT_FALSE(Hits(twin).empty());
  EXPECT_EQ(Hits(near), Hits(twin));
}

std::string Converted(const std::string& xml) {
  const XmlDom::XmlElement query = vestamar::test::ParseSnippet(xml);
  SearchUtil::ConvertQelXmlQuery(query);
  return query.GetXml().chars();
}

TEST(QelXmlConversion, RewritesFieldsDistancesAndNegationsInPlace) {
  struct Case {
    const char* name;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"nothing to convert", "<query type='qel-xml'><term>a</term></query>",
       "<query type=\"vestamar\"><term>a</term></query>"},
      {"other type untouched", "<query type='vestamar'><near><term>a</term><term>b</term></near></query>",
       "<query type=\"vestamar\"><near><term>a</term><term>b</term></near></query>"},
      {"field", "<query type='qel-xml'><term field='title' id='x'>a</term></query>",
       "<query type=\"vestamar\"><term id=\"x\">a</term><constraints><and><field terms=\"x\" name=\"title\"/></and>"
       "</constraints></query>"},
      {"near: distinct ids",
       "<query type='qel-xml'><near><term>a</term><term>b</term></near></query>",
       "<query type=\"vestamar\"><and><term id=\"term\">a</term><term id=\"term_2\">b</term></and><constraints><and>"
       "<within terms=\"term term_2\" unit=\"character\" max=\"48\"/></and></constraints></query>"},
      {"ids unused in the query",
       "<query type='qel-xml'><and-equals><term>a</term><term id='term'>b</term></and-equals></query>",
       "<query type=\"vestamar\"><and><term id=\"term_2\">a</term><term id=\"term\">b</term></and><constraints><and>"
       "<within terms=\"term_2 term\" unit=\"character\" max=\"0\"/></and></constraints></query>"},
      {"before with chars",
       "<query type='qel-xml'><before chars='9'><term id='p'>a</term><term id='q'>b</term></before></query>",
       "<query type=\"vestamar\"><and><term id=\"p\">a</term><term id=\"q\">b</term></and><constraints><and>"
       "<within terms=\"p q\" type=\"before\" unit=\"character\" max=\"9\"/></and></constraints></query>"},
      {"within without chars",
       "<query type='qel-xml'><within><term id='p'>a</term><term id='q'>b</term></within></query>",
       "<query type=\"vestamar\"><and><term id=\"p\">a</term><term id=\"q\">b</term></and><constraints><and>"
       "<within terms=\"p q\"/></and></constraints></query>"},
      {"not two terms: only the and",
       "<query type='qel-xml'><within chars='3'><term id='p'>a</term><or/></within></query>",
       "<query type=\"vestamar\"><and><term id=\"p\">a</term><or/></and></query>"},
      {"nested, outermost first",
       "<query type='qel-xml'><after chars='5'><near><term id='p'>a</term><term id='q'>b</term></near>"
       "<term id='r'>c</term></after></query>",
       "<query type=\"vestamar\"><and><and><term id=\"p\">a</term><term id=\"q\">b</term></and><term id=\"r\">c</term>"
       "</and><constraints><and><within terms=\"p q\" unit=\"character\" max=\"48\"/></and></constraints></query>"},
      {"negation keeps its first child",
       "<query type='qel-xml'><not-equals><not-equals><term>a</term></not-equals><term>b</term></not-equals></query>",
       "<query type=\"vestamar\"><term>a</term></query>"},
      {"empty negation removed", "<query type='qel-xml'><and><not-equals>text</not-equals><term>a</term></and></query>",
       "<query type=\"vestamar\"><and><term>a</term></and></query>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Converted(c.before), c.after);
  }
}

}  // namespace query_document_cases
}  // namespace
