// The WordLink handler over a temporary library, a catalogue of the test's
// making and a cache folder of its own: how a start chooses between the
// cache file and the resources, what it writes and logs, and what the
// program and pages ask of it.
#include "bridge/wordlink/wordlink_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/wordlink/wordlink_cache.h"
#include "core/script/script_lists.h"
#include "layout/references/data_type_name_maps.h"
#include "platform/main_thread.h"
#include "platform/script_context.h"
#include "support/captured_log.h"
#include "support/log_lines.h"
#include "wordlink_fixture.h"

namespace wordlink_handler_test {

namespace fs = std::filesystem;
using vestamar::test::CapturedLog;
using vestamar::test::ListCatalogue;
using vestamar::test::Rated;
using vestamar::test::Resource;

// Every resource verb scores its table value; positions are "at-<ID>".
class ScoreTable final : public bridge::WordLinkScorer {
 public:
  bridge::WordLinkResourceScore scoreReference(const std::string& resourceID, const std::string&,
                                               std::int32_t) override {
    const auto found = scores.find(resourceID);
    if (found == scores.end()) return {};
    return {found->second, "at-" + resourceID};
  }
  std::map<std::string, std::int32_t> scores;
};

shell::ResourceRef Greek(const std::string& id) { return Resource(id, id, {Rated("strongs+g", 2)}); }
shell::ResourceRef Bible(const std::string& id) { return Resource(id, id, {Rated("bible", 2)}); }

class Handlers {
 public:
  Handlers() { scores_->scores = {{"SAMPLE:A", 100}, {"SAMPLE:B", 90}, {"SAMPLE:C", 80}}; }

  fs::path cacheFolder() const { return library.home().root() / "caches" / "Vestamar"; }
  fs::path cacheFile() const { return cacheFolder() / bridge::kWordLinkCacheFileName; }

  bridge::WordLinkHandlerServices services(fs::path cache = {}) {
    bridge::WordLinkHandlerServices services;
    services.model = library.services();
    services.verbFile = library.verbFile();
    services.cacheFile = cache.empty() ? cacheFile() : std::move(cache);
    services.catalogue = &catalogue;
    services.splash = [this](const std::string& text) { splash.push_back(text); };
    services.runs.scorer = scores_;
    services.runs.now = [] { return std::chrono::steady_clock::time_point(); };
    return services;
  }
  // Over the Greek resource A, told of the catalogue's changes.
  bridge::WordLinkHandlerServices observedOverA(platform::NotificationCenter& center) {
    catalogue.installed = {Greek("SAMPLE:A")};
    auto observed = services();
    observed.notifications = &center;
    return observed;
  }
  std::shared_ptr<bridge::VWordLinkHandler> start(fs::path cache = {}) {
    catalogue.asked.clear();
    return bridge::VWordLinkHandler::create(services(std::move(cache)));
  }
  // A start over a cleared catalogue of these resources: a cache file
  // built from them.
  void previousStart(std::vector<shell::ResourceRef> installed) {
    catalogue.installed = std::move(installed);
    catalogue.cleared = true;
    start();
    catalogue = ListCatalogue();
  }

