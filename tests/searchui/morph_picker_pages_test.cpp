// The morphology picker pages: the committed pages are what the engine's
// scheme tables make, the Bible tools' index names each of them, and the
// pages' script, run headless in the fake page host, answers the ticked
// codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/xml_dom.h"
#include "morphpickers/morph_picker_writer.h"
#include "platform/script_engine.h"
#include "platform/web/fake/fake_page_host.h"
#include "support/files.h"

namespace morph_picker_pages_test {
namespace {

namespace fs = std::filesystem;

fs::path RepositoryData() { return fs::path(VESTAMAR_TEST_DATA_DIR).parent_path().parent_path() / "data"; }
fs::path PagesFolder() { return RepositoryData() / "Shell" / "Morphology"; }

TEST(MorphPickerPages, CommittedPagesAreWhatTheSchemeTablesMake) {
  std::set<std::string> made;
  for (const vestamar::morphpickers::MorphPickerPage& page : vestamar::morphpickers::morphPickerPages()) {
    made.insert(page.fileName);
    const fs::path shipped = PagesFolder() / page.fileName;
    if (fs::exists(shipped) && vestamar::test::readFileText(shipped) == page.text) continue;
    const fs::path fresh = fs::current_path() / "regenerated" / "Morphology" / page.fileName;
    vestamar::test::writeFile(fresh, page.text);
    ADD_FAILURE() << shipped << " does not match the scheme tables; run make_morph_pickers or copy " << fresh;
  }
  EXPECT_TRUE(made.count("hvr-morph-el.html"));
  // No page is left over from a scheme the engine no longer has.
  for (const fs::directory_entry& entry : fs::directory_iterator(PagesFolder())) {
    if (entry.path().extension() == ".html") EXPECT_TRUE(made.count(entry.path().filename().string())) << entry.path();
  }
}

TEST(MorphPickerPages, TheBibleToolsIndexNamesEveryPage) {
  std::string bytes = vestamar::test::readFileText(RepositoryData() / "BibleTools" / "Index.xml");
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
  ASSERT_FALSE(document.IsNull());
  for (const vestamar::morphpickers::MorphPickerPage& page : vestamar::morphpickers::morphPickerPages()) {
    const std::string path = "Shell/Morphology/" + page.fileName;
    const XmlDom::XmlNodeList entries = document.SelectNodes(
        ("/qel-user-interface/data/data-type-ui[@type='" + page.dataType + "'][@path='" + path + "']").c_str());
    EXPECT_EQ(entries.GetLength(), 1) << page.dataType;
    EXPECT_TRUE(fs::exists(RepositoryData() / path)) << path;
  }
}

// The page's own script: the last script element of the page.
std::string InlineScript(const std::string& page) {
  const std::size_t open = page.rfind("<script>");
  const std::size_t close = page.rfind("</script>");
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  return page.substr(open + 8, close - open - 8);
}

class PickerScript : public ::testing::Test {
 protected:
  // Loads a page into the fake page host and runs its scripts there, which
  // has no document: the picker keeps its state apart from the elements.
  platform::ScriptEngine& load(const std::string& pageScript) {
    host.load("Morphology/test.html");
    platform::ScriptEngine* engine = host.scriptEngine();
    EXPECT_NE(engine, nullptr);
    const std::string picker = vestamar::test::readFileText(PagesFolder() / "Picker.js");
    for (const auto& [name, source] : {std::pair{"Picker.js", picker}, std::pair{"page", pageScript}}) {
      const platform::ScriptResult ran = engine->evaluate(source, name);
      EXPECT_FALSE(ran.failed()) << name << ": " << ran.failure().message;
    }
    return *engine;
  }
  std::string refString(platform::ScriptEngine& engine) {
    const platform::ScriptResult answer = engine.call("GetRefString", {});
    if (answer.failed()) return "failed: " + answer.failure().message;
    return answer.value().isString() ? answer.value().asString() : "not a string";
  }

  static bool isShown(platform::ScriptEngine& engine, int group) {
    const platform::ScriptResult answer = engine.evaluate("Picker.isShown(" + std::to_string(group) + ")", "shown");
    return !answer.failed() && answer.value().isBoolean() && answer.value().asBoolean();
  }

