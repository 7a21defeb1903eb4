// The verbs command, macro and native over fake resource windows, a fake
// page application object (the parallel resources), a fake results window
// and a fake clock: what each name runs, and what bad input does.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "platform/main_thread.h"
#include "shell/verb_fixture.h"
#include "support/captured_log.h"

namespace vestamar::test {
namespace {

// A range of a fake resource: its saved form names its elements.
class FakeRange : public bridge::TextRangeObject {
 public:
  FakeRange(std::string name, std::vector<Element> elements) : name_(std::move(name)), elements_(std::move(elements)) {}
  std::shared_ptr<bridge::ResourceObject> parentResource() const override { return nullptr; }
  std::vector<Element> getElements(const std::string* options) override {
    // Keeps the options of the latest call for a test to compare. A null pointer is stored as
    // "(none)", so it can be told from an empty option string.
    options_ = options != nullptr ? *options : "(none)";
    return elements_;
  }
  std::string text(const std::string&) override { return {}; }
  const platform::ScriptClass& scriptClass() const override {
    // The method returns a reference, so the object is static and outlives the call.
    static const platform::ScriptClass kClass{"FakeRange", {}, {}};
    return kClass;
  }
  const std::string& name() const { return name_; }
  std::string options_;

 private:
  std::string name_;
  std::vector<Element> elements_;
};

// Resources whose saved ranges are looked up by their whole text.
class FakeResource : public bridge::ResourceObject {
 public:
  // The map is borrowed from the FakeBridge and not copied. Ranges that a test adds after a
  // resource was opened are therefore found too, and the bridge has to outlive its resources.
  explicit FakeResource(std::map<std::string, std::shared_ptr<FakeRange>>* ranges) : ranges_(ranges) {}
  std::int32_t scoreReference(const std::string&, std::int32_t) override { return 0; }
  std::shared_ptr<bridge::TextRangeObject> loadRangeFromString(const std::string& saved) override {
    auto at = ranges_->find(saved);
    // The saved text has to match a key character for character. Text without an entry gives null,
    // which is how a range that does not load is played.
    return at == ranges_->end() ? nullptr : at->second;
  }
  std::shared_ptr<bridge::TextRangeObject> createRangeFromPosition(const std::string&) override { return nullptr; }
  std::string saveRangeToString(bridge::TextRangeObject& range) override {
    // The cast is unchecked: it holds as long as the ranges passed in are FakeRange objects, the
    // type this fake hands out.
    return static_cast<FakeRange&>(range).name();
  }
  std::string convertRangeToPosition(bridge::TextRangeObject& range) override {
    // The prefix keeps a position apart from the saved form of the same range, which is the bare
    // name.
    return "at " + static_cast<FakeRange&>(range).name();
  }
  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptClass kClass{"FakeResource", {}, {}};
    return kClass;
  }

 private:
  std::map<std::string, std::shared_ptr<FakeRange>>* ranges_;
};

class FakeBridge : public bridge::Bridge {
 public:
  std::shared_ptr<bridge::ResourceObject> openResource(const std::string& resourceID) override {
    // This fake refuses no ID; failure can come only later, when a range is loaded. The list lets
    // a test see which resource was asked for, even where the command then names another one.
    opened.push_back(resourceID);
    return std::make_shared<FakeResource>(&ranges);
  }
  std::map<std::string, std::shared_ptr<FakeRange>> ranges;
  std::vector<std::string> opened;
};

class NamedCommands : public VerbFixture {
 protected:
  NamedCommands() { platform::MainThread::setUp(); }
  // Runs what a test left queued. This body runs before the members and the base fixture are
  // destroyed, so the queued work still finds the bridge and the windows.
  ~NamedCommands() override { platform::MainThread::pump(); }

