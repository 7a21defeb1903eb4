// The script data type through the manager, and its script objects created
// by ProgID.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatype_results.h"
#include "core/interfaces/datatype_script.h"
#include "core/xml/xml_dom.h"
#include "datatypes/manager/qel_data_type.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "datatypes/script/qel_data_type_script_impl.h"
#include "platform/main_thread.h"
#include "platform/script_context.h"
#include "support/captured_log.h"
#include "support/data_type_library.h"
#include "support/script_time_limit.h"
#include "support/taken_text.h"
#include "support/temp_home.h"

namespace {

using DataTypeManager::CQelDataType;
using DataTypeManager::CQelDataTypeManager;
using DataTypeStockImpl::CQelDataTypeScriptImpl;
using vestamar::test::DataTypeDefinition;

// Short enough that the endless scripts end soon, long enough that an
// ordinary script on a loaded machine under the sanitizers never reaches it.
constexpr auto kScriptTypeTimeLimit = vestamar::test::kScriptTimeLimit;
// Serves in add as both the parse-render and the compare ProgID, so a definition's Compare, Parse
// and Render all go to this one class.
constexpr const char* kScriptImpl = "DataTypeStockImpl.QelDataTypeScriptImpl";

// Takes the array over from the caller: each text goes to TakeText and the array itself is freed
// here, so the caller must not touch the pointer again. A count of 0 with a null array gives an
// empty vector, since delete[] accepts null.
std::vector<std::u16string> ScriptTakeTexts(char16_t** texts, uint32_t count) {
  std::vector<std::u16string> out;
  for (uint32_t i = 0; i < count; ++i) out.push_back(vestamar::test::TakeText(texts[i], u"(null)"));
  delete[] texts;
  return out;
}

// The CDATA section lets script text hold '<' and '&' without escaping, as in "left < right" or "i
// < parts.length". A text containing "]]>" would end the section early and break the element.
std::string Script(const std::string& text) { return "<script><![CDATA[" + text + "]]></script>"; }

// The global calls counts Compare and Render calls, and Render puts it at the end of its text.
// That makes a script's state visible: the first Render of 'r' in style 's' gives "<r:s:1>", the
// next one "<r:s:2>", and a Compare in between would push the number up by one more.
constexpr const char* kCompareParseRender = R"(
var calls = 0;
function Compare(left, right, mask) {
  ++calls;
  if (left == right) return Constants.dtCompareEqual | Constants.dtCompareIntersect;
  return left < right ? Constants.dtCompareLessThan : Constants.dtCompareGreaterThan;
}
function Parse(dataType, input, language, result) { result.Set(dataType + '.' + input.toLowerCase(), 90); }
function Render(reference, language, style) { ++calls; return '<' + reference + ':' + style + ':' + calls + '>'; }
)";
// MultiParse writes its answer into the result object and returns nothing. Input "a b c" for data
// type "scripted" splits into three parts and adds scripted.a, scripted.b and scripted.c, with a
// score of 60.
constexpr const char* kMultiFunctions = R"(
function MultiParse(dataType, input, language, result) {
  var parts = input.split(' ');
  for (var i = 0; i < parts.length; ++i) result.References.Add(dataType + '.' + parts[i]);
  result.Score = 60;
}
function MultiRender(references, language, style) { return 'all of ' + references.Join(', '); }
)";

// Tests reach the scripts in two ways: through manager_, which works from the definitions written
// by add, or through an object from implementation(), which shows the codes the class itself
// answers before the manager can replace them with a fallback.
class ScriptDataTypeTest : public ::testing::Test {
 protected:
  // As the first member, limit_ is built before the other members and before the constructor body,
  // so the time limit is in force before the main thread is set up and any script runs.
  struct TimeLimit {
    TimeLimit() { EXPECT_TRUE(platform::ScriptContext::setTimeLimit(kScriptTypeTimeLimit)); }
  } limit_;

