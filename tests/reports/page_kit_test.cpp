// The page kit's parts that need no document, run in a page of the fake web
// view: what the window's calls reach, the parameters a page reads, and the
// "menu" command a page builds.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bridge/application.h"
#include "environment/shipped_system_data.h"
#include "frontend/command_parameters.h"
#include "platform/fake_event_loop.h"
#include "platform/script_engine.h"
#include "platform/user_defaults.h"
#include "platform/web/fake/fake_page_host.h"
#include "reports/reference_box/reference_box.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace reports_page_kit_test {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptProperty;
using platform::ScriptValue;

// The window a page sees as `external`: its key and parameters.
class KitExternal final : public ScriptHostObject {
 public:
  const ScriptClass& scriptClass() const override;
  std::string name = "window7";
  std::shared_ptr<shell::VVestamarParameters> parameters = std::make_shared<shell::VVestamarParameters>();
};
const ScriptProperty kKitExternalProperties[] = {
    {"Name", [](ScriptHostObject& self) { return ScriptValue::string(static_cast<KitExternal&>(self).name); }},
    {"Parameters",
     [](ScriptHostObject& self) { return ScriptValue::hostObject(static_cast<KitExternal&>(self).parameters); }},
};
const ScriptClass kKitExternalClass{"KitExternal", {}, kKitExternalProperties};
const ScriptClass& KitExternal::scriptClass() const { return kKitExternalClass; }

// Parameter sets the kit makes, and the commands it runs.
class KitNeighbours final : public bridge::ApplicationNeighbours {
 public:
  ScriptObject createParameters() override { return std::make_shared<shell::VVestamarParameters>(); }
  bool executeCommand(const ScriptValue& parameters) override {
    const auto* set = parameters.hostObjectAs<shell::VVestamarParameters>();
    if (set == nullptr) return false;
    commands.push_back(set->render());
    return true;
  }
  std::vector<std::string> commands;
};

// A page holding the kit, with `Application` and `external` as a report
// window sets them.
class PageKit : public ::testing::Test {
 protected:
  void SetUp() override {
    application_ = bridge::VApplication::create(loop_, defaults_, neighbours_);
    page_.onWindowObjectCleared = [this](platform::ScriptEngine& engine) {
      engine.setGlobal("Application", ScriptValue::hostObject(application_));
      engine.setGlobal("external", ScriptValue::hostObject(external_));
    };
    page_.load("Tests/kit.html");
    const std::string kit =
        vestamar::test::readFileText(vestamar::test::ShippedSystemData() / "Shell" / "Kit" / "kit.js");
    ASSERT_FALSE(kit.empty());
    const platform::ScriptResult loaded = engine().evaluate(kit, "kit.js");
    ASSERT_FALSE(loaded.failed()) << loaded.failure().message;
  }

  platform::ScriptEngine& engine() { return *page_.scriptEngine(); }
  void run(const std::string& source) {
    const platform::ScriptResult result = engine().evaluate(source, "test.js");
    ASSERT_FALSE(result.failed()) << result.failure().message;
  }
  ScriptValue call(const std::string& function, const std::vector<ScriptValue>& arguments = {}) {
    const platform::ScriptResult result = engine().call(function, arguments);
    EXPECT_FALSE(result.failed()) << function << ": " << result.failure().message;
    return result.failed() ? ScriptValue() : result.value();
  }
  std::string text(const std::string& source) {
    const platform::ScriptResult result = engine().evaluate(source, "test.js");
    EXPECT_FALSE(result.failed()) << result.failure().message;
    return result.value().asString();
  }

  vestamar::test::TempHome home_;
  platform::FakeEventLoop loop_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  KitNeighbours neighbours_;
  std::shared_ptr<bridge::VApplication> application_;
  std::shared_ptr<KitExternal> external_ = std::make_shared<KitExternal>();
  std::vector<std::string> trace_;
  web::FakePageHost page_{[this](const std::string& line) { trace_.push_back(line); }};
};

