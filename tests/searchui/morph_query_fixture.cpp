#include "morph_query_fixture.h"

#include <map>

#include "core/unicode/utf8.h"
#include "datatypes/morph/morph_compares.h"
#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/opened_index.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_document.h"
#include "support/english_default_locale.h"

namespace morph_query_test {

std::vector<std::string> FakeMorphUtil::getDataTypes(const std::string& language) {
  if (language == "el") return {"hvr-morph+el"};
  if (language == "he") return {"hvr-morph+he"};
  return {"hvr-morph+el", "hvr-morph+he"};
}

std::string FakeMorphUtil::getLanguageForDataType(const std::string& dataType) {
  if (dataType == "hvr-morph+el") return "el";
  if (dataType == "hvr-morph+he") return "he";
  return {};
}

std::vector<std::string> FakeMorphUtil::getResourcesOfDataType(const std::string& dataType) {
  if (dataType == "hvr-morph+el") return {"VM:LXX", "VM:NOTES", "VM:NA27"};
  if (dataType == "hvr-morph+he") return {"VM:WLC"};
  return {};
}

bool FakeMorphUtil::isMorphBibleResource(const std::string& resourceID) { return bibles.count(resourceID) != 0; }


bridge::ReferenceParse FakeDataTypes::parse(const std::string& dataType, const std::string& input, const std::string&) {
  static const std::map<std::string, std::string> kBible = {
      {"Matt", "bible.61"}, {"John 3", "bible.64.3"}, {"Rom", "bible.66"}, {"Gen", "bible.1"}};
  if (dataType == "bible") {
    const auto found = kBible.find(input);
    return found == kBible.end() ? bridge::ReferenceParse{input, 0} : bridge::ReferenceParse{found->second, 100};
  }
  if (dataType == "homograph" && !input.empty()) return {dataType + "." + input, 100};
  // A morphology code, wildcards and all, stands as typed.
  if (dataType.find("-morph") != std::string::npos && hasDataType(dataType) && !input.empty() &&
      input.find(' ') == std::string::npos)
    return {dataType + "." + input, 100};
  return {input, 0};
}

std::string FakeDataTypes::getDataTypeFromAlias(const std::string& alias, const std::string&) {
  if (alias == "hg") return "homograph";
  return {};
}

bool FakeDataTypes::hasDataType(const std::string& name) {
  return name == "bible" || name == "hvr-morph+el" || name == "hvr-morph+he" || name == "homograph";
}

searchui::MorphSearchState GreekState() {
  searchui::MorphSearchState state;
  state.currentMorphDataType = "hvr-morph+el";
  state.availableMorphologies = {"hvr-morph+el", "hvr-morph+he"};
  state.availableResources = {"VM:NA27", "VM:NOTES", "VM:A:B:C"};
  state.selectedTargetIndex = 0;
  state.selectedTarget = "ALL:hvr-morph+el";
  state.searchFormatRow = 0;
  state.searchRangeText = "Matt";
  return state;
}

}  // namespace morph_query_test

