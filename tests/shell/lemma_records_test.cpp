// The lemma records of a word's elements, and which record a WordLink takes.
#include "shell/commands/lemma_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::LemmaElement;
using shell::LemmaRecord;

// An element of the range "r" (same word) unless given another.
LemmaElement at(const std::string& reference, const std::string& fields = "", const char* range = "r") {
  // A null range leaves the range unset and the position empty. Otherwise the position comes from
  // the range, "q" giving "pos-q", so a pos= in an expected line tells which range the record was
  // built from.
  LemmaElement element{reference, fields, std::nullopt, {}};
  if (range != nullptr) {
    element.range = range;
    element.position = std::string("pos-") + range;
  }
  return element;
}

// A record as one line: the keys that are set.
std::string describe(const LemmaRecord& r) {
  // Empty values add nothing to the line, so an expected string also checks what a record must not
  // hold. The order of the calls below is the order in the expected strings; moving one of them
  // breaks the comparison.
  std::string text = r.reference + (r.isText ? " text" : " number");
  auto add = [&](const char* key, const std::string& value) {
    if (!value.empty()) text += std::string(" ") + key + "=" + value;
  };
  auto list = [&](const char* key, const std::vector<std::string>& values) {
    for (const std::string& value : values) add(key, value);
  };
  add("lang", r.language);
  add("pos", r.position);
  add("wn", r.wordNumber);
  add("tl", r.transliterated);
  add("gloss", r.glossReference);
  add("literal", r.literalReference);
  list("alt", r.alternateText);
  add("hg", r.homographDistinctor);
  for (const auto& [type, codes] : r.morphMap) list(type.c_str(), codes);
  list("strongs", r.strongsNumbers);
  list("genre", r.genres);
  if (r.ketiv) text += " ketiv";
  if (r.qere) text += " qere";
  return text;
}

TEST(LemmaRecords, ElementsOfAWordMakeItsRecords) {
  struct Case {
    const char* name;
    std::vector<LemmaElement> elements;
    std::vector<std::string> records;
  };
  // In the first case the first gloss becomes gloss= and the second alt=, hg.3 after hg.2 is
  // dropped, and other.1 leaves no trace. A Strong's number joins a text lemma of its word as
  // strongs=, but without one it makes a number record itself, and that record shows no pos=. In
  // the range change case the q gloss comes before its lemma and still lands on text.b, which also
  // inherits wn.1; wn.2 then starts a third word inside the same range q.
  const Case cases[] = {
      {"a text lemma with what the word carries",
       {at("wn.12"), at("text+x-tl.shalom", "lemma"), at("text+he.שלום", "lemma ketiv"), at("text+en.peace", "gloss"),
        at("text+en.wholeness", "literal"), at("text+en.health", "gloss"), at("hg.2"), at("hg.3"),
        at("hvr-morph+he.Ncmsa"), at("tvm.5"), at("strongs.H7965"), at("genre.prose"), at("other.1")},
       {"text+he.שלום text lang=he pos=pos-r wn=wn.12 tl=text+x-tl.shalom gloss=text+en.peace "
        "literal=text+en.wholeness alt=text+en.health hg=hg.2 hvr-morph+he=hvr-morph+he.Ncmsa tvm=tvm.5 strongs=strongs.H7965 genre=genre.prose ketiv"}},
      {"a Strong's number instead of a text lemma",
       {at("strongs.G26"), at("text+en.love", "gloss"), at("strongs.G25", "", "s")},
       {"strongs.G26 number gloss=text+en.love", "strongs.G25 number"}},
      {"two text lemmas of one range are two words",
       {at("text+he.הוא", "lemma"), at("text+he.אב", "lemma qere")},
       {"text+he.הוא text lang=he pos=pos-r", "text+he.אב text lang=he pos=pos-r qere"}},
      {"a new word at a range change and at every wn",
       {at("wn.1"), at("text.a", "lemma"), at("text+en.x", "gloss", "q"), at("text.b", "lemma", "q"),
        at("wn.2", "", "q"), at("text.c", "lemma", "q")},
       {"text.a text pos=pos-r wn=wn.1", "text.b text pos=pos-q wn=wn.1 gloss=text+en.x",
        "text.c text pos=pos-q wn=wn.2"}},
      {"no range: no position, and no new word between elements without one",
       {at("text+grc.λόγος", "lemma", nullptr), at("strongs.G3056", "", nullptr)},
       {"text+grc.λόγος text lang=grc strongs=strongs.G3056"}},
      {"nothing that is a lemma", {at("wn.1"), at("text+en.x", "gloss"), at("genre.poetry")}, {}},
      {"no elements", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> described;
    // The whole list is compared at once, so a surplus record, a lost one or a swapped pair fails
    // as well as a wrong field.
    for (const LemmaRecord& record : shell::getLemmasFromElements(c.elements)) described.push_back(describe(record));
    EXPECT_EQ(described, c.records);
  }
}

LemmaRecord lemma(const std::string& reference, const char* hebrewCode = nullptr) {
  LemmaRecord record;
  record.reference = reference;
  // Without a code the map stays empty, which is a different input from a record with a code that
  // is no pronoun's.
  if (hebrewCode != nullptr) record.morphMap["hvr-morph+he"] = {hebrewCode};
  return record;
}

TEST(LemmaRecords, TheBestRecordAvoidsPronounsThenTakesTheLongerReference) {
  struct Case {
    const char* name;
    std::vector<LemmaRecord> records;
    const char* best;
  };
  // The pronoun codes here start with P. Thus "text+he.longer" with Pp3msP loses to the shorter
  // "text+he.ab" with Ncmsc in either order, while two pronouns fall back to length, where
  // "text+he.abc" wins. In the tie, "text.ab" and "text.cd" have seven characters, and the earlier
  // record stays.
  const Case cases[] = {
      {"a pronoun's code loses, first", {lemma("text+he.longer", "Pp3msP"), lemma("text+he.ab", "Ncmsc")}, "text+he.ab"},
      {"a pronoun's code loses, second", {lemma("text+he.ab", "Ncmsc"), lemma("text+he.longer", "Pp3msP")}, "text+he.ab"},
      {"both pronouns: the longer", {lemma("text+he.ab", "P"), lemma("text+he.abc", "P")}, "text+he.abc"},
      {"one without a code: the longer", {lemma("text+he.ab", "Pp3msP"), lemma("text+he.abc")}, "text+he.abc"},
      {"a tie keeps the first", {lemma("text.ab"), lemma("text.cd")}, "text.ab"},
      {"one record", {lemma("strongs.H1")}, "strongs.H1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LemmaRecord* best = shell::bestLemma(c.records);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->reference, c.best);
  }
  // An empty list gives null, so a caller has to test the result before reading it.
  EXPECT_EQ(shell::bestLemma({}), nullptr);
}

TEST(LemmaRecords, OverridePairsAreReadALine) {
  // The first two words of a line make a pair, split at a space or a tab, with leading blanks
  // skipped. What follows the second word is dropped, here "# why". A comment line, a blank line
  // and a line of one word such as "lonely" add no entry.
  EXPECT_EQ(shell::parseLemmaOverrides("# comment\nHVR:1.0.301 HVR:46.30.22\n\n  A\tB  # why\nlonely\n"),
            (std::map<std::string, std::string>{{"HVR:1.0.301", "HVR:46.30.22"}, {"A", "B"}}));
}

}  // namespace