  // Each definition has a different set of functions, so a test picks its case by data type name.
  // "scripted" spreads its functions over two script elements, which works only if both are loaded
  // into the same data type.
  ScriptDataTypeTest() {
    platform::MainThread::setUp();
    add(u"scripted", Script(kCompareParseRender) + Script(kMultiFunctions) + "<data xml:lang='de'>Daten</data>");
    add(u"nomulti", Script(kCompareParseRender));
    add(u"nocompare", Script("function Render(r) { return 'r:' + r; }"));
    add(u"noscripts", "");
    add(u"untouched", Script("function Parse(d, i, l, result) { return 'ignored'; }"));
    // The manager gets the file manager once all the definitions above are in place. A test that
    // adds another one afterwards calls Refresh before using it, as the recursive one does.
    manager_.SetFileManager(&files_);
  }
  ~ScriptDataTypeTest() override {
    // Members are destroyed only after this body has run, so without the clear the script objects
    // would outlive the main thread that shutDown takes away.
    implementations_.clear();
    platform::MainThread::shutDown();
  }

  // The children string becomes the content of the implementation element, so script and data
  // elements can be mixed freely in it. An empty string gives a definition whose implementation
  // has no script at all.
  void add(const std::u16string& name, const std::string& children) {
    DataTypeDefinition definition;
    definition.metadata = {{"", nullptr, {}, {{"Scripted", "en", "", ""}}}};
    definition.parseRenderLanguages = {"en"};
    definition.progId = kScriptImpl;
    definition.compareProgId = kScriptImpl;
    definition.implementationChildren = children;
    vestamar::test::addDefinition(home_.root(), files_, name, definition);
  }

  // An implementation object of its own, initialised like the manager does.
  CQelDataTypeScriptImpl& implementation(const std::u16string& name, const std::string& children) {
    // The document, its element and dataType are locals that are gone when this returns. The
    // object can be used by the tests only because Init has taken what it needs by then, so an
    // Init that kept one of these pointers would leave it dangling.
    std::string xml = "<parse-render-impl>" + children + "</parse-render-impl>";
    const XmlDom::XmlDocument document =
        XmlDom::ParseXmlMemoryKeepBlanks(xml.data(), static_cast<int>(xml.size()), 0);
    const XmlDom::XmlElement element = document.GetDocumentElement();
    CQelDataType dataType;
    dataType.SetParent(&manager_);
    dataType.Init(&manager_.definitions(), name);
    // The vector holds pointers rather than objects, so a reference returned earlier stays good
    // when a later call makes the vector grow. Tests that hold two objects at once depend on it.
    implementations_.push_back(std::make_unique<CQelDataTypeScriptImpl>());
    EXPECT_EQ(implementations_.back()->Init(static_cast<IQelDataType*>(&dataType), &element), S_OK);
    return *implementations_.back();
  }

  // The score is passed straight through so that the caller can check it, while the code is
  // checked here against expected. The language is fixed to "en".
  std::u16string parse(const char16_t* dataType, const char16_t* input, int32_t* score, HRESULT expected = S_OK) {
    char16_t* reference = nullptr;
    EXPECT_EQ(manager_.Parse(dataType, input, u"en", &reference, score), expected);
    return vestamar::test::TakeText(reference, u"(null)");
  }

  std::u16string render(const char16_t* reference, HRESULT expected = S_OK) {
    char16_t* text = nullptr;
    EXPECT_EQ(manager_.Render(reference, u"en", u"long", &text), expected);
    return vestamar::test::TakeText(text, u"(null)");
  }

  // manager_ is given the address of files_, and members are destroyed in reverse order of
  // declaration, so files_ has to stay above manager_ to outlive it.
  vestamar::test::TempHome home_;
  vestamar::test::FakeFileManager files_;
  CQelDataTypeManager manager_;
  std::vector<std::unique_ptr<CQelDataTypeScriptImpl>> implementations_;
};

