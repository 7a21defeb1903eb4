// The script site: scripts of a definition's implementation element answering
// the data type's requests on the main thread.
#include "datatypes/script/script_site.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/com/component.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatypes.h"
#include "core/xml/xml_dom.h"
#include "datatypes/manager/data_type_definitions.h"
#include "datatypes/manager/qel_data_type.h"
#include "datatypes/script/script_objects.h"
#include "platform/main_thread.h"
#include "platform/script_context.h"
#include "support/captured_log.h"
#include "support/data_type_library.h"
#include "support/script_time_limit.h"
#include "support/temp_home.h"

namespace {

using DataTypeManager::CDataTypeDefinitions;
using DataTypeManager::CQelDataType;
using DataTypeStockImpl::VScriptSite;
using vestamar::test::CapturedLog;

// Short enough that the endless scripts end soon, long enough that an
// ordinary script on a loaded machine under the sanitizers never reaches it.
constexpr auto kSiteTimeLimit = vestamar::test::kScriptTimeLimit;

// A manager that answers parse, render and compare itself, and hands out
// definition objects of the test's definitions.
class FakeManager final
    : public Component<FakeManager, IQelDataTypeManager, IQelDataTypeParseRender, IQelDataTypeCompare> {
 public:
  // Only a reference is kept, so the definitions must outlive the manager.
  explicit FakeManager(const CDataTypeDefinitions& definitions) : definitions_(definitions) {}

  // An unknown name gives S_FALSE and a null output, which the script sees as null from
  // DataTypes('unknown'). A known name gets a new object on each call, with this manager as its
  // parent, and the caller takes ownership.
  HRESULT GetDataType(const char16_t* name, InterfaceId iid, void** out) override {
    *out = nullptr;
    if (definitions_.GetDataTypePath(name).empty()) return S_FALSE;
    auto object = std::make_unique<CQelDataType>();
    object->Init(&definitions_, name);
    object->SetParent(this);
    return object.release()->QueryInterface(iid, out);
  }
  HRESULT GetDataTypeNames(InterfaceId, void**, uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetDataTypeCount(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetDataTypeByIndex(uint32_t, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetLastUpdate(int32_t*) override { return E_NOTIMPL; }
  HRESULT GetDataTypeFromAlias(const char16_t*, const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }

  // The prefix "manager." and the score 42 cannot come from the scripts in this file, so a test
  // can tell that a request really went through the manager.
  HRESULT Parse(const char16_t*, const char16_t* input, const char16_t*, char16_t** reference,
                int32_t* score) override {
    *reference = WideStrDup((u"manager." + std::u16string(input)).c_str());
    *score = 42;
    return S_OK;
  }
  HRESULT Render(const char16_t* reference, const char16_t*, const char16_t*, char16_t** text) override {
    *text = WideStrDup((u"[" + std::u16string(reference) + u"]").c_str());
    return S_OK;
  }
  HRESULT MultiParse(const char16_t*, const char16_t*, const char16_t*, uint32_t*, char16_t***, int32_t*) override {
    return E_NOTIMPL;
  }
  // Declining here makes the script's DataTypeManager.MultiRender use its own fallback, which
  // joins the references with a space.
  HRESULT MultiRender(uint32_t, const char16_t* const*, const char16_t*, const char16_t*, char16_t**) override {
    return E_NOTIMPL;
  }
  // Only the equal bit of the mask is passed on, whatever the operands are, so a mask of 0xFFF
  // gives the value of dtCompareEqual, which the script prints as 1.
  HRESULT Compare(const char16_t*, const char16_t*, uint32_t mask, uint32_t* relations) override {
    *relations = mask & dtCompareEqual;
    return S_OK;
  }

 private:
  const CDataTypeDefinitions& definitions_;
};

// Scripts that answer every request in a recognisable way.
constexpr const char* kFiveFunctions = R"(
function Compare(left, right, mask) { return left == right ? (mask & Constants.dtCompareEqual) : 0x242; }
function Parse(dataType, input, language, result) {
  result.Reference = dataType + '.' + input;
  result.Score = 77;
  return 'ignored';
}
function Render(reference, language, style) { return reference + '/' + language + '/' + style; }
function MultiParse(dataType, input, language, result) {
  var parts = input.split(',');
  for (var i = 0; i < parts.length; ++i) if (parts[i] != '') result.References.Add(dataType + '.' + parts[i]);
  result.Score = parts.length;
}
function MultiRender(references, language, style) { return references.Join('; ') + ' (' + references.Count + ')'; }
)";

// The text is put into CDATA as it is, so comparisons and '&' in a script need no XML escaping.
std::string InlineScript(const std::string& text) { return "<script><![CDATA[" + text + "]]></script>"; }

// Each test builds sites with site(), sends requests through the static helpers and reads the
// code, the output and often the log. The sites are plain pointers that the destructor has to
// release, and they all share one definition, one fake manager and one main thread.
class ScriptSiteTest : public ::testing::Test {
 protected:
  // The limit is set while the members are being built, before the constructor body starts the
  // main thread, so no script here can run without it.
  struct TimeLimit {
    TimeLimit() { EXPECT_TRUE(platform::ScriptContext::setTimeLimit(kSiteTimeLimit)); }
  } limit_;

  ScriptSiteTest() {
    platform::MainThread::setUp();
    vestamar::test::DataTypeDefinition definition;
    definition.metadata.push_back({"", nullptr, {}, {{"Scripted", "en", "", ""}}});
    const auto path = home_.root() / "scripted.dtp";
    // The two script files go into the definition file itself, next to the definition. A script
    // element with a path is looked up there, so 'scripts/render.js' and 'match.js' can be loaded
    // while other names cannot.
    vestamar::test::writeDefinitionFile(path, definition,
                                        {{"scripts/render.js", "function Render(r) { return 'file:' + r; }"},
                                         {"match.js", "var matched = astrMatchLeft[3] != \"\";"}});
    files_.addFile(u"DataTypes", u"scripted", path.string());
    files_.setStamp(u"DataTypes", 1000);
    definitions_.SetFileManager(&files_);
  }
  ~ScriptSiteTest() override {
    // The sites have to go while the main thread still exists, so this loop comes before shutDown.
    // Destroying takes the address of the pointer because it also sets the pointer to null.
    for (auto& site : sites_) DataTypeStockImpl::ScriptSiteDestroy(&site);
    platform::MainThread::shutDown();
  }

  // A site initialised over an implementation element of these children.
  VScriptSite** site(const std::string& children, const char16_t* name = u"scripted") {
    const std::string xml = "<parse-render-impl progid='DataTypeStockImpl.QelDataTypeScriptImpl'>" + children +
                            "</parse-render-impl>";
    std::string buffer = xml;
    const XmlDom::XmlDocument document =
        XmlDom::ParseXmlMemoryKeepBlanks(buffer.data(), static_cast<int>(buffer.size()), 0);
    EXPECT_FALSE(document.IsNull()) << xml;
    // The element, its document and dataType last only until this helper returns, while the site
    // is used long after. The site may therefore keep no pointer to any of them once it is
    // initialised.
    const XmlDom::XmlElement element = document.GetDocumentElement();
    CQelDataType dataType;
    dataType.Init(&definitions_, name);
    dataType.SetParent(&manager_);
    // The address of this entry is what the site functions take and what the tests hold. A deque
    // keeps references to its elements valid when more are pushed at the end, and a vector would
    // not.
    sites_.push_back(nullptr);
    VScriptSite** holder = &sites_.back();
    EXPECT_EQ(DataTypeStockImpl::ScriptSiteCreate(holder), S_OK);
    // No result is checked at this point. A script that cannot be found or does not compile shows
    // up in the log and in the code of a later request, so a test must create its log capture
    // before calling this.
    DataTypeStockImpl::ScriptSiteInitialize(holder, &dataType, &element);
    return holder;
  }

  static HRESULT Render(VScriptSite** site, std::u16string* text, const char16_t* reference = u"bible.1",
                        const char16_t* language = u"en", const char16_t* style = u"long") {
    // The holder frees the text on every path. A null output is turned into "(null)" so that a
    // test can tell it from an empty text.
    WideStrArrayHolder out;
    const HRESULT hr = DataTypeStockImpl::ScriptSiteRender(site, reference, language, style, out.receive());
    *text = out.get() ? std::u16string(out.view()) : u"(null)";
    return hr;
  }

  // The score starts at -1, so a test can see whether the call wrote it: a Parse that ignores its
  // result object gives 0, while one that throws leaves -1.
  static HRESULT Parse(VScriptSite** site, std::u16string* reference, int32_t* score,
                       const char16_t* input = u"text") {
    WideStrArrayHolder out;
    *score = -1;
    const HRESULT hr = DataTypeStockImpl::ScriptSiteParse(site, u"scripted", input, u"en", out.receive(), score);
    *reference = out.get() ? std::u16string(out.view()) : u"(null)";
    return hr;
  }

  static HRESULT MultiParse(VScriptSite** site, const char16_t* input, std::vector<std::u16string>* references,
                            int32_t* score) {
    // The count starts at a wrong value on purpose and is used only when an array came back, so a
    // call that fails without setting it does no harm. The texts and the array are separate
    // allocations and are freed separately.
    uint32_t count = 99;
    char16_t** array = nullptr;
    const HRESULT hr = DataTypeStockImpl::ScriptSiteMultiParse(site, u"scripted", input, u"en", &count, &array, score);
    references->clear();
    if (array) {
      for (uint32_t i = 0; i < count; ++i) {
        references->push_back(array[i]);
        delete[] array[i];
      }
      delete[] array;
    }
    return hr;
  }

  // A global's value as the site's script sees it, through Render.
  std::u16string Evaluate(const std::string& expression) {
    // Each expression gets a site of its own, so one evaluation cannot affect the next. String()
    // is needed because the site accepts only text from Render: a bare 5 would give no output, and
    // null or undefined could not be told apart.
    VScriptSite** probe = site(InlineScript("function Render() { return String(" + expression + "); }"));
    std::u16string text;
    EXPECT_EQ(Render(probe, &text), S_OK);
    return text;
  }

  vestamar::test::TempHome home_;
  vestamar::test::FakeFileManager files_;
  CDataTypeDefinitions definitions_;
  // manager_ binds a reference to definitions_, so it has to be declared after it. It is then also
  // destroyed first.
  FakeManager manager_{definitions_};
  std::deque<VScriptSite*> sites_;
};

TEST_F(ScriptSiteTest, InlineScriptWithTheFiveFunctionsAnswersEachCall) {
  VScriptSite** scripted = site(InlineScript(kFiveFunctions));

  uint32_t relations = 0;
  // For equal references the script returns the mask cut down to the equal bit, which also shows
  // that the mask and the Constants object reach the script.
  EXPECT_EQ(DataTypeStockImpl::ScriptSiteCompare(scripted, u"a.1", u"a.1", 0xFFF, &relations), S_OK);
  EXPECT_EQ(relations, dtCompareEqual);
  // For different references the script returns the fixed number 0x242, three separate bits that
  // must come back unchanged.
  EXPECT_EQ(DataTypeStockImpl::ScriptSiteCompare(scripted, u"a.1", u"a.2", 0xFFF, &relations), S_OK);
  EXPECT_EQ(relations, 0x242u);

  std::u16string reference;
  int32_t score = 0;
  // The input holds a letter outside ASCII, which has to survive the way into the script and back.
  EXPECT_EQ(Parse(scripted, &reference, &score, u"J\u00f6hn"), S_OK);
  EXPECT_EQ(reference, u"scripted.J\u00f6hn");
  EXPECT_EQ(score, 77);

  std::u16string text;
  EXPECT_EQ(Render(scripted, &text), S_OK);
  EXPECT_EQ(text, u"bible.1/en/long");

  std::vector<std::u16string> references;
  EXPECT_EQ(MultiParse(scripted, u"1,2,3", &references, &score), S_OK);
  EXPECT_EQ(references, (std::vector<std::u16string>{u"scripted.1", u"scripted.2", u"scripted.3"}));
  EXPECT_EQ(score, 3);
  // In JavaScript, splitting an empty text gives one empty part and not an empty list. The script
  // skips empty parts, so no reference is added and the call still succeeds.
  EXPECT_EQ(MultiParse(scripted, u"", &references, &score), S_OK);
  EXPECT_TRUE(references.empty());

  const char16_t* list[] = {u"a.1", u"a.2"};
  WideStrArrayHolder joined;
  EXPECT_EQ(DataTypeStockImpl::ScriptSiteMultiRender(scripted, 2, list, u"en", u"short", joined.receive()), S_OK);
  EXPECT_EQ(joined.view(), u"a.1; a.2 (2)");
}

// An existing function that does nothing is a success with an empty reference and a score of 0.
// This differs from a script without Parse, where the request is declined with E_NOTIMPL.
TEST_F(ScriptSiteTest, ParseThatLeavesTheResultAloneAnswersEmpty) {
  VScriptSite** scripted = site(InlineScript("function Parse(d, i, l, result) {}"));
  std::u16string reference;
  int32_t score = -1;
  EXPECT_EQ(Parse(scripted, &reference, &score), S_OK);
  EXPECT_EQ(reference, u"");
  EXPECT_EQ(score, 0);
}

TEST_F(ScriptSiteTest, MissingFunctionsAndWrongReturnKinds) {
  // The capture has to exist before the requests, because a wrong return kind is visible only in
  // the log: the code is still S_OK.
  CapturedLog log(1);
  VScriptSite** scripted = site(InlineScript(
      "function Compare() { return 'no'; } function Render() { return 5; } function MultiRender() { return null; }"));
  std::u16string text;
  // The number 5 is not converted to text. The output stays null and the call is logged as failed.
  EXPECT_EQ(Render(scripted, &text), S_OK);
  EXPECT_EQ(text, u"(null)");
  uint32_t relations = 0;
  // The text 'no' is not a number, so the relations come out as 0, which means that no relation
  // holds.
  EXPECT_EQ(DataTypeStockImpl::ScriptSiteCompare(scripted, u"a", u"b", 3, &relations), S_OK);
  EXPECT_EQ(relations, 0u);
  const char16_t* list[] = {u"a.1"};
  WideStrArrayHolder joined;
  EXPECT_EQ(DataTypeStockImpl::ScriptSiteMultiRender(scripted, 1, list, u"en", u"s", joined.receive()), S_OK);
  EXPECT_EQ(joined.get(), nullptr);

  std::u16string reference;
  int32_t score = 0;
  EXPECT_EQ(Parse(scripted, &reference, &score), E_NOTIMPL);
  EXPECT_EQ(reference, u"(null)");

  // The log lines carry the data type and the arguments in brackets, separated by "; ", so a
  // failing call can be repeated from the log alone. For MultiRender the first argument is the
  // list of references.
  const std::string lines = log.text();
  EXPECT_NE(lines.find("VScriptSite Render failed for datatype: scripted (bible.1; en; long)"), std::string::npos);
  EXPECT_NE(lines.find("VScriptSite Compare failed for datatype: scripted (a; b; 3)"), std::string::npos);
  EXPECT_NE(lines.find("VScriptSite MultiRender failed for datatype: scripted (a.1; en; s)"), std::string::npos);
  EXPECT_NE(lines.find("VScriptSite has no Parse implementation for datatype: scripted"), std::string::npos);
}

TEST_F(ScriptSiteTest, BaggageScriptsLoadAndOnlyInlineScriptsAreRewritten) {
  CapturedLog log(1);
  VScriptSite** fromFile = site("<script path='scripts/render.js'/>");
  std::u16string text;
  EXPECT_EQ(Render(fromFile, &text), S_OK);
  // The prefix "file:" appears only in scripts/render.js, so this text proves that the function
  // came from the definition file.
  EXPECT_EQ(text, u"file:bible.1");

  // Inline: the test of an unmatched group against "" becomes one against
  // undefined, so it holds for an unmatched group.
  VScriptSite** inlineTest = site(InlineScript(
      "var astrMatchLeft = [0, 1, 2]; var astrMatchRight = [0, 1, 2];"
      "function Render() { return String(astrMatchLeft[3] != \"\") + String(astrMatchRight[3] != \"\"); }"));
  // The arrays have three entries, so index 3 is undefined. In plain JavaScript, undefined != ""
  // is true, but the rewritten test compares with undefined and is false. Both array names are
  // checked, hence "falsefalse".
  EXPECT_EQ(Render(inlineTest, &text), S_OK);
  EXPECT_EQ(text, u"falsefalse");

  // From the baggage the same text is evaluated as it stands.
  VScriptSite** fileTest = site("<script>var astrMatchLeft = [0, 1, 2];</script><script path='match.js'/>" +
                                InlineScript("function Render() { return String(matched); }"));
  // Here the comparison sits in match.js and gives true, as plain JavaScript does. The test also
  // relies on document order and shared globals: the inline script makes the array, the file reads
  // it and sets matched, and the last script returns matched.
  EXPECT_EQ(Render(fileTest, &text), S_OK);
  EXPECT_EQ(text, u"true");

  VScriptSite** missing = site("<script path='nothing.js'/><script></script>");
  // A script that cannot be found and one without content are both logged and skipped. No function
  // is defined after that, so the request is declined with E_NOTIMPL and not failed with E_FAIL.
  EXPECT_EQ(Render(missing, &text), E_NOTIMPL);
  EXPECT_NE(log.text().find("VScriptSite cannot find script to import: scripted:nothing.js"), std::string::npos);
  EXPECT_NE(log.text().find("VScriptSite cannot find content for inline script: scripted"), std::string::npos);
}

TEST_F(ScriptSiteTest, PathsOutsideTheBaggageAreRefused) {
  // The paths cover an absolute path, a step up at the start, a step up hidden in the middle and a
  // backslash. In "scripts/../../x" the first ".." only leaves scripts and the second one leaves
  // the root.
  for (const char* path : {"/etc/x", "../x", "scripts/../../x", "\\x"}) {
    SCOPED_TRACE(path);
    // The capture is made anew for each path, so a message from an earlier round cannot satisfy
    // the check.
    CapturedLog log(1);
    VScriptSite** refused = site(std::string("<script path='") + path + "'/>" +
                                 InlineScript("function Parse(d, i, l, r) { r.Reference = 'ok'; }"));
    std::u16string text;
    EXPECT_EQ(Render(refused, &text), E_NOTIMPL);
    EXPECT_NE(log.text().find(std::string("VScriptSite cannot find script to import: scripted:") + path),
              std::string::npos);
    // The site answers afterwards.
    std::u16string reference;
    int32_t score = 0;
    // The refused element does not stop the loading of the scripts after it, so Parse from the
    // inline script works, while Render, which nothing defines, is declined.
    EXPECT_EQ(Parse(refused, &reference, &score), S_OK);
    EXPECT_EQ(reference, u"ok");
  }
}

TEST_F(ScriptSiteTest, ScriptFailuresAnswerTheFailureCodeWithNothingOut) {
  struct Case {
    const char* name;
    std::string children;
    const char* logged;
  };
  const Case cases[] = {
      {"throwing", InlineScript("function Render() {\n  throw new Error('bad reference');\n}"), "line 2: Error: bad reference"},
      {"syntax error", InlineScript("function Render( {"), "SyntaxError"},
      {"endless loop", InlineScript("function Render() { while (true) {} }"), "time limit"},
      {"half-made output", InlineScript("function Parse(d, i, l, r) { r.Reference = 'half'; throw 1; }"), "failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CapturedLog log(1);
    // Compare sits in a script element of its own, so it is defined even when the first element
    // does not compile.
    VScriptSite** broken = site(c.children + InlineScript("function Compare(l, r, m) { return 1; }"));
    std::u16string text;
    std::u16string reference;
    int32_t score = 0;
    const HRESULT hr = std::string(c.name) == "half-made output" ? Parse(broken, &reference, &score) : Render(broken, &text);
    EXPECT_EQ(hr, E_FAIL);
    // In the half-made case Render is not called, so text is still the empty string it started as.
    // In the other cases the helper has turned the null output into "(null)".
    EXPECT_EQ(text, std::string(c.name) == "half-made output" ? u"" : u"(null)");
    if (std::string(c.name) == "half-made output") {
      EXPECT_EQ(reference, u"(null)");
      // The -1 is the helper's starting value: on failure the site does not write the score at
      // all, unlike the data type object built on it, which clears it to 0.
      EXPECT_EQ(score, -1);
    }
    EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("ScriptSite"), std::string::npos);
    // A request that threw or ran out of time must not leave the site unusable, so each round ends
    // with a Compare that has to answer.
    uint32_t relations = 0;
    EXPECT_EQ(DataTypeStockImpl::ScriptSiteCompare(broken, u"a", u"b", 1, &relations), S_OK);
    EXPECT_EQ(relations, 1u);
  }
}

TEST_F(ScriptSiteTest, DataElementChoosesByLanguage) {
  const std::string elements =
      "<data xml:lang='de'>Deutsch</data><data xml:lang='en'>English</data><data xml:lang='en-GB'>British</data>";
  struct Case {
    std::string children;
    const char* language;
    const char16_t* expected;
  };
  // The cases show the order of choice. An exact match on the language wins, so "en-GB" gives
  // British. Without one, an element with an empty xml:lang is taken even when it comes second.
  // Failing that, the first element with a language is used, so "fr" gives Deutsch. Elements
  // without xml:lang are not chosen, and the script then gets null.
  const Case cases[] = {
      {elements, "en", u"English"},
      {elements, "en-GB", u"British"},
      {elements, "fr", u"Deutsch"},
      {"<data xml:lang='de'>Deutsch</data>", "en", u"Deutsch"},
      {"<data>one</data><data>two</data>", "en", u"none"},
      {"<data xml:lang='de'>Deutsch</data><data xml:lang=''>Neutral</data>", "en", u"Neutral"},
      {"", "en", u"none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    VScriptSite** chooser = site(c.children + InlineScript(std::string("function Render() { var e = DataElement('") +
                                                           c.language + "'); return e ? e.text : 'none'; }"));
    std::u16string text;
    EXPECT_EQ(Render(chooser, &text), S_OK);
    EXPECT_EQ(text, c.expected);
  }
  CapturedLog log(1);
  // A language of three parts is logged as invalid, but the call does not fail: "en-GB-x" still
  // finds the element for en-GB.
  VScriptSite** threeParts = site(elements + InlineScript("function Render() { return DataElement('en-GB-x').text; }"));
  std::u16string text;
  EXPECT_EQ(Render(threeParts, &text), S_OK);
  EXPECT_EQ(text, u"British");
  EXPECT_NE(log.text().find("Invalid language string passed to VDataTypeDataElement -getDataElement: en-GB-x"),
            std::string::npos);
  // The element is read only: attributes, tag and children.
  VScriptSite** reader = site("<data xml:lang='en' kind='k'><item/><item/></data>" +
                              InlineScript("function Render() { var e = DataElement('en');"
                                           " return e.tagName + e.getAttribute('kind') + e.hasAttribute('none') +"
                                           " e.childNodes.length + e.childNodes.item(0).tagName; }"));
  // The expected text is the five results run together: tag "data", attribute "k", "false" for the
  // attribute that is not there, 2 children, and the tag "item" of the first child.
  EXPECT_EQ(Render(reader, &text), S_OK);
  EXPECT_EQ(text, u"datakfalse2item");
}

TEST_F(ScriptSiteTest, GlobalsReachTheManagerAndTheLog) {
  struct Case {
    const char* expression;
    const char16_t* value;
  };
  // Values such as "manager.x", 42 and "[a.1]" are the fake manager's answers, so these
  // expressions prove the way from the script to the manager. ActiveXObject works with and without
  // new, and for a ProgID it does not offer it gives null and does not throw. A plain JavaScript
  // array is no list object, so MultiRender answers null for it.
  const Case cases[] = {
      {"DataTypeManager.Parse('scripted', 'x', 'en').Reference", u"manager.x"},
      {"DataTypeManager.Parse('scripted', 'x', 'en').Score", u"42"},
      {"DataTypeManager.Render('a.1', 'en', 'long')", u"[a.1]"},
      {"DataTypeManager.Compare('a.1', 'a.1', 0xFFF)", u"1"},
      {"DataTypeManager.DataTypes('scripted').Name", u"scripted"},
      {"DataTypeManager.DataTypes('unknown')", u"null"},
      // Parent is never the application: it makes the value classes only.
      {"DataTypeManager.Parent.CreateActiveXObject('Utility.QelStrings').Count", u"0"},
      {"DataTypeManager.Parent.ExecuteCommand", u"undefined"},
      {"DataTypeManager.Constants.dtCompareEndsAfter", u"2048"},
      {"Constants.dtCompareEndsAfter", u"2048"},
      {"Constants.dtCompareCrossSubtype", u"4096"},
      {"DataType.Name", u"scripted"},
      {"DataType.Title('en')", u"Scripted"},
      {"ScriptUtil", u"null"},
      // The manager cannot multi-render: the references joined by a space.
      {"(function () { var s = new ActiveXObject('Utility.QelStrings'); s.Add('a.1'); s.Add('a.2');"
       " return DataTypeManager.MultiRender(s, 'en', 'long'); })()",
       u"a.1 a.2"},
      {"DataTypeManager.MultiRender(['a.1'], 'en', 'long')", u"null"},
      {"new ActiveXObject('DataTypeStockImpl.QelDataTypeScriptParseResult').Score", u"0"},
      {"ActiveXObject('DataTypeStockImpl.QelDataTypeScriptMultiParseResult').References.Count", u"0"},
      {"ActiveXObject('Scripting.FileSystemObject')", u"null"},
      {"ActiveXObject('Utility.QelParameters')", u"null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Evaluate(c.expression), c.value);
  }

  CapturedLog log(1);
  // The message holds a percent sign followed by " s", which a printf-style call would read as a
  // conversion. It has to reach the log unchanged, with the type name beside it.
  EXPECT_EQ(Evaluate("ScriptLog.WriteError('MyType', '100% sure')"), u"undefined");
  EXPECT_NE(log.text().find("JS: 100% sure"), std::string::npos) << log.text();
  EXPECT_NE(log.text().find("MyType"), std::string::npos);
}

TEST_F(ScriptSiteTest, CallsFromAWorkerRunOnTheMainThreadAndSitesShareNoGlobals) {
  // In JavaScript, typeof on a name that was never declared gives 'undefined' and does not throw.
  // Each script can therefore ask for the other site's variable, and "undefinedfirst" shows that
  // it is not visible.
  VScriptSite** first = site(InlineScript("var mine = 'first'; function Render() { return typeof theirs + mine; }"));
  VScriptSite** second = site(InlineScript("var theirs = 'second'; function Render() { return typeof mine + theirs; }"));
  std::u16string firstText;
  std::u16string secondText;
  std::atomic<bool> onWorker = false;
  platform::WorkerThread worker([&] {
    onWorker = !platform::MainThread::isMainThread();
    EXPECT_EQ(Render(first, &firstText), S_OK);
    EXPECT_EQ(Render(second, &secondText), S_OK);
  });
  // The worker writes both texts through references, so they are read only after the join.
  worker.join();
  EXPECT_TRUE(onWorker);
  EXPECT_EQ(firstText, u"undefinedfirst");
  EXPECT_EQ(secondText, u"undefinedsecond");
}

TEST_F(ScriptSiteTest, SitesWithoutElementOrScriptsDecline) {
  // This site has an element but no script in it. It is properly initialised and simply has
  // nothing to answer with, hence E_NOTIMPL.
  VScriptSite** noScripts = site("");
  std::u16string text;
  EXPECT_EQ(Render(noScripts, &text), E_NOTIMPL);

  CapturedLog log(1);
  // This site is not kept in sites_, so the fixture does not release it and the test has to
  // destroy it itself.
  VScriptSite* bare = nullptr;
  ASSERT_EQ(DataTypeStockImpl::ScriptSiteCreate(&bare), S_OK);
  CQelDataType dataType;
  dataType.Init(&definitions_, u"scripted");
  dataType.SetParent(&manager_);
  // A null element is accepted and logged. The site then behaves like one without scripts and does
  // not report a failure.
  DataTypeStockImpl::ScriptSiteInitialize(&bare, &dataType, nullptr);
  EXPECT_EQ(Render(&bare, &text), E_NOTIMPL);
  EXPECT_NE(log.text().find("VScriptSite given a nil implementation element: scripted"), std::string::npos);
  DataTypeStockImpl::ScriptSiteDestroy(&bare);
  EXPECT_EQ(bare, nullptr);

  // A site never initialised, and one destroyed, answer the failure code.
  VScriptSite* uninitialised = nullptr;
  ASSERT_EQ(DataTypeStockImpl::ScriptSiteCreate(&uninitialised), S_OK);
  // Being never initialised is a failure, E_FAIL, and so differs from being initialised with
  // nothing to run, E_NOTIMPL.
  EXPECT_EQ(Render(&uninitialised, &text), E_FAIL);
  DataTypeStockImpl::ScriptSiteDestroy(&uninitialised);
  // Destroying has set the pointer to null, so this call passes the address of a null pointer,
  // which must give the failure code and not be followed.
  EXPECT_EQ(Render(&uninitialised, &text), E_FAIL);
}

TEST_F(ScriptSiteTest, WithoutAMainThreadEveryCallFailsAndSaysWhy) {
  // The fixture's destructor calls shutDown once more after this, so a second call has to be
  // harmless.
  platform::MainThread::shutDown();
  CapturedLog log(1);
  std::u16string text;
  // Creating the site still succeeds here, as the helper checks. It is the Render request that
  // fails, because there is no main thread to run it on.
  std::thread caller([&] {
    VScriptSite** orphan = site(InlineScript("function Render() { return 'ran'; }"));
    EXPECT_EQ(Render(orphan, &text), E_FAIL);
  });
  caller.join();
  EXPECT_EQ(text, u"(null)");
  // E_FAIL alone would look like a script error, so the reason has to be found in the log.
  EXPECT_NE(log.text().find("no main thread dispatcher is set up"), std::string::npos) << log.text();
}

}  // namespace