  std::string cacheBytes() const {
    std::ifstream in(cacheFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void writeCache(const std::string& bytes) const {
    std::ofstream(cacheFile(), std::ios::binary | std::ios::trunc) << bytes;
  }

  vestamar::test::WordLinkLibrary library;
  ListCatalogue catalogue;
  std::vector<std::string> splash;

 private:
  std::shared_ptr<ScoreTable> scores_ = std::make_shared<ScoreTable>();
};

// The handler's own log lines.
std::vector<std::string> WordLinkLines(const CapturedLog& log) {
  std::vector<std::string> lines;
  for (std::string& line : vestamar::test::logLines(log)) {
    if (line.find(" WordLink: ") != std::string::npos) lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> GreekVerbs(bridge::VWordLinkHandler& handler) {
  const auto dataType = handler.dataTypeNamed("strongs+g.25");
  return dataType ? vestamar::test::Names(dataType->defaultVerbOrder()) : std::vector<std::string>{};
}

const char* const kInitializing = "NOTICE WordLink: Initializing WordLink Handler.";
const char* const kReading = "NOTICE WordLink: Reading WordLink cache from disk.";
const char* const kFailed = "WARNING WordLink: Deserialization of WordLink Data Types structure failed.";
const char* const kRecreating = "NOTICE WordLink: Recreating WordLink Data Types structure.";
const char* const kWriting = "NOTICE WordLink: Writing WordLink cache to disk.";

// One start. `before` prepares the cache folder and the catalogue; the
// strings in `lines` may hold "{file}" and "{folder}" for the cache's paths.
struct StartRow {
  const char* name;
  std::function<void(Handlers&)> before;
  std::vector<std::string> asked;
  bool written;
  std::vector<std::string> lines;
  std::vector<std::string> greekVerbs;
  // Where the cache file lies instead of the standard folder.
  std::function<fs::path(Handlers&)> cacheAt = nullptr;
};

std::string Filled(std::string line, const fs::path& file) {
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{file}", file.string()},
                                    std::pair<std::string, std::string>{"{folder}", file.parent_path().string()}}) {
    if (const auto at = line.find(mark); at != std::string::npos) line.replace(at, mark.size(), value);
  }
  return line;
}

// The catalogue of a start after the first: A as before, B new.
void BNew(Handlers& h) {
  h.catalogue.installed = {Greek("SAMPLE:A"), Greek("SAMPLE:B"), Greek("SAMPLE:C")};
  h.catalogue.last = {Greek("SAMPLE:B")};
  h.catalogue.changed = true;
}

// A file of a previous start over A, spoilt, then B new.
std::function<void(Handlers&)> Spoiled(std::function<void(std::string&)> spoil) {
  return [spoil = std::move(spoil)](Handlers& h) {
    h.previousStart({Greek("SAMPLE:A")});
    std::string bytes = h.cacheBytes();
    spoil(bytes);
    h.writeCache(bytes);
    BNew(h);
  };
}

// The lines of a start whose file was not used for the reason given.
std::vector<std::string> RebuildLines(const std::string& reason) {
  return {kInitializing, kReading,    "WARNING WordLink: WordLink cache not used (" + reason + "): {file}",
          kFailed,       kRecreating, kWriting};
}

const std::vector<std::string> kAllThree{"SAMPLE:A", "SAMPLE:B", "SAMPLE:C"};

TEST(WordLinkHandlerStart, ReadsTheCacheOrTheResourcesAsTheFileAndTheCatalogueAllow) {
  const auto previous = [](Handlers& h) { h.previousStart({Greek("SAMPLE:A")}); };
  const StartRow rows[] = {
      {"first start, no file",
       [](Handlers& h) {
         h.catalogue.installed = {Greek("SAMPLE:A"), Greek("SAMPLE:B")};
       },
       {"installed"},
       true,
       {kInitializing, kReading, kFailed, kRecreating, kWriting},
       {"SAMPLE:A", "SAMPLE:B"}},
      {"the catalogue cleared its caches: the file is ignored",
       [&](Handlers& h) {
         previous(h);
         h.catalogue.installed = {Greek("SAMPLE:B")};
         h.catalogue.cleared = true;
       },
       {"installed"},
       true,
       {kInitializing, kRecreating, kWriting},
       {"SAMPLE:B"}},
      {"one new resource: only it is read",
       [&](Handlers& h) {
         previous(h);
         BNew(h);
       },
       {"last"},
       true,
       {kInitializing, kReading, kWriting},
       {"SAMPLE:A", "SAMPLE:B"}},
      {"nothing changed: the file alone",
       [&](Handlers& h) {
         previous(h);
         h.catalogue.installed = {Greek("SAMPLE:A"), Greek("SAMPLE:B")};
       },
       {},
       false,
       {kInitializing, kReading},
       {"SAMPLE:A"}},
      {"a changed verb file rebuilds",
       [&](Handlers& h) {
         previous(h);
         h.library.writeVerbs(vestamar::test::VerbEntry("strongs+g", "SearchLibrary", "0", "50",
                                                        "command|name=SearchLibrary", "<title>Search</title>"));
         BNew(h);
       },
       {"installed"},
       true,
       RebuildLines("built from other data type files"),
       {"SAMPLE:A", "SAMPLE:B", "SAMPLE:C", "SearchLibrary"}},
      {"a cut-off file rebuilds",
       Spoiled([](std::string& bytes) { bytes.resize(bytes.size() / 2); }),
       {"installed"},
       true,
       RebuildLines("cut off"),
       kAllThree},
      {"a file of another version rebuilds",
       Spoiled([](std::string& bytes) { bytes[8] = static_cast<char>(bridge::kWordLinkCacheVersion + 1); }),
       {"installed"},
       true,
       RebuildLines("another version"),
       kAllThree},
      {"a damaged byte rebuilds",
       Spoiled([](std::string& bytes) { bytes[bytes.size() / 2] ^= 0x20; }),
       {"installed"},
       true,
       RebuildLines("bad checksum"),
       kAllThree},
      {"garbage rebuilds",
       Spoiled([](std::string& bytes) { bytes = "garbage, not a cache at all"; }),
       {"installed"},
       true,
       RebuildLines("not a WordLink cache"),
       kAllThree},
      {"a plain file where the folder should be",
       [](Handlers& h) {
         fs::create_directories(h.cacheFolder().parent_path());
         std::ofstream(h.cacheFolder()) << "a file";
         h.catalogue.installed = {Greek("SAMPLE:A")};
       },
       {"installed"},
       false,
       {kInitializing, kReading, kFailed, kRecreating, kWriting,
        "ERROR WordLink: WordLink cache directory already exists as normal file: {folder}",
        "ERROR WordLink: Could not write WordLink cache to: {file}"},
       {"SAMPLE:A"}},
      {"a folder that cannot be made",
       [](Handlers& h) { h.catalogue.installed = {Greek("SAMPLE:A")}; },
       {"installed"},
       false,
       {kInitializing, kReading, kFailed, kRecreating, kWriting,
        "ERROR WordLink: Could not write WordLink cache to: {file}"},
       {"SAMPLE:A"},
       // A name longer than any folder may have.
       [](Handlers& h) { return h.library.home().root() / std::string(300, 'x') / bridge::kWordLinkCacheFileName; }},
  };
  for (const StartRow& row : rows) {
    SCOPED_TRACE(row.name);
    Handlers h;
    row.before(h);
    const fs::path file = row.cacheAt ? row.cacheAt(h) : h.cacheFile();
    std::error_code error;
    const auto writtenBefore = fs::exists(file, error) ? fs::last_write_time(file, error) : fs::file_time_type::min();
    const auto bytesBefore = h.cacheBytes();
    CapturedLog log(kLogNotice, CapturedLog::StandardError::kSwallow);
    const auto handler = h.start(row.cacheAt ? file : fs::path());
    EXPECT_EQ(h.catalogue.asked, row.asked);
    std::vector<std::string> expected;
    for (const std::string& line : row.lines) expected.push_back(Filled(line, file));
    EXPECT_EQ(WordLinkLines(log), expected);
    EXPECT_EQ(GreekVerbs(*handler), row.greekVerbs);
    const bool written = fs::is_regular_file(file, error) &&
                         (fs::last_write_time(file, error) != writtenBefore || h.cacheBytes() != bytesBefore);
    EXPECT_EQ(written, row.written);
    if (row.written) {
      // What was written is what the next start reads.
      std::string why;
      const auto decoded = bridge::DecodeWordLinkCache(h.cacheBytes(), h.library.services(), &why);
      ASSERT_TRUE(decoded) << why;
      const auto dataType = decoded->model->dataTypeForReference("strongs+g.25");
      ASSERT_NE(dataType, nullptr);
      EXPECT_EQ(vestamar::test::Names(dataType->defaultVerbOrder()), row.greekVerbs);
    }
  }
}

TEST(WordLinkHandlerStart, ShowsItsStepsOnTheSplash) {
  Handlers h;
  h.catalogue.installed = {Greek("SAMPLE:A")};
  h.start();
  EXPECT_EQ(h.splash,
            (std::vector<std::string>{"Initializing WordLink Handler...", "Reading WordLink cache from disk...",
                                      "Rebuilding WordLink Cache...", "Writing WordLink cache to disk..."}));
  h.splash.clear();
  BNew(h);
  h.start();
  EXPECT_EQ(h.splash,
            (std::vector<std::string>{"Initializing WordLink Handler...", "Reading WordLink cache from disk...",
                                      "Updating WordLink Cache...", "Writing WordLink cache to disk..."}));
}

TEST(WordLinkHandlerStart, AChangedDefinitionFileRebuilds) {
  Handlers h;
  h.previousStart({Greek("SAMPLE:A")});
  const std::string definition = h.library.manager()->pathToDataType("strongs");
  ASSERT_FALSE(definition.empty());
  // Same size, later time: a replaced definition.
  fs::last_write_time(definition, fs::last_write_time(definition) + std::chrono::seconds(5));
  BNew(h);
  const auto handler = h.start();
  EXPECT_EQ(h.catalogue.asked, std::vector<std::string>{"installed"});
  EXPECT_EQ(GreekVerbs(*handler), (std::vector<std::string>{"SAMPLE:A", "SAMPLE:B", "SAMPLE:C"}));
}

TEST(WordLinkHandlerStart, KeepsTheUsersOrderOutOfTheFileAndAppliesItAtEveryStart) {
  Handlers h;
  h.previousStart({Greek("SAMPLE:A"), Greek("SAMPLE:B")});
  {
    const auto handler = h.start();
    handler->dataTypeNamed("strongs+g.1")->setResourceIDAsTopUserPromotion("SAMPLE:B");
    handler->dataTypeNamed("strongs+g.1")->disableDefaultVerbAtIndex(0);
  }
  const std::string bytes = h.cacheBytes();
  const auto handler = h.start();
  EXPECT_EQ(h.cacheBytes(), bytes);
  const auto face = handler->dataTypeForReference("strongs+g.1");
  ASSERT_TRUE(face);
  ASSERT_EQ(face->userPromotedVerbs.size(), 1u);
  EXPECT_EQ(face->userPromotedVerbs[0].name, "SAMPLE:B");
  ASSERT_EQ(face->defaultVerbs.size(), 2u);
  EXPECT_FALSE(face->defaultVerbs[0].enabled);
  EXPECT_TRUE(face->defaultVerbs[1].enabled);
}

TEST(WordLinkHandlerResources, AnInstallWhileRunningAddsItsVerbsAndRewritesTheFile) {
  platform::MainThread::setUp();
  Handlers h;
  platform::NotificationCenter center;
  const auto handler = bridge::VWordLinkHandler::create(h.observedOverA(center));
  const std::string before = h.cacheBytes();

  h.catalogue.last = {Greek("SAMPLE:B")};
  center.post({.name = bridge::kResourcesHaveChangedNotificationName});
  EXPECT_EQ(GreekVerbs(*handler), (std::vector<std::string>{"SAMPLE:A", "SAMPLE:B"}));
  EXPECT_NE(h.cacheBytes(), before);
  // The next start finds B in the file without asking for it.
  h.catalogue = ListCatalogue();
  EXPECT_EQ(GreekVerbs(*h.start()), (std::vector<std::string>{"SAMPLE:A", "SAMPLE:B"}));
  EXPECT_TRUE(h.catalogue.asked.empty());

  // A removal keeps the verbs until a rebuild.
  center.post({.name = bridge::kResourcesHaveChangedNotificationName});
  EXPECT_EQ(GreekVerbs(*handler), (std::vector<std::string>{"SAMPLE:A", "SAMPLE:B"}));
}

// Counts how often the handler lets go of the resources its runs kept.
class ReleaseCount final : public bridge::WordLinkScorer {
 public:
  bridge::WordLinkResourceScore scoreReference(const std::string&, const std::string&, std::int32_t) override {
    return {};
  }
  void release() override { ++releases; }
  int releases = 0;
};

TEST(WordLinkHandlerResources, AChangeOfTheCatalogueOrTheEndLetsGoOfTheResourcesRunsKept) {
  platform::MainThread::setUp();
  Handlers h;
  platform::NotificationCenter center;
  auto services = h.observedOverA(center);
  const auto scorer = std::make_shared<ReleaseCount>();
  services.runs.scorer = scorer;
  const auto handler = bridge::VWordLinkHandler::create(std::move(services));
  EXPECT_EQ(scorer->releases, 0);
  center.post({.name = bridge::kResourcesHaveChangedNotificationName});
  EXPECT_EQ(scorer->releases, 1);
  handler->stopObserving();
  EXPECT_EQ(scorer->releases, 2);
}

// The handler once started over A, B (Greek), the Bible KJV and a
// non-resource Greek verb.
class StartedHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    h.library.writeVerbs(vestamar::test::VerbEntry("strongs+g", "SearchLibrary", "0", "50",
                                                   "command|name=SearchLibrary|ref=old", "<title>Search</title>"));
    h.catalogue.installed = {Greek("SAMPLE:A"), Greek("SAMPLE:B"), Bible("SAMPLE:KJV")};
    handler = h.start();
  }

