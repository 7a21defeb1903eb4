// qelfile, vshell and vtxtimg: what they serve and what they refuse.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/view/cairo/cairo_handles.h"
#include "shell/urls/page_folders.h"
#include "shell/urls/url_forms.h"
#include "shell/urls/url_handlers.h"
#include "support/efs_writer.h"
#include "support/files.h"
#include "support/golden_png.h"
#include "support/log_lines.h"
#include "support/vzcs_writer.h"
#include "urls/url_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace test = vestamar::test;
using namespace shell::urls;

// TEST_F bodies are members of a class derived from this one, so protected inheritance is enough
// for them to reach the fixture's library, home and sources.
class LibraryFiles : public ::testing::Test, protected url_testing::UrlLibraryFixture {};

TEST_F(LibraryFiles, DataFileEntriesComeBackWholeAndOtherFilesAnswerEmptySilently) {
  const fs::path root = library.dataRoot;
  test::writeFile(root / "Other" / "NotPacked.qeldata", std::string_view("VEFS but not packed at all"));
  // Well packed, but what comes out is 100 letters and no volume, so this case gets past the
  // unpacking and fails one step later than the file before it.
  test::writeFile(root / "Other" / "PackedText.qeldata", test::writeVzcs(std::vector<std::uint8_t>(100, 'x')));
  struct Case {
    const char* name;
    fs::path file;
    std::string entry;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"an entry of a packed volume", library.dataFile, "logo.png", library.logo},
      {"an unknown entry", library.dataFile, "missing.png", {}},
      {"a file of another signature", root / "Other" / "NotPacked.qeldata", "logo.png", {}},
      {"packed content that is no volume", root / "Other" / "PackedText.qeldata", "logo.png", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::CapturedLog log(3);
    const web::Response answer = serveUri(formatQelfileUrl(c.file.string(), c.entry), sources);
    // An entry that cannot be found or read still counts as a good answer, with no bytes. Only the
    // place of a file leads to an error, as the next test shows.
    EXPECT_TRUE(answer.ok());
    EXPECT_EQ(c.bytes, answer.bytes);
    EXPECT_TRUE(test::logLines(log).empty());
  }
  EXPECT_EQ("image/png", serveUri(formatQelfileUrl(library.dataFile.string(), "logo.png"), sources).mimeType);
}

TEST_F(LibraryFiles, DataFilesOutsideTheDataRootsAreRefused) {
  const fs::path outside = home.root() / "outside" / "Logo.qeldata";
  fs::create_directories(outside.parent_path());
  fs::copy_file(library.dataFile, outside);
  // Makes a path that reads as if it were inside the data root while the file it leads to is
  // outside, so comparing path names alone would let it through.
  fs::create_directory_symlink(outside.parent_path(), library.dataRoot / "link");
  for (const fs::path& file : {fs::path("/etc/passwd"), outside, library.dataRoot / "link" / "Logo.qeldata",
                               library.resource}) {
    SCOPED_TRACE(file);
    test::CapturedLog log(1);
    // The copy has the same bytes as the data file served above, so it is refused for where it
    // lies and not for what it holds.
    EXPECT_EQ(web::kFileDoesNotExist, serveUri(formatQelfileUrl(file.string(), "logo.png"), sources).errorCode);
    // The message gives the path as it was asked for; for the linked file that is the name with
    // the link in it, not its target.
    EXPECT_EQ(std::vector<std::string>{"ERROR QelfileURLProtocol: VQelfileURLProtocol: Refused a file outside the "
                                       "library's data folders: " + file.string()},
              test::logLines(log));
  }
}