  web::FakePageHost host{[](const std::string&) {}};
};

TEST_F(PickerScript, TickedBoxesGiveTheirCodes) {
  const std::string description = R"(Picker.show({"dataType": "x-morph", "positions": [
      {"name": "Part of speech", "values": [{"code": "N", "label": "noun"}, {"code": "V", "label": "verb"}]},
      {"name": "Tense", "values": [{"code": "P", "label": "present"}, {"code": "A", "label": "aorist"}]},
      {"name": "Mood", "values": [{"code": "I", "label": "indicative"}, {"code": "S", "label": "subjunctive"}]}]});)";
  struct Case {
    const char* name;
    const char* ticks;  // script run before the question
    const char* refs;
  };
  const Case cases[] = {
      {"nothing ticked", "", ""},
      {"a part of speech", "Picker.setTicked(0, 'V', true);", "x-morph.V*"},
      {"verb, present, indicative",
       "Picker.setTicked(0, 'V', true); Picker.setTicked(1, 'P', true);"
       "Picker.setTicked(2, 'I', true);",
       "x-morph.VPI*"},
      {"an open position between ticked ones", "Picker.setTicked(0, 'V', true); Picker.setTicked(2, 'S', true);",
       "x-morph.V?S*"},
      {"several codes of one position, in the page's order",
       "Picker.setTicked(1, 'A', true); Picker.setTicked(1, 'P', true);", "x-morph.?[PA]*"},
      {"each part of speech its own entry",
       "Picker.setTicked(0, 'V', true); Picker.setTicked(0, 'N', true); Picker.setTicked(1, 'A', true);",
       "x-morph.NA* x-morph.VA*"},
      {"an untick", "Picker.setTicked(0, 'V', true); Picker.setTicked(0, 'V', false);", ""},
      {"codes and positions the page lacks are refused",
       "Picker.setTicked(0, 'Q', true); Picker.setTicked(7, 'V', true); Picker.setTicked(-1, 'N', true);", ""},
  };
  for (const Case& c : cases) {
    platform::ScriptEngine& engine = load(description);
    ASSERT_FALSE(engine.evaluate(c.ticks, "ticks").failed()) << c.name;
    EXPECT_EQ(refString(engine), c.refs) << c.name;
  }
}

TEST_F(PickerScript, TheGreekPageOffersTheEnginesPartsOfSpeech) {
  const std::string page = vestamar::test::readFileText(PagesFolder() / "hvr-morph-el.html");
  platform::ScriptEngine& engine = load(InlineScript(page));
  const platform::ScriptResult ticked = engine.evaluate("Picker.setTicked(0, 'V', true)", "tick");
  ASSERT_FALSE(ticked.failed());
  EXPECT_TRUE(ticked.value().isBoolean() && ticked.value().asBoolean());
  EXPECT_EQ(refString(engine), "hvr-morph+el.V*");
  // Sedra reads both letter cases as different parts of speech.
  const std::string syriac = vestamar::test::readFileText(PagesFolder() / "s3morph.html");
  EXPECT_NE(syriac.find(R"("code": "V")"), std::string::npos);
  EXPECT_NE(syriac.find(R"("code": "v")"), std::string::npos);
}