  Handlers h;
  CapturedLog log{kLogNotice, CapturedLog::StandardError::kSwallow};
  std::shared_ptr<bridge::VWordLinkHandler> handler;
};

TEST_F(StartedHandler, GivesTheCommandOfAVerb) {
  const struct {
    const char* reference;
    const char* verb;
    std::optional<std::string> command;
  } rows[] = {
      {"strongs+g.25", "SAMPLE:B", "jump|res=SAMPLE:B|ref=strongs+g.25"},
      {"strongs+g.25", "SearchLibrary", "command|name=SearchLibrary|ref=strongs+g.25"},
      {"strongs+g.25", "Unknown", std::nullopt},
      // A resource of another data type is no verb of this one.
      {"strongs+g.25", "SAMPLE:KJV", std::nullopt},
      {"nosuchtype.1", "SAMPLE:A", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.reference) + " " + row.verb);
    EXPECT_EQ(handler->getExecuteCommandForReference(row.reference, row.verb), row.command);
  }
}

TEST_F(StartedHandler, ThePreferredBibleIsTheUsersFirstPromotedBible) {
  EXPECT_EQ(handler->defaultBibleResourceID(), std::nullopt) << "a Bible is installed but none promoted";
  handler->setDefaultBibleResourceID("SAMPLE:KJV");
  EXPECT_EQ(handler->defaultBibleResourceID(), "SAMPLE:KJV");
  // Kept in the user defaults: the next start has it too.
  EXPECT_EQ(h.start()->defaultBibleResourceID(), "SAMPLE:KJV");
}

