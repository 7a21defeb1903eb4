// Data type scripts with the program's host registered over an in-process
// application object: the application's script utilities and script log,
// the front end's shared manager (over this program's data root, which holds
// the "bible" definition of data_type_bridge_test.cpp's environment), and a
// Parent that makes value classes only.
#include "bridge/data_type_script_host.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "bridge/application.h"
#include "bridge/data_type_bridge.h"
#include "core/com/class_registry.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatype_script.h"
#include "core/interfaces/datatypes.h"
#include "core/script/script_lists.h"
#include "core/xml/xml_dom.h"
#include "datatypes/script/script_site.h"
#include "library/common_components.h"
#include "platform/fake_event_loop.h"
#include "platform/main_thread.h"
#include "platform/user_defaults.h"
#include "support/captured_log.h"
#include "support/common_components_home.h"

namespace vestamar::test {
namespace {

using DataTypeStockImpl::VScriptSite;

// Would make a parameter set for any caller that reached it.
class CountingNeighbours final : public bridge::ApplicationNeighbours {
 public:
  // What it returns matters only in not being null; the count is what shows whether a request got
  // through to the application's neighbours.
  ScriptObject createParameters() override {
    ++parameterSets;
    return std::make_shared<VStrings>();
  }
  int parameterSets = 0;
};

// Render's answer has two halves: the one before the bar needs ScriptUtil, the one after it
// DataTypeManager. Parse passes on to the manager and copies its result into the object it was
// given. MultiRender evaluates its first reference as JavaScript, which lets a test look at
// anything the script can see.
constexpr const char* kFixtureScript = R"(
function Render(reference, language, style) {
  ScriptLog.WriteError('Fixture', 'rendering ' + reference);
  return ScriptUtil.String.ConvertToTitleCase('beginning') + '|' + DataTypeManager.Render(reference, language, style);
}
function Parse(dataType, input, language, result) {
  var parsed = DataTypeManager.Parse('bible', input, language);
  result.Reference = parsed.Reference;
  result.Score = parsed.Score;
}
function MultiRender(references, language, style) { return String(eval(references.Item(0))); }
)";

class DataTypeScriptHostTest : public ::testing::Test {
 protected:
  DataTypeScriptHostTest() { platform::MainThread::setUp(); }
  ~DataTypeScriptHostTest() override {
    // The sites go first, while the main thread is still set up and the members they may reach,
    // the application among them, are still there; members are destroyed only after this body.
    for (auto& site : sites_) DataTypeStockImpl::ScriptSiteDestroy(&site);
    platform::MainThread::shutDown();
  }

  // A site for the shared manager's "bible" whose implementation element
  // holds the fixture script.
  VScriptSite** Site() {
    // The script goes in as CDATA, so it can be written as plain JavaScript without escaping for
    // XML.
    std::string xml =
        std::string("<parse-render-impl><script><![CDATA[") + kFixtureScript + "]]></script></parse-render-impl>";
    const XmlDom::XmlDocument document = XmlDom::ParseXmlMemoryKeepBlanks(xml.data(), static_cast<int>(xml.size()), 0);
    const XmlDom::XmlElement element = document.GetDocumentElement();
    auto* manager = InterfaceCast<IQelDataTypeManager>(GetDataTypeManager());
    EXPECT_NE(manager, nullptr);
    void* out = nullptr;
    EXPECT_EQ(manager->GetDataType(u"bible", IID_DIQelDataType, &out), S_OK);
    // This reference, like the document and its element, is given up when Site() returns, before
    // the test calls the site.
    const std::unique_ptr<DIQelDataType> dataType(static_cast<DIQelDataType*>(out));
    sites_.push_back(nullptr);
    // The address of the slot is the site's handle, for the tests and for the destructor. A deque
    // keeps its elements in place when it grows at the end, so earlier handles stay good when a
    // test makes another site; a vector could move them.
    VScriptSite** holder = &sites_.back();
    EXPECT_EQ(DataTypeStockImpl::ScriptSiteCreate(holder), S_OK);
    DataTypeStockImpl::ScriptSiteInitialize(holder, dataType.get(), &element);
    return holder;
  }

  static std::string Render(VScriptSite** site, const char16_t* reference) {
    WideStrArrayHolder text;
    EXPECT_EQ(DataTypeStockImpl::ScriptSiteRender(site, reference, u"en", u"long", text.receive()), S_OK);
    return text.get() ? DataTypeStockImpl::ScriptText(text.get()) : "(null)";
  }

  // An expression's value as the site's script sees it.
  static std::string Evaluate(VScriptSite** site, const std::string& expression) {
    const std::u16string text = DataTypeStockImpl::EngineText(expression);
    const char16_t* references[] = {text.c_str()};
    WideStrArrayHolder out;
    EXPECT_EQ(DataTypeStockImpl::ScriptSiteMultiRender(site, 1, references, u"en", u"long", out.receive()), S_OK);
    return out.get() ? DataTypeStockImpl::ScriptText(out.get()) : "(null)";
  }

