/*
 * Builds a corpus in memory from the excerpt export and checks the articles, units, words, fields,
 * references and tagged words in it. The export is read into a BibleText with a fresh set of book
 * numbers, and MakeCorpus turns that into articles, with or without verse labels. Expected values
 * are either literal lists or the BibleText the corpus came from. Tests of the second kind rely on
 * one order: verses lie in the corpus as they were read, so a single running counter pairs units
 * with verses across articles.
 */
#include "kjvimport/kjv_corpus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixbuild/word_breaks.h"
#include "kjvimport/kjv_title.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport_test_data.h"

namespace vestamar::kjvimport {
namespace {

// Cuts each UTF-16 unit down to one char, so it suits ASCII only: names, ids and the plain verse
// text compared here.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

ixbuild::Corpus ExcerptCorpus() {
  OsisBookNumbers books(test::DefaultNames());
  return MakeCorpus(ReadOsisExport(test::Excerpt(), books));
}

// Filters a copy, so the article keeps its own fields. The order of the remaining fields is kept,
// which lets callers pick them by position.
std::vector<ixbuild::FieldSpan> FieldsBesidesBibleText(const ixbuild::Article& article) {
  std::vector<ixbuild::FieldSpan> fields = article.fields;
  std::erase_if(fields, [](const ixbuild::FieldSpan& field) { return field.name == kBibleTextField; });
  return fields;
}

// Every verse's text, and only it, is the field "bible": the chapter
// heading and verse labels stay outside, so Bible searches find text words.
TEST(KjvCorpus, EachVerseTextIsTheBibleField) {
  OsisBookNumbers books(test::DefaultNames());
  const BibleText text = ReadOsisExport(test::Excerpt(), books);
  // Both rounds expect the same verse texts, so a label that slipped into a field's span would
  // fail the second round.
  for (const bool labels : {false, true}) {
    SCOPED_TRACE(labels ? "with verse labels" : "plain");
    const ixbuild::Corpus corpus = MakeCorpus(text, labels);
    // Gathered across articles in order and compared as one list, so a missing, doubled or
    // misplaced field fails as surely as a wrong span.
    std::vector<std::u16string> fielded;
    for (const auto& article : corpus.articles)
      for (const auto& field : article.fields)
        if (field.name == kBibleTextField) fielded.push_back(article.text.substr(field.span.start, field.span.length));
    std::vector<std::u16string> verses;
    // A verse without text is expected to have no field at all, not an empty one.
    for (const Verse& verse : text.verses)
      if (!verse.text.empty()) verses.push_back(verse.text);
    EXPECT_EQ(fielded, verses);
  }
}

TEST(KjvCorpus, MakesAnArticlePerChapterAndAUnitPerVerse) {
  const ixbuild::Corpus corpus = ExcerptCorpus();
  std::vector<std::string> articles;
  std::vector<std::string> units;
  for (const auto& article : corpus.articles) {
    articles.push_back(Narrow(article.name) + ":" + std::to_string(article.units.size()));
    EXPECT_EQ(article.language, u"en");
    for (const auto& unit : article.units)
      units.push_back(Narrow(unit.id) + "@" + std::to_string(unit.chapter) + "/" + std::to_string(unit.book));
  }
  // Each entry is the article's name and its number of units; the counts add up to the excerpt's
  // 20 verses.
  EXPECT_EQ(articles, (std::vector<std::string>{"Gen.1:5", "Gen.2:1", "Exod.6:2", "Exod.20:1", "Ps.3:2", "John.3:2",
                                                "Rom.8:5", "Phlm.1:1", "Rev.22:1"}));
  // Chapters and books count from 0 in corpus order.
  EXPECT_EQ(units, (std::vector<std::string>{"Gen.1.1@0/0",   "Gen.1.2@0/0",  "Gen.1.3@0/0",   "Gen.1.4@0/0",
                                             "Gen.1.5@0/0",   "Gen.2.4@1/0",  "Exod.6.2@2/1",  "Exod.6.3@2/1",
                                             "Exod.20.2@3/1", "Ps.3.1@4/2",   "Ps.3.2@4/2",    "John.3.16@5/3",
                                             "John.3.17@5/3", "Rom.8.26@6/4", "Rom.8.27@6/4",  "Rom.8.28@6/4",
                                             "Rom.8.29@6/4",  "Rom.8.30@6/4", "Phlm.1.25@7/5", "Rev.22.21@8/6"}));
}

TEST(KjvCorpus, VersesJoinWithoutSharingWordsAndSpansPointIntoTheArticle) {
  OsisBookNumbers books(test::DefaultNames());
  const BibleText text = ReadOsisExport(test::Excerpt(), books);
  const ixbuild::Corpus corpus = MakeCorpus(text);
  // Runs on across articles: at the top of each round it stands at the chapter's first verse,
  // whose heading opens the article.
  std::size_t verse = 0;
  for (const auto& article : corpus.articles) {
    SCOPED_TRACE(Narrow(article.name));
    // The article opens with the chapter's heading, as the title's header
    // list does, and its words are not the text's.
    const std::u16string heading = ChapterHeading(text.verses[verse]);
    EXPECT_EQ(article.text.substr(0, heading.size()), heading);
    // The expected words come from a fresh search of the whole article, less those that start in
    // the heading or at the one position after it. With a heading of 9 units, a word at 9 is
    // dropped and one at 10 stays.
    auto words = ixbuild::FindWords(article.text, article.language);
    std::erase_if(words, [&](const ixbuild::TextSpan& word) { return word.start < heading.size() + 1; });
    // The loop below indexes article.words by the other list's size, so a difference must stop the
    // test here.
    ASSERT_EQ(article.words.size(), words.size());
    for (std::size_t i = 0; i < words.size(); ++i)
      EXPECT_TRUE(article.words[i].start == words[i].start && article.words[i].length == words[i].length) << i;
    for (std::size_t i = 0; i < article.units.size(); ++i, ++verse) {
      const auto& span = article.units[i].span;
      EXPECT_EQ(article.text.substr(span.start, span.length), text.verses[verse].text);
      EXPECT_EQ(article.text[span.start - 1], kVerseSeparator);
    }
    // Every word lies inside one verse.
    for (const auto& word : article.words) {
      // A word run together from the end of one verse and the start of the next would fit in
      // neither span, and so leave this false.
      bool inside = false;
      for (const auto& unit : article.units)
        inside = inside || (word.start >= unit.span.start && word.end() <= unit.span.end());
      EXPECT_TRUE(inside) << word.start;
    }
  }
}

TEST(KjvCorpus, GivesEachVerseItsReferenceAndEachTaggedSpanItsNumber) {
  const ixbuild::Corpus corpus = ExcerptCorpus();
  ASSERT_EQ(corpus.dataTypes.size(), 3u);
  EXPECT_EQ(corpus.dataTypes[0].name, u"bible");
  EXPECT_EQ(corpus.dataTypes[0].kind, ixbuild::DataTypeIndexKind::kRanges);
  EXPECT_EQ(corpus.dataTypes[1].name, u"strongs+h");
  EXPECT_EQ(corpus.dataTypes[2].name, u"strongs+g");
  EXPECT_EQ(corpus.dataTypes[1].kind, ixbuild::DataTypeIndexKind::kPoints);

  const auto& genesis = corpus.articles[0];
  std::vector<std::string> first;
  for (const auto& reference : genesis.references) {
    // Stopping at the first reference past verse 1 takes the references to be ordered by start.
    // The verse's own reference comes before those of its tagged spans.
    if (reference.span.start >= genesis.units[0].span.end()) break;
    first.push_back(Narrow(reference.reference) + "=" +
                    Narrow(genesis.text.substr(reference.span.start, reference.span.length)));
  }
  EXPECT_EQ(first, (std::vector<std::string>{"bible.1.1.1=In the beginning God created the heaven and the earth.",
                                             "strongs+h.7225=beginning", "strongs+h.430=God", "strongs+h.1254=created",
                                             "strongs+h.8064=heaven", "strongs+h.853=and", "strongs+h.776=earth"}));
  // Articles are picked by position in the excerpt: 4 is Ps.3 and 5 is John.3.
  const auto& psalm = corpus.articles[4];
  const auto psalmFields = FieldsBesidesBibleText(psalm);
  ASSERT_EQ(psalmFields.size(), 1u);
  EXPECT_EQ(psalmFields[0].name, u"title");
  // 16 is the length of the expected words, so this checks where the field starts, not where it
  // ends.
  EXPECT_EQ(psalm.text.substr(psalmFields[0].span.start, 16), u"A Psalm of David");
  const auto& john = corpus.articles[5];
  const auto johnFields = FieldsBesidesBibleText(john);
  ASSERT_EQ(johnFields.size(), 2u);
  // The second field is the one that opens John 3:17.
  EXPECT_EQ(johnFields[1].name, u"jesus");
  EXPECT_EQ(john.text.substr(johnFields[1].span.start, 30), u"For God sent not his Son into ");
  // A reference carries another book number than a unit does: John is 64 here, while its units
  // count it as book 3.
  EXPECT_EQ(john.references[0].reference, u"bible.64.3.16");
  // Searching backwards from position 0 can match only there, which makes this a test for the
  // prefix.
  EXPECT_EQ(john.references[1].reference.rfind(u"strongs+g.", 0), 0u);
  EXPECT_EQ(corpus.articles.back().references[0].reference, u"bible.87.22.21");
}

// Each tagged span also carries its number as a word of the field "lemma",
// written with at least four digits.
TEST(KjvCorpus, TagsEachNumberedSpanWithItsLemmaWord) {
  // Padding is the lemma word's alone: number 430 is H0430 here but strongs+h.430 as a reference.
  // A number of five digits is kept whole.
  EXPECT_EQ(LemmaWord('H', 430), u"H0430");
  EXPECT_EQ(LemmaWord('G', 25), u"G0025");
  EXPECT_EQ(LemmaWord('H', 12345), u"H12345");
  const ixbuild::Corpus corpus = ExcerptCorpus();
  const auto& genesis = corpus.articles[0];
  std::vector<std::string> first;
  for (const auto& word : genesis.taggedWords) {
    // Like the references, tagged words must be ordered by start for this to collect the whole
    // first verse.
    if (word.span.start >= genesis.units[0].span.end()) break;
    EXPECT_EQ(word.field, kLemmaField);
    first.push_back(Narrow(word.text) + "=" + Narrow(genesis.text.substr(word.span.start, word.span.length)));
  }
  EXPECT_EQ(first, (std::vector<std::string>{"H7225=beginning", "H0430=God", "H1254=created", "H8064=heaven",
                                             "H0853=and", "H0776=earth"}));
  for (const auto& article : corpus.articles) {
    std::size_t numbered = 0;
    // The comparison adds 1 for each Hebrew or Greek number and 0 for a verse reference, which
    // starts with "bible.".
    for (const auto& reference : article.references) numbered += reference.reference.rfind(u"strongs+", 0) == 0;
    EXPECT_EQ(article.taggedWords.size(), numbered) << Narrow(article.name);
  }
}

// A reader's Bible opens every verse with its number: the verse's span and
// its reference start at the number, the text's words and tagged spans are
// the same words as without numbers, and no number is a word.
TEST(KjvCorpus, VerseNumbersOpenTheirVersesAndAreNoWords) {
  OsisBookNumbers books(test::DefaultNames());
  const BibleText text = ReadOsisExport(test::Excerpt(), books);
  const ixbuild::Corpus plain = MakeCorpus(text);
  const ixbuild::Corpus labelled = MakeCorpus(text, true);
  // The loop reads both corpora with one index, so they must have the same number of articles.
  ASSERT_EQ(plain.articles.size(), labelled.articles.size());
  std::size_t verse = 0;
  for (std::size_t a = 0; a < labelled.articles.size(); ++a) {
    const auto& article = labelled.articles[a];
    SCOPED_TRACE(Narrow(article.name));
    // Words are compared by their text because labels move the offsets: with "1" and a no-break
    // space ahead, the first verse's words start two units later than in the plain corpus.
    auto wordsOf = [](const ixbuild::Article& of) {
      std::vector<std::u16string> words;
      for (const auto& word : of.words) words.push_back(of.text.substr(word.start, word.length));
      return words;
    };
    EXPECT_EQ(wordsOf(article), wordsOf(plain.articles[a]));
    // Verse references are left out, since their spans take in the label and so differ between the
    // two corpora.
    auto referencedText = [](const ixbuild::Article& of) {
      std::vector<std::u16string> texts;
      for (const auto& reference : of.references)
        if (reference.reference.rfind(u"strongs+", 0) == 0)
          texts.push_back(of.text.substr(reference.span.start, reference.span.length));
      return texts;
    };
    EXPECT_EQ(referencedText(article), referencedText(plain.articles[a]));
    for (std::size_t i = 0; i < article.units.size(); ++i, ++verse) {
      const auto& span = article.units[i].span;
      const std::u16string label = VerseLabel(text.verses[verse]);
      EXPECT_EQ(article.text.substr(span.start, span.length), label + text.verses[verse].text);
      EXPECT_EQ(article.text[span.start - 1], kVerseSeparator);
      // No word may start within the label. For a label of two units, the first start allowed is
      // span.start + 2.
      for (const auto& word : article.words)
        EXPECT_FALSE(word.start >= span.start && word.start < span.start + label.size());
    }
    // The verse's reference covers its number too.
    EXPECT_EQ(article.references[0].span.start, article.units[0].span.start);
    EXPECT_EQ(article.references[0].span.length, article.units[0].span.length);
  }
  // The label is the verse number and a no-break space, two units for verse 1.
  EXPECT_EQ(VerseLabel(text.verses[0]), u"1\u00A0");
}

}  // namespace
}  // namespace vestamar::kjvimport