TEST_F(PageKit, ActionsReachTheirHandlersAndUnknownOnesAnswerNone) {
  run("var seen = [];\n"
      "UI.onAction('Refresh', function (argument, action) { seen.push('refresh[' + argument + '|' + action + ']'); "
      "});\n"
      "UI.onAction('ActiveReference', function (argument) { seen.push('ref[' + argument + ']'); return 'moved'; });\n"
      "UI.onAction('ActiveReference:special', function () { seen.push('whole'); });\n"
      "UI.onText('Title', function () { return 'Passage Guide'; });\n"
      "UI.onText('Count', function () { return 12; });\n"
      "UI.onText('Nothing', function () { return null; });\n"
      "UI.onList('Versions', function (name) { return ['KJV', 'WEB', name]; });\n"
      "UI.onEnabled('Print', function () { return 1; });\n"
      "UI.onEnabled('Copy', function (argument) { return argument === 'yes'; });\n");
  struct Case {
    const char* function;
    const char* argument;
    ScriptValue answer;
  };
  const Case cases[] = {
      {"UI.OnExecuteAction", "Refresh", ScriptValue()},
      {"UI.OnExecuteAction", "ActiveReference:bible.43.3.16", ScriptValue::string("moved")},
      {"UI.OnExecuteAction", "ActiveReference:special", ScriptValue()},  // the whole text wins
      {"UI.OnExecuteAction", "Unknown", ScriptValue()},
      {"UI.OnExecuteAction", "Unknown:with argument", ScriptValue()},
      {"UI.OnQueryActionText", "Title", ScriptValue::string("Passage Guide")},
      {"UI.OnQueryActionText", "Count", ScriptValue::string("12")},  // always text
      {"UI.OnQueryActionText", "Nothing", ScriptValue()},
      {"UI.OnQueryActionText", "Refresh", ScriptValue()},  // an action is no text
      {"UI.OnIsActionEnabled", "Print", ScriptValue::boolean(true)},
      {"UI.OnIsActionEnabled", "Copy:yes", ScriptValue::boolean(true)},
      {"UI.OnIsActionEnabled", "Copy:no", ScriptValue::boolean(false)},
      {"UI.OnIsActionEnabled", "Paste", ScriptValue()},
      {"UI.OnQueryActionObject", "Unknown", ScriptValue()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + "(" + c.argument + ")");
    const ScriptValue answer = call(c.function, {ScriptValue::string(c.argument)});
    EXPECT_EQ(answer.kind(), c.answer.kind());
    EXPECT_EQ(answer.asString(), c.answer.asString());
    if (c.answer.isBoolean()) {
      EXPECT_EQ(answer.asBoolean(), c.answer.asBoolean());
    }
  }
  EXPECT_EQ(text("seen.join(' ')"), "refresh[|Refresh] ref[bible.43.3.16] whole");
  // A list comes back as an array the window reads by index.
  EXPECT_EQ(text("String(UI.OnQueryActionObject('Versions'))"), "KJV,WEB,Versions");
  // A registration that is no function is refused at once.
  EXPECT_TRUE(engine().evaluate("UI.onAction('Bad', 'text')", "test.js").failed());
}

TEST_F(PageKit, TheLinkCommandIsANonEmptyStringOrNone) {
  EXPECT_TRUE(call("ReportUI.OnGetLinkCommand").isUndefined());  // nothing registered
  struct Case {
    const char* returned;
    ScriptValue answer;
  };
  const Case cases[] = {
      {"'report|name=ReportPassageGuide|ref=bible.43.3.16'",
       ScriptValue::string("report|name=ReportPassageGuide|ref=bible.43.3.16")},
      {"''", ScriptValue()},
      {"null", ScriptValue()},
      {"42", ScriptValue()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.returned);
    run(std::string("ReportUI.onLinkCommand(function () { return ") + c.returned + "; });");
    const ScriptValue answer = call("ReportUI.OnGetLinkCommand");
    EXPECT_EQ(answer.kind(), c.answer.kind());
    EXPECT_EQ(answer.asString(), c.answer.asString());
  }
}

TEST_F(PageKit, ReadsTheWindowsParameters) {
  external_->parameters->parse(
      "report|name=ReportParallelVerses|ref=bible.43.3.16|ref2=bible.45.8.28|ref4=bible.1.1.1");
  EXPECT_EQ(text("Kit.parameter('name')"), "ReportParallelVerses");
  EXPECT_EQ(text("Kit.parameter('missing')"), "");
  // References run from "ref" until the first number missing.
  EXPECT_EQ(text("Kit.references().join(' ')"), "bible.43.3.16 bible.45.8.28");
  // A page without a window reads nothing, and says so without failing.
  run("external = undefined;");
  EXPECT_EQ(text("String(Kit.parameters()) + ' [' + Kit.parameter('name') + '] ' + Kit.references().length"),
            "null [] 0");
}

TEST_F(PageKit, TheMenuCommandEscapesItsValues) {
  external_->name = "window|3";
  run("Kit.openReferenceMenu(['bible.43.3.16', 'a|b=c\\\\d'], 120, 45.5);"
      "Kit.openReferenceMenu([]);");
  ASSERT_EQ(neighbours_.commands.size(), 2u);
  // Read back, every value is the one the page gave.
  shell::VVestamarParameters command;
  command.parse(neighbours_.commands[0]);
  EXPECT_EQ(command.getValueJS(""), "menu");
  EXPECT_EQ(command.getValueJS("source"), "window|3");
  EXPECT_EQ(command.getValueJS("ref"), "bible.43.3.16");
  EXPECT_EQ(command.getValueJS("ref2"), "a|b=c\\d");
  EXPECT_EQ(command.getValueJS("x"), "120");
  EXPECT_EQ(command.getValueJS("y"), "45.5");
  EXPECT_EQ(command.keys().size(), 6u);
  EXPECT_EQ(neighbours_.commands[1].rfind("menu|source=", 0), 0u) << neighbours_.commands[1];
}

