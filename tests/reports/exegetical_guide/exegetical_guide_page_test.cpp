// The exegetical guide page's analysis without a DOM, against fakes of the
// library: the KJV's John 3:16 as elements (words with Strong's numbers, a
// word carrying two, a word without any), Strong's Greek lacking some
// numbers, agents whose hits give each number's verses by book, and WordLink
// answering eight resources.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bridge/script_xslt.h"
#include "environment/shipped_system_data.h"
#include "platform/script_context.h"
#include "support/files.h"

namespace exegetical_guide_page_test {

constexpr const char* kFakeLibrary = R"(
var stored = {}, searched = [], progress = [], wordLinks = 0, events = [], noAgent = false;
// What the page asks, in order, each kind once per run of it.
function happened(what) { if (events[events.length - 1] !== what) events.push(what); }
function Range(text, at) { this.text = text; this.at = at; }
Range.prototype.Text = function () { return this.text; };
Range.prototype.IsEqualTo = function (other) { return other.at === this.at; };
function Element(reference, text, at) { this.Reference = reference; this.Range = new Range(text, at); }
// The verse's elements: the verse itself, then its words; "he gave" carries
// two numbers (two elements over one range), "so" none.
var verse = [new Element('bible.64.3.16@bible+kjv', '16 For God so loved the world', 0),
             new Element('strongs+g.1063@strongs', 'For', 1), new Element('strongs+g.2316@strongs', 'God', 2),
             new Element('', 'so', 3), new Element('strongs+g.25@strongs', 'loved', 4),
             new Element('strongs+g.2889@strongs', 'world', 5), new Element('strongs+g.1325@strongs', 'he gave', 6),
             new Element('strongs+g.3588@strongs', 'he gave', 6), new Element('strongs+g.2222@strongs', 'life', 7)];
var dictionary = {
  'strongs+g.25': 'G25 \u1f00\u03b3\u03b1\u03c0\u03ac\u03c9\n\nperhaps from\nto love (in a social or moral sense):--love',
  'strongs+g.2316': 'G2316 \u03b8\u03b5\u03cc\u03c2\na deity',
  'strongs+g.2889': 'G2889 \u03ba\u03cc\u03c3\u03bc\u03bf\u03c2\norderly arrangement',
  'strongs+g.1325': 'G1325 \u03b4\u03af\u03b4\u03c9\u03bc\u03b9\nto give',
  'strongs+g.2222': 'G2222 \u03b6\u03c9\u03ae\nlife'
};
// Verses per number, as "book:count" pairs.
var verses = { 'strongs+g.2316': [[40, 50], [43, 83], [64, 1200]], 'strongs+g.25': [[43, 6], [64, 37]],
               'strongs+g.1063': [[45, 140]], 'strongs+g.2889': [[64, 78]], 'strongs+g.1325': [[40, 400]],
               'strongs+g.3588': [[64, 900]], 'strongs+g.2222': [[64, 36]] };
function List(items) { this.items = items; this.Count = items.length; }
List.prototype.Item = function (i) { return this.items[i]; };
List.prototype.Add = function (x) { this.items.push(x); this.Count = this.items.length; };
List.prototype.Join = function (separator) { return this.items.join(separator); };
function Agent() { this.Status = 0; this.Query = null; this.results = []; this.resource = ''; }
// One result per verse, its hits' term ids tab-separated: each number's
// first verse holds it twice, verses of several numbers hold a hit of each,
// and every verse also holds a hit matching no term and one of an id the
// query lacks.
Agent.prototype.Start = function () {
  var nodes = this.Query.documentElement.selectNodes('query//term');
  var terms = [];
  for (var i = 0; i < nodes.length; ++i) terms.push(nodes.item(i).text);
  this.resource = this.Query.documentElement.selectSingleNode('range/resource').getAttribute('resource-id');
  happened('search');
  searched.push(nodes.item(0).getAttribute('type') + ':' + terms.join('+') + '@' + this.resource);
  var byVerse = {}, order = [];
  for (var t = 0; t < nodes.length; ++t) {
    var id = nodes.item(t).getAttribute('id');
    (verses[terms[t]] || []).forEach(function (pair) {
      for (var v = 0; v < pair[1]; ++v) {
        var verse = 'bible+kjv.' + pair[0] + '.1.' + (v + 1);
        if (!byVerse.hasOwnProperty(verse)) {
          byVerse[verse] = ['', 'term_99'];
          order.push(verse);
        }
        byVerse[verse].push(id);
        if (v === 0) byVerse[verse].push(id);
      }
    });
  }
  this.results = order.map(function (verse) { return [verse, byVerse[verse].join('\t')]; });
  this.Status = 4;
};
Agent.prototype.Stop = function () {};
Agent.prototype.GetResourceResultCount = function (id) { return id === this.resource ? this.results.length : 0; };
Agent.prototype.GetResultData = function (id, names, start, count) {
  happened('results');
  var values = [], at = { reference: 0, 'term-ids': 1 };
  for (var r = start; id === this.resource && r < start + count && r < this.results.length; ++r)
    for (var n = 0; n < names.items.length; ++n) values.push(this.results[r][at[names.items[n]]]);
  return new List(values);
};
function ActiveXObject(name) {
  if (name === 'Utility.QelStrings') return new List([]);
  return null;
}
function Parameters() { this.values = {}; this.order = []; }
Parameters.prototype.SetValue = function (value, key) { this.values[key] = value; this.order.push(key); };
Parameters.prototype.HasValue = function (key) { return this.values.hasOwnProperty(key); };
Parameters.prototype.Value = function (key) { return this.values[key]; };
Parameters.prototype.Render = function () {
  var self = this;
  return this.order.map(function (key) { return key ? key + '=' + self.values[key] : self.values[key]; }).join('|');
};
var offered = ['SAMPLE:KJV', 'SAMPLE:StrongsGreek', 'R1', 'R2', 'R3', 'R4', 'R5', 'R6'];
var Application = {
  MSXML: MSXMLHost,
  CreateSearchAgent: function () { return noAgent ? null : new Agent(); },
  CreateParameters: function () { return new Parameters(); },
  Sleep: function () {},
  BibleTools: { ResourceHasStrongsNumbers: function (id) { return id === 'SAMPLE:KJV'; },
                HasGrammarResources: function () { return false; } },
  // A search of the number first: it opens no resource.
  WordLinkHandler: { WordLink: function (reference, unused, most) {
    ++wordLinks;
    happened('wordlink');
    var search = new Parameters(); search.SetValue('search', ''); search.SetValue(reference, 'ref');
    return [search].concat(offered.map(function (id) {
      var p = new Parameters(); p.SetValue('jump', ''); p.SetValue(id, 'res'); p.SetValue(reference, 'ref'); return p;
    })).slice(0, most);
  } },
  UserPreferences: function () { return {
    GetValue: function (key, name, fallback) {
      return stored.hasOwnProperty(key + '|' + name) ? stored[key + '|' + name] : fallback; },
    SetValue: function (key, name, value) { stored[key + '|' + name] = value; } }; },
  DataTypeManager: { Render: function (reference) { return reference; }, DataTypes: function () { return null; } },
  Librarian: {
    GetBibleResources: function () { return { Count: 2, GetItem: function (i) {
      return i === 0 ? { ResourceID: 'SAMPLE:KJV', PreferredTitle: 'King James Version', AbbreviatedResourceTitle: 'KJV' }
                     : { ResourceID: 'SAMPLE:WEB', PreferredTitle: 'World English Bible', AbbreviatedResourceTitle: 'WEB' };
    } }; },
    GetResourceTitle: function (id) { return 'Title of ' + id; },
    OpenResource: function (id) { return { MetadataXML: null, TextRanges: { CreateRangeFromReference: function (reference) {
      if (id === 'SAMPLE:KJV' && reference === 'bible.64.3.16')
        return { Text: function () { return '16 For God so loved the world, he gave life'; },
                 GetElements: function () { return new List(verse); } };
      if (id === 'SAMPLE:StrongsGreek' && dictionary[reference]) return new Range(dictionary[reference], 0);
      return null; } } }; }
  }
};
var external = { SetProgress: function (f) { progress.push(f); }, HideProgress: function () {} };
)";

