// Favorites.xml and Bookmarks.xml: the written forms byte for byte, reading
// with its dropped entries and keys, and the damaged or unwritable files.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "shell/bookmarks/bookmark_controller.h"
#include "shell/favourites/favourites_file.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using shell::BookmarkSlot;
using shell::FavouriteEntry;
using shell::FavouriteList;
using shell::FavouriteRef;
using shell::VBookmarkController;
using vestamar::test::CapturedLog;
using vestamar::test::readFileText;
using vestamar::test::writeFile;

const fs::path kGoldens = fs::path(VESTAMAR_TEST_DATA_DIR) / "shell";

// Two folders, three favourites and an empty folder, with the characters
// XML must escape in titles and commands.
FavouriteList goldenTree() {
  // The command carries an ampersand and a less-than sign and the title double quotes, so both the
  // attribute and the text form are exercised. The inner folder is given no entries and must still
  // be written.
  FavouriteRef gospels = FavouriteEntry::folder(
      "Gospels & Letters",
      {FavouriteEntry::favourite("John 3:16 \"KJV\"", "jump|resource=KJV|ref=John 3:16&x<y"),
       FavouriteEntry::folder("Later <maybe>")});
  FavouriteRef study = FavouriteEntry::folder(
      "Study", {FavouriteEntry::favourite("Ruth's \"Whither\"", "jump|resource=KJV|ref=\"Ruth 1:16\"")});
  // The dash in this title is not ASCII, so the golden file also fixes how such characters are
  // encoded.
  return {gospels, FavouriteEntry::favourite("Psalm 23 — Shepherd", "jump|resource=KJV|ref=Ps 23"), study};
}

// The tree as text, one entry a line, indented by depth: "+" a folder.
void treeText(const FavouriteList& list, std::string& out, int depth = 0) {
  // Recursion adds to the one string, so a folder's entries follow its own line directly.
  for (const FavouriteRef& entry : list) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
    if (entry->isFolder()) {
      out += "+" + entry->title + "\n";
      treeText(*entry->items, out, depth + 1);
    } else {
      // An entry's command is optional; the placeholder keeps a missing command distinct from an
      // empty one.
      out += entry->title + " -> " + entry->command.value_or("(none)") + "\n";
    }
  }
}

// Returns the text by value so that two trees can be compared inside one expectation, with a
// readable difference on failure.
std::string treeText(const FavouriteList& list) {
  std::string out;
  treeText(list, out);
  return out;
}

// Must be made before the file objects and controllers of a test, since the variable set in the
// constructor decides which folder they use. Both files share the folder data/Favorites, so
// blocking that folder stops the writing of both.
struct UserFolder {
  vestamar::test::TempHome home;
  fs::path favorites() const { return home.root() / "data/Favorites/Favorites.xml"; }
  fs::path bookmarks() const { return home.root() / "data/Favorites/Bookmarks.xml"; }
  UserFolder() { home.setVariable("VESTAMAR_USER_DATA", (home.root() / "data").string()); }
};

TEST(FavouritesFile, WritesTheGoldenFormByteForByteAndReadsItBack) {
  UserFolder user;
  const shell::FavouritesFile file;
  EXPECT_EQ(file.path(), user.favorites());
  // The folder is made on the way.
  ASSERT_TRUE(file.save(goldenTree()));
  // Compares raw bytes, so a change of spacing, escaping or attribute order fails even if the XML
  // means the same.
  EXPECT_EQ(readFileText(user.favorites()), readFileText(kGoldens / "Favorites.xml"));
  // goldenTree() builds new entries at each call, so the trees are compared as text and not by
  // their references.
  EXPECT_EQ(treeText(file.load()), treeText(goldenTree()));
}

