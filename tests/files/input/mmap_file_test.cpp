/*
 * Writes small files into a temporary home directory, opens them through MmapFile and checks what
 * is read back, which errors come out and what the process still holds afterwards. Beyond return
 * values, the tests look at the process itself: descriptor counts come from /proc/self/fd and live
 * mappings from /proc/self/maps, so they depend on Linux. Block sizes derive from the page size
 * reported at run time, so the item counts adapt to it. The fixture owns the directory, and each
 * test makes the files it needs there.
 */
#include "files/input/mmap_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/byte_writer.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;
using input::MmapFile;
using vestamar::test::writeFile;

namespace {

// The size test must come first: without it the subtraction would wrap for a text shorter than the
// ending, and compare would throw std::out_of_range.
bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The count includes the descriptor that the directory iteration itself holds open. That extra one
// is there on every call, so only a comparison of two counts means anything, not the number alone.
size_t openDescriptors() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// The mappings of path in this process, as "start-end offset".
std::vector<std::string> mappingsOf(const fs::path& path) {
  std::vector<std::string> found;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    // The leading space makes the whole last field match, so a longer path that merely ends in the
    // same characters is not counted.
    if (!endsWith(line, " " + path.string())) continue;
    std::istringstream fields(line);
    std::string range, permissions, offset;
    fields >> range >> permissions >> offset;
    // Address range and offset together identify a mapping: a remap to another place or another
    // part of the file changes the string.
    found.push_back(range + " " + offset);
  }
  return found;
}

class MmapFileTest : public ::testing::Test {
 protected:
  fs::path path(const char* name) const { return home_.root() / name; }
  vestamar::test::TempHome home_;
};

TEST_F(MmapFileTest, ThreeByteFileIsTooSmall) {
  writeFile(path("small"), "abc");
  // Taken after the file is written, so the closing comparison shows only what the failed
  // constructor left open.
  size_t before = openDescriptors();
  try {
    MmapFile file(path("small").c_str());
    FAIL() << "opened";
  } catch (const MmapFile::FileSizeError& e) {
    EXPECT_EQ(e.path(), path("small").string());
    EXPECT_EQ(e.size(), 3u);
    std::string what = e.what();
    // rfind with start position 0 can match only at the very beginning, which makes this a prefix
    // test.
    EXPECT_EQ(what.rfind("[", 0), 0u) << what;
    EXPECT_NE(what.find("mmap_file.cpp:"), std::string::npos) << what;
    EXPECT_TRUE(endsWith(what, "] Assertion 'st.st_size >= 4' failed")) << what;
  }
  EXPECT_EQ(openDescriptors(), before);
}

TEST_F(MmapFileTest, MissingFileIsAFileSystemErrorAndIsLogged) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  std::string missing = path("missing.vsf").string();
  try {
    MmapFile file(missing.c_str());
    FAIL() << "opened";
  } catch (const io::FileSysError& e) {
    EXPECT_EQ(e.path(), missing);
    EXPECT_EQ(e.error(), ENOENT);
    EXPECT_FALSE(e.systemText().empty());
    EXPECT_TRUE(endsWith(e.what(), "] Assertion 'fd != -1' failed")) << e.what();
  }

  const std::string text = log.text();
  ASSERT_FALSE(text.empty());
  // Keeps the first line with its newline, since the expected text ends in one; later log lines do
  // not matter. If there is no newline, npos + 1 wraps to 0 and the line is empty, so the check
  // fails.
  const std::string line = text.substr(0, text.find('\n') + 1);
  std::string expected = "MmapFile  Failed to open resource file " + missing + " (error 2)\n";
  EXPECT_TRUE(endsWith(line, expected)) << line;
}

TEST_F(MmapFileTest, OnlyRegularFilesOpen) {
  fs::create_directories(path("folder"));
  // A pipe with no writer would block an ordinary read-only open forever, so this case also shows
  // that opening returns at all.
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
  size_t before = openDescriptors();
  // The two kinds are told apart by error code: EISDIR for a directory, EINVAL for the pipe. The
  // descriptor count after the loop covers both failures together.
  const std::pair<const char*, int> cases[] = {{"folder", EISDIR}, {"pipe", EINVAL}};
  for (const auto& [name, error] : cases) {
    SCOPED_TRACE(name);
    try {
      MmapFile file(path(name).c_str());
      FAIL() << "opened";
    } catch (const io::FileSysError& e) {
      EXPECT_EQ(e.error(), error);
    }
  }
  EXPECT_EQ(openDescriptors(), before);
}

TEST_F(MmapFileTest, FourByteFileOpensWithOneBlock) {
  // Four bytes is the smallest accepted size. Read little-endian, 1, 0, 0, 0x80 gives 0x80000001,
  // so both the lowest and the highest bit are checked.
  writeFile(path("four"), std::vector<std::uint8_t>{1, 0, 0, 0x80});
  MmapFile file(path("four").c_str());
  EXPECT_TRUE(file.isOpen());
  EXPECT_EQ(file.length(), 4u);
  // With no block count given, a block is 32 pages, for example 131072 bytes with 4096-byte pages.
  EXPECT_EQ(file.blockSize(), static_cast<io::offset_t>(sysconf(_SC_PAGESIZE)) * 32);
  std::uint32_t v;
  file.readUInt32s(&v, 1);
  EXPECT_EQ(v, 0x80000001u);
  EXPECT_EQ(file.loadedBlock(), 0u);
  EXPECT_THROW(file.readBytes(&v, 1), io::OverrunError);
}