  platform::FakeEventLoop loop_;
  platform::UserDefaults defaults_{CommonComponentsHome() / "script-host-defaults.plist"};
  CountingNeighbours neighbours_;
  // Made from the three members above it, so it must stay below them: members are initialised in
  // the order of declaration and destroyed in the reverse.
  std::shared_ptr<bridge::VApplication> application_ = bridge::VApplication::create(loop_, defaults_, neighbours_);
  std::deque<VScriptSite*> sites_;
};

TEST_F(DataTypeScriptHostTest, ScriptsUseTheApplicationsUtilitiesLogAndSharedManager) {
  const bridge::DataTypeScriptHost host(application_);
  VScriptSite** site = Site();

  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  // "beginning" in title case, then the bar, then the shared manager's rendering of the reference.
  // The log line checked next is written by the same call.
  EXPECT_EQ(Render(site, u"bible.64.3.16"), "Beginning|John 3:16");
  EXPECT_NE(log.text().find("JS: rendering bible.64.3.16"), std::string::npos) << log.text();

  WideStrArrayHolder reference;
  // Starts below zero so that a score the call never set fails the check.
  std::int32_t score = -1;
  ASSERT_EQ(DataTypeStockImpl::ScriptSiteParse(site, u"bible", u"John 3:16", u"en", reference.receive(), &score), S_OK);
  EXPECT_EQ(DataTypeStockImpl::ScriptText(reference.get()), "bible.64.3.16");
  EXPECT_GT(score, 0);

  // The data type comes from the shared manager, with its baggage.
  EXPECT_EQ(Evaluate(site, "DataType.Name"), "bible");
  EXPECT_EQ(Evaluate(site, "DataType.Baggage === null"), "false");
  EXPECT_EQ(Evaluate(site, "DataTypeManager.DataTypes('bible+kjv').Name"), "bible+kjv");
}

TEST_F(DataTypeScriptHostTest, ScriptsMakeValueClassesOnlyWhilePagesKeepTheApplication) {
  const bridge::DataTypeScriptHost host(application_);
  VScriptSite** site = Site();
  // The first three make value classes, with and without new. The names after them are refused
  // with null, not with a script error. In the last group "undefined" says something more than
  // null would: there is a Parent object, since reading a member of null would throw, but it lacks
  // the application's members.
  const struct {
    const char* expression;
    const char* value;
  } cases[] = {
      {"ActiveXObject('Utility.QelStrings').Count", "0"},
      {"(function () { var s = new ActiveXObject('Utility.QelStrings'); s.Add('x'); return s.Count; })()", "1"},
      {"ActiveXObject('DataTypeStockImpl.QelDataTypeScriptParseResult').Score", "0"},
      {"ActiveXObject('Utility.QelParameters')", "null"},
      {"ActiveXObject('Utility.QelIntegers')", "null"},
      {"ActiveXObject('Scripting.FileSystemObject')", "null"},
      {"ActiveXObject('')", "null"},
      // No road to the application: not through the manager, nor through a
      // data type's manager.
      {"DataTypeManager.Parent.ExecuteCommand", "undefined"},
      {"DataType.Parent.Parent.CreateActiveXObject('Utility.QelParameters')", "null"},
      {"DataTypeManager.DataTypes('bible').Parent.Parent.ScriptUtil", "undefined"},
  };
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  for (const auto& c : cases) EXPECT_EQ(Evaluate(site, c.expression), c.value) << c.expression;
  // Refusal has to come before the application is asked. Null results alone would not show that,
  // as a set could have been made and then thrown away.
  EXPECT_EQ(neighbours_.parameterSets, 0);
  EXPECT_NE(log.text().find("Attempt to create ActiveXObject(Utility.QelParameters) failed!"), std::string::npos);

  // Pages still get the whole application as the shared manager's Parent.
  EXPECT_EQ(bridge::SharedDataTypeManager()->parent().asHostObject(), application_);
  // The same name does work on the application itself, and the count goes from 0 to 1, so the zero
  // above was a refusal and not a class that cannot be made.
  EXPECT_FALSE(application_->createActiveXObject("Utility.QelParameters").isNull());
  EXPECT_EQ(neighbours_.parameterSets, 1);
}

TEST_F(DataTypeScriptHostTest, TheEngineGlobalsAnswerTheUtilitiesWhileAHostIsRegistered) {
  std::unique_ptr<IUnknown> object(
      CreateObjectByName(GetClassRegistry(), "DataTypeStockImpl.QelDataTypeScriptGlobals"));
  // Another interface of the object held above, not a second object, so it is not released
  // separately.
  auto* globals = InterfaceCast<DIQelDataTypeScriptGlobals>(object.get());
  ASSERT_NE(globals, nullptr);
  DIQelScriptUtil* util = nullptr;
  {
    // The block ends the host's life while the globals object lives on, so the same object is
    // asked with a host and then without one.
    bridge::DataTypeScriptHost host(application_);
    ASSERT_EQ(globals->ScriptUtil(&util), S_OK);
    EXPECT_NE(util, nullptr);
    EXPECT_EQ(util, host.scriptUtilComponent());
  }
  // The pointer still holds the utilities from the block, so the null checked next shows that the
  // call clears its output even when it has nothing to give.
  EXPECT_EQ(globals->ScriptUtil(&util), S_FALSE) << "the host is gone";
  EXPECT_EQ(util, nullptr);
}

TEST_F(DataTypeScriptHostTest, WithoutAHostOrAfterTheApplicationScriptsSeeNoUtilities) {
  {
    // Made and used with no host registered: the utilities are null, yet a script can still make
    // value classes.
    VScriptSite** site = Site();
    EXPECT_EQ(Evaluate(site, "ScriptUtil"), "null");
    EXPECT_EQ(Evaluate(site, "ActiveXObject('Utility.QelStrings').Count"), "0");
  }
  const bridge::DataTypeScriptHost host(application_);
  // The host stays registered but does not keep the application alive, so a script then sees null
  // utilities just as it does without a host.
  application_.reset();
  VScriptSite** site = Site();
  EXPECT_EQ(Evaluate(site, "ScriptUtil"), "null");
  EXPECT_EQ(Evaluate(site, "typeof ScriptLog.WriteError"), "function") << "a log of its own";
  // Rendering goes through the shared manager, which does not need the application.
  EXPECT_EQ(Evaluate(site, "DataTypeManager.Render('bible.64.3.16', 'en', 'long')"), "John 3:16");
}

}  // namespace
}  // namespace vestamar::test