TEST_F(PageKit, ReadsAChosenSectionBackWhole) {
  struct Case {
    const char* title;
    const char* set;
    int index;
  };
  const Case cases[] = {
      {"Jesus and Nicodemus", "Headings", 0},
      {"Light | Darkness = 100%", "Set=A|B", 12},
      // An escape written out in a title stays as written.
      {"Cost %7C 50%25 %3D", "%", 3},
      {"He said \"go\"); Application.ExecuteCommand(\"x", "", -1},
  };
  run("var joinChoice = function (c) { return [c.ref, c.title, c.set, String(c.index)].join('\\n'); };");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    reports::ReferenceSuggestion section;
    section.pericope = true;
    section.title = c.title;
    section.setName = c.set;
    section.index = c.index;
    const std::string argument = reports::PericopeChoiceArgument("bible.64.3.1-64.3.21", section);
    const ScriptValue read = call("Kit.pericopeChoice", {ScriptValue::string(argument)});
    ASSERT_TRUE(read.isObject());
    const ScriptValue joined = call("joinChoice", {read});
    EXPECT_EQ(joined.asString(),
              std::string("bible.64.3.1-64.3.21\n") + c.title + "\n" + c.set + "\n" + std::to_string(c.index));
  }
  // Fields left out read as empty, the index as -1.
  EXPECT_EQ(text("var c = Kit.pericopeChoice('title=Only'); [c.ref, c.title, c.set, c.index].join('/')"), "/Only//-1");
}

// Strong's numbers as references and as people write them; other texts
// are none.
TEST_F(PageKit, ReadsStrongsNumbers) {
  struct Case {
    const char* reference;
    const char* read;  // "reference label", "null" for none
  };
  const Case cases[] = {
      {"strongs+g.25", "strongs+g.25 G0025"},
      {"strongs+G.0025@strongs", "strongs+g.25 G0025"},
      {"strongs+h.7225", "strongs+h.7225 H7225"},
      {"strongs+g.12345", "strongs+g.12345 G12345"},
      {"strongs+x.25", "null"},
      {"strongs+g.", "null"},
      {"bible.64.3.16", "null"},
      {"", "null"},
      {" strongs+g.25", "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    const ScriptValue read = call("Kit.strongsNumber", {ScriptValue::string(c.reference)});
    run("var read = null;");
    engine().setGlobal("read", read);
    EXPECT_EQ(text("read ? read.reference + ' ' + read.label : 'null'"), c.read);
  }
}

// A result's verse without the number it opens with (the row's reference
// names the verse); a number that is not the verse's, or text that only
// begins with it, stays.
TEST_F(PageKit, DropsTheVerseNumberThatOpensAVerse) {
  struct Case {
    const char* text;
    const char* reference;
    const char* shown;
  };
  const Case cases[] = {
      {"15 Love not the world", "bible.83.2.15", "Love not the world"},
      {"1 Behold, what manner of love", "bible.83.3.1", "Behold, what manner of love"},
      {"16 For God so loved", "bible.83.2.15", "16 For God so loved"},
      {"150 thousand", "bible.1.1.15", "150 thousand"},
      {"15", "bible.83.2.15", "15"},
      {"15 Love", "", "15 Love"},
      {"15 Love", "Preface", "15 Love"},
      {"Love not", "bible.83.2.15", "Love not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(call("Kit.withoutVerseNumber", {ScriptValue::string(c.text), ScriptValue::string(c.reference)})
                  .asString(),
              c.shown);
  }
}

// A passage report's recent passages: newest first, each once, at most ten,
// kept in its page preferences for the next page.
TEST_F(PageKit, RemembersTheLastTenPassagesNewestFirst) {
  run("var recent = Kit.recentPassages('VZKT/Tests/Recent');"
      "for (var i = 1; i <= 12; ++i) recent.remember('bible.64.3.' + i);"
      "recent.remember('bible.64.3.5');");
  EXPECT_EQ(text("recent.list.join(' ')"),
            "bible.64.3.5 bible.64.3.12 bible.64.3.11 bible.64.3.10 bible.64.3.9 bible.64.3.8 bible.64.3.7 "
            "bible.64.3.6 bible.64.3.4 bible.64.3.3");
  EXPECT_EQ(text("Kit.recentPassages('VZKT/Tests/Recent').list.join(' ')"), text("recent.list.join(' ')"));
  EXPECT_EQ(text("String(Kit.recentPassages('VZKT/Tests/Other').list.length)"), "0");
}

// A list asked with an argument goes to the handler of its name, which gets
// the whole text; a handler of the whole text wins.
TEST_F(PageKit, AListWithAnArgumentReachesTheHandlerOfItsName) {
  run("UI.onList('Types', function (name) { return ['any', name]; });"
      "UI.onList('Types:exact', function () { return ['exact']; });");
  EXPECT_EQ(text("UI.OnQueryActionObject('Types:SAMPLE:KJV').join('|')"), "any|Types:SAMPLE:KJV");
  EXPECT_EQ(text("UI.OnQueryActionObject('Types').join('|')"), "any|Types");
  EXPECT_EQ(text("UI.OnQueryActionObject('Types:exact').join('|')"), "exact");
  EXPECT_EQ(text("String(UI.OnQueryActionObject('Other:Types'))"), "undefined");
  EXPECT_EQ(text("String(UI.OnQueryActionObject(':Types'))"), "undefined");
}

}  // namespace reports_page_kit_test
