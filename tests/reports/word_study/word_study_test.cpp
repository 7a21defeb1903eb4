// The Bible word study: the window over the recording toolkit (the word box
// and Go, the properties sheet's actions and codes, the script methods and
// the stand-in for the sheet page's document), and the page's study run
// without a DOM against fakes of the agent, the grid, WordLink and the
// librarian, written in script beside the shipped page.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/script_xslt.h"
#include "environment/shipped_system_data.h"
#include "platform/script_context.h"
#include "reports/word_study/word_study_fixture.h"
#include "support/files.h"

namespace word_study_test {

using reports::VBibleWordStudyController;
using Study = VBibleWordStudyController;

class WordStudyWindow : public ::testing::Test, public vestamar::test::WordStudyWorld {
 public:
  void SetUp() override { toolbarImages = vestamar::test::ShippedSystemData() / "ReportToolbar"; }
  void TearDown() override { closeAll(); }
  static std::string run(Study& window, const std::string& source) {
    return vestamar::test::BibliographyWorld::run(window, source);
  }
  // The sheet page's engine, with the kit and a page of its fields.
  static platform::ScriptEngine& sheetPage(Study& window) {
    platform::ScriptEngine& page = *window.propertiesWebView()->scriptEngine();
    const std::filesystem::path shell = vestamar::test::ShippedSystemData() / "Shell";
    // The fake web view has no DOM: a document of three fields stands in.
    page.evaluate(R"(
      var fields = {
        bible: { value: 'SAMPLE:KJV', checked: false, textContent: '' },
        testaments: { value: 'both', checked: false, textContent: '' },
        verseCount: { value: '10', checked: false, textContent: '' },
        agree: { value: 'on', checked: true, textContent: 'I agree' }
      };
      var document = { getElementById: function (id) {
        return Object.prototype.hasOwnProperty.call(fields, id) ? fields[id] : null; } };
    )",
                  "dom.js");
    page.evaluate(vestamar::test::readFileText(shell / "Kit" / "kit.js"), "kit.js");
    return page;
  }
};

TEST_F(WordStudyWindow, IsBuiltWithItsToolbarTitleAndTheSheetsPageLoaded) {
  auto window = open();
  EXPECT_EQ(window->window()->title(), "Bible Word Study");
  EXPECT_EQ(toolbar(*window).itemIdentifiers(),
            (std::vector<std::string>{Study::kTextInputItem, Study::kGoItem, "", Study::kPropertiesItem, "",
                                      Study::kHelpItem}));
  EXPECT_EQ(toolbar(*window).itemLabel(Study::kTextInputItem), "Word");
  EXPECT_EQ(toolbar(*window).itemTooltip(Study::kHelpItem), "Bible Word Study help");
  EXPECT_EQ(wordBox(*window).size().width, 300);
  EXPECT_FALSE(window->isSheetOpen());
  EXPECT_EQ(window->propertiesWebView()->uri(), "vshell:///Dialogs/BibleWordStudyProperties.html");
  EXPECT_TRUE(sheetControl(*window, Study::kOKId).isDefaultButton());
  ASSERT_TRUE(toolbar(*window).press(Study::kHelpItem));
  EXPECT_EQ(helpOpened, (std::vector<std::string>{"BibleWordStudy"}));
}