TEST_F(ScriptDataTypeTest, EveryRequestReachesTheScriptThroughTheManager) {
  uint32_t relations = 0;
  // The script compares the references as strings, and "scripted.1" sorts before "scripted.2",
  // hence less-than. It does not look at the mask.
  EXPECT_EQ(manager_.Compare(u"scripted.1", u"scripted.2", 0xFFF, &relations), S_OK);
  EXPECT_EQ(relations, dtCompareLessThan);
  // With the operands swapped the script answers greater-than, so that operator holds. The
  // opposite one gives S_FALSE, which means "does not hold" and is not an error.
  EXPECT_EQ(manager_.CompareEx(u"scripted.2", u"scripted.1", u"greater-than"), S_OK);
  EXPECT_EQ(manager_.CompareEx(u"scripted.2", u"scripted.1", u"less-than"), S_FALSE);

  int32_t score = 0;
  // The script lowers the input and puts the data type in front: "ABC" becomes "scripted.abc".
  EXPECT_EQ(parse(u"scripted", u"ABC", &score), u"scripted.abc");
  EXPECT_EQ(score, 90);
  // The 17 characters are one for '<', ten for "scripted.1", one for ':', four for "long" and one
  // for the last ':'. The rest is the call counter, which depends on how many Compare and Render
  // calls came before, so it is cut off.
  EXPECT_EQ(render(u"scripted.1").substr(0, 17), u"<scripted.1:long:");

  uint32_t count = 0;
  char16_t** references = nullptr;
  EXPECT_EQ(manager_.MultiParse(u"scripted", u"a b c", u"en", &count, &references, &score), S_OK);
  EXPECT_EQ(ScriptTakeTexts(references, count),
            (std::vector<std::u16string>{u"scripted.a", u"scripted.b", u"scripted.c"}));
  EXPECT_EQ(score, 60);

  // The script sees these two references as a list object with a Join method, so the caller's
  // plain array has to be turned into one on the way in.
  const char16_t* list[] = {u"scripted.1", u"scripted.2"};
  char16_t* text = nullptr;
  EXPECT_EQ(manager_.MultiRender(2, list, u"en", u"long", &text), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(text, u"(null)"), u"all of scripted.1, scripted.2");
}

TEST_F(ScriptDataTypeTest, WithoutMultiRenderTheManagerRendersEachReference) {
  CQelDataTypeScriptImpl& direct = implementation(u"nomulti", Script(kCompareParseRender));
  const char16_t* list[] = {u"nomulti.1", u"nomulti.2"};
  char16_t* text = nullptr;
  // Asked directly, the object reports the absent function and leaves no text. This is the answer
  // the manager works from below, where it calls Render once for each reference.
  EXPECT_EQ(direct.MultiRender(2, list, u"en", u"long", &text), E_NOTIMPL);
  EXPECT_EQ(text, nullptr);

  EXPECT_EQ(manager_.MultiRender(2, list, u"en", u"long", &text), S_OK);
  const std::u16string all = vestamar::test::TakeText(text, u"(null)");
  // Only the start of each rendering is looked for, because neither the separator between them nor
  // the counter values are fixed by this test.
  EXPECT_NE(all.find(u"<nomulti.1:long:"), std::u16string::npos) << std::string(all.begin(), all.end());
  EXPECT_NE(all.find(u"<nomulti.2:long:"), std::u16string::npos);
  // Compare, Parse and Render still work.
  uint32_t relations = 0;
  // Equal operands make the script return two flags joined by OR, and both must arrive in the one
  // relations value.
  EXPECT_EQ(direct.Compare(u"a", u"a", 0xFFF, &relations), S_OK);
  EXPECT_EQ(relations, dtCompareEqual | dtCompareIntersect);
  int32_t score = 0;
  char16_t* reference = nullptr;
  EXPECT_EQ(direct.Parse(u"nomulti", u"X", u"en", &reference, &score), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(reference, u"(null)"), u"nomulti.x");
  // The Compare above has already raised this object's counter, so the text is again cut before
  // the number, here after the 17 characters of "<nomulti.1:short:".
  EXPECT_EQ(direct.Render(u"nomulti.1", u"en", u"short", &text), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(text, u"(null)").substr(0, 17), u"<nomulti.1:short:");
}