TEST_F(LibraryFiles, PagesComeFromTheirFoldersWithTheirTypes) {
  struct Case {
    const char* path;
    fs::path file;
    const char* type;
  };
  const fs::path system = library.systemData;
  const Case cases[] = {
      {"Reports/Test.html", system / "Shell/Reports/Test.html", "text/html"},
      {"Kit/ui.js", system / "Shell/Kit/ui.js", "text/javascript"},
      {"Kit/style.css", system / "Shell/Kit/style.css", "text/css"},
      {"Home%20Page/Home.html", system / "Home Page/Home.html", "text/html"},
      {"Substitute%20Resource%20Views/Swap.html", system / "Substitute Resource Views/Swap.html", "text/html"},
      {"BibleTools/Morph/Picker.html", system / "BibleTools/Morph/Picker.html", "text/html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The first three paths are looked up below Shell, the others below the system data folder
    // itself. The %20 in a path has to be decoded before the folder name can match.
    const web::Response answer = serveUri(std::string("vshell:///") + c.path, sources);
    ASSERT_TRUE(answer.ok());
    EXPECT_EQ(test::readFileBytes(c.file), answer.bytes);
    EXPECT_EQ(c.type, answer.mimeType);
  }
}

TEST_F(LibraryFiles, PathsLeavingThePageFoldersAreRefused) {
  const fs::path system = library.systemData;
  // The link's target is inside the system data but outside the page folders, so being somewhere
  // below the system data is not enough to be served.
  fs::create_directory_symlink(system / "Splash", system / "Shell" / "Pictures");
  fs::create_symlink("/etc/passwd", system / "Shell" / "passwd.html");
  const char* refused[] = {
      "vshell:///../Splash/Splash.png",       // ".." out of Shell
      "vshell:///Reports/../../Splash/Splash.png",
      "vshell:////etc/passwd",                // an absolute path
      "vshell:///Pictures/Splash.png",        // a folder link out of Shell
      "vshell:///passwd.html",                // a file link out of Shell
      "vshell:///Reports",                    // a folder
      "vshell:///Splash/Splash.png",          // system data outside the page folders
      "vshell:///StringTable.xml",            // the shell's own table
      "vshell:///Home%20Page/../Splash/Splash.png",
      "vshell:///Reports/Missing.html",
      "vshell://host/Reports/Test.html",
  };
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    test::CapturedLog log(1);
    // A missing page and a forbidden one give the same error code.
    EXPECT_EQ(web::kFileDoesNotExist, serveUri(url, sources).errorCode);
    EXPECT_EQ(1u, test::logLines(log).size());
  }
}

// Both kinds of folder share one space of vshell paths. A folder in Shell with the name of another
// page folder would make a path such as "Home%20Page/Home.html" mean two files.
TEST(ShippedPages, TheShellFolderHoldsNoFolderNamedLikeAnotherPageFolder) {
  const fs::path shell = fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / ".." / "data" / kShellFolder;
  // Checked first, because with a wrong path nothing would exist below it and the loop would pass
  // without testing anything.
  ASSERT_TRUE(fs::is_directory(shell));
  for (const char* folder : kOtherPageFolders) EXPECT_FALSE(fs::exists(shell / folder)) << folder;
}

// The fonts the golden picture was drawn with, whatever else the machine
// has; set before anything in the program asks fontconfig.
const bool kTestFonts = [] {
  // Runs while the globals of this file are initialized, ahead of the tests; the final 1 replaces
  // a value already in the environment.
  setenv("FONTCONFIG_FILE", VESTAMAR_TEST_DATA_DIR "/fonts/fonts.conf", 1);
  return true;
}();

// Decodes from memory through cairo's stream reader. A failure comes back as a surface with an
// error status, so callers check the status before they use it.
platform::detail::CairoSurface decodePng(const std::vector<std::uint8_t>& png) {
  struct Reader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
  } reader{&png};
  return platform::detail::CairoSurface(cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* data, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        // A request that goes past the end is an error, not a short read, so a PNG that was cut
        // off does not decode.
        if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
        std::copy_n(r->bytes->data() + r->at, length, data);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
      },
      &reader));
}

struct PngSize {
  int width = 0;
  int height = 0;
};

PngSize sizeOf(const std::vector<std::uint8_t>& png) {
  const platform::detail::CairoSurface surface = decodePng(png);
  // Bytes that do not decode give 0 by 0, which then fails the lower bounds in the test.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
  return {cairo_image_surface_get_width(surface.get()), cairo_image_surface_get_height(surface.get())};
}