// Go follows the word box; Return in the box and Go tell the page the same
// action.
TEST_F(WordStudyWindow, GoIsEnabledOnlyWhileTheWordBoxHoldsText) {
  auto window = open();
  auto goEnabled = [&] {
    toolbar(*window).validateNow();
    return toolbar(*window).isItemEnabled(Study::kGoItem);
  };
  EXPECT_FALSE(goEnabled());
  EXPECT_FALSE(toolbar(*window).press(Study::kGoItem));

  EXPECT_EQ(run(*window, "external.SetWordBoxControlText('love'); external.GetWordBoxControlText()"), "love");
  EXPECT_TRUE(toolbar(*window).isItemEnabled(Study::kGoItem)) << "revalidated at once";
  EXPECT_TRUE(wordBox(*window).isTextSelected());
  EXPECT_EQ(run(*window, "external.SetWordBoxControlText(''); external.GetWordBoxControlText()"), "");
  EXPECT_FALSE(toolbar(*window).isItemEnabled(Study::kGoItem));

  wordBox(*window).type("loved");
  EXPECT_TRUE(goEnabled());
  EXPECT_TRUE(toolbar(*window).press(Study::kGoItem));
  EXPECT_TRUE(wordBox(*window).command("insertNewline"));
  EXPECT_EQ(actions(*window),
            "Vestamar.BibleStudy.BibleWordStudy.ProcessWord@closed\n"
            "Vestamar.BibleStudy.BibleWordStudy.ProcessWord@closed");

  wordBox(*window).type("");
  EXPECT_FALSE(goEnabled());
  EXPECT_EQ(run(*window, "external.SetWordBoxControlFocus(); external.GetWordBoxControlText()"), "");
  EXPECT_EQ(mainWindow(*window).focusedControl(), Study::kTextFieldId);
}