class ExegeticalGuidePage : public ::testing::Test {
 protected:
  void SetUp() override {
    page.setGlobal("MSXMLHost", platform::ScriptValue::hostObject(std::make_shared<bridge::VMSXML>()));
    ASSERT_FALSE(page.evaluate(kFakeLibrary, "library.js").failed());
    const std::filesystem::path shell = vestamar::test::ShippedSystemData() / "Shell";
    ASSERT_FALSE(page.evaluate(vestamar::test::readFileText(shell / "Kit" / "kit.js"), "kit.js").failed());
    const platform::ScriptResult loaded =
        page.evaluate(vestamar::test::readFileText(shell / "Reports" / "ExegeticalGuide.js"), "ExegeticalGuide.js");
    ASSERT_FALSE(loaded.failed()) << loaded.failure().message;
  }
  std::string eval(const std::string& source) {
    const platform::ScriptResult result = page.evaluate(source, "test.js");
    if (result.failed()) return "throws: " + result.failure().message;
    return result.value().asString();
  }
  void store(const std::string& key, const std::string& name, const std::string& value) {
    page.setGlobal("storedKey", platform::ScriptValue::string(
                                    "Passage/ExPassageVerses/Verse/ExPassageVerse/VerseOutput/" + key + "|" + name));
    page.setGlobal("storedValue", platform::ScriptValue::string(value));
    eval("stored[storedKey] = storedValue");
  }
  // The word list, one word a line: "word label headword (gloss) ...".
  std::string words() {
    return eval(R"(
      var r = ExegeticalGuide.analyse('bible.64.3.16', ExegeticalGuide.settings());
      r.error ? 'error: ' + r.error : r.words.map(function (w) {
        return w.word + w.numbers.map(function (n) {
          return ' ' + n.label + (n.found ? ' ' + n.headword + ' (' + n.gloss + ')' : ' -');
        }).join('');
      }).join('\n'))");
  }

