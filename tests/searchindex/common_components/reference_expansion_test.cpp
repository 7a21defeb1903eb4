// Reference terms expand over every field of their data type when its
// comparison treats subtypes, which the process's shared data type manager
// says (its definitions: navigation_aliases_test.cpp's environment).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/opened_index.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_term_record.h"

namespace {
namespace reference_expansion_cases {

using SearchUtil::CQuery;
using vestamar::ixbuild::testing::OpenedIndex;

constexpr char kCorpus[] =
    "datatype strongs+g points\n"
    "datatype strongs+h points\n"
    "datatype lemma points\n"
    "book\n"
    "article A.1 en\n"
    "unit A.1.1 | <r strongs+g.25>loved</r> <r strongs+h.25>loved</r> <r strongs+h.26>hated</r> <r lemma.1>x</r>\n";

std::set<std::string> Expanded(CQuery& query, std::string xml) {
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemoryKeepBlanks(xml.data(), static_cast<int>(xml.size()), 0);
  SearchUtil::CQueryTermRecord record;
  EXPECT_TRUE(record.Read(document.GetDocumentElement(), SearchUtil::kCutWords)) << xml;
  SearchUtil::CQueryTermSet terms;
  query.ExpandTerm(record, 0, terms);
  std::set<std::string> texts;
  for (const auto& entry : terms) texts.insert(UnicodeRangeToUTF8(entry.term.View()));
  return texts;
}

TEST(SharedSubtypeCompare, ReferenceTermsSearchEveryFieldOfTheirTypeWithSubtypes) {
  vestamar::ixbuild::BuildOptions options;
  OpenedIndex index(vestamar::ixbuild::BuildIndex(vestamar::ixbuild::ParseCorpus(kCorpus), options));
  ASSERT_TRUE(index.opened);
  struct Case {
    const char* xml;
    std::set<std::string> references;
  } const cases[] = {
      {"<term type='reference' match='equal'>strongs+h.25</term>", {"strongs+g.25", "strongs+h.25"}},
      {"<term type='reference' match='equal' subtypes='no'>strongs+h.25</term>", {"strongs+h.25"}},
      {"<term type='reference' match='equal'>strongs+h.26</term>", {"strongs+h.26"}},
      // A type whose comparison ignores subtypes: its own field only.
      {"<term type='reference' match='equal'>lemma.1</term>", {"lemma.1"}},
  };
  for (const auto& c : cases) {
    CQuery query(&index.manager);
    EXPECT_EQ(Expanded(query, c.xml), c.references) << c.xml;
  }
  // Cancelled after the first field: the second is not searched.
  CQuery query(&index.manager);
  int asked = 0;
  query.SetCancelTest([&asked] { return ++asked > 1; });
  EXPECT_EQ(Expanded(query, "<term type='reference' match='equal'>strongs+h.25</term>"),
            (std::set<std::string>{"strongs+g.25"}));
}

}  // namespace reference_expansion_cases
}  // namespace