TEST(TextImages, AWordIsOneLineWideAndAsHighAsItIsLong) {
  const web::Response word = serveUri(formatTextImageUrl("John"), url_testing::FixtureSources{});
  ASSERT_TRUE(word.ok());
  EXPECT_EQ("image/png", word.mimeType);
  const PngSize size = sizeOf(word.bytes);
  // One line of 11-pixel text is some 12 to 16 pixels high; "John" some 20 to
  // 30 pixels long.
  EXPECT_GE(size.width, 11);
  EXPECT_LE(size.width, 18);
  EXPECT_GE(size.height, 18);
  EXPECT_LE(size.height, 32);
  const PngSize longer = sizeOf(serveUri(formatTextImageUrl("John John"), url_testing::FixtureSources{}).bytes);
  // The text runs along the height, so a longer text makes the picture higher and leaves its
  // width, the thickness of one line, as it was.
  EXPECT_EQ(size.width, longer.width);
  EXPECT_GT(longer.height, 2 * size.height);
}

TEST(TextImages, TwoWordsMatchTheirGoldenPicture) {
  const web::Response answer = serveUri(formatTextImageUrl("Romans 8"), url_testing::FixtureSources{});
  ASSERT_TRUE(answer.ok());
  const fs::path golden = fs::path(VESTAMAR_TEST_DATA_DIR) / "urls" / "Romans8.png";
  const platform::detail::CairoSurface got = decodePng(answer.bytes);
  ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(got.get()));
  // Compared pixel by pixel within a small tolerance, transparency included:
  // the text is ours, its antialiasing the font library's.
  EXPECT_EQ("", test::GoldenPngMismatch(golden, got.get(), {.channel = 24, .oneIn = 100, .premultiplied = true}));
  int inked = 0;
  const int width = cairo_image_surface_get_width(got.get());
  for (int y = 0; y < cairo_image_surface_get_height(got.get()); ++y) {
    // The stride is in bytes and may be more than four times the width, so the row's offset is
    // added before the cast to 32-bit pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(got.get()) +
                                                             y * cairo_image_surface_get_stride(got.get()));
    for (int x = 0; x < width; ++x) {
      // The alpha is in the top eight bits of each pixel, so this counts whatever is not fully
      // transparent.
      if ((row[x] >> 24) != 0) ++inked;
    }
  }
  EXPECT_GT(inked, 20);  // not a clear picture
}

TEST(TextImages, ATextTooLongForOnePictureIsRefused) {
  test::CapturedLog log(1);
  const web::Response answer = serveUri(formatTextImageUrl(std::string(6000, 'W')), url_testing::FixtureSources{});
  // The text is refused as a whole; no shortened picture is served. The log line gives its length
  // in bytes but not the text.
  EXPECT_EQ(web::kResourceUnavailable, answer.errorCode);
  EXPECT_EQ(std::vector<std::string>{"ERROR TextImageProtocol: VTextImageProtocol: Text too long for one picture "
                                     "(6000 bytes)"},
            test::logLines(log));
}

// Eight threads at once over the same files: each answer as when served alone.
TEST_F(LibraryFiles, EightThreadsServeTheSameFilesAtOnce) {
  const std::string urls[] = {
      formatQelresUrl(library.resource.string(), "cover.png"),
      formatQelresUrl(library.resource.string(), "Map.png"),
      formatQelfileUrl(library.dataFile.string(), "logo.png"),
      formatTextImageUrl("John 3"),
      "vshell:///Reports/Test.html",
  };
  std::vector<std::vector<std::uint8_t>> alone;
  // Served one after another before any thread starts, so these answers can stand as the
  // reference.
  for (const std::string& url : urls) alone.push_back(serveUri(url, sources).bytes);

  // One slot for each thread, so the counts need no lock. They are read only after the threads
  // have been joined.
  std::vector<int> mismatches(8, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The thread number is copied because the loop goes on changing it. The rest is captured by
    // reference, which holds because the joins come before any of it goes away.
    threads.emplace_back([&, t] {
      // Each thread starts at a different place in the list: thread 3 asks for 3, 4, 0, 1, 2. So
      // different handlers run at the same time, and with eight threads over five addresses some
      // also meet on the same one.
      for (int round = 0; round < 20; ++round)
        for (std::size_t i = 0; i < std::size(urls); ++i)
          if (serveUri(urls[(i + t) % std::size(urls)], sources).bytes != alone[(i + t) % std::size(urls)])
            ++mismatches[t];
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(std::vector<int>(8, 0), mismatches);
}

}  // namespace