// The generated pages with the script: ticks of part of speech and features
// give the codes each scheme's parser reads them from.
TEST_F(PickerScript, TheGeneratedPagesPlaceEachFeatureWhereItsSchemeHasIt) {
  struct Case {
    const char* name;
    const char* page;
    const char* ticks;  // each tick: the group's number, ":" and the code
    const char* refs;
  };
  const Case cases[] = {
      // The finite layout's "V[123]?P?I*" drops out beside the code asking
      // the same of every verb.
      {"verb, present, indicative", "hvr-morph-el.html", "0:V 5:P 7:I", "hvr-morph+el.V??P?I*"},
      {"a mood alone: every verb shape has it at 5", "hvr-morph-el.html", "7:S", "hvr-morph+el.V????S*"},
      {"a participle's mood and gender", "hvr-morph-el.html", "0:V 7:P 2:f", "hvr-morph+el.V????Pf*"},
      // Only finite verbs have a person: a participle's position 1 is "x".
      {"a person and number", "hvr-morph-el.html", "0:V 4:3 3:s", "hvr-morph+el.V3s*"},
      {"a participle's case, after its gender", "hvr-morph-el.html", "0:V 1:g 2:m",
       "hvr-morph+el.V?????m?g*"},
      {"a case alone: every part of speech that has one", "hvr-morph-el.html", "1:g",
       "hvr-morph+el.J??g* hvr-morph+el.A??g* hvr-morph+el.Mg* hvr-morph+el.N??g* hvr-morph+el.Pg* "
       "hvr-morph+el.O????g* hvr-morph+el.V???????g*"},
      {"a feature the part of speech lacks is left out", "mr-morph-el.html", "0:N 0:V 5:P 7:I",
       "mr-morph+el.N* mr-morph+el.VP??I*"},
      {"a tense in every verb form", "js-morph-el.html", "0:V 6:A", "js-morph+el.VF??A* js-morph+el.VP???A* js-morph+el.VIA*"},
      {"a ticked form chooses its layout", "js-morph-el.html", "0:V 1:P 2:D", "js-morph+el.VPD*"},
      {"a form whose layout lacks the feature gives nothing", "js-morph-el.html", "0:V 1:I 2:D", ""},
      // Hebrew and Syriac codes open their secondary, so that words with a
      // suffix are found too; a ticked suffix, ending or consecutive is
      // written in it, for every part of speech when none is ticked.
      {"Hebrew stem and aspect", "hvr-morph-he.html", "0:v 4:q 5:w", "hvr-morph+he.vqw*+*"},
      {"a noun's suffix person and number", "hvr-morph-he.html", "0:n 10:3 12:p", "hvr-morph+he.n*+*S3?p"},
      {"a suffix alone", "hvr-morph-he.html", "11:f", "hvr-morph+he.?*+*S?f"},
      {"an ending and a consecutive", "hvr-morph-x-arc.html", "0:v 13:h 15:v", "hvr-morph+x-arc.v*+*EhVv"},
      {"a Syriac noun", "s3morph.html", "0:n", "s3morph.n*+*"},
      {"no secondary in the Af scheme", "af-morph.html", "0:N", "af-morph.N*"},
      {"capitals where the scheme reads either case", "wyq-morph-el.html", "0:V 5:A 7:I", "wyq-morph+el.VA?I*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScriptEngine& engine = load(InlineScript(vestamar::test::readFileText(PagesFolder() / c.page)));
    std::string script;
    for (std::string_view ticks = c.ticks; !ticks.empty();) {
      const std::size_t blank = ticks.find(' ');
      const std::string_view tick = ticks.substr(0, blank);
      ticks = blank == std::string_view::npos ? std::string_view() : ticks.substr(blank + 1);
      const std::size_t colon = tick.find(':');
      const std::string group(tick.substr(0, colon));
      const std::string code(tick.substr(colon + 1));
      script += "if (!Picker.setTicked(" + group + ", '" + code + "', true)) throw new Error('no box " + group + "-" +
                code + "');\n";
    }
    const platform::ScriptResult ran = engine.evaluate(script, "ticks");
    ASSERT_FALSE(ran.failed()) << ran.failure().message;
    EXPECT_EQ(refString(engine), c.refs);
  }
}

TEST_F(PickerScript, OnlyTheTickedPartsOfSpeechsGroupsAreShown) {
  platform::ScriptEngine& engine =
      load(InlineScript(vestamar::test::readFileText(PagesFolder() / "hvr-morph-el.html")));
  auto shown = [&](int group) { return isShown(engine, group); };
  // Case 1, tense 5.
  EXPECT_TRUE(shown(1) && shown(5));
  ASSERT_FALSE(engine.evaluate("Picker.setTicked(0, 'P', true)", "tick").failed());
  EXPECT_TRUE(shown(0) && shown(1));
  EXPECT_FALSE(shown(5));
  ASSERT_FALSE(engine.evaluate("Picker.setTicked(0, 'V', true)", "tick").failed());
  EXPECT_TRUE(shown(5));
  ASSERT_FALSE(engine.evaluate("Picker.setTicked(0, 'P', false); Picker.setTicked(0, 'V', false)", "untick").failed());
  EXPECT_TRUE(shown(5));
}

// A Hebrew particle hides the verb's stem (4) but not the suffix (10) or the
// consecutive (15), which a word of any part of speech may carry.
TEST_F(PickerScript, TheSecondarysGroupsStayShown) {
  platform::ScriptEngine& engine =
      load(InlineScript(vestamar::test::readFileText(PagesFolder() / "hvr-morph-he.html")));
  auto shown = [&](int group) { return isShown(engine, group); };
  ASSERT_FALSE(engine.evaluate("Picker.setTicked(0, 'P', true)", "tick").failed());
  EXPECT_FALSE(shown(4));
  EXPECT_TRUE(shown(10) && shown(15));
}

}  // namespace
}  // namespace morph_picker_pages_test