  // The window in front, showing the reference.
  FakeResourceController* front(const std::string& id, const std::string& reference = "") {
    // The reference is set before the window comes to the front. An empty one stands for a window
    // that shows no reference, and the resource commands then move without scoring.
    auto* window = static_cast<FakeResourceController*>(open(id));
    window->currentReference_ = reference;
    window->window()->makeKeyAndOrderFront();
    return window;
  }
  // Runs the command and the work it queued for the main thread.
  bool runQueued(const std::string& command) {
    // The result is taken before the pump, so it tells what the command answered and nothing about
    // how the queued work went.
    const bool handled = run(command);
    platform::MainThread::pump();
    return handled;
  }
  // The words of the executor's log lines at warning or above.
  static std::vector<std::string> warnings(const CapturedLog& log) {
    std::vector<std::string> found;
    for (const std::string& line : logLines(log))
      if (line.rfind("DEBUG", 0) != 0 && line.rfind("INFO", 0) != 0) found.push_back(line);
    return found;
  }
  static bool logged(const CapturedLog& log, const std::string& text) {
    for (const std::string& line : logLines(log))
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // The moves of the windows, without their keys.
  std::vector<std::string> moves() const {
    std::vector<std::string> found;
    for (const std::string& call : calls_)
      if (call.find("setResourceID") != std::string::npos || call.find("goTo") != std::string::npos)
        found.push_back(call.substr(call.find(' ') + 1));
    return found;
  }
  void closeAll() {
    for (frontend::WindowController* window : registry_->allWindowControllers())
      registry_->removeWindowController(window->windowKey());
    // Cleared last, so that calls made while the windows close do not count for the next case.
    calls_.clear();
  }

  FakeBridge bridge_;
  // Declared after bridge_ and so destroyed before it: the registration ends while the bridge
  // still exists.
  frontend::Registration<bridge::Bridge> bridgeRegistered_{bridge_};
};

// --- command ---------------------------------------------------------------

TEST_F(NamedCommands, NextAndPreviousResourceMoveTheFrontWindowAmongItsParallels) {
  struct Case {
    const char* name;
    std::vector<std::string> parallels;
    const char* window;
    const char* reference;
    // A resource without an entry scores 0.
    std::map<std::string, int> scores;
    std::vector<std::string> moves;
    std::vector<std::string> asked;  // the parallel resources scored
  };
  const std::vector<std::string> three{"SAMPLE:KJV", "SAMPLE:WEB", "SAMPLE:MHC"};
  // Without a reference the window takes its neighbour in the list and scores nothing. With one,
  // the parallels are asked in turn, in the direction of the command, until one reaches the
  // minimum: WEB with 99 is passed over for MHC with 100. Going back from MHC, WEB is asked first
  // and scores 100, so KJV is not asked. A window outside the list starts at one end and stops
  // after one round.
  const Case cases[] = {
      {"GoToNextResource", three, "SAMPLE:KJV", "", {}, {"setResourceID SAMPLE:WEB"}, {}},
      // Wraps below the first and past the last.
      {"GoToPreviousResource", three, "SAMPLE:KJV", "", {}, {"setResourceID SAMPLE:MHC"}, {}},
      {"GoToNextResource", three, "SAMPLE:MHC", "", {}, {"setResourceID SAMPLE:KJV"}, {}},
      // The same verse in the first parallel that shows it.
      {"GoToNextResource",
       three,
       "SAMPLE:KJV",
       "bible.43.3.16",
       {{"SAMPLE:WEB", 99}, {"SAMPLE:MHC", 100}},
       {"setResourceID SAMPLE:MHC", "goToReference bible.43.3.16 pos= nav="},
       {"SAMPLE:WEB", "SAMPLE:MHC"}},
      {"GoToPreviousResource",
       three,
       "SAMPLE:MHC",
       "bible.43.3.16",
       {{"SAMPLE:WEB", 100}},
       {"setResourceID SAMPLE:WEB", "goToReference bible.43.3.16 pos= nav="},
       {"SAMPLE:WEB"}},
      // Nothing scores: the window stays, its own resource not asked.
      {"GoToNextResource", three, "SAMPLE:KJV", "bible.43.3.16", {}, {}, {"SAMPLE:WEB", "SAMPLE:MHC"}},
      // A window whose resource is not among its parallels: one round.
      {"GoToNextResource",
       {"SAMPLE:KJV", "SAMPLE:MHC"},
       "SAMPLE:WEB",
       "bible.43.3.16",
       {},
       {},
       {"SAMPLE:KJV", "SAMPLE:MHC"}},
      {"GoToNextResource", {"SAMPLE:KJV"}, "SAMPLE:KJV", "bible.43.3.16", {{"SAMPLE:KJV", 100}}, {}, {}},
      {"GoToNextResource", {"SAMPLE:KJV"}, "SAMPLE:KJV", "", {}, {}, {}},
      {"GoToPreviousResource", {}, "SAMPLE:KJV", "", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " from " + c.window + " at '" + c.reference + "'");
    closeAll();
    application_.parallels = c.parallels;
    // Stands in for the parallel's own scoring. It also checks that the command asks for a full
    // 100, since a lower minimum would let the 99 of the fourth case through.
    parallelScore_ = [&](const std::string& id, const std::string&, int minimum) {
      EXPECT_EQ(minimum, 100);
      auto at = c.scores.find(id);
      return at == c.scores.end() ? 0 : at->second;
    };
    front(c.window, c.reference);
    // Cleared once the window is up, so the list holds just the resources the command itself asks
    // about.
    parallelCalls_.clear();
    // The command answers false even in the cases where the window moves afterwards, so the return
    // value cannot stand for success.
    EXPECT_FALSE(run(std::string("command|name=") + c.name));
    // Queued for the main thread, not run at once.
    EXPECT_TRUE(calls_.empty());
    platform::MainThread::pump();
    // Compared in order: the resource has to change before the jump to the reference, because the
    // reference is to be shown in the new resource.
    EXPECT_EQ(moves(), c.moves);
    EXPECT_EQ(parallelCalls_, c.asked);
  }
}

TEST_F(NamedCommands, AMoveQueuedForAWindowThatClosedDoesNothing) {
  application_.parallels = {"SAMPLE:KJV", "SAMPLE:WEB"};
  front("SAMPLE:KJV");
  run("command|name=GoToNextResource");
  // The order is the point of this test. The move is queued while the window is open, the window
  // goes, and only then does the pump run the move, which has to cope with a window that is no
  // longer registered.
  closeAll();
  calls_.clear();
  platform::MainThread::pump();
  EXPECT_TRUE(moves().empty());
}

TEST_F(NamedCommands, TheOtherNamesOpenTheInstallerFocusTheReferenceBoxOrLog) {
  front("SAMPLE:KJV");
  EXPECT_FALSE(runQueued("command|name=ViewReferenceShortcut"));
  // The whole trace is compared, so bringing the window to the front must add no call of its own
  // to it.
  EXPECT_EQ(calls_, Trace{"window1 focusReferenceBox"});
  EXPECT_FALSE(runQueued("command|name=OpenResourceInstaller"));
  EXPECT_EQ(openers_.opened, Trace{"resource installer"});

  struct Case {
    const char* command;
    const char* line;
  };
  // An unknown name is quoted by itself, while a command without a name is quoted whole, as there
  // is no name to show.
  const Case cases[] = {
      {"command|name=Frobnicate", "WARNING ExecuteCommand: executeCommandCommand could not determine an action "
                                  "for command Frobnicate"},
      {"command|ref=x", "WARNING ExecuteCommand: executeCommandCommand was not given a command name to process "
                        "(command|ref=x)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Made anew for each case, so the comparison below sees the lines of one command.
    CapturedLog log(7, CapturedLog::StandardError::kSwallow);
    EXPECT_FALSE(runQueued(c.command));
    EXPECT_EQ(warnings(log), std::vector<std::string>{c.line});
  }
}

// --- SearchLibrary -----------------------------------------------------------

std::string rangeOfTheFixture() {
  // The three resources of the fixture in the sorted order that the query uses: KJV, MHC, WEB.
  return "<range><resource resource-id=\"SAMPLE:KJV\"/><resource resource-id=\"SAMPLE:MHC\"/>"
         "<resource resource-id=\"SAMPLE:WEB\"/></range>";
}

TEST_F(NamedCommands, SearchLibraryBuildsTheTermOfEachKindOfReference) {
  struct Case {
    const char* reference;
    const char* rendered;
    const char* term;
  };
  // A "text" reference searches for its rendered words and a reference of another type for itself,
  // marked type="reference". The language comes from between "+" and "."; he and x-arc add
  // marks="yes", grc does not, and "text.love" has no language to give. The last case has the
  // language he" and not he, so it gets no marks. A quote is escaped inside the attribute but
  // stays as it is in the text of the term.
  const Case cases[] = {
      {"text+he.שלום", "שלום", "<term marks=\"yes\" xml:lang=\"he\">שלום</term>"},
      {"text+x-arc.אבא", "אבא", "<term marks=\"yes\" xml:lang=\"x-arc\">אבא</term>"},
      {"text+grc.λόγος", "λόγος", "<term xml:lang=\"grc\">λόγος</term>"},
      {"text.love", "love", "<term>love</term>"},
      {"bible.43.3.16", "", "<term type=\"reference\">bible.43.3.16</term>"},
      // Markup in a reference stays text, whatever it holds.
      {"bible.<x a=\"1\">&amp;", "", "<term type=\"reference\">bible.&lt;x a=\"1\"&gt;&amp;amp;</term>"},
      {"text+he\".<b>", "<b>", "<term xml:lang=\"he&quot;\">&lt;b&gt;</term>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    // The IDs go in unsorted and come out in an order that ignores case but keeps the spelling.
    // Sorting by bytes would put "sample:MHC" last, because a small s comes after a capital S.
    EXPECT_EQ(shell::searchLibraryQuery(c.reference, c.rendered, {"SAMPLE:WEB", "SAMPLE:KJV", "sample:MHC"}),
              std::string("<qel-search-query><query type=\"vestamar\">") + c.term +
                  "</query><range><resource resource-id=\"SAMPLE:KJV\"/><resource resource-id=\"sample:MHC\"/>"
                  "<resource resource-id=\"SAMPLE:WEB\"/></range></qel-search-query>");
  }
}

TEST_F(NamedCommands, SearchLibraryRunsInTheSearchTargetOrOpensTheResultsReportFirst) {
  auto results = std::make_shared<FakeWindowController>(frontend::WindowKind::kSearchResults);
  registry_->addWindowController(results);
  // The executor learns of the search target from this notification, so it has to be posted before
  // the command runs.
  center_.post({shell::kSearchResultWindowHasClaimedSearchTarget, results->windowKey()});
  // False is the answer here although the search does run, as the next check shows.
  EXPECT_FALSE(run("command|name=SearchLibrary|ref=bible.43.3.16"));
  EXPECT_EQ(searches_, std::vector<std::string>{results->windowKey() +
                                                " <qel-search-query><query type=\"vestamar\"><term "
                                                "type=\"reference\">bible.43.3.16</term></query>" +
                                                rangeOfTheFixture() + "</qel-search-query>"});
  EXPECT_TRUE(reports_.calls.empty());

  // With the target released there is no window to search in, so the same command has to open the
  // results report first. The file entry set next gives that report its page.
  center_.post({shell::kSearchResultWindowHasReleasedSearchTarget, results->windowKey()});
  application_.files["SearchResultsStandard"] = "Reports/SearchResults.html";
  searches_.clear();
  EXPECT_FALSE(run("command|name=SearchLibrary|ref=bible.43.3.16"));
  ASSERT_FALSE(reports_.calls.empty());
  EXPECT_EQ(reports_.calls.front().rfind("make VSearchResultsReportController", 0), 0u) << reports_.calls.front();
  // The report window in front is no results window: nothing more.
  EXPECT_TRUE(searches_.empty());

  reports_.calls.clear();
  // An empty reference stops the command before it opens a report or starts a search.
  EXPECT_FALSE(run("command|name=SearchLibrary|ref="));
  EXPECT_TRUE(reports_.calls.empty());
  EXPECT_TRUE(searches_.empty());
}

// --- macro -------------------------------------------------------------------

// The link command of a macro call: its parameter list escaped into "ref".
std::string macroCommand(const std::string& call, const std::string& resourceID) {
  // setValue takes the value first and the key second. The macro's list is rendered to text of its
  // own before it becomes one value of the outer command.
  shell::VVestamarParameters macro;
  macro.setValue(call, "data");
  if (!resourceID.empty()) macro.setValue(resourceID, "res");
  shell::VVestamarParameters command("macro|name=ExecuteHVRMacro");
  // Setting the rendered list as a value escapes it: a "|" inside becomes %7C and a "=" becomes
  // %3D. Pasted in raw, its separators would split the outer command, and "res" would look like a
  // parameter of the link itself.
  command.setValue("hvrmacro." + macro.render(), "ref");
  return command.render();
}

std::chrono::system_clock::time_point localTime(int month, int day, int hour) {
  std::tm local{};
  // The tm fields count years from 1900 and months from 0, so March goes in as 2.
  local.tm_year = 2026 - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  // A negative value lets mktime work out whether daylight saving applies. The hour then stays the
  // local hour asked for, in whichever time zone the test runs.
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

TEST_F(NamedCommands, DateMacrosJumpToTodaysPosition) {
  struct Case {
    int month, day, hour;
    const char* call;
    const char* jump;  // the position asked of the window
  };
  // The position is "d" with month and day in two digits each, so 1 December gives d1201. The
  // argument 1 adds the half of the day and 0 leaves it out. Hours from 12 on are PM: hour 11
  // gives AM, 12 gives PM and 0 gives AM.
  const Case cases[] = {
      {3, 15, 14, "GoToToday(1)", "goToPosition d0315PM"},
      {3, 15, 14, "GoToToday(0)", "goToPosition d0315"},
      {3, 15, 11, "GoToToday(1)", "goToPosition d0315AM"},
      {12, 1, 0, "GoToToday(1)", "goToPosition d1201AM"},
      {12, 1, 12, "GoToToday(1)", "goToPosition d1201PM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call + std::string(" at ") + std::to_string(c.hour));
    closeAll();
    front("SAMPLE:MHC");
    // The clock is set before the command runs, since the macro reads the date while it runs.
    now_ = localTime(c.month, c.day, c.hour);
    EXPECT_TRUE(run(macroCommand(c.call, "SAMPLE:MHC")));
    bool found = false;
    // The " nav=" that follows the position is part of the search text. Without it "d0315" would
    // also be found in "d0315PM", and the case with argument 0 could not fail.
    for (const std::string& call : calls_) found = found || call.find(c.jump + std::string(" nav=")) != std::string::npos;
    EXPECT_TRUE(found) << ::testing::PrintToString(calls_);
  }
  // Without a resource nothing moves, yet the macro is handled.
  calls_.clear();
  EXPECT_TRUE(run(macroCommand("GoToToday(1)", "")));
  EXPECT_TRUE(moves().empty());
}

TEST_F(NamedCommands, WebMacrosOpenOnlyAllowedAddresses) {
  struct Case {
    const char* call;
    const char* opened;  // "" for nothing
    const char* line;    // the warning, "" for none
  };
  // The text between the quotes is the address. GoToURL() and GoToURL(') yield none, so their
  // warning quotes the whole call. GoToURL('') yields an empty one, and its warning ends after the
  // colon. A well-formed address of another scheme is refused with a different message from text
  // that is no address.
  const Case cases[] = {
      {"GoToURL('https://example.org/a?b=1')", "https://example.org/a?b=1", ""},
      {"GoToURL('mailto:someone@example.org')", "mailto:someone@example.org", ""},
      {"GoToURL('file:///etc/passwd')", "", "web: Refused to open an address of this scheme: file:///etc/passwd"},
      {"GoToURL('javascript:alert(1)')", "", "web: Refused to open an address of this scheme: javascript:alert(1)"},
      {"GoToURL('not an address')", "", "Invalid URL in macro: not an address"},
      {"GoToURL()", "", "Invalid URL in macro: GoToURL()"},
      {"GoToURL(')", "", "Invalid URL in macro: GoToURL(')"},
      {"GoToURL('')", "", "Invalid URL in macro: "},
      {"Launch(1)", "", "Unrecognized macro command: Launch(1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // The toolkit keeps its list over the whole test, so a case can only be judged by how much the
    // list grew.
    const std::size_t before = toolkit_.openedAddresses().size();
    CapturedLog log(7, CapturedLog::StandardError::kSwallow);
    // The web macros answer false even when they open the address, unlike the date macros above.
    EXPECT_FALSE(run(macroCommand(c.call, "")));
    const std::vector<std::string>& opened = toolkit_.openedAddresses();
    if (*c.opened != '\0') {
      ASSERT_EQ(opened.size(), before + 1);
      EXPECT_EQ(opened.back(), c.opened);
    } else {
      EXPECT_EQ(opened.size(), before);
    }
    // The full list is compared, so a refused address must give exactly one warning and an opened
    // one none.
    if (*c.line != '\0') EXPECT_EQ(warnings(log), std::vector<std::string>{std::string("WARNING ExecuteCommand: ") + c.line});
    else EXPECT_TRUE(warnings(log).empty()) << ::testing::PrintToString(warnings(log));
  }
}

TEST_F(NamedCommands, OtherMacroNamesAndRefsAreLoggedAndUnhandled) {
  struct Case {
    const char* command;
    const char* line;
  };
  // The macro's name is not enough: ExecuteHVRMacro with a reference that does not start with
  // "hvrmacro." is logged like an unknown name. A command without a name is logged with an empty
  // one.
  const Case cases[] = {
      {"macro|name=Other", "Unrecognized macro name: Other"},
      {"macro", "Unrecognized macro name: "},
      {"macro|name=ExecuteHVRMacro|ref=bible.43.3.16", "Unrecognized macro name: ExecuteHVRMacro"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    CapturedLog log(7, CapturedLog::StandardError::kSwallow);
    EXPECT_FALSE(run(c.command));
    ASSERT_EQ(warnings(log).size(), 1u);
    // Searching backwards from position 0 tests the start of the line, so the text after the name
    // is left open.
    EXPECT_EQ(warnings(log).front().rfind(std::string("WARNING ExecuteCommand: ") + c.line, 0), 0u)
        << warnings(log).front();
  }
}

TEST_F(NamedCommands, ThePassageGuideMacroRunsItsReportForTheReference) {
  // The set decides which controllers the fake can build. The file entry that follows maps the
  // report's name to its page.
  reports_.built.insert("VPassageGuideController");
  application_.files["ReportPassageGuide"] = "Reports/PassageGuide.html";
  EXPECT_TRUE(run("macro|name=DoBibleVerbPassageGuide|ref=bible.43.3.16"));
  ASSERT_FALSE(reports_.calls.empty());
  EXPECT_NE(reports_.calls.front().find("make VPassageGuideController"), std::string::npos);
  // The macro's "ref" turns up as "passage" in the report command given to the new controller.
  EXPECT_NE(reports_.calls.front().find("report|name=ReportPassageGuide|action=generate|passage=bible.43.3.16"),
            std::string::npos)
      << reports_.calls.front();
  // The file entry stays, so the false that follows comes from the controller that can no longer
  // be built.
  reports_.built.erase("VPassageGuideController");
  EXPECT_FALSE(run("macro|name=DoBibleVerbPassageGuide|ref=bible.43.3.16"));
}

// --- the lemma WordLink -----------------------------------------------------

using Element = bridge::TextRangeObject::Element;

class LemmaWordLink : public NamedCommands {
 protected:
  LemmaWordLink() {
    wordLink_.types = {{"text+he", {"text+he", "render", "info"}}, {"strongs", {"strongs", "render", "info"}}};
    // Lemmas of a word in KJV are to be looked up in WEB, unless the command names a resource
    // itself.
    executor_->setLemmaResourceOverrideMap({{"SAMPLE:KJV", "SAMPLE:WEB"}});
  }
  // A range of the word: two lemmas, the first a pronoun by its code.
  void addWord(const std::string& saved) {
    // The four elements below share this one range, which makes them elements of one word. The wn
    // element has none, yet its number still reaches the word and ends up as override=wn.7.
    auto word = std::make_shared<FakeRange>("w1", std::vector<Element>{});
    // Two text lemmas in one range make two records, and a morphology code belongs to the lemma
    // before it. The first lemma has three letters and the second two, so length alone would pick
    // the first; its code, Pp3msP, is what makes the second win.
    bridge_.ranges[saved] = std::make_shared<FakeRange>(
        saved, std::vector<Element>{{"wn.7", nullptr, ""},
                                    {"text+he.הוא", word, "lemma"},
                                    {"hvr-morph+he.Pp3msP", word, ""},
                                    {"text+he.אב", word, "lemma"},
                                    {"hvr-morph+he.Ncmsc", word, ""}});
  }
  // The WordLink command the executor ran, as the wordlink verb logs it.
  static std::vector<std::string> wordLinks(const CapturedLog& log) {
    std::vector<std::string> found;
    for (const std::string& line : logLines(log)) {
      const std::string marker = "Executing command: wordlink";
      if (std::size_t at = line.find(marker); at != std::string::npos)
        found.push_back(line.substr(at + std::string("Executing command: ").size()));
    }
    return found;
  }
};

TEST_F(LemmaWordLink, TheBestLemmaOfTheWordGoesToWordLinkInTheOverridesResource) {
  addWord("id=SAMPLE:KJV|start=1");
  struct Case {
    const char* command;
    const char* wordLink;
    const char* opened;
  };
  // The first text-range decodes to "|id=SAMPLE:KJV|start=1" with a leading separator and still
  // finds the range saved without it. The new command keeps the parameter as it was written. Its
  // "res" is WEB, while the range itself is opened in KJV, where the word stands.
  const Case cases[] = {
      // The range's resource is overridden: its lemmas are looked up in the
      // override's target. The pronoun loses to the noun.
      {"macro|name=ExecuteLemmaWordLink|text-range=%7Cid%3DSAMPLE:KJV%7Cstart%3D1",
       "wordlink|text-range=%7Cid%3DSAMPLE:KJV%7Cstart%3D1|res=SAMPLE:WEB|ref=text+he.אב|override=wn.7", "SAMPLE:KJV"},
      // A "res" of the command stays as given.
      {"macro|name=ExecuteLemmaWordLink|res=SAMPLE:KJV|text-range=id%3DSAMPLE:KJV%7Cstart%3D1",
       "wordlink|res=SAMPLE:KJV|text-range=id%3DSAMPLE:KJV%7Cstart%3D1|ref=text+he.אב|override=wn.7", "SAMPLE:KJV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Cleared for each case, since the bridge goes on collecting over the whole test.
    bridge_.opened.clear();
    CapturedLog log(7, CapturedLog::StandardError::kSwallow);
    EXPECT_TRUE(run(c.command));
    EXPECT_EQ(wordLinks(log), std::vector<std::string>{c.wordLink});
    EXPECT_EQ(bridge_.opened, std::vector<std::string>{c.opened});
    // Checks the options the command passed when it asked the range for its elements; the fake
    // returns the same elements whatever they are.
    EXPECT_EQ(bridge_.ranges["id=SAMPLE:KJV|start=1"]->options_, "hyperlink-promote=no|hidable-text=no");
  }
  executor_->endWordLinks();
}

TEST_F(LemmaWordLink, ARangeThatCannotBeUsedIsLoggedAndRunsNothing) {
  // This range does load but holds no elements, while start=2 below has no entry and does not
  // load. Both have to end in the same way.
  bridge_.ranges["id=SAMPLE:KJV|start=9"] = std::make_shared<FakeRange>("empty", std::vector<Element>{});
  const char* commands[] = {
      "macro|name=ExecuteLemmaWordLink",
      "macro|name=ExecuteLemmaWordLink|text-range=",
      "macro|name=ExecuteLemmaWordLink|text-range=start%3D1",                      // no resource ID
      "macro|name=ExecuteLemmaWordLink|text-range=id%3DSAMPLE:NONE%7Cstart%3D1",     // no such resource
      "macro|name=ExecuteLemmaWordLink|text-range=id%3DSAMPLE:KJV%7Cstart%3D2",      // does not load
      "macro|name=ExecuteLemmaWordLink|text-range=id%3DSAMPLE:KJV%7Cstart%3D9",      // no elements
  };
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    CapturedLog log(7, CapturedLog::StandardError::kSwallow);
    // The macro counts as handled although it runs nothing, so the log line is the one sign that
    // it failed.
    EXPECT_TRUE(run(command));
    EXPECT_TRUE(wordLinks(log).empty());
    // The expected command is rendered by the parameter class too, so its escapes match the logged
    // ones even where the case is written differently.
    EXPECT_TRUE(logged(log, "ExecuteLemmaWordLink: Parameter 'text-range' not found: " +
                                shell::VVestamarParameters(command).render()))
        << log.text();
  }
}

// --- native ------------------------------------------------------------------

TEST_F(NamedCommands, NativeWordLinksRunThePopupInfoOrJumpTheyCarry) {
  struct Case {
    const char* command;
    bool handled;
    const char* ran;  // the command executed in its place; "" for none
    const char* line;  // a warning or error, "" for none
  };
  // The part of "ref" before the dot picks the kind, and the rest is an escaped parameter list
  // that is put in front of the link's own parameters. Thus popup.target%3D*new* with x=3 runs
  // "info|target=*new*|ref=...|x=3". A popup with target=*new* or info=yes becomes an info
  // command, another one a popup command. A reference without a dot, or none, fails without a
  // warning.
  const Case cases[] = {
      {"native|name=ExecuteWordLink|ref=popup.target%3D*new*|x=3", true,
       "info|target=*new*|ref=popup.target%3D*new*|x=3", ""},
      {"native|name=ExecuteWordLink|ref=popup.info%3Dyes", true, "info|info=yes|ref=popup.info%3Dyes", ""},
      // The pop-up of a page names its window; this one has none.
      {"native|name=ExecuteWordLink|ref=popup.res%3DSAMPLE:KJV", false, "popup|res=SAMPLE:KJV|ref=popup.res%3DSAMPLE:KJV",
       "ERROR ExecuteCommand: VApplicationState executeCommandPopup: "},
      {"native|name=ExecuteWordLink|ref=nodot", false, "", ""},
      {"native|name=ExecuteWordLink", false, "", ""},
      {"native|name=ExecuteWordLink|ref=link.res%3DSAMPLE:KJV|wordlink=yes", false, "",
       "ERROR ExecuteCommand: Must convert to wordlink"},
      {"native|name=ExecuteWordLink|ref=other.res%3DSAMPLE:KJV", false, "",
       "ERROR ExecuteCommand: Unknown data type in executeNativeExecuteWordLink: "},
      {"native|name=Other", false, "", "ERROR ExecuteCommand: Unknown native command: native|name=Other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    CapturedLog log(7, CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(run(shell::VVestamarParameters(c.command).render()), c.handled);
    std::vector<std::string> ran;
    for (const std::string& line : logLines(log))
      if (std::size_t at = line.find("Executing command: "); at != std::string::npos && line.find("native|", at) == std::string::npos)
        ran.push_back(line.substr(at + 19));
    EXPECT_EQ(ran, *c.ran == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.ran});
    if (*c.line != '\0') {
      // Stops the case when there is no line, because the check after it reads the first one.
      ASSERT_EQ(warnings(log).size(), 1u) << log.text();
      // Compares the start of the line; an expected text that ends in a colon and a space leaves
      // the rest open.
      EXPECT_EQ(warnings(log).front().rfind(c.line, 0), 0u) << warnings(log).front();
    } else {
      EXPECT_TRUE(warnings(log).empty()) << log.text();
    }
  }
}

TEST_F(NamedCommands, ANativeLinkJumpsWithTheEventsWindowAndPoint) {
  front("SAMPLE:KJV");
  EXPECT_TRUE(run("native|name=ExecuteWordLink|ref=link.res%3DSAMPLE:WEB|source=window1|x=5|y=6"));
  // The move is logged under "new" and the call that brings the window forward under "window2", so
  // a second window takes the jump although window1 is in front and is named as the source.
  EXPECT_NE(std::find(calls_.begin(), calls_.end(), "new setResourceID SAMPLE:WEB"), calls_.end())
      << ::testing::PrintToString(calls_);
  EXPECT_EQ(calls_.back(), "window2 makeWindowKeyAndOrderFront");
}

}  // namespace
}  // namespace vestamar::test