TEST(WordLinkHandlerBible, WithoutABibleDataTypeSettingItLogsAndChangesNothing) {
  Handlers h;
  auto services = h.services();
  services.model.dataTypes = nullptr;
  CapturedLog log(kLogNotice, CapturedLog::StandardError::kSwallow);
  const auto handler = bridge::VWordLinkHandler::create(std::move(services));
  handler->setDefaultBibleResourceID("SAMPLE:KJV");
  EXPECT_EQ(handler->defaultBibleResourceID(), std::nullopt);
  EXPECT_EQ(WordLinkLines(log).back(),
            "WARNING WordLink: Could not set preferred Bible because 'bible' data type could not be found.");
  EXPECT_FALSE(h.library.defaults().value(bridge::kWordLinkUserPromotedVerbMapKey));
}

TEST_F(StartedHandler, AnswersTheProgramsQuestions) {
  const auto greek = handler->dataTypeForReference("strongs+g.25");
  ASSERT_TRUE(greek);
  EXPECT_EQ(greek->name, "strongs+g");
  EXPECT_EQ(greek->title, "Strong's Greek");
  ASSERT_EQ(greek->defaultVerbs.size(), 3u);
  EXPECT_EQ(greek->defaultVerbs[0].resourceID, "SAMPLE:A");
  EXPECT_EQ(greek->defaultVerbs[2].name, "SearchLibrary");
  EXPECT_EQ(greek->defaultVerbs[2].resourceID, std::nullopt);
  EXPECT_FALSE(handler->dataTypeForReference("nosuchtype.1"));

  EXPECT_EQ(handler->verbForDataType("strongs+g.25", 1), "SAMPLE:B");
  EXPECT_EQ(handler->verbForDataType("strongs+g.25", 3), std::nullopt);

  std::vector<std::string> titles;
  for (const auto& dataType : handler->sortedDataTypes()) titles.push_back(dataType.title);
  EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end())) << ::testing::PrintToString(titles);

  // Counts: one, none left out (negative), and an unknown reference.
  EXPECT_EQ(handler->wordLink("strongs+g.25", {}, 1, {}, nullptr).size(), 1u);
  EXPECT_EQ(handler->wordLink("strongs+g.25", {}, -1, {}, nullptr).size(), 3u);
  EXPECT_TRUE(handler->wordLink("nosuchtype.1", {}, -1, {}, nullptr).empty());
}

