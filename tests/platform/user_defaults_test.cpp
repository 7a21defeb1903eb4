#include "platform/user_defaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "platform/error.h"
#include "platform/folders.h"
#include "platform/notification_center.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;
using namespace platform;
using namespace vestamar::test;

namespace {

TEST(UserDefaults, StandardFileLivesInPreferences) {
  TempHome home;
  EXPECT_EQ(UserDefaults::standardFile(), home.configHome() / "vestamar" / "defaults.plist");
}

TEST(UserDefaults, RegisteredDefaultsServeUntilAValueIsStored) {
  TempHome home;
  UserDefaults d(home.root() / "d.plist");
  d.registerDefaults({{"LoggingLevel", 1}, {"StartupAction", "Open Home Page"}});
  EXPECT_EQ(d.integerValue("LoggingLevel"), 1);
  d.set("LoggingLevel", 2);
  EXPECT_EQ(d.integerValue("LoggingLevel"), 2);
  d.remove("LoggingLevel");
  EXPECT_EQ(d.integerValue("LoggingLevel"), 1);
  EXPECT_EQ(d.textValue("Missing", "fallback"), "fallback");
  EXPECT_FALSE(d.value("Missing"));
}

TEST(UserDefaults, EveryTypeRoundTripsThroughTheFile) {
  TempHome home;
  fs::path file = home.configHome() / "vestamar" / "defaults.plist";
  PropertyDictionary window{{"x", 10}, {"title", "Genesis <1> & \"more\""}};
  {
    UserDefaults d(file);
    d.set("Enabled", true);
    d.set("Disabled", false);
    d.set("Count", std::int64_t{-9007199254740993});
    d.set("Zoom", 1.25);
    d.set("Name", "Grüße, שָׁלוֹם");
    d.set("Blob", PropertyData{0, 1, 2, 0xFF, 0xFE});
    d.set("Paths", PropertyArray{"/a", "/b", PropertyArray{}});
    d.set("Window", window);
    d.save();
  }
  UserDefaults d(file);
  d.load();
  EXPECT_TRUE(d.boolValue("Enabled"));
  EXPECT_FALSE(d.boolValue("Disabled", true));
  EXPECT_EQ(d.integerValue("Count"), -9007199254740993);
  EXPECT_DOUBLE_EQ(d.realValue("Zoom"), 1.25);
  EXPECT_EQ(d.textValue("Name"), "Grüße, שָׁלוֹם");
  EXPECT_EQ(d.dataValue("Blob"), (PropertyData{0, 1, 2, 0xFF, 0xFE}));
  EXPECT_EQ(d.arrayValue("Paths"), (PropertyArray{"/a", "/b", PropertyArray{}}));
  EXPECT_EQ(d.dictionaryValue("Window"), window);
  EXPECT_EQ(d.loadError(), "");
}

TEST(UserDefaults, CorruptFileIsReportedAndNotOverwrittenUntilSaved) {
  const char* corrupt[] = {
      "<plist version=\"1.0\"><dict><key>A</key>",                       // cut short
      "<plist><dict><key>A</key><integer>12x</integer></dict></plist>",  // bad number
      "<plist><dict><string>no key</string></dict></plist>",             // value without key
      "<plist><array><true/></array></plist>",                           // not a dictionary
      "<other/>",
      "<plist><dict><key>A</key><data>@@@</data></dict></plist>",
  };
  for (const char* text : corrupt) {
    SCOPED_TRACE(text);
    TempHome home;
    fs::path file = home.root() / "defaults.plist";
    writeFile(file, text);
    UserDefaults d(file);
    d.registerDefaults({{"LoggingEnabled", true}});
    EXPECT_THROW(d.load(), Error);
    EXPECT_NE(d.loadError().find("defaults.plist"), std::string::npos);
    EXPECT_TRUE(d.boolValue("LoggingEnabled"));
    d.set("Other", 3);
    EXPECT_EQ(readFileText(file), text);
    d.save();
    UserDefaults again(file);
    EXPECT_NO_THROW(again.load());
    EXPECT_EQ(again.integerValue("Other"), 3);
  }
}

TEST(UserDefaults, ExternalEntitiesAreNotLoaded) {
  TempHome home;
  writeFile(home.root() / "secret.txt", "top secret");
  fs::path file = home.root() / "defaults.plist";
  writeFile(file, "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file://" +
                      (home.root() / "secret.txt").string() +
                      "\">]><plist><dict><key>A</key><string>&x;</string></dict></plist>");
  UserDefaults d(file);
  try {
    d.load();
  } catch (const Error&) {
  }
  EXPECT_EQ(d.textValue("A").find("secret"), std::string::npos);
}

TEST(UserDefaults, MissingFileMeansNoStoredValues) {
  TempHome home;
  UserDefaults d(home.root() / "none.plist");
  EXPECT_NO_THROW(d.load());
  EXPECT_EQ(d.loadError(), "");
}

TEST(UserDefaults, ConversionsBetweenTypes) {
  TempHome home;
  UserDefaults d(home.root() / "d.plist");
  d.set("s1", "YES");
  d.set("s0", "0");
  d.set("n", "42");
  d.set("r", 2.9);
  EXPECT_TRUE(d.boolValue("s1"));
  EXPECT_FALSE(d.boolValue("s0", true));
  EXPECT_EQ(d.integerValue("n"), 42);
  EXPECT_EQ(d.integerValue("r"), 2);
  EXPECT_TRUE(d.dataValue("n").empty());
}

TEST(UserDefaults, ReadsAndWritesFromSeveralThreads) {
  TempHome home;
  UserDefaults d(home.root() / "d.plist");
  d.registerDefaults({{"k", 0}});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&d, t] {
      for (int i = 0; i < 500; ++i) {
        d.set("k" + std::to_string(t), i);
        (void)d.integerValue("k");
        (void)d.integerValue("k" + std::to_string((t + 1) % 4));
      }
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(d.integerValue("k" + std::to_string(t)), 499);
}

// Each step that changes what a key answers posts once, after the change (an
// observer reads the new answer); a step that leaves every answer as it was
// posts nothing, and nothing is posted once the centre is taken back.
TEST(UserDefaults, AChangeOfAnAnswerIsPostedAndNothingElse) {
  TempHome home;
  const fs::path file = home.root() / "d.plist";
  UserDefaults d(file);
  d.registerDefaults({{"Zoom", 100}});
  NotificationCenter center;
  std::vector<std::int64_t> heard;
  const NotificationToken token =
      center.addObserver(kUserDefaultsDidChangeNotification, std::nullopt, NotificationDelivery::PostingThread,
                         [&](const Notification&) { heard.push_back(d.integerValue("Zoom")); });
  d.set("Zoom", 5);
  d.postChangesTo(&center);
  struct Case {
    const char* step;
    std::function<void()> act;
    std::vector<std::int64_t> heard;  // Zoom as the observer read it
  };
  const Case cases[] = {
      {"set a new value", [&] { d.set("Zoom", 150); }, {150}},
      {"set the same value", [&] { d.set("Zoom", 150); }, {}},
      {"set another key", [&] { d.set("Other", "x"); }, {150}},
      {"remove: the default answers again", [&] { d.remove("Zoom"); }, {100}},
      {"remove what is not stored", [&] { d.remove("Zoom"); }, {}},
      {"set the default's own value", [&] { d.set("Zoom", 100); }, {}},
      {"register under a stored value",
       [&] {
         d.registerDefaults({{"Zoom", 90}});
       },
       {}},
      {"register a new key",
       [&] {
         d.registerDefaults({{"Fresh", 1}});
       },
       {100}},
      {"load a file that changes a value",
       [&] {
         UserDefaults writer(file);
         writer.set("Zoom", 200);
         writer.save();
         d.load();
       },
       {200}},
      {"load the same file again", [&] { d.load(); }, {}},
      {"taken back",
       [&] {
         d.postChangesTo(nullptr);
         d.set("Zoom", 1);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    heard.clear();
    c.act();
    EXPECT_EQ(heard, c.heard);
  }
}

TEST(PropertyList, Base64EdgeLengths) {
  for (size_t n = 0; n < 8; ++n) {
    PropertyData data;
    for (size_t i = 0; i < n; ++i) data.push_back(static_cast<std::uint8_t>(0xF0 + i));
    EXPECT_EQ(decodeBase64(encodeBase64(data)), data) << n;
  }
  EXPECT_EQ(encodeBase64({'M', 'a'}), "TWE=");
  EXPECT_EQ(decodeBase64("TW\nE="), (PropertyData{'M', 'a'}));
  EXPECT_THROW(decodeBase64("T"), Error);
}

}  // namespace