namespace morph_query_test {
namespace {

constexpr char kGreekCorpus[] =
    "datatype bible ranges navigation\n"
    "datatype hvr-morph+el points\n"
    "book\n"
    "article John.1 el\n"
    "unit John.1.0 | <f title>Ὁ λόγος</f>\n"
    "unit John.1.1 bible.64.1.1 | <f bible>Ἐν <r hvr-morph+el.Nfsd>ἀρχῇ</r> <r hvr-morph+el.V3sIAI>ἦν</r> "
    "<r hvr-morph+el.Amsn>ὁ</r> <r hvr-morph+el.Nmsn>λόγος</r>, καὶ ὁ <r hvr-morph+el.Nmsn>λόγος</r> ἦν πρὸς "
    "τὸν <r hvr-morph+el.Nmsa>θεόν</r>, καὶ <r hvr-morph+el.Nmsn>θεὸς</r> ἦν ὁ "
    "<r hvr-morph+el.Nmsn>λόγος</r>.</f>\n"
    "article John.3 el\n"
    "unit John.3.35 bible.64.3.35 | <f bible>ὁ πατὴρ <r hvr-morph+el.V3sPAI>ἀγαπᾷ</r> τὸν υἱόν.</f>\n"
    "book\n"
    "article 1John.4 el\n"
    "unit 1John.4.7 bible.83.4.7 | <f bible><r hvr-morph+el.V1pPAS>ἀγαπῶμεν</r> ἀλλήλους.</f>\n"
    "unit 1John.4.8 bible.83.4.8 | <f bible>ὁ μὴ <r hvr-morph+el.VPAPmsn>ἀγαπῶν</r> οὐκ ἔγνω τὸν "
    "<r hvr-morph+el.Nmsa>θεόν</r>, ὅτι ὁ <r hvr-morph+el.Nmsn>θεὸς</r> <r hvr-morph+el.Nfsn>ἀγάπη</r> "
    "ἐστίν.</f>\n"
    "unit 1John.4.19 bible.83.4.19 | <f bible>ἡμεῖς <r hvr-morph+el.V1pPAI>ἀγαπῶμεν</r>.</f>\n";

constexpr char16_t kMorphPrefix[] = u"hvr-morph+el.";

std::string LemmaOf(const std::string& form) {
  static const std::map<std::string, std::string> kLemmas = {{"ἀρχῇ", "ἀρχή"},     {"ἦν", "εἰμί"},    {"ὁ", "ὁ"},
                                                             {"λόγος", "λόγος"},   {"θεόν", "θεός"},  {"θεὸς", "θεός"},
                                                             {"ἀγαπῶν", "ἀγαπάω"}, {"ἀγάπη", "ἀγάπη"},
                                                             {"ἀγαπᾷ", "ἀγαπάω"},  {"ἀγαπῶμεν", "ἀγαπάω"}};
  const auto found = kLemmas.find(form);
  return found == kLemmas.end() ? std::string() : found->second;
}

struct Greek {
  Greek() {
    vestamar::ixbuild::Corpus corpus = vestamar::ixbuild::ParseCorpus(kGreekCorpus);
    // Sub-index names hold at most nine characters.
    corpus.dataTypes[1].indexName = u"hvrmorphe";
    // Codes are kept as written and found through the scheme's comparison,
    // which the index orders its keys by, as it does when read.
    corpus.dataTypes[1].keyBefore = [this](std::u16string_view a, std::u16string_view b) {
      const std::u16string left = std::u16string(kMorphPrefix) + std::u16string(a);
      const std::u16string right = std::u16string(kMorphPrefix) + std::u16string(b);
      std::uint32_t relations = 0;
      hvr.Compare(left.c_str(), right.c_str(), dtCompareStartsBefore, &relations);
      return (relations & dtCompareStartsBefore) != 0;
    };
    for (std::uint32_t a = 0; a < corpus.articles.size(); ++a) {
      vestamar::ixbuild::Article& article = corpus.articles[a];
      for (const vestamar::ixbuild::ReferenceSpan& reference : article.references) {
        if (reference.reference.rfind(kMorphPrefix, 0) != 0) continue;
        const std::u16string form = article.text.substr(reference.span.start, reference.span.length);
        TaggedWord word{a,
                        reference.span.start,
                        UnicodeRangeToUTF8(form),
                        {},
                        UnicodeRangeToUTF8(std::u16string_view(reference.reference).substr(13))};
        word.lemma = LemmaOf(word.form);
        for (const vestamar::ixbuild::Unit& unit : article.units)
          if (reference.span.start >= unit.span.start && reference.span.start < unit.span.end())
            word.verse = UnicodeRangeToUTF8(unit.id);
        const unicode::ustring lemma = UTF8ToUString(word.lemma.data(), word.lemma.size());
        article.taggedWords.push_back({std::u16string(lemma.view()), reference.span, u"lemma", true});
        words.push_back(word);
      }
    }
    index = std::make_unique<vestamar::ixbuild::testing::OpenedIndex>(
        vestamar::ixbuild::BuildIndex(corpus, vestamar::ixbuild::BuildOptions()),
        std::vector<std::pair<std::u16string, IQelDataTypeCompare*>>{{u"hvr-morph+el", &hvr}});
    vestamar::ixbuild::testing::LoadEverySubIndex(index->manager);
  }
  DataTypeStockImpl::CQelDataTypeHvrMorphCompare hvr;
  std::vector<TaggedWord> words;
  std::unique_ptr<vestamar::ixbuild::testing::OpenedIndex> index;
};

Greek& TheGreek() {
  static Greek* greek = new Greek;  // for the whole program
  return *greek;
}

}  // namespace

const std::vector<TaggedWord>& GreekTaggedWords() { return TheGreek().words; }
vestamar::ixbuild::testing::OpenedIndex& GreekIndex() { return *TheGreek().index; }

EngineAnswer AskGreekIndex(const XmlDom::XmlElement& root) {
  vestamar::test::EnglishDefaultLocale english;
  EngineAnswer answer;
  SearchUtil::CQuery query(&GreekIndex().manager);
  // The resource's metadata names the index's fields.
  std::string metadata = "<metadata><fields><field name='bible'/><field name='lemma'/></fields></metadata>";
  const XmlDom::XmlDocument auxiliary = XmlDom::ParseXmlMemory(metadata.data(), static_cast<int>(metadata.size()), 0);
  answer.mode = SearchUtil::ParseXmlQuery(query, root, nullptr, auxiliary.GetDocumentElement());
  answer.error = query.ErrorText();
  if (answer.mode == SearchUtil::CQuery::kModeResults) {
    while (const SearchUtil::CQueryResult* result = query.NextResult()) {
      for (const SearchUtil::CQueryHit& hit : result->hits) answer.hits.emplace(hit.unit, hit.position);
    }
  } else if (answer.mode == SearchUtil::CQuery::kModeTermList) {
    std::uint32_t type = 0;
    while (const unicode::ustring* term = query.NextTerm(type)) {
      answer.termsInOrder.push_back(UnicodeRangeToUTF8(term->view()));
      answer.terms.insert(answer.termsInOrder.back());
    }
  }
  return answer;
}

EngineAnswer AskGreekIndex(const std::string& document) {
  std::string bytes = document;
  const XmlDom::XmlDocument parsed = XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
  if (parsed.IsNull()) return {0, "not XML", {}, {}, {}};
  return AskGreekIndex(parsed.GetDocumentElement());
}

std::set<std::string> VersesOf(const EngineAnswer& answer) {
  std::set<std::string> verses;
  for (const auto& [article, offset] : answer.hits) {
    std::string verse = "a hit on no tagged word";
    for (const TaggedWord& word : GreekTaggedWords())
      if (word.article == article && word.offset == offset) verse = word.verse;
    verses.insert(verse);
  }
  return verses;
}

}  // namespace morph_query_test