TEST(FavouritesFile, EmptyTitlesAreNeitherWrittenNorAnythingBelowThem) {
  FavouriteList tree = {FavouriteEntry::favourite("", "jump|a"),
                        FavouriteEntry::folder("", {FavouriteEntry::favourite("Inside", "jump|b")}),
                        FavouriteEntry::favourite("Kept", "jump|c")};
  // "Inside" has a title and a command of its own, but goes with its untitled folder; only "Kept"
  // remains.
  EXPECT_EQ(shell::writeFavourites(tree),
            "<favorites-collection><title>Favorites</title><favorite command=\"jump|c\"><title>Kept</title>"
            "</favorite></favorites-collection>");
  // An empty tree still gives a complete root element with its title, so the file can be read
  // back.
  EXPECT_EQ(shell::writeFavourites({}), "<favorites-collection><title>Favorites</title></favorites-collection>");
}

// What XML cannot hold never reaches the file, so that the file always reads
// back; blanks inside a command survive the attribute's normalisation.
TEST(FavouritesFile, TextsXmlCannotHoldStillReadBack) {
  // An XML parser turns a raw tab or line break in an attribute into a space, so this command
  // comes back unchanged only if such characters are written as character references.
  const std::string command = "jump|a\tb\nc\rd";
  // XML 1.0 does not allow the character \x01, and the byte \xff is not valid UTF-8. Both are
  // dropped, and the final carriage return is trimmed, which leaves "xyz".
  const std::string title = std::string("x\x01y\xff") + "z\r";
  const std::optional<FavouriteList> read =
      shell::readFavourites(shell::writeFavourites({FavouriteEntry::favourite(title, command)}));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 1U);
  EXPECT_EQ(*read->front()->command, command);
  EXPECT_EQ(read->front()->title, "xyz");  // trimmed as the text getter does
}

