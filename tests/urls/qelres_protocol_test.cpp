/*
 * Drives serveUri with qelres URLs made by formatQelresUrl and checks the error codes, bytes,
 * types and log lines that come back. The fixture writes a library under a temporary home and
 * catalogues its resource file in sources; a test that needs another file writes it and adds its
 * path to sources.resources before it asks. The log is captured from just before each request, at
 * a level the test picks, so the expected lines depend on that level. The last test goes without a
 * library, since no URL in it should get as far as a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "shell/urls/url_forms.h"
#include "shell/urls/url_handlers.h"
#include "support/byte_writer.h"
#include "support/expanded_writer.h"
#include "support/files.h"
#include "support/log_lines.h"
#include "support/picture_stream_writer.h"
#include "urls/url_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace test = vestamar::test;
using shell::urls::formatQelresUrl;
using shell::urls::serveUri;

// A row that expects a refusal leaves bytes and type empty, as the loop compares them only when
// the answer is ok.
struct QelresCase {
  const char* name;
  // Writes a file of its own when set, and names it; else the library's resource.
  std::function<fs::path(const fs::path& folder)> writeResource;
  std::string entry;
  int errorCode;
  std::vector<std::uint8_t> bytes;  // compared when the answer is content
  const char* type;
  // $PATH and $ENTRY stand for the row's file and entry and are filled in by the loop. Null means
  // that the log must stay empty, not that it goes unchecked.
  const char* logLine;  // the one error line, or none
};

class QelresProtocol : public ::testing::Test, protected url_testing::UrlLibraryFixture {};

TEST_F(QelresProtocol, ServesContainerEntriesAndBagPicturesAndRefusesBrokenBags) {
  const std::vector<std::uint8_t> picture = test::smallPng(3, 3);
  const std::string longName(256, 'x');
  // The returned function outlives this call, so it keeps kind by value. The kind's number goes
  // into the file name, which keeps the files of different rows apart.
  const auto broken = [](test::BrokenBag kind) {
    return [kind](const fs::path& folder) {
      const fs::path path = folder / ("Broken" + std::to_string(static_cast<int>(kind)) + ".qelhvr");
      test::writeBagResource(path, test::brokenBag(kind));
      return path;
    };
  };
  const char* kOverrunLine =
      "ERROR QelresURLProtocol: VQelresURLProtocol: Resource at $PATH encountered overrun error when loading "
      "bagfile: $ENTRY";
  const QelresCase cases[] = {
      {"a container entry byte for byte", nullptr, "cover.png", 0, library.cover, "image/png", nullptr},
      {"a bag picture, expanded", nullptr, "Map.png", 0, library.map, "image/png", nullptr},
      {"a bag picture whatever the letter case", nullptr, "mAP.PNG", 0, library.map, "image/png", nullptr},
      {"a picture named .HSG loses 12 bytes", nullptr, "CHART.HSG", 0,
       std::vector<std::uint8_t>(library.chartHsg.begin() + 12, library.chartHsg.end()), "image/png", nullptr},
      {"an unknown entry", nullptr, "missing.png", web::kResourceUnavailable, {}, "",
       "ERROR QelresURLProtocol: VQelresURLProtocol: Resource at $PATH does not have entry missing.png"},
      {"a directory count past the chunk", broken(test::BrokenBag::kCountPastChunk),
       test::brokenBagEntry(test::BrokenBag::kCountPastChunk), web::kResourceUnavailable, {}, "", kOverrunLine},
      {"a directory count of 65536", broken(test::BrokenBag::kCount65536),
       test::brokenBagEntry(test::BrokenBag::kCount65536), web::kResourceUnavailable, {}, "", kOverrunLine},
      {"a name filling its field matches within it",
       [&](const fs::path& folder) {
         // The same bag as in the next row, asked for by its full name of 256 letters: here the
         // picture comes back, there the lookup fails. The file has a name of its own so that the
         // two rows do not share one.
         const fs::path path = folder / "Full.qelhvr";
         test::writeBagResource(path, test::brokenBag(test::BrokenBag::kNameWithoutNul));
         return path;
       },
       longName, 0, picture, "image/png", nullptr},
      {"a name without its NUL does not read on into the next bytes", broken(test::BrokenBag::kNameWithoutNul),
       test::brokenBagEntry(test::BrokenBag::kNameWithoutNul), web::kResourceUnavailable, {}, "",
       "ERROR QelresURLProtocol: VQelresURLProtocol: Resource at $PATH does not have entry $ENTRY"},
      {"a .hsg picture shorter than its header", broken(test::BrokenBag::kShortHsg),
       test::brokenBagEntry(test::BrokenBag::kShortHsg), web::kResourceUnavailable, {}, "", kOverrunLine},
      {"a bag of an unknown version",
       [&](const fs::path& folder) {
         const fs::path path = folder / "Version.qelhvr";
         // v.png is in the bag under just this name, so the expected line tells of a failed load
         // and not of a missing entry.
         test::writeBagResource(path, test::bagChunk({{"v.png", {}, test::writeBlockExpanded(picture, 512, 2)}}));
         return path;
       },
       "v.png", web::kResourceUnavailable, {}, "",
       "ERROR QelresURLProtocol: VQelresURLProtocol: Resource at $PATH encountered BagfileLoadingError using "
       "StCompFile"},
      {"a title without a bag",
       [&](const fs::path& folder) {
         const fs::path path = folder / "NoBag.qelhvr";
         test::writeBagResource(path, test::ChunkSpec("misc", "", {0, 0}));
         return path;
       },
       "a.png", web::kResourceUnavailable, {}, "",
       "ERROR QelresURLProtocol: VQelresURLProtocol: Resource at $PATH does not have entry a.png"},
  };
  for (const QelresCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path path = library.resource;
    if (c.writeResource) {
      path = c.writeResource(home.root() / "more");
      // Must come before the request: an uncatalogued path is answered with kFileDoesNotExist,
      // whatever the file holds.
      sources.resources.push_back(path.string());
    }
    // Level 1 keeps error lines but not the line about opening a resource, which needs level 2, so
    // a served row expects an empty log.
    test::CapturedLog log(1);
    const web::Response answer = serveUri(formatQelresUrl(path.string(), c.entry), sources);
    EXPECT_EQ(c.errorCode, answer.errorCode);
    if (answer.ok()) {
      EXPECT_EQ(c.bytes, answer.bytes);
      EXPECT_EQ(c.type, answer.mimeType);
    }
    std::vector<std::string> expected;
    if (c.logLine) {
      std::string line = c.logLine;
      // Needs $PATH in every non-null logLine: without it find gives npos and replace throws
      // std::out_of_range. $ENTRY is optional, hence the test on the next line.
      line.replace(line.find("$PATH"), 5, path.string());
      if (const std::size_t at = line.find("$ENTRY"); at != std::string::npos) line.replace(at, 6, c.entry);
      expected.push_back(line);
    }
    EXPECT_EQ(expected, test::logLines(log));
  }
}

TEST_F(QelresProtocol, OpensOnlyCataloguedResourceFiles) {
  const fs::path copy = home.root() / "elsewhere" / "Sample.qelhvr";
  fs::create_directories(copy.parent_path());
  fs::copy_file(library.resource, copy);
  // A folder link inside the library that leads out of it.
  fs::create_directory_symlink(copy.parent_path(), library.resource.parent_path() / "out");
  const fs::path removed = home.root() / "lib" / "Resources" / "Gone.qelhvr";
  fs::copy_file(library.resource, removed);
  // Catalogued first and deleted after, so the path passes the catalogue but has no file behind
  // it.
  sources.resources.push_back(removed.string());
  fs::remove(removed);

  const std::string refused[] = {
      "/etc/passwd",
      copy.string(),
      (library.resource.parent_path() / "out" / "Sample.qelhvr").string(),
      removed.string(),
  };
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    test::CapturedLog log(1);
    EXPECT_EQ(web::kFileDoesNotExist, serveUri(formatQelresUrl(path, "cover.png"), sources).errorCode);
    EXPECT_EQ(std::vector<std::string>{"ERROR QelresURLProtocol: VQelresURLProtocol: Cannot locate resource: " + path},
              test::logLines(log));
  }
  // The catalogued file through another spelling of its path is the same file.
  const std::string roundabout = (library.resource.parent_path() / ".." / "Resources" / "Sample.qelhvr").string();
  // This spelling contains "..", so it differs as text from the catalogued path, and a plain
  // string comparison would refuse it. It counts on the library keeping the file as
  // Resources/Sample.qelhvr.
  EXPECT_EQ(library.cover, serveUri(formatQelresUrl(roundabout, "cover.png"), sources).bytes);
}

// SAMPLE lands in the URL's authority and /cover.png in its path; the logged name is the two
// joined.
TEST_F(QelresProtocol, TheEngineFormWithAnIdIsNotServed) {
  test::CapturedLog log(1);
  EXPECT_EQ(web::kFileDoesNotExist, serveUri("qelres://SAMPLE/cover.png", sources).errorCode);
  EXPECT_EQ(std::vector<std::string>{"ERROR QelresURLProtocol: VQelresURLProtocol: Cannot locate resource: SAMPLE/cover.png"},
            test::logLines(log));
}

TEST_F(QelresProtocol, OpeningIsLoggedOnlyFromLogLevelTwo) {
  const std::string url = formatQelresUrl(library.resource.string(), "cover.png");
  for (int level : {0, 1, 2}) {
    SCOPED_TRACE(level);
    test::CapturedLog log(level);
    ASSERT_TRUE(serveUri(url, sources).ok());
    std::vector<std::string> expected;
    if (level >= 2)
      expected.push_back("INFO QelresURLProtocol: Opening resource for qelres URL protocol: " + library.resource.string());
    EXPECT_EQ(expected, test::logLines(log));
  }
  // A missing entry logs an error at level 1; at level 0 even that is dropped, while the error
  // code is still returned.
  test::CapturedLog silent(0);
  EXPECT_EQ(web::kResourceUnavailable, serveUri(formatQelresUrl(library.resource.string(), "none"), sources).errorCode);
  EXPECT_TRUE(test::logLines(silent).empty());
}

TEST(UrlServer, MalformedUrlsAnswerFileDoesNotExistWithALine) {
  url_testing::FixtureSources sources;
  for (const char* url : {"qelres:///a%zz?b", "vshell:///a%FF.html", "vtxtimg://%", "nothing", "http://example.com/"}) {
    SCOPED_TRACE(url);
    test::CapturedLog log(1);
    EXPECT_EQ(web::kFileDoesNotExist, serveUri(url, sources).errorCode);
    EXPECT_EQ(1u, test::logLines(log).size());
  }
}

}  // namespace