TEST_F(ScriptDataTypeTest, CompareExTestsTheBitTheScriptReturned) {
  CQelDataTypeScriptImpl& direct = implementation(u"scripted", Script(kCompareParseRender));
  struct Case {
    const char16_t* left;
    const char16_t* right;
    const char16_t* op;
    HRESULT holds;
  };
  // Comparing "a" with "a" sets both the equal and the intersect flag, so two operators hold for
  // one pair while less-than does not. An operator name that is not known counts as not holding
  // and gives S_FALSE, with no exception.
  const Case cases[] = {
      {u"a", u"a", u"equal", S_OK},         {u"a", u"a", u"intersect", S_OK}, {u"a", u"a", u"less-than", S_FALSE},
      {u"a", u"b", u"less-than", S_OK},     {u"b", u"a", u"greater-than", S_OK},
      {u"a", u"b", u"no-such-op", S_FALSE},
  };
  for (const Case& c : cases) {
    // The operator names are plain ASCII, so copying them one unit at a time into a narrow string
    // loses nothing.
    SCOPED_TRACE(std::string(c.op, c.op + std::char_traits<char16_t>::length(c.op)));
    EXPECT_EQ(direct.CompareEx(c.left, c.right, c.op), c.holds);
  }

  // A script without Compare leaves CompareEx no bit to test. It then throws a C string, whereas
  // Compare on an object without scripts returns E_NOTIMPL, so callers of CompareEx must be ready
  // to catch.
  CQelDataTypeScriptImpl& noCompare = implementation(u"nocompare", Script("function Render(r) { return r; }"));
  try {
    noCompare.CompareEx(u"a", u"b", u"equal");
    ADD_FAILURE() << "CompareEx answered";
  } catch (const char* text) {
    EXPECT_STREQ(text, kSeeLogFileMessage);
  }
}

TEST_F(ScriptDataTypeTest, AnElementWithoutScriptsDeclinesEverything) {
  CQelDataTypeScriptImpl& direct = implementation(u"noscripts", "");
  // The outputs start with values other than zero, here and below with 7 and 3, so that the checks
  // for 0 prove the calls cleared them even though they declined.
  uint32_t relations = 5;
  EXPECT_EQ(direct.Compare(u"a", u"b", 1, &relations), E_NOTIMPL);
  EXPECT_EQ(relations, 0u);
  char16_t* text = nullptr;
  int32_t score = 7;
  EXPECT_EQ(direct.Parse(u"noscripts", u"x", u"en", &text, &score), E_NOTIMPL);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(direct.Render(u"noscripts.1", u"en", u"long", &text), E_NOTIMPL);
  uint32_t count = 3;
  char16_t** references = nullptr;
  EXPECT_EQ(direct.MultiParse(u"noscripts", u"x", u"en", &count, &references, &score), E_NOTIMPL);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(references, nullptr);
  const char16_t* list[] = {u"x"};
  EXPECT_EQ(direct.MultiRender(1, list, u"en", u"long", &text), E_NOTIMPL);
  // The manager falls back to its own answers.
  EXPECT_EQ(render(u"noscripts.1"), u"noscripts.1");
}

// The script's Parse returns 'ignored', yet the answer is an empty reference: only what is written
// to the result object counts. The call still succeeds because the function exists, and the score
// goes from -1 to 0.
TEST_F(ScriptDataTypeTest, AParseThatNeverTouchesItsResultGivesEmptyAndZero) {
  int32_t score = -1;
  char16_t* reference = nullptr;
  CQelDataTypeScriptImpl& direct =
      implementation(u"untouched", Script("function Parse(d, i, l, result) { return 'ignored'; }"));
  EXPECT_EQ(direct.Parse(u"untouched", u"x", u"en", &reference, &score), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(reference, u"(null)"), u"");
  EXPECT_EQ(score, 0);
}