TEST(FavouritesFile, MalformedEntriesAreDroppedWithTheirWarningWhileSiblingsLoad) {
  struct Case {
    const char* name;
    const char* body;
    const char* tree;
    const char* warning;
  };
  // Each body is placed after the root's own title. A folder without a title takes its children
  // with it, so "Lost" is gone. Trimming applies to titles only: the command " c " keeps its
  // blanks, hence the two spaces after the arrow.
  const Case cases[] = {
      {"favourite without command", "<favorite><title>No</title></favorite><favorite command=\"c\"><title>Yes</title></favorite>",
       "Yes -> c\n", "Could not find valid title and/or command for a favorite"},
      {"favourite without title", "<favorite command=\"c\"/><favorite command=\"d\"><title>Yes</title></favorite>",
       "Yes -> d\n", "Could not find valid title and/or command for a favorite"},
      {"folder without title",
       "<favorites-collection><favorite command=\"c\"><title>Lost</title></favorite></favorites-collection>"
       "<favorites-collection><title>Kept</title></favorites-collection>",
       "+Kept\n", "Could not find a collection title for a favorites-collection"},
      {"titles trimmed, other nodes ignored",
       "<!-- note --><other/>text<favorites-collection><title>\n\t Folder \n</title>"
       "<favorite command=\" c \"><title> Inner </title></favorite></favorites-collection>",
       "+Folder\n  Inner ->  c \n", nullptr},
      {"the first title counts", "<favorite command=\"c\"><title>One</title><title>Two</title></favorite>",
       "One -> c\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so a warning from an earlier case cannot satisfy a later one.
    CapturedLog log(kLogWarning, CapturedLog::StandardError::kSwallow);
    const std::optional<FavouriteList> read = shell::readFavourites(
        std::string("<favorites-collection><title>Favorites</title>") + c.body + "</favorites-collection>");
    // A dropped entry does not fail the read: the result still holds a list, unlike that of a file
    // which is not well formed.
    ASSERT_TRUE(read);
    EXPECT_EQ(treeText(*read), c.tree);
    if (c.warning != nullptr) {
      EXPECT_NE(log.text().find(c.warning), std::string::npos) << log.text();
      EXPECT_NE(log.text().find("Favorite"), std::string::npos);
    } else {
      // Cases without an expected warning must log nothing, so ignored nodes and a second title
      // stay silent.
      EXPECT_EQ(log.text(), "");
    }
  }
}

TEST(FavouritesFile, MissingFileIsAnEmptyTreeSilently) {
  UserFolder user;
  // Capturing from debug level up makes the check strict: even a debug line about the missing file
  // would fail it.
  CapturedLog log(kLogDebug, CapturedLog::StandardError::kSwallow);
  EXPECT_TRUE(shell::FavouritesFile().load().empty());
  EXPECT_EQ(log.text(), "");
  // Loading must not create the folder; that is left to saving.
  EXPECT_FALSE(fs::exists(user.favorites().parent_path()));
}

// A damaged file is kept beside a new one instead of being emptied by the
// next save; an earlier damaged copy is kept too.
TEST(UserFiles, DamagedFilesAreMovedAsideOnceAndTheNextSaveWritesANewFile) {
  UserFolder user;
  // The first 120 bytes end before the root element is closed, so the parser must refuse a file
  // that begins correctly.
  const std::string cutOff = readFileText(kGoldens / "Favorites.xml").substr(0, 120);
  const std::string garbage = "\x89PNG not xml at all";
  writeFile(user.favorites(), cutOff);
  writeFile(user.bookmarks(), garbage);
  // The += joins the suffix to the file name, giving Bookmarks.xml.bad; a slash would name an
  // entry inside it. As this name is taken, the damaged bookmarks have to go to .bad1.
  writeFile(fs::path(user.bookmarks()) += ".bad", "older");
  {
    CapturedLog log(kLogError, CapturedLog::StandardError::kSwallow);
    const shell::FavouritesFile favourites;
    EXPECT_TRUE(favourites.load().empty());
    VBookmarkController bookmarks;
    EXPECT_EQ(bookmarks.getBookmarkTitle(1), std::nullopt);
    const std::string text = log.text();
    EXPECT_NE(text.find("Favorite"), std::string::npos);
    EXPECT_NE(text.find("Bookmark"), std::string::npos);
    EXPECT_NE(text.find("moved to " + (fs::path(user.favorites()) += ".bad").string()), std::string::npos) << text;
    EXPECT_NE(text.find("moved to " + (fs::path(user.bookmarks()) += ".bad1").string()), std::string::npos) << text;
    // One line each (the XML layer adds the parser's own).
    std::size_t lines = 0;
    // Counts the occurrences, resuming one character after each hit. Two files were damaged, so a
    // second report for either one would make it three.
    for (std::size_t at = text.find("could not be read"); at != std::string::npos;
         at = text.find("could not be read", at + 1))
      ++lines;
    EXPECT_EQ(lines, 2U) << text;

    // The objects that met the damage do the saving, so this shows that a failed read does not
    // stop them from writing.
    ASSERT_TRUE(favourites.save({FavouriteEntry::favourite("New", "jump|n")}));
    ASSERT_TRUE(bookmarks.setBookmarkWithTag(1, "T", "C"));
  }
  // The copies set aside must hold the damaged bytes unchanged, and the older .bad must not be
  // overwritten.
  EXPECT_EQ(readFileText(fs::path(user.favorites()) += ".bad"), cutOff);
  EXPECT_EQ(readFileText(fs::path(user.bookmarks()) += ".bad"), "older");
  EXPECT_EQ(readFileText(fs::path(user.bookmarks()) += ".bad1"), garbage);
  EXPECT_EQ(treeText(shell::FavouritesFile().load()), "New -> jump|n\n");
  // A new controller has only the file to go by, so the command must have reached the disk.
  EXPECT_EQ(VBookmarkController().getBookmarkCommand(1), "C");
}

TEST(UserFiles, FailedWritesAreLoggedAndTheDataStaysForTheNextSave) {
  UserFolder user;
  // A file where the folder should be: no write can succeed, whoever runs.
  const fs::path folder = user.favorites().parent_path();
  writeFile(folder, "in the way");
  VBookmarkController bookmarks;
  const shell::FavouritesFile favourites;
  {
    CapturedLog log(kLogError, CapturedLog::StandardError::kSwallow);
    // The two calls report differently: save returns false when the write fails, while
    // setBookmarkWithTag returns true because the bookmark was accepted. For bookmarks the failed
    // write shows only in the log.
    EXPECT_FALSE(favourites.save(goldenTree()));
    EXPECT_TRUE(bookmarks.setBookmarkWithTag(2, "Two", "jump|2"));
    EXPECT_NE(log.text().find("Could not write " + user.favorites().string()), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("Could not write " + user.bookmarks().string()), std::string::npos) << log.text();
  }
  // The title is still held in memory although no file could be written.
  EXPECT_EQ(bookmarks.getBookmarkTitle(2), "Two");
  // Once the blocking file is gone, an explicit save writes the bookmark kept in memory without
  // its being set again.
  fs::remove(folder);
  ASSERT_TRUE(bookmarks.saveBookmarkFile());
  EXPECT_EQ(VBookmarkController().getBookmarkTitle(2), "Two");
}

TEST(BookmarksFile, WritesTheGoldenFormByteForByte) {
  UserFolder user;
  VBookmarkController bookmarks;
  EXPECT_EQ(bookmarks.path(), user.bookmarks());
  // No save is called here: each accepted bookmark is written at once, so the comparison below
  // sees the file after the third call.
  ASSERT_TRUE(bookmarks.setBookmarkWithTag(9, "Ruth & Naomi", "jump|resource=KJV|ref=Ruth 1:16"));
  ASSERT_TRUE(bookmarks.setBookmarkWithTag(1, "KJV: John 3:16", "jump|resource=KJV|ref=John 3:16"));
  ASSERT_TRUE(bookmarks.setBookmarkWithTag(5, "Psalm 23 \"Shepherd\"", "jump|resource=KJV|ref=Ps 23&x<y"));
  EXPECT_EQ(readFileText(user.bookmarks()), readFileText(kGoldens / "Bookmarks.xml"));
  // Reads the escaped title and command back from the file, since this controller was never given
  // them.
  const VBookmarkController reread;
  EXPECT_EQ(reread.getBookmarkTitle(5), "Psalm 23 \"Shepherd\"");
  EXPECT_EQ(reread.getBookmarkCommand(5), "jump|resource=KJV|ref=Ps 23&x<y");
}

TEST(BookmarksFile, KeysAreReadByTheirSlotNumber) {
  // Puts the command before the title; the table's last row spells its keys out to try the other
  // order and a missing command.
  const auto key = [](const char* name, const char* title) {
    return std::string("<key name=\"") + name + "\"><value name=\"Command\">c</value><value name=\"Title\">" +
           title + "</value></key>";
  };
  // Keys, and the titles of the filled bookmarks by number.
  const std::vector<std::pair<std::string, std::vector<std::pair<int, std::string>>>> table = {
      {"", {}},  // only the Favorites key: nine empty slots
      {key("Bookmark0", "one") + key("Bookmark8", "nine"), {{1, "one"}, {9, "nine"}}},
      {key("Bookmark9", "x") + key("Bookmark-1", "y") + key("Bookmark", "bare"), {{1, "bare"}}},
      {key("Bookmark 3", "blank") + key("Bookmark4x", "digits then letters") + key("Bookmarks", "none"),
       {{1, "none"}, {4, "blank"}, {5, "digits then letters"}}},
      {key("Bookmark2", "first") + key("Bookmark2", "later"), {{3, "later"}}},
      {key("Other", "x") + key("bookmark1", "case"), {}},
      // Title first reads the same; a key short of one leaves its slot empty.
      {"<key name=\"Bookmark1\"><value name=\"Title\"> T </value><value name=\"Command\">C</value></key>"
       "<key name=\"Bookmark2\"><value name=\"Title\">only</value></key>",
       {{2, "T"}}},
  };
  for (const auto& [keys, titles] : table) {
    SCOPED_TRACE(keys);
    const std::optional<shell::BookmarkSlots> slots = shell::readBookmarks(
        "<preferences><key name=\"Favorites\"><value name=\"Version\">1</value></key>" + keys + "</preferences>");
    ASSERT_TRUE(slots);
    std::vector<std::pair<int, std::string>> filled;
    // Tags run from 1 to 9 and the slots from 0 to 8. The number in a key is the slot, so
    // Bookmark8 has tag 9 and "Bookmark 3" tag 4, while a key without digits falls to slot 0, tag
    // 1. Bookmark9 and Bookmark-1 lie outside and are dropped.
    for (int tag = 1; tag <= 9; ++tag)
      if (const auto& slot = (*slots)[static_cast<std::size_t>(tag - 1)]) filled.emplace_back(tag, slot->title);
    EXPECT_EQ(filled, titles);
  }
  // Unclosed XML gives no slots at all, unlike well-formed XML whose keys fit no slot, which gives
  // nine empty ones.
  EXPECT_FALSE(shell::readBookmarks("<preferences><key name=\"Bookmark1\">"));
}

TEST(BookmarksFile, RefusedCallsChangeNothingAndClearAllLeavesOnlyTheFavoritesKey) {
  UserFolder user;
  VBookmarkController bookmarks;
  ASSERT_TRUE(bookmarks.setBookmarkWithTag(3, "Three", "jump|3"));
  const std::string before = readFileText(user.bookmarks());
  // Tag 3 is stored under Bookmark2, as the keys count from 0, and the command is written before
  // the title.
  EXPECT_NE(before.find("<key name=\"Bookmark2\"><value name=\"Command\">jump|3</value><value name=\"Title\">Three"),
            std::string::npos);
  struct Case {
    int tag;
    std::optional<std::string> title, command;
    const char* message;
  };
  const Case refused[] = {
      {10, "T", "C", "Invalid parameter not satisfying: bookmarkTag > 0 && bookmarkTag < 10"},
      {0, "T", "C", "Invalid parameter not satisfying: bookmarkTag > 0 && bookmarkTag < 10"},
      {3, "T", std::nullopt,
       "Invalid parameter not satisfying: (bookmarkTitle && bookmarkCommand) || (!bookmarkTitle && !bookmarkCommand)"},
      {3, std::nullopt, "C",
       "Invalid parameter not satisfying: (bookmarkTitle && bookmarkCommand) || (!bookmarkTitle && !bookmarkCommand)"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.tag);
    CapturedLog log(kLogError, CapturedLog::StandardError::kSwallow);
    // The cases with tag 3 aim at the filled slot, so a call that stored one half before refusing
    // would show in the title or in the file below.
    EXPECT_FALSE(bookmarks.setBookmarkWithTag(c.tag, c.title, c.command));
    EXPECT_NE(log.text().find(c.message), std::string::npos) << log.text();
    EXPECT_EQ(bookmarks.getBookmarkTitle(3), "Three");
    EXPECT_EQ(readFileText(user.bookmarks()), before);
  }
  bookmarks.clearBookmark(3);
  // For an empty slot bookmarkTitle gives an empty string, where getBookmarkTitle gives nullopt,
  // as the last line of this test shows.
  EXPECT_EQ(bookmarks.bookmarkTitle(3), "");
  ASSERT_TRUE(bookmarks.setBookmarkWithTag(7, "Seven", "jump|7"));
  bookmarks.clearAll();
  // clearAll writes the file itself, and the key with the version stays although no bookmark is
  // left.
  EXPECT_EQ(readFileText(user.bookmarks()),
            "<preferences><key name=\"Favorites\"><value name=\"Version\">1</value></key></preferences>");
  EXPECT_EQ(VBookmarkController().getBookmarkTitle(7), std::nullopt);
}

}  // namespace