TEST_F(StartedHandler, TellsTheTextEngineWhichDataTypesAreLinks) {
  ASSERT_EQ(GetWordLinkDataTypes(), handler.get());
  EXPECT_TRUE(HvrUtil::IsHyperlinkDataTypeName(u"linked"));
  EXPECT_EQ(HvrUtil::GetDataTypeColorText(u"linked"), unicode::ustring(u"#0000ff"));
  EXPECT_FALSE(HvrUtil::IsHyperlinkDataTypeName(u"strongs"));
  EXPECT_FALSE(HvrUtil::IsHyperlinkDataTypeName(u"nosuchtype"));
  handler.reset();
  EXPECT_EQ(GetWordLinkDataTypes(), nullptr);
  EXPECT_EQ(bridge::VWordLinkHandler::sharedInstance(), nullptr);
  EXPECT_FALSE(HvrUtil::IsHyperlinkDataTypeName(u"linked"));
}

// A second handler (a test's or benchmark's beside the program's) that goes
// hands the shared instance and the engine's data types back to the one
// still living, whichever of the two goes first; pages reach WordLink
// through the shared instance only.
TEST_F(StartedHandler, WhenOneOfTwoHandlersGoesTheOtherIsSharedAgain) {
  for (const bool laterGoesFirst : {true, false}) {
    SCOPED_TRACE(laterGoesFirst ? "the later goes first" : "the earlier goes first");
    std::shared_ptr<bridge::VWordLinkHandler> earlier = handler ? handler : h.start();
    handler.reset();
    std::shared_ptr<bridge::VWordLinkHandler> later = h.start();
    ASSERT_EQ(bridge::VWordLinkHandler::sharedInstance(), later);
    ASSERT_EQ(GetWordLinkDataTypes(), later.get());
    std::shared_ptr<bridge::VWordLinkHandler>& goes = laterGoesFirst ? later : earlier;
    std::shared_ptr<bridge::VWordLinkHandler>& stays = laterGoesFirst ? earlier : later;
    goes.reset();
    EXPECT_EQ(bridge::VWordLinkHandler::sharedInstance(), stays);
    EXPECT_EQ(GetWordLinkDataTypes(), stays.get());
    EXPECT_TRUE(HvrUtil::IsHyperlinkDataTypeName(u"linked"));
    stays.reset();
    EXPECT_EQ(bridge::VWordLinkHandler::sharedInstance(), nullptr);
    EXPECT_EQ(GetWordLinkDataTypes(), nullptr);
  }
}