  platform::ScriptContext page;
};

TEST_F(ExegeticalGuidePage, JohnThreeSixteenWordByWordWithNumbersAndGlosses) {
  EXPECT_EQ(words(),
            "For G1063 -\n"
            "God G2316 \xce\xb8\xce\xb5\xcf\x8c\xcf\x82 (a deity)\n"
            "loved G0025 \xe1\xbc\x80\xce\xb3\xce\xb1\xcf\x80\xce\xac\xcf\x89 (to love (in a social or moral sense))\n"
            "world G2889 \xce\xba\xcf\x8c\xcf\x83\xce\xbc\xce\xbf\xcf\x82 (orderly arrangement)\n"
            "he gave G1325 \xce\xb4\xce\xaf\xce\xb4\xcf\x89\xce\xbc\xce\xb9 (to give) G3588 -\n"
            "life G2222 \xce\xb6\xcf\x89\xce\xae (life)");
  // Without morphology the part-of-speech filter lets every word pass and
  // says why.
  EXPECT_EQ(eval("ExegeticalGuide.analyse('bible.64.3.16', ExegeticalGuide.settings()).partsNote"),
            "The part-of-speech filter needs morphology; these words have none.");
  EXPECT_EQ(eval("ExegeticalGuide.resources().map(function (r) { return r.id + '=' + r.title; }).join()"),
            "SAMPLE:KJV=KJV");
  EXPECT_EQ(eval("ExegeticalGuide.analyse('bible.1.1.1', ExegeticalGuide.settings()).error"),
            "The passage is not in KJV.");
}

