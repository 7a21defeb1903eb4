// The collections store over a temporary collections folder and a fake
// catalogue, and its file format: the writer against committed files byte for
// byte, the reader's rules, what survives a restart, and every failure with
// the notifications it posts.
#include "searchui/collections/collections.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "searchui/collections/collection_file.h"
#include "searchui/collections_fixture.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/log_lines.h"
#include "support/recorded_assertions.h"

namespace {

namespace fs = std::filesystem;
using collections_testing::CollectionsFixture;
using searchui::CollectionFile;
using searchui::ReadCollectionFile;
using searchui::WriteCollectionFile;
using vestamar::test::readFileText;
using vestamar::test::writeFile;
using IDs = std::vector<std::string>;

const fs::path kGoldens = fs::path(VESTAMAR_TEST_DATA_DIR) / "collections";

// Checks both directions against the same committed text: name and IDs must give exactly these
// bytes, and these bytes must give back the same name and IDs in the same order. A change to the
// writer's layout therefore needs new committed files.
TEST(CollectionFileWriter, WritesTheCommittedFilesByteForByte) {
  const struct {
    const char* golden;
    std::string name;
    IDs ids;
  } cases[] = {
      {"three.qelcol", "Gospels", {"LLS:1.0.30", "LLS:1.0.31", "SAMPLE:KJV"}},
      {"empty.qelcol", "Nothing Yet", {}},
      {"escaped.qelcol", "Tom & Jerry's <\"best\"> picks", {"SAMPLE:KJV"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    const std::string golden = readFileText(kGoldens / c.golden);
    EXPECT_EQ(WriteCollectionFile(c.name, c.ids), golden);
    // Reads the committed text and not the writer's output, so the reader is still checked when
    // the comparison above fails.
    EXPECT_EQ(ReadCollectionFile(golden), (CollectionFile{c.name, c.ids}));
  }
}

// Each row is a whole file. A row with IDs must be read and give exactly those, in file order; a
// row with nullopt must be refused as a whole, even where a good resource comes before the bad
// element. An empty list and a refusal are different answers.
TEST(CollectionFileReader, FollowsTheAcceptedOrderOfElements) {
  // The valid start of a root element. Rows that test the root itself spell out their own.
  const std::string head = "<qel-resource-collection name=\"N\" category=\"Collections\">";
  const struct {
    const char* why;
    std::string text;
    std::optional<IDs> ids;  // nothing: the file is left unread
  } cases[] = {
      {"a repeated ID is read once",
       head + "<resource-filter><or><resource resource-id=\"A\"/>"
              "<resource resource-id=\"B\"/><resource resource-id=\"A\"/></or>"
              "</resource-filter></qel-resource-collection>",
       IDs{"A", "B"}},
      {"IDs compare exactly",
       head + "<resource-filter><or><resource resource-id=\"a\"/><resource resource-id=\"A\"/>"
              "</or></resource-filter></qel-resource-collection>",
       IDs{"a", "A"}},
      {"the not form is empty", head + "<resource-filter><not><or/></not></resource-filter></qel-resource-collection>",
       IDs{}},
      {"a root alone is empty", head + "</qel-resource-collection>", IDs{}},
      {"a filter without children is empty", head + "<resource-filter/></qel-resource-collection>", IDs{}},
      {"text and comments are ignored",
       head + "x<!-- c --><resource-filter> <or>\n<resource resource-id=\"A\">t"
              "</resource></or></resource-filter></qel-resource-collection>",
       IDs{"A"}},
      {"a resource without resource-id",
       head + "<resource-filter><or><resource resource-id=\"A\"/><resource/></or>"
              "</resource-filter></qel-resource-collection>",
       std::nullopt},
      {"an element after the not form's or",
       head + "<resource-filter><not><or/><or/></not></resource-filter>"
              "</qel-resource-collection>",
       std::nullopt},
      {"a resource inside the not form",
       head + "<resource-filter><not><or><resource resource-id=\"A\"/></or></not>"
              "</resource-filter></qel-resource-collection>",
       std::nullopt},
      {"another category", "<qel-resource-collection name=\"N\" category=\"Other\"/>", std::nullopt},
      {"no name", "<qel-resource-collection category=\"Collections\"/>", std::nullopt},
      {"another root", "<collection name=\"N\" category=\"Collections\"/>", std::nullopt},
      {"the filter not first", head + "<or/></qel-resource-collection>", std::nullopt},
      {"a prefixed element",
       head + "<resource-filter><x:or xmlns:x=\"u\"/></resource-filter>"
              "</qel-resource-collection>",
       std::nullopt},
      {"malformed XML", head + "<resource-filter><or>", std::nullopt},
      {"an entity of the file's own",
       "<!DOCTYPE q [<!ENTITY e \"Z\">]><qel-resource-collection name=\"&e;\" category=\"Collections\"/>",
       std::nullopt},
      {"not XML", "\x89PNG\r\n\x1a\n", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const std::optional<CollectionFile> read = ReadCollectionFile(c.text);
    // Fatal, because the comparison below dereferences c.ids, which may only happen when both
    // sides hold a value.
    ASSERT_EQ(read.has_value(), c.ids.has_value());
    if (read) {
      EXPECT_EQ(read->resourceIDs, *c.ids);
    }
  }
}

// Entities are decoded once and no more: "&amp;lt;" becomes the text "&lt;" and does not go on to
// become "<", while "&#38;" becomes a plain "&".
TEST(CollectionFileReader, TakesTheNameAsTheParserDecodesIt) {
  const std::optional<CollectionFile> read =
      ReadCollectionFile("<qel-resource-collection name=\"a &amp;lt; b &#38; c\" category=\"Collections\"/>");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->name, "a &lt; b & c");
}

// One dash stands for each character that cannot be in a file name, so "Acts 2:1/4" gives "Acts
// 2-1-4.qelcol". The added extension makes even ".." an ordinary file name. An empty name and one
// with a nul give no file name at all. The nul case passes its length, 8, because a plain literal
// would end at the nul and test "nul" instead.
TEST(CollectionFileName, MakesOneFileNameOrNone) {
  const struct {
    std::string name;
    std::optional<std::string> file;
  } cases[] = {
      {"Gospels", "Gospels.qelcol"},
      {"Acts 2:1/4", "Acts 2-1-4.qelcol"},
      {"..", "...qelcol"},
      {"a\\b|c?d*e\"f<g>h", "a-b-c-d-e-f-g-h.qelcol"},
      {"line\nbreak", "line-break.qelcol"},
      {"", std::nullopt},
      {std::string("nul\0byte", 8), std::nullopt},
      {"bell\x07", "bell-.qelcol"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(searchui::CollectionFileName(c.name), c.file);
  }
}

// Each test gets a new temporary home, catalogue and notification count. Deriving from the fixture
// lets test bodies use its members by their bare names.
class CollectionsStore : public ::testing::Test, protected CollectionsFixture {};

TEST_F(CollectionsStore, TheStoreWritesTheSameBytesAsTheWriter) {
  auto store = start();
  // The null between the two resources is left out of the saved list without failing the add.
  EXPECT_TRUE(store->addCollection("Gospels", {kjv, nullptr, web}));
  EXPECT_EQ(readFileText(folder / "Gospels.qelcol"), WriteCollectionFile("Gospels", {"SAMPLE:KJV", "SAMPLE:WEB"}));
  EXPECT_TRUE(store->addCollection("Nothing Yet", {}));
  EXPECT_EQ(readFileText(folder / "Nothing Yet.qelcol"), readFileText(kGoldens / "empty.qelcol"));
  // One notification for each successful add.
  EXPECT_EQ(posts, 2);
}

// The names are ones that a missing or a doubled escape would change. Lookups go by name, so a
// name that came back altered would give no IDs for the original.
TEST_F(CollectionsStore, CollectionsSurviveARestartUnchanged) {
  const struct {
    std::string name;
    std::vector<shell::ResourceRef> resources;
    IDs ids;
  } cases[] = {
      {"Empty", {}, {}},
      {"Tom & Jerry's <\"best\"> picks", {kjv}, {"SAMPLE:KJV"}},
      // The text "&amp;" stays as it is, at every later save too.
      {"R&amp;D", {web, kjv}, {"SAMPLE:WEB", "SAMPLE:KJV"}},
      {"a &lt; b &#39; &quot;", {kjv}, {"SAMPLE:KJV"}},
      // Blanks an attribute value would turn into spaces.
      {"tab\there\r\nand line", {greek}, {"SAMPLE:StrongsGreek"}},
      {"Ἀρχή — Genèse", {kjv}, {"SAMPLE:KJV"}},
  };
  {
    // The block ends this store before the next one starts, so what the later stores know can only
    // come from the files.
    auto store = start();
    for (const auto& c : cases) EXPECT_TRUE(store->addCollection(c.name, c.resources)) << c.name;
  }
  // The first pass reads what the original adds wrote and saves it again; the second reads those
  // later saves. An escape applied once too often on a loaded name would show only in the second
  // pass.
  for (int restart = 0; restart < 2; ++restart) {
    auto store = start();
    // Also catches a name that changed on the way: saved again under its old spelling, it would
    // leave an extra collection at the next start.
    ASSERT_EQ(store->userDefinedCollectionCount(), std::size(cases));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(store->resourceIDsInCollection(c.name), c.ids);
      // Saved again, it reads back the same at the next start.
      EXPECT_TRUE(store->addCollection(c.name, c.resources));
    }
  }
}

// A name counts as taken when its file name is taken, since two collections cannot share one file.
// The list still shows the name as it was given.
TEST_F(CollectionsStore, NamesWithSeparatorsShareTheFileTheirSafeFormNames) {
  auto store = start();
  EXPECT_TRUE(store->addCollection("Acts 2:1/4", {kjv}));
  EXPECT_TRUE(fs::exists(folder / "Acts 2-1-4.qelcol"));
  EXPECT_EQ(store->userDefinedCollectionsList(), IDs{"Acts 2:1/4"});
  // All four become "Acts 2-1-4.qelcol". The last literal is split in two because a hex escape
  // takes every hex digit after it, and would otherwise swallow the "1".
  for (const char* name : {"Acts 2:1/4", "Acts 2-1-4", "Acts 2|1?4",
                           "Acts 2\x01"
                           "1*4"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(store->collectionNameExists(name));
  }
  // A space is kept in file names, so this one has a file of its own and is free.
  EXPECT_FALSE(store->collectionNameExists("Acts 2 1 4"));
  EXPECT_FALSE(store->collectionNameExists(""));
  // The new store takes the name from inside the file: "Acts 2:1/4" could not be worked out from
  // "Acts 2-1-4.qelcol".
  EXPECT_EQ(start()->resourceIDsInCollection("Acts 2:1/4"), IDs{"SAMPLE:KJV"});
}

TEST_F(CollectionsStore, ABadFileIsSkippedWhileTheOthersLoad) {
  writeFile(folder / "Good.qelcol", WriteCollectionFile("Good", {"SAMPLE:KJV"}));
  writeFile(folder / "NoID.qelcol",
            "<qel-resource-collection name=\"NoID\" category=\"Collections\"><resource-filter><or><resource/>"
            "</or></resource-filter></qel-resource-collection>");
  writeFile(folder / "AfterNot.qelcol",
            "<qel-resource-collection name=\"AfterNot\" category=\"Collections\"><resource-filter><not><or/>"
            "<resource resource-id=\"A\"/></not></resource-filter></qel-resource-collection>");
  // The first 90 characters end before the root element is closed, which makes this malformed XML.
  writeFile(folder / "Cut.qelcol", WriteCollectionFile("Cut", {"SAMPLE:KJV"}).substr(0, 90));
  // Only the extension ".qelcol", exactly, is read.
  writeFile(folder / "Upper.QELCOL", WriteCollectionFile("Upper", {}));
  // The content is valid, so only the extension can keep it out.
  writeFile(folder / "Other.xml", WriteCollectionFile("Other", {}));
  // A folder with the right extension must not be taken for a collection file, nor stop the
  // loading.
  fs::create_directories(folder / "Folder.qelcol");
  auto store = start();
  EXPECT_EQ(store->userDefinedCollectionsList(), IDs{"Good"});
  // Loading is not a change: neither the file that was read nor those skipped post anything.
  EXPECT_EQ(posts, 0);
}

TEST_F(CollectionsStore, TwoFilesOfOneNameLeaveOneAndTheLogSaysWhich) {
  writeFile(folder / "First.qelcol", WriteCollectionFile("Same", {"SAMPLE:KJV"}));
  writeFile(folder / "Second.qelcol", WriteCollectionFile("Same", {"SAMPLE:WEB"}));
  // Has to exist before start(), because the line is written while the store loads.
  vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
  auto store = start();
  ASSERT_EQ(store->userDefinedCollectionCount(), 1u);
  const std::vector<std::string> lines = vestamar::test::logLines(log);
  ASSERT_EQ(lines.size(), 1u);
  // The order in which a directory lists its files is unspecified, so either one may win. The IDs
  // tell which did, and the log line must name that same file.
  const bool firstWon = store->resourceIDsInCollection("Same") == IDs{"SAMPLE:KJV"};
  const std::string winner = (folder / (firstWon ? "First.qelcol" : "Second.qelcol")).string();
  EXPECT_EQ(lines[0],
            "ERROR Collections: VCollections: " + winner + " replaces an earlier file of the collection Same");
}

// Refusal comes before any change: no collection in memory, no file, no alert and no notification.
// The caller only gets false.
TEST_F(CollectionsStore, ReservedAndUnwritableNamesAreRefusedWithNothingPosted) {
  auto store = start();
  // The bell name is refused although CollectionFileName makes "bell-.qelcol" of it, so having a
  // file name is not enough. The last name holds a byte that does not form valid UTF-8.
  for (const std::string& name :
       {std::string("All Known Resources"), std::string("All Open Resources"), std::string(),
        std::string("nul\0byte", 8), std::string("bell\x07"), std::string("bad \xC3 UTF-8")}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(store->addCollection(name, {kjv}));
  }
  EXPECT_EQ(store->userDefinedCollectionCount(), 0u);
  // The folder is created by the first write, and none was tried.
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(posts, 0);
  EXPECT_TRUE(toolkit.alerts.empty());
}

// The store keeps the IDs as read and looks them up in the catalogue when asked for resources. An
// unknown ID stays in the ID list but is missing from the resources, so the two lists can differ
// in length.
TEST_F(CollectionsStore, ResourcesInACollectionAreTheOnesTheCatalogueKnows) {
  writeFile(folder / "Mixed.qelcol", WriteCollectionFile("Mixed", {"SAMPLE:WEB", "GONE:1", "SAMPLE:KJV"}));
  auto store = start();
  EXPECT_EQ(store->resourceIDsInCollection("Mixed"), (IDs{"SAMPLE:WEB", "GONE:1", "SAMPLE:KJV"}));
  const searchui::Collections::Resources resources = store->resourcesInCollection("Mixed");
  ASSERT_EQ(resources.size(), 2u);
  EXPECT_EQ(resources[0], web);
  EXPECT_EQ(resources[1], kjv);
  // The index counts the resources found, not the IDs: index 1 is the King James Version, though
  // the second ID is GONE:1.
  EXPECT_EQ(store->resourceNameInCollection("Mixed", 1), "King James Version");
  EXPECT_EQ(store->resourceIDInCollection("Mixed", 0), "SAMPLE:WEB");
  EXPECT_TRUE(store->resourcesInCollection("Unknown").empty());
  // An unknown collection has no ID list at all, which differs from a collection with an empty
  // one.
  EXPECT_EQ(store->resourceIDsInCollection("Unknown"), std::nullopt);
  // Saved again through those objects, the unknown ID is gone.
  EXPECT_TRUE(store->addCollection("Mixed", resources));
  EXPECT_EQ(start()->resourceIDsInCollection("Mixed"), (IDs{"SAMPLE:WEB", "SAMPLE:KJV"}));
}

// Three IDs but only two known resources, so the valid indexes are 0 and 1. Index 2 must fail even
// though there is a third ID. Both lookups have to report the same condition, word for word.
TEST_F(CollectionsStore, IndexesOutsideTheResourcesAreParameterFailures) {
  writeFile(folder / "Two.qelcol", WriteCollectionFile("Two", {"SAMPLE:WEB", "GONE:1", "SAMPLE:KJV"}));
  auto store = start();
  const struct {
    int index;
    const char* condition;
  } cases[] = {
      {-1, "index >= 0"}, {2, "index < (int)[resourceArray count]"}, {9, "index < (int)[resourceArray count]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    for (int which = 0; which < 2; ++which) {
      // New in each pass, so that exactly one recorded condition belongs to this call.
      vestamar::test::RecordedAssertions assertions;
      if (which == 0) {
        EXPECT_ANY_THROW(store->resourceNameInCollection("Two", c.index));
      } else {
        EXPECT_ANY_THROW(store->resourceIDInCollection("Two", c.index));
      }
      EXPECT_EQ(assertions.expressions(), std::vector<std::string>{c.condition});
    }
  }
}

// Comparing bytes would put "Banana" first, as capitals come before small letters in ASCII.
TEST_F(CollectionsStore, TheListIsSortedIgnoringCase) {
  auto store = start();
  for (const char* name : {"cherry", "apple", "Banana"}) EXPECT_TRUE(store->addCollection(name, {kjv}));
  EXPECT_EQ(store->userDefinedCollectionsList(), (IDs{"apple", "Banana", "cherry"}));
  EXPECT_EQ(start()->userDefinedCollectionsList(), (IDs{"apple", "Banana", "cherry"}));
}

TEST_F(CollectionsStore, ChangesWriteRenameAndDeleteTheFiles) {
  auto store = start();
  ASSERT_TRUE(store->addCollection("Gospels", {kjv}));
  EXPECT_EQ(posts, 1);

  // A modification posts twice: once for the add, once for itself.
  EXPECT_TRUE(store->modifyCollection("Gospels", "Bibles", {kjv, web}));
  EXPECT_EQ(posts, 3);
  EXPECT_FALSE(fs::exists(folder / "Gospels.qelcol"));
  EXPECT_EQ(store->userDefinedCollectionsList(), IDs{"Bibles"});

  // Finds "Bibles" by ignoring case and takes over the new spelling. It posts twice like a
  // modification, so the count goes from 3 to 5.
  EXPECT_TRUE(store->replaceCaseInsensitiveCollection("BIBLES", {web}));
  EXPECT_EQ(posts, 5);
  EXPECT_EQ(store->userDefinedCollectionsList(), IDs{"BIBLES"});
  EXPECT_EQ(store->resourceIDsInCollection("BIBLES"), IDs{"SAMPLE:WEB"});

  EXPECT_TRUE(store->removeCaseInsensitiveCollection("bibles"));
  EXPECT_EQ(posts, 6);
  EXPECT_EQ(store->userDefinedCollectionCount(), 0u);
  // The folder itself stays. Being empty, it shows that no file of an earlier name was left
  // behind.
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_TRUE(toolkit.alerts.empty());
}

// Each row starts from a store holding only Gospels with one resource, makes one operation fail
// and compares the log line, the alert, the notifications and what is left in memory. It is a
// plain TEST because every row needs a fixture of its own.
TEST(CollectionsStoreFailures, AreLoggedShownAndAnsweredNo) {
  const std::string internalError = "Contact Kardo Technical Support.";
  const struct {
    const char* why;
    // Sets up what fails, then runs the operation.
    std::function<bool(CollectionsFixture&, searchui::VCollections&)> run;
    // Empty when the operation is refused silently, with neither a log line nor an alert.
    std::string logLine;  // after "ERROR Collections: VCollections: "; the path is <folder>
    std::string alertMessage;
    // A failed write still counts 1: the new collection was added in memory before its file
    // failed, and stays there.
    int posts;
    IDs left;  // the collections afterwards
  } cases[] = {
      {"a folder that cannot be made",
       [](CollectionsFixture& f, searchui::VCollections& store) {
         // Saving Gospels has already made the folder. Putting a file in its place means that the
         // folder can be neither used nor created.
         fs::remove_all(f.folder);
         writeFile(f.folder, "a file where the folder should be");
         return store.addCollection("New", {f.kjv});
       },
       "Failed to write <folder>/New.qelcol", "Could not save collection file.", 1, IDs{"Gospels", "New"}},
      {"a file that cannot be replaced",
       [](CollectionsFixture& f, searchui::VCollections& store) {
         // Makes New.qelcol a folder with something in it, which a file cannot replace.
         writeFile(f.folder / "New.qelcol" / "inside", "x");
         return store.addCollection("New", {f.kjv});
       },
       "Failed to write <folder>/New.qelcol", "Could not save collection file.", 1, IDs{"Gospels", "New"}},
      {"deleting a file that cannot be removed",
       [](CollectionsFixture& f, searchui::VCollections& store) {
         // Swaps the real file for a folder that is not empty, because an empty one could simply
         // be removed.
         fs::remove(f.folder / "Gospels.qelcol");
         writeFile(f.folder / "Gospels.qelcol" / "inside", "x");
         return store.removeCollection("Gospels");
       },
       "Failed to delete <folder>/Gospels.qelcol (error: Directory not empty)",
       "The collection file could not be deleted.", 0, IDs{"Gospels"}},
      {"modifying when the old file cannot be removed",
       [](CollectionsFixture& f, searchui::VCollections& store) {
         // The old file has to go before the new one is saved. With that step failing nothing else
         // happens: "Renamed" is not in the list and no notification is posted.
         fs::remove(f.folder / "Gospels.qelcol");
         writeFile(f.folder / "Gospels.qelcol" / "inside", "x");
         return store.modifyCollection("Gospels", "Renamed", {f.web});
       },
       "Failed to delete <folder>/Gospels.qelcol (error: Directory not empty)",
       "The previous collection file could not be removed. Your updated collection was not saved.", 0, IDs{"Gospels"}},
      {"replacing a name that is not there",
       [](CollectionsFixture& f, searchui::VCollections& store) {
         return store.replaceCaseInsensitiveCollection("Epistles", {f.web});
       },
       "Failed to find collection in replaceCaseInsensitiveCollection:ofResources: (Epistles)",
       "An internal error prevented the collection from being saved.", 0, IDs{"Gospels"}},
      {"removing a name that is not there",
       [](CollectionsFixture&, searchui::VCollections& store) {
         return store.removeCaseInsensitiveCollection("Epistles");
       },
       "Failed to remove collection in removeCaseInsensitiveCollection: (Epistles)",
       "An internal error prevented the collection from being removed.", 0, IDs{"Gospels"}},
      {"renaming to a reserved name",
       [](CollectionsFixture& f, searchui::VCollections& store) {
         return store.modifyCollection("Gospels", "All Known Resources", {f.web});
       },
       "", "", 0, IDs{"Gospels"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    CollectionsFixture f;
    auto store = f.start();
    ASSERT_TRUE(store->addCollection("Gospels", {f.kjv}));
    // Forgets the notification from adding Gospels, so that c.posts counts the failing operation
    // alone.
    f.posts = 0;
    vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
    EXPECT_FALSE(c.run(f, *store));
    const std::vector<std::string> lines = vestamar::test::logLines(log);
    if (c.logLine.empty()) {
      EXPECT_TRUE(lines.empty());
      EXPECT_TRUE(f.toolkit.alerts.empty());
    } else {
      std::string expected = "ERROR Collections: VCollections: " + c.logLine;
      // The temporary home is known only at run time, so the table has a placeholder of 8
      // characters. Lines without a path are left as they are.
      if (const auto at = expected.find("<folder>"); at != std::string::npos)
        expected.replace(at, 8, f.folder.string());
      EXPECT_EQ(lines, std::vector<std::string>{expected});
      ASSERT_EQ(f.toolkit.alerts.size(), 1u);
      const platform::ui::Alert& alert = f.toolkit.alerts[0];
      EXPECT_EQ(alert.message, c.alertMessage);
      EXPECT_EQ(alert.style, platform::ui::Alert::Style::kInformational);
      ASSERT_EQ(alert.buttons.size(), 1u);
      EXPECT_EQ(alert.buttons[0].title, "OK");
      // The system's text for a failed deletion is the default; the two branches below replace it
      // for failed saves and for internal errors.
      std::string information = "Directory not empty";
      if (c.alertMessage == "Could not save collection file.")
        information = "Unable to write file New.qelcol in directory " + f.folder.string();
      else if (c.alertMessage.starts_with("An internal error"))
        information = internalError;
      EXPECT_EQ(alert.information, information);
    }
    EXPECT_EQ(f.posts, c.posts);
    EXPECT_EQ(store->userDefinedCollectionsList(), c.left);
    // In every row the old collection keeps its resource in memory, even where its file was taken
    // away.
    EXPECT_EQ(store->resourceIDsInCollection("Gospels"), IDs{"SAMPLE:KJV"});
  }
}

// A failed save leaves the collection in memory without a file. Deleting it must treat the absent
// file as already gone, or the user could not get rid of it.
TEST_F(CollectionsStore, ACollectionNotSavedCanStillBeDeleted) {
  // Blocks the folder before the store starts, so loading has to cope with a path that is not a
  // folder.
  writeFile(folder, "a file where the folder should be");
  auto store = start();
  EXPECT_FALSE(store->addCollection("Unsaved", {kjv}));
  // Nothing is on disk to remove: the deletion goes through.
  EXPECT_TRUE(store->removeCollection("Unsaved"));
  EXPECT_EQ(store->userDefinedCollectionCount(), 0u);
  // One for the add, which posts although the save failed, and one for the removal.
  EXPECT_EQ(posts, 2);
}

}  // namespace
