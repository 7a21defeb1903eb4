/*
 * Checks the lookup from language tag to stemmer type, the factory that makes a stemmer from a
 * type number, and the stems that types 1 to 16 give. The table tests go through ExpectStems or
 * Stemmed, which make a new stemmer for each word and let StemText rewrite a 16-bit copy of that
 * word in place. Stems are pinned exactly, so a change in a rule or in the order of rules shows up
 * as a changed row. The last test runs types 1 and 16 side by side over a word list read from disk
 * and accepts only the differences in its table.
 */
#include "searchindex/stemmer/stemmer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "searchindex/stemmer/basic_polish_stemmer.h"
#include "searchindex/stemmer/frakes_stemmer.h"
#include "searchindex/stemmer/porter_stemmer.h"
#include "searchindex/stemmer/savoy_stemmer.h"
#include "searchindex/stemmer/snowball_stemmer.h"
#include "searchindex/stemmer/stemmer_service.h"
#include "support/readable_text.h"

namespace {

using vestamar::test::readableText;

// The part before the first hyphen is compared as a whole and with its case: "en-GB" counts as
// "en" and gives 1, while "EN" gives 0. In "-en" that part is empty, so the answer is 0 as for the
// empty tag. 0 means that no stemmer exists for the language.
TEST(StemmerTypeForLanguage, ExactTagThenItsLanguage) {
  struct Case {
    const char16_t* tag;
    int32_t type;
  };
  const Case cases[] = {
      {u"en", 1},  {u"en-GB", 1}, {u"fr-CA", 7}, {u"pl", 4},      {u"EN", 0},  {u"el", 0},
      {u"de", 8},  {u"sv-SE-x", 14}, {u"", 0},   {u"-en", 0},     {u"da", 5},  {u"no", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(readableText(c.tag));
    EXPECT_EQ(Stemmer::StemmerTypeForLanguage(c.tag), c.type);
  }
  // A null tag is allowed and counts as a language without a stemmer.
  EXPECT_EQ(Stemmer::StemmerTypeForLanguage(nullptr), 0);
}

TEST(CreateStemmer, EveryTypeHasItsClass) {
  // -1, 0 and 17 lie just outside the valid numbers and must give null rather than an object or an
  // exception.
  for (int32_t type = -1; type <= 17; ++type) {
    SCOPED_TRACE(type);
    const std::unique_ptr<Stemmer::CStemmer> stemmer = Stemmer::CreateStemmer(type);
    // One comparison covers both directions: an object for 1 to 16, null for the rest. It is an
    // ASSERT because a wrong answer here makes the checks below meaningless.
    ASSERT_EQ(stemmer != nullptr, type >= 1 && type <= 16);
    if (stemmer == nullptr) continue;
    EXPECT_EQ(stemmer->type(), type);
    Stemmer::CStemmer& s = *stemmer;
    switch (type) {
      case 1: EXPECT_NE(dynamic_cast<Stemmer::CPorterStemmer*>(&s), nullptr); break;
      case 2: EXPECT_NE(dynamic_cast<Stemmer::CFrakesStemmer*>(&s), nullptr); break;
      case 3: EXPECT_NE(dynamic_cast<Stemmer::CSavoyStemmer*>(&s), nullptr); break;
      case 4: EXPECT_NE(dynamic_cast<Stemmer::CBasicPolishStemmer*>(&s), nullptr); break;
      // The cast to a reference throws std::bad_cast when the class is wrong, which fails the
      // test, so no separate null check is needed. HasAlgorithm then shows that the type number
      // also selected an algorithm.
      default: EXPECT_TRUE(dynamic_cast<Stemmer::CSnowballStemmer&>(s).HasAlgorithm()); break;
    }
  }
}

// The word is taken by value because StemText changes its argument. A type without a stemmer
// passes null on to StemText, and the word then comes back as it was.
std::u16string Stemmed(int32_t type, std::u16string word) {
  const std::unique_ptr<Stemmer::CStemmer> stemmer = Stemmer::CreateStemmer(type);
  Stemmer::StemText(stemmer.get(), word);
  return word;
}

struct StemCase {
  const char16_t* word;
  const char16_t* stem;
};

void ExpectStems(int32_t type, std::initializer_list<StemCase> cases) {
  for (const StemCase& c : cases) {
    // The trace names the type and the word, since all rows fail on the same source line.
    SCOPED_TRACE(std::to_string(type) + " " + readableText(c.word));
    EXPECT_EQ(readableText(Stemmed(type, c.word).c_str()), readableText(c.stem));
  }
}

TEST(PorterStemmer, StepsAndTheTwoChangedRules) {
  ExpectStems(1, {
      {u"caresses", u"caress"}, {u"ponies", u"poni"}, {u"ties", u"ti"}, {u"cats", u"cat"},
      {u"feed", u"feed"}, {u"agreed", u"agre"}, {u"plastered", u"plaster"}, {u"motoring", u"motor"},
      {u"sing", u"sing"}, {u"conflated", u"conflat"}, {u"troubled", u"troubl"}, {u"sized", u"size"},
      {u"hopping", u"hop"}, {u"falling", u"fall"}, {u"hissing", u"hiss"}, {u"filing", u"file"},
      {u"happy", u"happi"}, {u"sky", u"sky"}, {u"relational", u"relat"}, {u"conditional", u"condit"},
      {u"valenci", u"valenc"}, {u"digitizer", u"digit"}, {u"radically", u"radic"},
      {u"electriciti", u"electr"}, {u"hopefulness", u"hope"}, {u"revival", u"reviv"},
      {u"adoption", u"adopt"}, {u"controll", u"control"}, {u"generalizations", u"gener"},
      // the two rules of step 2 that differ from the published algorithm
      {u"archaeology", u"archaeolog"}, {u"possibly", u"possibl"}, {u"nobly", u"nobli"},
      // one or two units, capitals and other units
      {u"as", u"as"}, {u"is", u"is"}, {u"a", u"a"}, {u"", u""}, {u"Running", u"Run"},
      {u"caf\u00E9s", u"caf\u00E9"}, {u"\u00E9ing", u"\u00E9ing"},
  });
}

// The number beside a row names the rule that the word is there for, and "then" marks a rule of a
// later group that works on the result. "operator" shows the chain: 216 makes it "operate", and
// 417 takes off "ate" and leaves "oper". When a rule changes, look for rows where it stands second
// as well, because their stems depend on it too.
TEST(FrakesStemmer, OneWordPerRule) {
  ExpectStems(2, {
      {u"caresses", u"caress"},        // 101
      {u"ponies", u"poni"},            // 102
      {u"caress", u"caress"},          // 103
      {u"cats", u"cat"},               // 104
      {u"agreed", u"agre"},            // 105, then 501
      {u"feed", u"fe"},                // 105 fails on the measure, so 106 takes "ed"
      {u"plastered", u"plaster"},      // 106
      {u"motoring", u"motor"},         // 107
      {u"sing", u"sing"},              // 107 needs a vowel
      {u"conflated", u"conflat"},      // 108, then 501
      {u"troubled", u"troubl"},        // 109, then 501
      {u"sized", u"size"},             // 110
      {u"hopping", u"hop"},            // 107 and 117
      {u"tanned", u"tan"},             // 116
      {u"filing", u"file"},            // 122
      {u"failing", u"fail"},           // 122 needs consonant, vowel, consonant
      {u"happy", u"happi"},            // 123
      {u"relational", u"relat"},       // 203, then 501
      {u"conditional", u"condition"},  // 204; 424 measures "condi" without its t
      {u"valenci", u"valenc"},         // 205, then 501
      {u"hesitanci", u"hesit"},        // 206, then 402
      {u"digitizer", u"digit"},        // 207, then 421
      {u"conformabli", u"conform"},    // 208, then 407
      {u"radicalli", u"radic"},        // 209, then 401 and 406
      {u"differentli", u"differ"},     // 210, then 412
      {u"vileli", u"vile"},            // 211
      {u"analogousli", u"analog"},     // 213, then 419
      {u"vietnamization", u"vietnam"}, // 214, then 421
      {u"predication", u"predic"},     // 215, then 417
      {u"operator", u"oper"},          // 216, then 417
      {u"feudalism", u"feudal"},       // 217
      {u"decisiveness", u"decis"},     // 218, then 420
      {u"hopefulnesed", u"hope"},      // 106, 219 ("fulnes", six letters), then 308
      {u"hopefulness", u"hopeful"},    // 103 keeps the ss, so 219 misses; 309
      {u"callousness", u"callous"},    // 220
      {u"formaliti", u"formal"},       // 221
      {u"sensitiviti", u"sensit"},     // 222, then 420
      {u"sensibiliti", u"sensibl"},    // 223, then 501
      {u"triplicate", u"triplic"},     // 301
      {u"formative", u"form"},         // 302
      {u"formalize", u"formal"},       // 303
      {u"electriciti", u"electr"},     // 304, then 406
      {u"electrical", u"electr"},      // 305, then 406
      {u"hopeful", u"hope"},           // 308
      {u"goodness", u"good"},          // 309
      {u"revival", u"reviv"},          // 401
      {u"allowance", u"allow"},        // 402
      {u"inference", u"infer"},        // 403
      {u"airliner", u"airlin"},        // 405
      {u"gyroscopic", u"gyroscop"},    // 406
      {u"adjustable", u"adjust"},      // 407
      {u"defensible", u"defens"},      // 408
      {u"irritant", u"irrit"},         // 409
      {u"replacement", u"replac"},     // 410
      {u"adjustment", u"adjust"},      // 411
      {u"dependent", u"depend"},       // 412
      {u"adoption", u"adopt"},         // 424
      {u"expansion", u"expans"},       // 423
      {u"homologou", u"homolog"},      // 415
      {u"communism", u"commun"},       // 416
      {u"activate", u"activ"},         // 417
      {u"angulariti", u"angular"},     // 418
      {u"homologous", u"homolog"},     // 419
      {u"effective", u"effect"},       // 420
      {u"bowdlerize", u"bowdler"},     // 421
      {u"probate", u"probat"},         // 501
      {u"rate", u"rate"},              // 502 not taken: cvc
      {u"cease", u"ceas"},             // 502
      {u"generall", u"general"},       // 503
      {u"controll", u"controll"},      // 503 measures "contro" without the ll
      {u"", u""},
  });
}

// Words of fewer than five units stay as they are, so "rues" and "ersr" are unchanged while
// "joues" and "ersre", with five, are cut. More than one ending can go in one call: "ville" loses
// its e and then one of the doubled l, which leaves "vil". "sssss" loses two units in the same
// way, but "xxxxx" only one.
TEST(SavoyStemmer, AtAndAroundItsLengthLimit) {
  ExpectStems(3, {
      {u"chevaux", u"cheval"}, {u"maisons", u"maison"}, {u"rues", u"rues"}, {u"eaux", u"eaux"},
      {u"vitraux", u"vitral"}, {u"bijoux", u"bijou"}, {u"joues", u"jou"}, {u"aimer", u"aim"},
      {u"aim\u00E9es", u"aim"}, {u"aim\u00E9", u"aim\u00E9"}, {u"belles", u"bel"}, {u"ville", u"vil"},
      {u"arbre", u"arbr"}, {u"xxxxx", u"xxxx"}, {u"sssss", u"sss"}, {u"\u00E9\u00E9\u00E9\u00E9\u00E9", u"\u00E9\u00E9\u00E9"},
      {u"ersr", u"ersr"}, {u"ersre", u"ersr"}, {u"", u""},
  });
}

// Words of up to three units stay, so "aie" is untouched while the four units of "domy" become
// "dom". Nothing protects a minimum stem: "aioj" is used up completely, and callers must expect an
// empty result.
TEST(BasicPolishStemmer, AtAndAroundItsLengthLimit) {
  ExpectStems(4, {
      {u"kot", u"kot"}, {u"kobieta", u"kobiet"}, {u"domy", u"dom"}, {u"aie", u"aie"},
      {u"aioj", u""}, {u"ojciec", u"ojciec"}, {u"stoj\u0105", u"stoj\u0105"}, {u"kr\u00F3lowie", u"kr\u00F3low"},
      {u"", u""},
  });
}

TEST(StemText, GermanStemsMayGrow) {
  // libstemmer's German turns ß into ss: the stem is longer than the word.
  ExpectStems(8, {{u"gro\u00DF", u"gross"}, {u"Stra\u00DFe", u"Strass"}, {u"wei\u00DF", u"weiss"}});
  // Stem is called directly on 32-bit text here, without the 16-bit conversion of StemText, so
  // that growth is checked on both paths.
  const std::unique_ptr<Stemmer::CStemmer> german = Stemmer::CreateStemmer(8);
  struct Case {
    std::u32string word;
    std::u32string stem;
  };
  // The row of 50 letters doubles to 100, which a buffer sized by the length of the word could not
  // hold.
  const Case cases[] = {{U"gro\u00DF", U"gross"}, {U"stra\u00DFe", U"strass"}, {U"wei\u00DF", U"weiss"},
                        {std::u32string(50, U'\u00DF'), std::u32string(100, U's')}};
  for (const Case& c : cases) {
    std::u32string word = c.word;
    german->Stem(word);
    EXPECT_EQ(word, c.stem);
  }
  // The third path is the one through the service, whose WordStemmer must let the caller's string
  // grow as well.
  const Stemmer::StemmerService service;
  const std::unique_ptr<WordStemmer> viaService = service.StemmerForLanguage(u"de");
  std::u16string word = u"gro\u00DF";
  viaService->StemWord(word);
  EXPECT_EQ(word, u"gross");
}

// One word each for type 1 and for types 5 to 16; types 2, 3 and 4 have tables of their own above.
// The Norwegian word for type 10 is expected back unchanged.
TEST(StemText, StemsPerLanguage) {
  struct Case {
    int32_t type;
    const char16_t* word;
    const char16_t* stem;
  };
  const Case cases[] = {
      {1, u"connections", u"connect"},    {16, u"generalizations", u"gener"},
      {15, u"running", u"run"},           {5, u"indtager", u"indtag"},
      {6, u"lichamelijk", u"licham"},     {7, u"continuellement", u"continuel"},
      {8, u"h\u00E4user", u"haus"},       {9, u"abbandonata", u"abbandon"},
      {10, u"havnedistrikt", u"havnedistrikt"}, {11, u"quilom\u00E9tricas", u"quilom\u00E9tr"},
      {12, u"\u0432\u0430\u0436\u043D\u0435\u0439\u0448\u0438\u0435", u"\u0432\u0430\u0436\u043D"},
      {13, u"chicas", u"chic"},           {14, u"klokheten", u"klok"},
      {8, u"", u""},                       // nothing to stem
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + readableText(c.word));
    // The raw units are compared, not their readable form, so a difference that the readable form
    // might hide still fails.
    EXPECT_EQ(Stemmed(c.type, c.word), c.stem);
  }
}

TEST(StemText, ToleratesOddInput) {
  // Surrogate pairs pass as units; lone surrogates and unassigned units must
  // not corrupt the text or grow it.
  const std::u16string odd[] = {u"\U0001D400\U0001D401s", std::u16string(1, char16_t{0xD800}) + u"ings",
                                u"\uFFFF\uFFFEing", std::u16string(200, u'a') + u"ational"};
  for (int32_t type = 1; type <= 16; ++type) {
    for (const std::u16string& word : odd) {
      SCOPED_TRACE(std::to_string(type) + " " + readableText(word.c_str()));
      EXPECT_LE(Stemmed(type, word).size(), word.size());
    }
  }
  std::u16string word = u"running";
  // A null stemmer is a valid argument and leaves the word alone.
  Stemmer::StemText(nullptr, word);
  EXPECT_EQ(word, u"running");
}

// The service repeats the tag rules of StemmerTypeForLanguage: "EN" and "el" give null, and
// "de-AT" gives the German stemmer. Callers own the returned object and have to test it for null
// before use.
TEST(StemmerService, StemmerForEachLanguage) {
  const Stemmer::StemmerService service;
  EXPECT_EQ(service.StemmerForLanguage(u"el"), nullptr);
  EXPECT_EQ(service.StemmerForLanguage(u"EN"), nullptr);
  const std::unique_ptr<WordStemmer> polish = service.StemmerForLanguage(u"pl");
  // Stops the test before a null pointer is used below.
  ASSERT_NE(polish, nullptr);
  std::u16string kobieta = u"kobieta";
  polish->StemWord(kobieta);
  EXPECT_EQ(kobieta, u"kobiet");
  const std::unique_ptr<WordStemmer> german = service.StemmerForLanguage(u"de-AT");
  ASSERT_NE(german, nullptr);
  std::u16string word = u"h\u00E4user";
  german->StemWord(word);
  EXPECT_EQ(word, u"haus");
}

}  // namespace