// The root words: each number once, its verses by book (one search of all
// the numbers, kept; a verse counted once per number it holds however many
// hits), and WordLink's first resources up to the limit.
TEST_F(ExegeticalGuidePage, RootWordsCountEachNumberOnceAndCutWordLinkAtTheLimit) {
  struct Case {
    const char* limit;  // stored, "" for none
    int resources;
  };
  const Case cases[] = {{"", 5}, {"3", 3}, {"1", 1}, {"0", 1}, {"999", 8}, {"many", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    if (*c.limit) store("ExWordByWord/WordByWord/ExLemma", "DoWordLink.Value", c.limit);
    EXPECT_EQ(eval("var r = ExegeticalGuide.analyse('bible.64.3.16', ExegeticalGuide.settings());"
                   "var loved = r.numbers.filter(function (n) { return n.label === 'G0025'; })[0];"
                   "loved.resources.length + ' ' + loved.resources[0].id + ' ' + r.numbers.length"),
              std::to_string(c.resources) + " SAMPLE:KJV 7");
  }
  EXPECT_EQ(eval("var r = ExegeticalGuide.analyse('bible.64.3.16', ExegeticalGuide.settings());"
                 "var god = r.numbers.filter(function (n) { return n.label === 'G2316'; })[0];"
                 "god.verses + ' ' + god.books.map(function (b) { return b.book + ':' + b.count; }).join(' ')"),
            "1333 bible.40:50 bible.43:83 bible.64:1200");
  // The seven numbers searched together once over the chosen resource,
  // whatever the number of generations.
  EXPECT_EQ(eval("searched.join()"),
            "reference:strongs+g.1063+strongs+g.2316+strongs+g.25+strongs+g.2889+strongs+g.1325+strongs+g.3588+"
            "strongs+g.2222@SAMPLE:KJV");
  // WordLink scores every resource: asked once per number too.
  EXPECT_EQ(eval("String(wordLinks)"), "7");
  // The search runs while the dictionaries are looked up through WordLink;
  // its results are read afterwards.
  EXPECT_EQ(eval("events.join(' ')"), "search wordlink results");
}

// Without a search agent the numbers have no count, which is not a count of
// none; the common-lemma filter keeps them.
TEST_F(ExegeticalGuidePage, WithoutASearchTheNumbersHaveNoCount) {
  eval("noAgent = true");
  EXPECT_EQ(eval("var r = ExegeticalGuide.analyse('bible.64.3.16', ExegeticalGuide.settings());"
                 "r.numbers.map(function (n) { return n.label + ':' + n.verses + ':' + n.books; }).join(' ')"),
            "G1063:null:null G2316:null:null G0025:null:null G2889:null:null G1325:null:null G3588:null:null "
            "G2222:null:null");
  store("ExWordByWord", "CommonLemmaFilter", "true");
  store("ExWordByWord", "CommonLemmaFilter.Value", "1");
  EXPECT_EQ(eval("String(ExegeticalGuide.analyse('bible.64.3.16', ExegeticalGuide.settings()).words.length)"), "6");
}

// The common-lemma filter drops the numbers in more verses than the count;
// a word left without numbers goes, and a word keeps its other numbers.
TEST_F(ExegeticalGuidePage, TheCommonLemmaFilterDropsNumbersInMoreVersesThanTheCount) {
  struct Case {
    const char* on;
    const char* count;
    const char* kept;  // the labels left, in order
  };
  const Case cases[] = {
      {"false", "100", "G1063 G2316 G0025 G2889 G1325 G3588 G2222"},
      {"true", "1000", "G1063 G0025 G2889 G1325 G3588 G2222"},
      {"true", "1333", "G1063 G2316 G0025 G2889 G1325 G3588 G2222"},
      {"true", "100", "G0025 G2889 G2222"},
      {"true", "36", "G2222"},
      {"true", "1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.on) + " " + c.count);
    store("ExWordByWord", "CommonLemmaFilter", c.on);
    store("ExWordByWord", "CommonLemmaFilter.Value", c.count);
    EXPECT_EQ(eval("ExegeticalGuide.analyse('bible.64.3.16', ExegeticalGuide.settings()).words"
                   ".map(function (w) { return w.numbers.map(function (n) { return n.label; }).join(' '); })"
                   ".join(' ')"),
              c.kept);
  }
  EXPECT_EQ(eval("String(searched.length)"), "1") << "counted once for the page's life";
}

// Parts of speech as morphology codes tell them; a word without any passes.
TEST_F(ExegeticalGuidePage, PartsOfSpeechComeFromTheMorphologyCodes) {
  struct Case {
    const char* code;
    const char* part;
  };
  const Case cases[] = {{"V-AAI-3S", "verb"},
                        {"N-NSM", "noun"},
                        {"A-ASM", "adjective"},
                        {"P-ASM", "pronoun"},
                        {"CONJ", "conjunction"},
                        {"T-NSM", ""},
                        {"", ""},
                        {"ADV", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    page.setGlobal("code", platform::ScriptValue::string(c.code));
    EXPECT_EQ(eval("ExegeticalGuide.partOfSpeech(code)"), c.part);
  }
}

}  // namespace exegetical_guide_page_test