TEST_F(ScriptDataTypeTest, ObjectsLiveAndDieOnTheirOwn) {
  // Destroyed without Init; requests before Init.
  {
    CQelDataTypeScriptImpl bare;
    char16_t* text = nullptr;
    EXPECT_EQ(bare.Render(u"a", u"en", u"long", &text), E_UNEXPECTED);
    uint32_t relations = 0;
    EXPECT_EQ(bare.Compare(u"a", u"b", 1, &relations), E_UNEXPECTED);
    // The object is still uninitialised, yet the code is E_FAIL and not E_UNEXPECTED, so the null
    // output pointer is checked before the state of the object.
    EXPECT_EQ(bare.Render(u"a", u"en", u"long", nullptr), E_FAIL);
  }
  // Two objects of one definition each keep their own script state.
  CQelDataTypeScriptImpl& first = implementation(u"scripted", Script(kCompareParseRender));
  CQelDataTypeScriptImpl& second = implementation(u"scripted", Script(kCompareParseRender));
  char16_t* text = nullptr;
  EXPECT_EQ(first.Render(u"r", u"en", u"s", &text), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(text, u"(null)"), u"<r:s:1>");
  EXPECT_EQ(first.Render(u"r", u"en", u"s", &text), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(text, u"(null)"), u"<r:s:2>");
  EXPECT_EQ(second.Render(u"r", u"en", u"s", &text), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(text, u"(null)"), u"<r:s:1>");

  // Requests from a worker thread.
  std::u16string fromWorker;
  // The second object has rendered once on the main thread, so the 2 in the worker's text shows
  // that its request ran in the same script state and not in a fresh one.
  platform::WorkerThread worker([&] {
    char16_t* out = nullptr;
    EXPECT_EQ(second.Render(u"w", u"en", u"s", &out), S_OK);
    fromWorker = vestamar::test::TakeText(out, u"(null)");
  });
  // The lambda writes fromWorker by reference, so it may be read only after the join.
  worker.join();
  EXPECT_EQ(fromWorker, u"<w:s:2>");
}

TEST_F(ScriptDataTypeTest, AScriptErrorReachesTheCallerWithTheOutputsCleared) {
  // Parse fills its result with 'half' and 50 before it throws, which checks that a half-made
  // answer is dropped: the caller gets null and 0. Render never returns by itself, and the limit
  // set by limit_ is what ends it.
  CQelDataTypeScriptImpl& broken = implementation(
      u"scripted", Script("function Parse(d, i, l, result) { result.Set('half', 50); throw new Error('no'); }"
                          "function Render() { while (true) {} }"));
  char16_t* reference = nullptr;
  int32_t score = 3;
  EXPECT_EQ(broken.Parse(u"scripted", u"x", u"en", &reference, &score), E_FAIL);
  EXPECT_EQ(reference, nullptr);
  EXPECT_EQ(score, 0);
  char16_t* text = nullptr;
  EXPECT_EQ(broken.Render(u"r", u"en", u"s", &text), E_FAIL);
  EXPECT_EQ(text, nullptr);
}

TEST_F(ScriptDataTypeTest, AScriptThatParsesThroughItsOwnDataTypeEndsCleanly) {
  // Each Parse asks the manager for the same data type again with no condition that stops it, so
  // the nesting can end only from outside the script.
  add(u"recursive", Script("function Parse(d, i, l, result) {"
                           " result.Reference = DataTypeManager.Parse('recursive', i, l).Reference; }"));
  manager_.Refresh();
  int32_t score = 0;
  char16_t* reference = nullptr;
  vestamar::test::CapturedLog log(1);
  const HRESULT hr = manager_.Parse(u"recursive", u"x", u"en", &reference, &score);
  vestamar::test::TakeText(reference, u"(null)");
  // Both codes pass because the failure arises in an inner call and the outer one may or may not
  // see it. What matters is that control comes back, the log names the script site and the manager
  // goes on working.
  EXPECT_TRUE(hr == S_OK || hr == E_FAIL) << hr;
  // The nesting ends at the engine's stack check or time limit, logged.
  EXPECT_NE(log.text().find("VScriptSite"), std::string::npos);
  // The data type still answers.
  char16_t* text = nullptr;
  EXPECT_EQ(manager_.Render(u"scripted.1", u"en", u"long", &text), S_OK);
  vestamar::test::TakeText(text, u"(null)");
}

// ---- the script objects

template <class Interface>
std::unique_ptr<IUnknown> Create(const char* progId) {
  // The returned pointer owns the object, and callers cast it again to the interface they need, so
  // that second pointer is good only as long as the first one lives. A wrong interface is reported
  // here but does not stop the test.
  std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), progId));
  EXPECT_NE(InterfaceCast<Interface>(object.get()), nullptr) << progId;
  return object;
}

