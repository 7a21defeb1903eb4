// Corpora the builder must refuse, each with a message that names the fault,
// and the file that is then never written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "support/temp_home.h"

namespace {

using vestamar::ixbuild::BuildError;
using vestamar::ixbuild::BuildIndex;
using vestamar::ixbuild::BuildOptions;
using vestamar::ixbuild::Corpus;
using vestamar::ixbuild::ParseCorpus;
using vestamar::ixbuild::TextSpan;

constexpr const char* kSmall =
    "datatype bible ranges navigation\n"
    "article A.1 en\n"
    "unit A.1.1 bible.1.1.1 | In the beginning\n"
    "unit A.1.2 bible.1.1.2 | was the word\n";

std::string BuildMessage(const Corpus& corpus, const BuildOptions& options = {}) {
  try {
    BuildIndex(corpus, options);
  } catch (const BuildError& error) {
    return error.what();
  }
  return "built";
}

TEST(BuilderErrors, RefusedCorporaNameTheirFault) {
  const struct {
    const char* name;
    std::function<void(Corpus&)> spoil;
    const char* message;
  } cases[] = {
      {"word outside every unit",
       [](Corpus& c) {
         c.articles[0].words.insert(c.articles[0].words.begin() + 3, TextSpan{16, 1});
       },
       "does not lie inside one unit"},
      {"word past the text",
       [](Corpus& c) {
         c.articles[0].words.push_back({40, 3});
       },
       "outside the text"},
      {"words out of order", [](Corpus& c) { std::swap(c.articles[0].words[0], c.articles[0].words[1]); },
       "out of order"},
      {"unit past the text", [](Corpus& c) { c.articles[0].units[1].span.length = 99; }, "lies outside the text"},
      {"units overlapping", [](Corpus& c) { c.articles[0].units[1].span.start = 3; }, "overlaps"},
      {"chapter skipped", [](Corpus& c) { c.articles[0].units[1].chapter = 2; }, "count on from 0"},
      {"book without a new chapter", [](Corpus& c) { c.articles[0].units[1].book = 1; }, "count on from 0"},
      {"first chapter not 0", [](Corpus& c) { c.articles[0].units[0].chapter = c.articles[0].units[1].chapter = 1; },
       "count on from 0"},
      {"article without units", [](Corpus& c) { c.articles[0].units.clear(); }, "no units"},
      {"article without language", [](Corpus& c) { c.articles[0].language.clear(); }, "no language"},
      {"field names too long",
       [](Corpus& c) {
         c.articles[0].fields.push_back({std::u16string(70000, u'f'), {0, 2}});
       },
       "too long for a table entry"},
      {"undeclared data type",
       [](Corpus& c) {
         c.articles[0].references.push_back({u"strongs.1", {0, 2}});
       },
       "not of a declared data type"},
      {"reference without a key",
       [](Corpus& c) {
         c.articles[0].references.push_back({u"bible.", {0, 2}});
       },
       "not of a declared data type"},
      {"reference the comparison cannot read",
       [](Corpus& c) {
         c.articles[0].references.push_back({u"bible.One", {0, 2}});
       },
       "not a dotted reference"},
      {"codes the data type's order cannot tell apart",
       [](Corpus& c) {
         c.dataTypes.push_back({u"codes", vestamar::ixbuild::DataTypeIndexKind::kPoints});
         c.dataTypes.back().keyBefore = [](std::u16string_view a, std::u16string_view b) { return a.size() < b.size(); };
         c.articles[0].references.push_back({u"codes.Nmsn", {0, 2}});
         c.articles[0].references.push_back({u"codes.Nfsd", {3, 3}});
       },
       "are not ordered apart"},
      {"codes in a range index",
       [](Corpus& c) {
         c.dataTypes[0].keyBefore = [](std::u16string_view a, std::u16string_view b) { return a < b; };
       },
       "is no points index"},
      {"one reference written two ways",
       [](Corpus& c) {
         c.articles[0].references.push_back({u"bible.1.1.1-1.1.1", {0, 2}});
       },
       "are the same reference"},
      {"reference between units",
       [](Corpus& c) {
         c.articles[0].references.push_back({u"bible.1.1.1", {16, 0}});
       },
       "lies in no unit"},
      {"field past the text",
       [](Corpus& c) {
         c.articles[0].fields.push_back({u"title", {30, 9}});
       },
       "outside the text"},
      {"field name with a space",
       [](Corpus& c) {
         c.articles[0].fields.push_back({u"a b", {0, 2}});
       },
       "holds a space"},
      {"topic without a term",
       [](Corpus& c) {
         c.articles[0].topics.push_back({u"topics", u""});
       },
       "without a list or a term"},
      {"topics that sort as one",
       [](Corpus& c) {
         // The same letters, composed and decomposed.
         c.articles[0].topics.push_back({u"topics", u"Caf\u00E9"});
         c.articles[0].topics.push_back({u"topics", u"Cafe\u0301"});
       },
       "sort as the same topic"},
      {"reference over an empty unit only",
       [](Corpus& c) {
         c.articles[0].units[1].span = {17, 0};
         c.articles[0].words.resize(3);
         c.articles[0].references.push_back({u"bible.1.1.3", {16, 2}});
       },
       "lies in no unit"},
      {"word too long for a term",
       [](Corpus& c) {
         c.articles[0].text += u" " + std::u16string(70000, u'a');
         c.articles[0].units[1].span.length += 70001;
         c.articles[0].words.push_back({30, 70000});
       },
       "too long for a term"},
      {"tagged word outside every unit",
       [](Corpus& c) {
         c.articles[0].taggedWords.push_back({u"H1", {16, 1}, u"lemma"});
       },
       "does not lie inside one unit"},
      {"tagged words out of order",
       [](Corpus& c) {
         c.articles[0].taggedWords = {{u"H2", {3, 3}, u"lemma"}, {u"H1", {0, 2}, u"lemma"}};
       },
       "out of order"},
      {"tagged word without text",
       [](Corpus& c) {
         c.articles[0].taggedWords.push_back({u"", {0, 2}, u"lemma"});
       },
       "empty or too long"},
      {"tagged word over no text",
       [](Corpus& c) {
         c.articles[0].taggedWords.push_back({u"H1", {0, 0}, u"lemma"});
       },
       "empty, outside the text"},
      {"tagged word in a field with a space",
       [](Corpus& c) {
         c.articles[0].taggedWords.push_back({u"H1", {0, 2}, u"le mma"});
       },
       "holds a space"},
      {"data type declared twice", [](Corpus& c) { c.dataTypes.push_back(c.dataTypes[0]); }, "declared twice"},
      {"data type name too long", [](Corpus& c) { c.dataTypes[0].name = u"references"; }, "1 to 9 ASCII"},
      {"data type named like a sub-index", [](Corpus& c) { c.dataTypes[0].name = u"words"; }, "taken"},
      {"long data type name stored under a long name",
       [](Corpus& c) {
         c.dataTypes[0].name = u"hvr-morph+el";
         c.dataTypes[0].indexName = u"hvr-morph+el";
       },
       "1 to 9 ASCII"},
      {"data type stored under a sub-index's name", [](Corpus& c) { c.dataTypes[0].indexName = u"words"; }, "taken"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Corpus corpus = ParseCorpus(kSmall);
    ASSERT_EQ(BuildMessage(corpus), "built");
    c.spoil(corpus);
    EXPECT_NE(BuildMessage(corpus).find(c.message), std::string::npos) << BuildMessage(corpus);
  }
}

TEST(BuilderErrors, AnEmptyCorpusMakesAnEmptyIndex) {
  Corpus corpus;
  corpus.dataTypes = ParseCorpus(kSmall).dataTypes;
  for (const std::uint16_t version : {1, 3}) EXPECT_EQ(BuildMessage(corpus, {.version = version}), "built");
}

TEST(BuilderErrors, RefusedOptions) {
  const Corpus corpus = ParseCorpus(kSmall);
  EXPECT_NE(BuildMessage(corpus, {.version = 0}).find("version"), std::string::npos);
  EXPECT_NE(BuildMessage(corpus, {.version = 4}).find("version"), std::string::npos);
  EXPECT_NE(BuildMessage(corpus, {.termFormat = 3}).find("term format"), std::string::npos);
}

TEST(BuilderErrors, AVersionOneFileHoldsAtMost65535Units) {
  Corpus corpus;
  auto& article = corpus.articles.emplace_back();
  article.name = u"Many";
  article.language = u"en";
  article.text.assign(65536, u'a');
  for (std::uint32_t i = 0; i < 65536; ++i) article.units.push_back({u"u", {i, 1}});
  EXPECT_NE(BuildMessage(corpus, {.version = 1}).find("at most 65535 units"), std::string::npos);
}

TEST(BuilderErrors, ARefusedCorpusWritesNoFile) {
  vestamar::test::TempHome home;
  const std::filesystem::path folder = home.root() / "out";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "refused.ix";
  Corpus corpus = ParseCorpus(kSmall);
  corpus.articles[0].words.insert(corpus.articles[0].words.begin() + 3, TextSpan{16, 1});
  EXPECT_THROW(vestamar::ixbuild::WriteIndexFile(corpus, {}, file), BuildError);
  EXPECT_TRUE(std::filesystem::is_empty(folder));

  corpus = ParseCorpus(kSmall);
  vestamar::ixbuild::WriteIndexFile(corpus, {}, file);
  EXPECT_GT(std::filesystem::file_size(file), 0u);
  EXPECT_THROW(vestamar::ixbuild::WriteIndexFile(corpus, {}, folder / "missing" / "x.ix"), BuildError);
}

}  // namespace