TEST_F(MmapFileTest, ReadsAcrossMappedBlocks) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  vestamar::test::ByteWriter w;
  // Three pages of items plus five more. With 4096-byte pages that is 3077 items or 12308 bytes,
  // so the last 20 bytes fall in block 3.
  for (std::uint32_t i = 0; i < page * 3 / 4 + 5; ++i) w.u32(i);
  writeFile(path("blocks"), w.data());

  MmapFile file(path("blocks").c_str(), 1);
  ASSERT_EQ(file.blockSize(), page);
  // Sequential items cross every block boundary on the way.
  for (std::uint32_t i = 0; i < page * 3 / 4 + 5; ++i) {
    std::uint32_t v;
    file.readUInt32s(&v, 1);
    ASSERT_EQ(v, i);
  }
  EXPECT_TRUE(file.atEnd());
  EXPECT_EQ(file.loadedBlock(), 3u);

  // A read that straddles two blocks.
  file.seek(static_cast<io::offset_t>(page - 2));
  std::uint32_t pair[2];
  // Starts two bytes before the boundary, so pair[0] takes its low half from block 0 and its high
  // half from block 1. With 4096-byte pages the neighbours are items 1023 and 1024, which gives
  // 0x04000000. The same bytes are then read as whole items to build the expected value.
  file.readUInt16s(reinterpret_cast<std::uint16_t*>(pair), 4);
  std::uint32_t expected[2];
  file.seek(static_cast<io::offset_t>(page - 4));
  file.readUInt32s(expected, 2);
  EXPECT_EQ(pair[0], (expected[0] >> 16) | (expected[1] << 16));
}

// Reading that jumps between blocks, as an index and the text it points into
// do, maps the file once and unmaps it only when the file closes.
TEST_F(MmapFileTest, JumpsBetweenBlocksKeepOneMappingOfTheWholeFile) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const std::uint32_t count = static_cast<std::uint32_t>(page * 8 / 4);
  vestamar::test::ByteWriter w;
  for (std::uint32_t i = 0; i < count; ++i) w.u32(i);
  writeFile(path("jumps"), w.data());

  auto file = std::make_unique<MmapFile>(path("jumps").c_str(), 1);
  std::vector<std::string> first;
  // Goes forward and backward and returns to blocks 0 and 5, so a block that was left earlier must
  // be readable again without a new mapping.
  for (std::uint32_t block : {0u, 5u, 1u, 7u, 0u, 5u}) {
    // The fourth item of the block. With 4096-byte pages, block 5 gives item 5123 at byte 20492,
    // and the item's value equals its index.
    const std::uint32_t item = block * static_cast<std::uint32_t>(page / 4) + 3;
    file->seek(item * 4);
    std::uint32_t v = 0;
    file->readUInt32s(&v, 1);
    ASSERT_EQ(v, item);
    EXPECT_EQ(file->loadedBlock(), block);
    const auto now = mappingsOf(path("jumps"));
    ASSERT_EQ(now.size(), 1u) << "after block " << block;
    if (first.empty()) first = now;
    EXPECT_EQ(now, first) << "remapped for block " << block;
  }
  file->close();
  EXPECT_TRUE(mappingsOf(path("jumps")).empty());
}

TEST_F(MmapFileTest, ClosedFileAndReopening) {
  MmapFile closed;
  EXPECT_FALSE(closed.isOpen());
  EXPECT_EQ(closed.length(), 0u);
  EXPECT_FALSE(closed.good());
  EXPECT_NO_THROW(closed.close());

  writeFile(path("a"), "AAAAAAAA");
  writeFile(path("b"), "BBBB");
  size_t before = openDescriptors();
  MmapFile file;
  file.open(path("a").string());
  char c;
  file.readBytes(&c, 1);
  EXPECT_EQ(c, 'A');
  // Opens over a file that is still open. Length and position must restart for the new file, and
  // the descriptor count at the end shows that neither file stayed open.
  file.open(path("b").string());
  EXPECT_EQ(file.length(), 4u);
  EXPECT_EQ(file.position(), 0u);
  file.readBytes(&c, 1);
  EXPECT_EQ(c, 'B');
  file.close();
  EXPECT_EQ(file.length(), 0u);
  EXPECT_THROW(file.readBytes(&c, 1), io::OverrunError);
  EXPECT_EQ(openDescriptors(), before);
}

// A small file is read whole rather than mapped; one that shrinks after it
// was opened fails with an error where a mapping would fault.
TEST_F(MmapFileTest, SmallFileReadWholeAndOneThatShrinksFails) {
  vestamar::test::ByteWriter w;
  for (std::uint32_t i = 0; i < 1000; ++i) w.u32(i * 7);
  writeFile(path("small"), w.data());
  {
    MmapFile file(path("small").c_str());
    // Item 100 lies at byte 400 and holds 100 * 7.
    file.seek(400);
    std::uint32_t v;
    file.readUInt32s(&v, 1);
    EXPECT_EQ(v, 100u * 7);
  }
  MmapFile file(path("small").c_str());
  // Cuts 4000 bytes down to 16 after opening but before the first read. The item asked for still
  // lies within those 16 bytes; the read fails all the same because the file no longer delivers
  // the length it had when opened.
  ASSERT_EQ(0, ::truncate(path("small").c_str(), 16));
  std::uint32_t v;
  EXPECT_THROW(file.readUInt32s(&v, 1), io::SystemError);
}

}  // namespace