TEST_F(ScriptDataTypeTest, GlobalsKeepTheManagerTheNameAndTheElement) {
  auto object = Create<DIQelDataTypeScriptGlobals>("DataTypeStockImpl.QelDataTypeScriptGlobals");
  auto* globals = InterfaceCast<DIQelDataTypeScriptGlobals>(object.get());

  // Before Init, and after an Init without manager or element, every
  // accessor answers 1 with nothing.
  for (int round = 0; round < 2; ++round) {
    // The accessors answer S_FALSE, which SUCCEEDED would accept as success, so the exact code is
    // compared. Init itself accepts the two nulls with S_OK.
    SCOPED_TRACE(round);
    if (round == 1) {
      EXPECT_EQ(globals->Init(nullptr, nullptr), S_OK);
    }
    DIQelDataType* dataType = nullptr;
    EXPECT_EQ(globals->DataType(&dataType), S_FALSE);
    DIQelScriptUtil* util = nullptr;
    EXPECT_EQ(globals->ScriptUtil(&util), S_FALSE);
    const DataTypeConstantTable* constants = nullptr;
    EXPECT_EQ(globals->Constants(&constants), S_FALSE);
    DIQelDataTypeManager* manager = nullptr;
    EXPECT_EQ(globals->DataTypeManager(&manager), S_FALSE);
    void* element = nullptr;
    EXPECT_EQ(globals->DataElement(u"de", &element), S_FALSE);
    EXPECT_EQ(element, nullptr);
  }
  DIQelScriptLog* log = nullptr;
  // The log is the one accessor here that does not depend on what Init was given, so it answers
  // even in this empty state.
  EXPECT_EQ(globals->ScriptLog(&log), S_OK);
  EXPECT_NE(log, nullptr);

  // With a definition object: its name and its manager.
  std::string xml = "<parse-render-impl><data xml:lang='en'>E</data><data xml:lang='de'>D</data></parse-render-impl>";
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  const XmlDom::XmlElement element = document.GetDocumentElement();
  CQelDataType definition;
  definition.SetParent(&manager_);
  definition.Init(&manager_.definitions(), u"scripted");
  EXPECT_EQ(globals->Init(static_cast<IQelDataType*>(&definition), &element), S_OK);
  DIQelDataType* dataType = nullptr;
  ASSERT_EQ(globals->DataType(&dataType), S_OK);
  // The data type object handed out belongs to the caller, so it is put into an owner before any
  // further check.
  std::unique_ptr<DIQelDataType> owned(dataType);
  WideStrArrayHolder name;
  EXPECT_EQ(dataType->Name(name.receive()), S_OK);
  EXPECT_EQ(name.view(), u"scripted");
  void* chosen = nullptr;
  EXPECT_EQ(globals->DataElement(u"de", &chosen), S_OK);
  // The element comes back as a void pointer that the caller must delete, so the cast has to name
  // exactly XmlElement for the right destructor to run.
  std::unique_ptr<XmlDom::XmlElement> data(static_cast<XmlDom::XmlElement*>(chosen));
  EXPECT_STREQ(reinterpret_cast<const char*>(data->GetText().c_str()), "D");
  const DataTypeConstantTable* constants = nullptr;
  ASSERT_EQ(globals->Constants(&constants), S_OK);
  // The value 2048 is bit 11, the highest bit that the mask 0xFFF used in the Compare tests
  // covers.
  EXPECT_EQ(constants->values.at(u"dtCompareEndsAfter"), 2048u);
  DIQelDataTypeManager* scriptManager = nullptr;
  EXPECT_EQ(globals->DataTypeManager(&scriptManager), S_OK);
  EXPECT_NE(scriptManager, nullptr);

  // With the manager itself: no name, so no data type.
  EXPECT_EQ(globals->Init(static_cast<IQelDataTypeManager*>(&manager_), &element), S_OK);
  EXPECT_EQ(globals->DataType(&dataType), S_FALSE);
  EXPECT_EQ(globals->DataTypeManager(&scriptManager), S_OK);

  // The object is none of the things it holds.
  const InterfaceId refused[] = {IID_DIQelDataType, IID_DIQelScriptUtil, IID_DIQelScriptLog, IID_IQelDataTypeManager,
                                 IID_DIQelDataTypeManager};
  for (InterfaceId iid : refused) {
    // Starting from a non-null pointer proves that a refused query also clears its output.
    void* out = &manager_;
    EXPECT_EQ(object->QueryInterface(iid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
  }
  void* self = nullptr;
  EXPECT_EQ(object->QueryInterface(IID_DIQelDataTypeScriptGlobals, &self), S_OK);
  EXPECT_EQ(self, static_cast<void*>(globals));
}

TEST_F(ScriptDataTypeTest, ParseResultReadsWritesAndSets) {
  auto object = Create<IQelDataTypeScriptParseResult>("DataTypeStockImpl.QelDataTypeScriptParseResult");
  auto* result = InterfaceCast<IQelDataTypeScriptParseResult>(object.get());
  char16_t* reference = nullptr;
  uint32_t score = 9;
  EXPECT_EQ(result->GetReference(&reference), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(reference, u"(null)"), u"");
  EXPECT_EQ(result->GetScore(&score), S_OK);
  EXPECT_EQ(score, 0u);
  EXPECT_EQ(result->PutReference(u"bible.1"), S_OK);
  EXPECT_EQ(result->PutScore(55), S_OK);
  EXPECT_EQ(result->GetReference(&reference), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(reference, u"(null)"), u"bible.1");
  EXPECT_EQ(result->GetScore(&score), S_OK);
  EXPECT_EQ(score, 55u);
  // Set replaces both values in one call, so neither the reference nor the score from the separate
  // Put calls survives.
  EXPECT_EQ(result->Set(u"bible.2", 100), S_OK);
  EXPECT_EQ(result->GetReference(&reference), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(reference, u"(null)"), u"bible.2");
  EXPECT_EQ(result->GetScore(&score), S_OK);
  EXPECT_EQ(score, 100u);
  EXPECT_EQ(result->GetReference(nullptr), E_FAIL);
}

TEST_F(ScriptDataTypeTest, MultiParseResultHoldsAListOfItsOwn) {
  auto object = Create<IQelDataTypeScriptMultiParseResult>("DataTypeStockImpl.QelDataTypeScriptMultiParseResult");
  auto* result = InterfaceCast<IQelDataTypeScriptMultiParseResult>(object.get());
  DIQelStrings* list = nullptr;
  EXPECT_EQ(result->GetReferences(&list), S_FALSE);
  const char16_t* three[] = {u"a.1", u"a.2", u"a.3"};
  EXPECT_EQ(result->Set(three, 3, 1), E_GENERALFAILURE);  // no list before Init

  ASSERT_EQ(result->Init(), S_OK);
  ASSERT_EQ(result->GetReferences(&list), S_OK);
  ASSERT_NE(list, nullptr);
  // The entry "old" is there to show that Set replaces the list and does not append: the count
  // afterwards is 3, not 4. The list pointer fetched before Set sees the new entries, so it is the
  // result's own list and not a copy.
  EXPECT_EQ(list->Add(u"old", 0), S_OK);
  EXPECT_EQ(result->Set(three, 3, 80), S_OK);
  uint32_t count = 0;
  EXPECT_EQ(list->Count(&count), S_OK);
  ASSERT_EQ(count, 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    char16_t* text = nullptr;
    EXPECT_EQ(list->Item(i, &text), S_OK);
    EXPECT_EQ(vestamar::test::TakeText(text, u"(null)"), three[i]);
  }
  uint32_t score = 0;
  EXPECT_EQ(result->GetScore(&score), S_OK);
  EXPECT_EQ(score, 80u);
  EXPECT_EQ(result->PutScore(5), S_OK);
  EXPECT_EQ(result->GetScore(&score), S_OK);
  EXPECT_EQ(score, 5u);

  // A null array with a count of 2 is refused before the list is touched, so the three entries
  // remain. A null array with a count of 0 is a valid way to empty the list.
  EXPECT_EQ(result->Set(nullptr, 2, 1), E_GENERALFAILURE);
  EXPECT_EQ(list->Count(&count), S_OK);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(result->Set(nullptr, 0, 1), S_OK);
  EXPECT_EQ(list->Count(&count), S_OK);
  EXPECT_EQ(count, 0u);
}

}  // namespace