TEST_F(StartedHandler, PagesAskThroughDataTypesWordLinkAndMakeResourceVerb) {
  platform::ScriptContext context;
  context.setGlobal("Handler", platform::ScriptValue::hostObject(handler));
  context.setGlobal(
      "PreferC", platform::ScriptValue::hostObject(std::make_shared<VStrings>(std::vector<std::string>{"SAMPLE:B"})));
  const auto run = [&](const std::string& source) {
    const auto result = context.evaluate(source, "handler.js");
    if (result.failed()) {
      ADD_FAILURE() << source << ": " << result.failure().message;
      return std::string();
    }
    return result.value().asString();
  };
  const struct {
    const char* source;
    const char* answer;
  } rows[] = {
      {"Handler.DataTypes('strongs+g.25').VerbCount() + ''", "3"},
      {"Handler.DataTypes('nosuchtype.1') === null ? 'null' : 'found'", "null"},
      {"Handler.WordLink('strongs+g.25', '', 1, null).map(function (c) { return c.Render(); }).join(';')",
       "jump|res=SAMPLE:A|ref=strongs+g.25|pos=at-SAMPLE:A"},
      {"Handler.WordLink('strongs+g.25', '', -1, null).length + ''", "3"},
      {"Handler.WordLink('strongs+g.25', '', 1, PreferC)[0].Value('res')", "SAMPLE:B"},
      // A plain array is no list of preferred resources.
      {"Handler.WordLink('strongs+g.25', '', 1, ['SAMPLE:B'])[0].Value('res')", "SAMPLE:A"},
      {"Handler.WordLink('nosuchtype.1', '', 1, null) === null ? 'null' : 'found'", "null"},
      {"var o = {a: 1}; Handler.MakeResourceVerb(o) === o ? 'same' : 'other'", "same"},
      {"Handler.MakeResourceVerb('SAMPLE:A')", "SAMPLE:A"},
  };
  for (const auto& row : rows) EXPECT_EQ(run(row.source), row.answer) << row.source;
}

}  // namespace wordlink_handler_test