// The script methods as pages call them, with arguments of every kind.
TEST_F(WordStudyWindow, ScriptMethodsCheckTheirArguments) {
  auto window = open();
  struct Case {
    const char* script;
    std::string answer;
  };
  const Case cases[] = {
      {"try { external.SetWordBoxControlText(null); 'returned' } catch (e) { 'error: ' + e.message }",
       "error: Invalid parameter not satisfying: newText != nil"},
      {"try { external.SetWordBoxControlText(); 'returned' } catch (e) { 'error: ' + e.message }",
       "error: Invalid parameter not satisfying: newText != nil"},
      // A failed call leaves the box as it was.
      {"external.SetWordBoxControlText('grace'); try { external.SetWordBoxControlText(null) } catch (e) {}"
       "external.GetWordBoxControlText()",
       "grace"},
      {"external.SetWordBoxControlText('\\u1f00\\u03b3\\u03ac\\u03c0\\u03b7 <b>&amp;'); "
       "external.GetWordBoxControlText()",
       "\xe1\xbc\x80\xce\xb3\xce\xac\xcf\x80\xce\xb7 <b>&amp;"},
      {"typeof external.GetPropertiesDocument().getElementById", "function"},
      {"typeof external.LinkCommandChanged + typeof external.HideProgress", "functionfunction"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(run(*window, c.script), c.answer);
  }
}

// The render action reaches the page before the sheet shows; apply and
// cancel before it closes, which ends it with -1000 or -1001. Cancel leaves
// the report as it was.
TEST_F(WordStudyWindow, TheSheetTellsThePageAroundItsShowingAndClosing) {
  auto window = open();
  run(*window, "external.SetWordBoxControlText('love')");
  const std::string uri = window->webView()->uri();

  toolbar(*window).press(Study::kPropertiesItem);
  EXPECT_TRUE(window->isSheetOpen());
  sheetControl(*window, Study::kCancelId).click({1, 1});
  EXPECT_FALSE(window->isSheetOpen());
  EXPECT_EQ(window->lastSheetCode(), Study::kSheetCancel);
  EXPECT_EQ(actions(*window),
            "Vestamar.BibleStudy.BibleWordStudy.MacRenderReportProperties@closed\n"
            "Vestamar.BibleStudy.BibleWordStudy.MacCancelReportProperties@open");
  EXPECT_EQ(window->getWordBoxControlText(), "love");
  EXPECT_EQ(window->webView()->uri(), uri);

  run(*window, "UI.actions = []");
  toolbar(*window).press(Study::kPropertiesItem);
  // A second press while it shows does nothing.
  toolbar(*window).press(Study::kPropertiesItem);
  sheetControl(*window, Study::kOKId).click({1, 1});
  EXPECT_FALSE(window->isSheetOpen());
  EXPECT_EQ(window->lastSheetCode(), Study::kSheetOK);
  EXPECT_EQ(actions(*window),
            "Vestamar.BibleStudy.BibleWordStudy.MacRenderReportProperties@closed\n"
            "Vestamar.BibleStudy.BibleWordStudy.MacApplyReportProperties@open");
  // A closed sheet's buttons tell the page nothing.
  window->cancelSheet();
  window->acceptSheet();
  EXPECT_EQ(window->lastSheetCode(), Study::kSheetOK);
  EXPECT_EQ(actions(*window),
            "Vestamar.BibleStudy.BibleWordStudy.MacRenderReportProperties@closed\n"
            "Vestamar.BibleStudy.BibleWordStudy.MacApplyReportProperties@open");

  // Closing the window with the sheet open cancels it.
  run(*window, "UI.actions = []");
  toolbar(*window).press(Study::kPropertiesItem);
  window->window()->close();
  EXPECT_FALSE(window->isSheetOpen());
  EXPECT_EQ(window->lastSheetCode(), Study::kSheetCancel);
}

// GetPropertiesDocument reaches the sheet page's fields through its kit:
// value, checked and textContent read and written; other names and unknown
// ids give nothing; a page without the kit, or gone, answers nothing.
TEST_F(WordStudyWindow, ThePropertiesDocumentReadsAndWritesTheSheetPagesFields) {
  auto window = open();
  platform::ScriptEngine& sheet = sheetPage(*window);
  struct Case {
    const char* script;
    std::string answer;
  };
  const Case cases[] = {
      {"var d = external.GetPropertiesDocument(); d.getElementById('bible').value", "SAMPLE:KJV"},
      {"d.getElementById('verseCount').value = 1; d.getElementById('verseCount').value", "1"},
      {"d.getElementById('agree').checked", "true"},
      {"d.getElementById('agree').checked = 0; d.getElementById('agree').checked", "false"},
      {"d.getElementById('agree').textContent", "I agree"},
      {"d.getElementById('agree').textContent = '<b>x</b>'; d.getElementById('agree').textContent", "<b>x</b>"},
      {"d.getElementById('agree').id", "agree"},
      {"String(d.getElementById('nothing'))", "null"},
      {"typeof d.getElementById('bible').innerHTML", "undefined"},
      {"try { d.getElementById(null); 'returned' } catch (e) { 'error: ' + e.message }",
       "error: Invalid parameter not satisfying: elementId != nil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(run(*window, c.script), c.answer);
  }
  // The writes reached the sheet's page.
  const platform::ScriptResult written =
      sheet.evaluate("fields.verseCount.value + ' ' + fields.agree.checked + ' ' + fields.agree.textContent", "t.js");
  ASSERT_FALSE(written.failed());
  EXPECT_EQ(written.value().asString(), "1 false <b>x</b>");

  // A sheet page without the kit answers nothing, and nothing breaks.
  window->propertiesWebView()->reload();
  EXPECT_EQ(run(*window, "String(external.GetPropertiesDocument().getElementById('bible'))"), "null");
  // An element kept from before reads as nothing once its window is gone.
  sheetPage(*window);
  run(*window, "var kept = external.GetPropertiesDocument().getElementById('bible')");
  EXPECT_EQ(run(*window, "kept.value"), "SAMPLE:KJV");
}

// --- The page's study, without a DOM ---

// The library the fakes stand for: the KJV with three hits of "loved"
// (two of G25 and one of G5368), Strong's Greek (whose headword lines start
// with the number), and the words G25 stands for in the KJV, some with the
// language tag characters the grid keeps. Agents finish as soon as they start; the query each
// search was given is kept in `searched` (its terms and their type). A search of
// several numbers finds the hits of each; a number's hits carry it as their
// Strong's number, and "kiss" is also tagged G25 (its row under G25 is not
// G5368's).
constexpr const char* kFakeLibrary = R"(
var searched = [], progress = [], hidden = 0, stored = {};
var hitsOf = {
  'loved': [['bible.64.3.16', 'loved', 'strongs+g.25'], ['bible.64.11.36', 'loved', 'strongs+g.5368'],
            ['bible.83.4.10', 'loved', 'strongs+g.25']],
  'strongs+g.25': [['', 'love', 'strongs+g.25'], ['', '\udb40\udc01\udb40\udc65loved\udb40\udc7f', 'strongs+g.25'],
                   ['', 'Loved', 'strongs+g.25'], ['', 'beloved', 'strongs+g.25'],
                   ['', '\udb40\udc01love\udb40\udc7f', 'strongs+g.25'], ['', 'loveth', 'strongs+g.25']],
  'strongs+g.5368': [['', 'loved', 'strongs+g.5368'], ['', 'kiss', 'strongs+g.5368'], ['', 'kiss', 'strongs+g.25']]
};
var texts = {
  'SAMPLE:KJV': { 'bible.64.3.16': '16 For God so loved the world',
                  'bible.83.4.10': '10 Herein is love, not that we loved God',
                  'bible.64.11.36': '36 Then said the Jews, Behold how he loved him!' },
  'SAMPLE:StrongsGreek': { 'strongs+g.25': 'G25 \u1f00\u03b3\u03b1\u03c0\u03ac\u03c9\n\nto love (in a social or moral sense)\nmore',
                           'strongs+g.5368': 'G5368 \u03c6\u03b9\u03bb\u03ad\u03c9\nto be a friend to' }
};
function List(items) { this.items = items; this.Count = items.length; }
List.prototype.Item = function (i) { return this.items[i]; };
List.prototype.Add = function (x) { this.items.push(x); this.Count = this.items.length; };
function Agent() { this.Status = 0; this.Query = null; this.terms = []; }
Agent.prototype.Start = function () {
  var nodes = this.Query.documentElement.selectNodes('query//term');
  for (var i = 0; i < nodes.length; ++i) this.terms.push(nodes.item(i).text);
  var within = this.Query.documentElement.selectSingleNode('range/reference');
  searched.push((nodes.item(0).getAttribute('type') || 'word') + ':' + this.terms.join('+') +
                (within ? '@' + within.getAttribute('ref') : ''));
  this.Status = 4;
};
Agent.prototype.Stop = function () {};
function Grid() { this.rows = []; }
Grid.prototype.ProcessResults = function (agent, locale, names, timeout) {
  var hits = [];
  agent.terms.forEach(function (term) { hits = hits.concat(hitsOf[term] || []); });
  var columns = { Reference: 0, SurfaceWord: 1, StrongsNumber: 2 };
  this.rows = hits.map(function (hit) { return names.items.map(function (name) { return hit[columns[name]]; }); });
  return true;
};
Grid.prototype.ContinueProcessing = function () { return true; };
Grid.prototype.GetRowCount = function () { return this.rows.length; };
Grid.prototype.GetCells = function (columns, first, count) {
  var cells = [];
  for (var r = first; r < first + count && r < this.rows.length; ++r)
    for (var c = 0; c < columns.items.length; ++c) cells.push(this.rows[r][columns.items[c]]);
  return new List(cells);
};
function rowKey(row, columns) {
  return columns.items.map(function (c) { return row[c].toLowerCase(); }).join('\u0000');
}
Grid.prototype.Sort = function (columns) {
  this.rows.sort(function (a, b) { var x = rowKey(a, columns), y = rowKey(b, columns); return x < y ? -1 : x > y ? 1 : 0; });
};
Grid.prototype.FindUniqueRows = function (columns, first, count) {
  var starts = [];
  for (var r = first + 1; r < first + count; ++r)
    if (rowKey(this.rows[r], columns) !== rowKey(this.rows[r - 1], columns)) starts.push(r);
  return new List(starts);
};
function ActiveXObject(name) {
  if (name === 'Utility.QelStrings' || name === 'Utility.QelIntegers') return new List([]);
  if (name === 'LibraryTools.QelSearchResultsGrid') return new Grid();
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
var Application = {
  MSXML: MSXMLHost,
  CreateSearchAgent: function () { return new Agent(); },
  CreateParameters: function () { return new Parameters(); },
  Sleep: function () {},
  BibleTools: { ResourceHasStrongsNumbers: function (id) { return id === 'SAMPLE:KJV'; } },
  // The KJV ranks first, so a study asking for one answer must ask again.
  WordLinkHandler: { WordLink: function (reference, text, count) {
    var found = [];
    ['SAMPLE:KJV', 'SAMPLE:StrongsGreek'].forEach(function (id) {
      var p = new Parameters(); p.SetValue(id, 'res'); found.push(p); });
    return found.slice(0, count); } },
  UserPreferences: function () { return {
    GetValue: function (key, name, fallback) { return stored.hasOwnProperty(name) ? stored[name] : fallback; },
    SetValue: function (key, name, value) { stored[name] = value; } }; },
  DataTypeManager: { Render: function (reference) { return reference; } },
  Librarian: {
    GetBibleResources: function () { return { Count: 1, GetItem: function () {
      return { ResourceID: 'SAMPLE:KJV', PreferredTitle: 'King James Version', AbbreviatedResourceTitle: 'KJV' }; } }; },
    OpenResource: function (id) { return { TextRanges: { CreateRangeFromReference: function (reference) {
      var text = (texts[id] || {})[reference];
      return text === undefined ? null : { Text: function () { return text; } }; } } }; }
  }
};
var external = { SetProgress: function (f) { progress.push(f); }, HideProgress: function () { ++hidden; },
                 LinkCommandChanged: function () {} };
)";

class WordStudyPage : public ::testing::Test {
 protected:
  void SetUp() override {
    page.setGlobal("MSXMLHost", platform::ScriptValue::hostObject(std::make_shared<bridge::VMSXML>()));
    ASSERT_FALSE(page.evaluate(kFakeLibrary, "library.js").failed());
    const std::filesystem::path shell = vestamar::test::ShippedSystemData() / "Shell";
    ASSERT_FALSE(page.evaluate(vestamar::test::readFileText(shell / "Kit" / "kit.js"), "kit.js").failed());
    const platform::ScriptResult loaded =
        page.evaluate(vestamar::test::readFileText(shell / "Reports" / "BibleWordStudy.js"), "BibleWordStudy.js");
    ASSERT_FALSE(loaded.failed()) << loaded.failure().message;
  }
  std::string eval(const std::string& source) {
    const platform::ScriptResult result = page.evaluate(source, "test.js");
    if (result.failed()) return "throws: " + result.failure().message;
    return result.value().asString();
  }
  // The study of the word with the stored settings, one line per number:
  // "label headword | gloss | count | words | verses".
  std::string study(const std::string& word) {
    page.setGlobal("word", platform::ScriptValue::string(word));
    return eval(R"(
      var r = WordStudy.study(word, WordStudy.settings());
      r.error ? 'error: ' + r.error : r.numbers.map(function (n) {
        return [n.label + ' ' + n.headword, n.gloss, n.count,
                n.words.map(function (w) { return w.word + '=' + w.count; }).join(','),
                n.verses.map(function (v) { return v.reference + ' ' + v.text; }).join(' / ')].join(' | ');
      }).join('\n'))");
  }

  platform::ScriptContext page;
};

TEST_F(WordStudyPage, LovedGivesItsNumbersWithHeadwordsCountsOtherWordsAndVerses) {
  EXPECT_EQ(study("loved"),
            "G0025 \xe1\xbc\x80\xce\xb3\xce\xb1\xcf\x80\xce\xac\xcf\x89 | to love (in a social or moral sense) | 2 | "
            "love=2,beloved=1,kiss=1,loveth=1 | "
            "bible.64.3.16 For God so loved the world / bible.83.4.10 Herein is love, not that we loved God\n"
            "G5368 \xcf\x86\xce\xb9\xce\xbb\xce\xad\xcf\x89 | to be a friend to | 1 | kiss=1 | "
            "bible.64.11.36 Then said the Jews, Behold how he loved him!");
  // One search for the word, then one of all its numbers; progress ends at 1.
  EXPECT_EQ(eval("searched.join(' ')"), "word:loved reference:strongs+g.25+strongs+g.5368");
  EXPECT_EQ(eval("String(progress[progress.length - 1])"), "1");
  EXPECT_EQ(study("hate"), "");
}

// The stored verse count, as the page reads it: held to 1–200, a text that
// is no number the default.
TEST_F(WordStudyPage, TheVerseLimitCutsTheList) {
  struct Case {
    const char* stored;
    int verses;
  };
  const Case cases[] = {{"1", 1}, {"2", 2}, {"0", 1}, {"-5", 1}, {"500", 2}, {"many", 2}, {"", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    page.setGlobal("count", platform::ScriptValue::string(c.stored));
    eval("stored.Verses = count");
    EXPECT_EQ(eval("String(WordStudy.study('loved', WordStudy.settings()).numbers[0].verses.length)"),
              std::to_string(c.verses));
  }
  EXPECT_EQ(eval("stored.Verses = '1'; String(WordStudy.settings().verses)"), "1");
}

// A word holding markup characters is a text node of the query: the document
// parses and the search gets the word itself. The testaments narrow the
// range.
TEST_F(WordStudyPage, TheQueryDocumentHoldsTheWordAsTextAndTheTestamentsRange) {
  struct Case {
    std::string word;
    const char* testaments;
    const char* reference;  // the range's reference, "" for none
  };
  const Case cases[] = {
      {"a\"<&b", "both", ""},
      {"</term><term>x", "old", "bible.1-39"},
      {"]]><!--", "new", "bible.61-87"},
      {"love", "nonsense", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    page.setGlobal("word", platform::ScriptValue::string(c.word));
    page.setGlobal("which", platform::ScriptValue::string(c.testaments));
    const std::string parsed = eval(
        "var q = WordStudy.queryDocument(word, 'SAMPLE:KJV', which, false);"
        "var d = MSXMLHost.CreateDocument(); var ok = d.loadXML(q.documentElement.xml); var r = d.documentElement;"
        "var within = r.selectSingleNode('range/reference');"
        "[ok, r.tagName, r.selectSingleNode('query/term').text, d.selectNodes('//resource').length,"
        " within ? within.getAttribute('ref') : ''].join('|')");
    EXPECT_EQ(parsed, "true|qel-search-query|" + c.word + "|1|" + c.reference);

    eval("searched = []; stored.Testaments = which; WordStudy.study(word, WordStudy.settings())");
    EXPECT_EQ(eval("searched[0]"), "word:" + c.word + (*c.reference ? std::string("@") + c.reference : ""));
  }
}

TEST_F(WordStudyPage, WithoutATaggedBibleOrAnAgentTheStudySaysWhy) {
  EXPECT_EQ(eval("Application.BibleTools.ResourceHasStrongsNumbers = function () { return false; };"
                 "WordStudy.study('loved', WordStudy.settings()).error"),
            "No Bible with Strong\xe2\x80\x99s numbers is installed.");
  EXPECT_EQ(eval("Application.BibleTools.ResourceHasStrongsNumbers = function () { return true; };"
                 "Application.CreateSearchAgent = function () { return null; };"
                 "WordStudy.study('loved', WordStudy.settings()).error"),
            "The search cannot run.");
}

}  // namespace word_study_test