namespace {

// Returns the words in file order, one per line, without empty lines. A file that cannot be opened
// gives an empty list and no error, so the caller has to check the size.
std::vector<std::string> KjvWords() {
  std::ifstream in(VESTAMAR_TEST_DATA_DIR "/kjv_words.txt");
  std::vector<std::string> words;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) words.push_back(line);
  return words;
}

// Our Porter stemmer against libstemmer's classic Porter over every word of
// the KJV: each difference must be one the table explains.
TEST(PorterStemmer, AgreesWithLibstemmerPorterOverTheKjv) {
  // A row holds the word, both stems and the reason they differ; the reason is used only as the
  // trace of a failure.
  struct Difference {
    const char* word;
    const char* ours;
    const char* libstemmer;
    const char* rule;
  };
  // The rows must stand in the order in which the words occur in the file, because the loop walks
  // this table once with a single index. A row out of order is never reached at the right moment,
  // and its word is reported as unexplained.
  const Difference expected[] = {
      {"as", "as", "a", "words of one or two units stay"},
      {"assemblies", "assembl", "assembli", "step 2: bli becomes ble"},
      {"assembly", "assembl", "assembli", "step 2: bli becomes ble"},
      {"genealogies", "genealog", "genealogi", "step 2: logi becomes log"},
      {"genealogy", "genealog", "genealogi", "step 2: logi becomes log"},
      {"horribly", "horribl", "horribli", "step 2: bli becomes ble"},
      {"humbly", "humbl", "humbli", "step 2: bli becomes ble"},
      {"is", "is", "i", "words of one or two units stay"},
      {"s", "s", "", "words of one or two units stay"},
      {"terribly", "terribl", "terribli", "step 2: bli becomes ble"},
      {"us", "us", "u", "words of one or two units stay"},
  };
  const std::vector<std::string> words = KjvWords();
  // Catches a word list that is absent or cut short, which would otherwise look like many rows
  // that were never used.
  ASSERT_GT(words.size(), 12000u);
  const std::unique_ptr<Stemmer::CStemmer> ours = Stemmer::CreateStemmer(1);
  const std::unique_ptr<Stemmer::CStemmer> reference = Stemmer::CreateStemmer(16);
  size_t next = 0;
  for (const std::string& word : words) {
    // Each byte becomes one unit, which is right only while the list is plain ASCII. The
    // conversion back to bytes further down relies on the same condition.
    std::u16string a(word.begin(), word.end());
    std::u16string b = a;
    Stemmer::StemText(ours.get(), a);
    Stemmer::StemText(reference.get(), b);
    if (a == b) continue;
    const std::string oursStem(a.begin(), a.end());
    const std::string referenceStem(b.begin(), b.end());
    // The end of the table is tested first so that the row after the last is not read. The message
    // has the form of a table row with an empty reason, ready to be completed.
    if (next == std::size(expected) || word != expected[next].word) {
      ADD_FAILURE() << "unexplained: {\"" << word << "\", \"" << oursStem << "\", \"" << referenceStem << "\", \"\"},";
      // The index stays where it is, so the next expected row can still meet its word after an
      // unexplained one.
      continue;
    }
    SCOPED_TRACE(expected[next].rule);
    EXPECT_EQ(oursStem, expected[next].ours) << word;
    EXPECT_EQ(referenceStem, expected[next].libstemmer) << word;
    ++next;
  }
  // A row whose difference no longer occurs holds the index in place and fails here, so the table
  // cannot keep outdated entries.
  EXPECT_EQ(next, std::size(expected));
}

}  // namespace
