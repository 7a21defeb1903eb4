/*
 * Builds riff files in memory and checks how readChunkTree, Chunk and chunkRange treat them, good
 * ones and broken ones alike. Where a tree is needed, a test describes it with ChunkSpecs in a
 * ChunkFileWriter, alters header or record fields if it wants a fault, and calls build() for the
 * bytes. These reach readChunkTree through a MemFile, either by LoadedTree, which keeps bytes and
 * tree together, or by expectRefused, which wants a given exception. The path tests also tie
 * makeChunkPath to findPath, since a path made by one must be understood by the other.
 */
#include "files/riff/chunk_file.h"

#include <gtest/gtest.h>

#include <boost/ptr_container/exception.hpp>
#include <string>
#include <vector>

#include "files/input/errors.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "support/chunk_writer.h"

namespace {

using riff::makeTag;
using vestamar::test::ChunkFileWriter;
using vestamar::test::ChunkSpec;
using Bytes = std::vector<std::uint8_t>;

Bytes chunkBytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Holds a file's bytes, the MemFile over them and the tree read from it as one unit. Members are
// initialised in declaration order, so bytes must stay ahead of file and file ahead of root: file
// takes its pointer from the bytes member after the move, and root is read through file.
struct LoadedTree {
  explicit LoadedTree(Bytes data, riff::Tag form = makeTag("BIDX"))
      : bytes(std::move(data)), file(bytes.data(), bytes.size()), root(riff::readChunkTree(file, form)) {}
  Bytes bytes;
  input::MemFile<util::op::Noop> file;
  std::unique_ptr<riff::Chunk> root;
};

// An index-like file: two AIDX chunks, each with an "info" sub-chunk, and a
// STAX chunk of form "smap".
ChunkFileWriter indexFile() {
  // The order of the adds matters to the tests: "first" becomes AIDX[0] and "second" AIDX[1].
  // add() returns the stored spec, so sub-chunks are hung on the chunk already in the tree.
  ChunkFileWriter w("BIDX");
  ChunkSpec& first = w.root().add(ChunkSpec("AIDX", "", chunkBytesOf("first")));
  first.add(ChunkSpec("info", "", chunkBytesOf("info of the first")));
  ChunkSpec& second = w.root().add(ChunkSpec("AIDX", "", chunkBytesOf("second")));
  second.add(ChunkSpec("info", "", chunkBytesOf("info of the second")));
  second.add(ChunkSpec("recs", "", chunkBytesOf("records")));
  w.root().add(ChunkSpec("STAX", "smap", chunkBytesOf("scripture map")));
  return w;
}

std::string readWholeChunkFile(input::File& file) {
  // Reads length() bytes from the current position, so the file has to stand at its start.
  std::string text(file.length(), '\0');
  file.readBytes(text.data(), file.length());
  return text;
}

std::string dataOf(LoadedTree& t, const riff::Chunk& chunk) {
  input::Range range = riff::chunkRange(t.file, chunk);
  return readWholeChunkFile(range);
}

TEST(ChunkFile, ReadsTheWholeDirectory) {
  LoadedTree t(indexFile().build());
  const riff::Chunk& root = *t.root;
  EXPECT_EQ(root.tag(), makeTag("VSFF"));
  EXPECT_EQ(root.form(), makeTag("BIDX"));
  EXPECT_EQ(root.size(), 3u);
  EXPECT_EQ(root.count(makeTag("AIDX"), 0), 2u);
  EXPECT_EQ(root.count(makeTag("STAX"), makeTag("smap")), 1u);
  // Form 0 matches chunks without a form and is no wildcard, so the smap chunk is not counted
  // here.
  EXPECT_EQ(root.count(makeTag("STAX"), 0), 0u);
  EXPECT_FALSE(root.parent());

  // The third argument is a zero-based index among the matching chunks: 1 is the second AIDX, and
  // 2, one past the last, gives end().
  auto second = root.find(makeTag("AIDX"), 0, 1);
  ASSERT_NE(second, root.end());
  EXPECT_EQ(second->size(), 2u);
  EXPECT_EQ(second->parent().get(), &root);
  EXPECT_EQ(root.find(makeTag("AIDX"), 0, 2), root.end());

  // A chunk's data includes its sub-chunks' data, which follow its own bytes.
  EXPECT_EQ(dataOf(t, *second), "secondinfo of the secondrecords");
  EXPECT_EQ(dataOf(t, *second->find(makeTag("recs"), 0)), "records");
  // The data of a chunk with a form starts after the form.
  EXPECT_EQ(dataOf(t, *root.find(makeTag("STAX"), makeTag("smap"))), "scripture map");
}

TEST(ChunkFile, RiffOuterTagIsAccepted) {
  ChunkFileWriter w("LANG", "RIFF");
  w.root().add(ChunkSpec("data", "", chunkBytesOf("x")));
  LoadedTree t(w.build(), makeTag("LANG"));
  EXPECT_EQ(t.root->size(), 1u);
}

// EXPECT_THROW also accepts types derived from Error, so a base such as util::RuntimeError makes
// this a broad check and a specific type a strict one.
template <typename Error>
void expectRefused(const Bytes& data, riff::Tag form = makeTag("BIDX")) {
  input::MemFile<util::op::Noop> file(data.data(), data.size());
  EXPECT_THROW(riff::readChunkTree(file, form), Error);
}

TEST(ChunkFile, HeaderChecks) {
  expectRefused<riff::ChunkTypeMismatchError>(ChunkFileWriter("BIDX", "LIST").build());
  // The length word must match the file exactly, so one byte off in either direction is refused.
  expectRefused<riff::ChunkLengthMismatchError>(indexFile().lengthDelta(-1).build());
  expectRefused<riff::ChunkLengthMismatchError>(indexFile().lengthDelta(1).build());
  expectRefused<riff::ChunkFormMismatchError>(indexFile().build(), makeTag("LANG"));
  // A caller has to ask for a form; 0 does not mean "accept whatever is there".
  expectRefused<riff::ChunkFormMismatchError>(indexFile().build(), 0);
}

// The four header checks report the texts the rest of the system knows them by.
TEST(ChunkFile, HeaderChecksCarryTheirTexts) {
  struct Case {
    const char* fault;
    Bytes data;
    riff::Tag form;
    const char* expression;
  } cases[] = {
      {"outer tag", ChunkFileWriter("BIDX", "LIST").build(), makeTag("BIDX"), "rtag == RIFF_BEGIN || rtag == RIFF_RIFF"},
      {"length", indexFile().lengthDelta(1).build(), makeTag("BIDX"), "len + input.tell() == input.length()"},
      {"form", indexFile().build(), makeTag("LANG"), "formtag && formtag == ftag"},
      {"no form asked", indexFile().build(), 0, "formtag && formtag == ftag"},
      {"version", indexFile().version(1, 0).build(), makeTag("BIDX"), "v >= riff::Version( 1, 1 )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    input::MemFile<util::op::Noop> file(c.data.data(), c.data.size());
    try {
      riff::readChunkTree(file, c.form);
      ADD_FAILURE() << "accepted";
    } catch (const riff::Exception& e) {
      // The text is compared character by character, including the blanks inside Version( 1, 1 ).
      EXPECT_STREQ(e.expression(), c.expression);
      EXPECT_NE(std::string(e.what()).find(std::string("Assertion '") + c.expression + "' failed"), std::string::npos)
          << e.what();
    }
  }
}

TEST(ChunkFile, VersionMustBeAtLeastOnePointOne) {
  struct Case {
    std::uint16_t major, minor;
    bool accepted;
  } cases[] = {{0, 9, false}, {1, 0, false}, {1, 1, true}, {1, 7, true}, {2, 0, true}};
  // Major decides before minor: 2.0 passes although its minor is below 1, and 0.9 fails although
  // its minor is above it.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
    Bytes data = indexFile().version(c.major, c.minor, 5, 6).build();
    input::MemFile<util::op::Noop> file(data.data(), data.size());
    if (c.accepted) {
      EXPECT_NO_THROW(riff::readChunkTree(file, makeTag("BIDX")));
      continue;
    }
    try {
      riff::readChunkTree(file, makeTag("BIDX"));
      ADD_FAILURE() << "accepted";
    } catch (const riff::ChunkVersionMismatchError& e) {
      EXPECT_EQ(e.found().major, c.major);
      EXPECT_EQ(e.found().minor, c.minor);
      EXPECT_EQ(e.found().third, 5);
    }
  }
}

TEST(ChunkFile, OldStyleFileIsRefusedByAssertion) {
  // Each triple differs in one tag from PRIV, lver and "pcr ", so each of the three tags is shown
  // to set off the assertion by itself.
  for (auto [priv, lver, pcr] : {std::tuple{"LIST", "lver", "pcr "}, std::tuple{"PRIV", "vers", "pcr "},
                                  std::tuple{"PRIV", "lver", "dir "}}) {
    SCOPED_TRACE(std::string(priv) + lver + pcr);
    Bytes data = indexFile().directoryTags(priv, lver, pcr).build();
    input::MemFile<util::op::Noop> file(data.data(), data.size());
    // Handlers are tried in order, so the one for riff::Exception stands first; behind the more
    // general util::RuntimeError it could be passed over.
    try {
      riff::readChunkTree(file, makeTag("BIDX"));
      ADD_FAILURE() << "accepted";
    } catch (const riff::Exception&) {
      ADD_FAILURE() << "a chunk error instead of the assertion";
    } catch (const util::RuntimeError& e) {
      const std::string what = e.what();
      const std::string tail = "Assertion 'false' failed: old style riff tree.";
      // Just the end of what() is fixed, so other text may precede it. The size is checked first
      // because a shorter text would make the unsigned subtraction below wrap.
      ASSERT_GE(what.size(), tail.size());
      EXPECT_EQ(what.substr(what.size() - tail.size()), tail);
    }
  }
}

TEST(ChunkFile, SubRecordsStoreLengthBeforeOffset) {
  ChunkFileWriter w("BIDX");
  ChunkSpec placed("data");
  // Offset and length get different values so that swapped fields would show. The 300 filler bytes
  // added below make the file long enough to hold bytes 200 to 209; otherwise the record would be
  // refused as out of range.
  placed.offset = 200;
  placed.length = 10;
  w.root().add(placed);
  w.root().add(ChunkSpec("fill", "", Bytes(300, 0)));
  LoadedTree t(w.build());
  const riff::Chunk& chunk = *t.root->begin();
  EXPECT_EQ(chunk.offset(), 200u);
  EXPECT_EQ(chunk.length(), 10u);
}

TEST(ChunkFile, ChunkRangeStartsAfterTheForm) {
  Bytes data(200, 0);
  input::MemFile<util::op::Noop> file(data.data(), data.size());
  // The form takes the four bytes at the chunk's offset, so the data begins at 8 + 4 = 12. The
  // length does not include the form and stays 100.
  riff::Chunk withForm(makeTag("RIFF"), makeTag("BIDX"), 8, 100);
  input::Range range = riff::chunkRange(file, withForm);
  EXPECT_EQ(range.baseOffset(), 12u);
  EXPECT_EQ(range.length(), 100u);
  riff::Chunk withoutForm(makeTag("data"), 0, 8, 100);
  EXPECT_EQ(riff::chunkRange(file, withoutForm).baseOffset(), 8u);

  // The form's four bytes count: this one ends 4 bytes past the file.
  riff::Chunk tooLong(makeTag("data"), makeTag("form"), 100, 100);
  EXPECT_THROW(riff::chunkRange(file, tooLong), input::InvalidRangeError);
  // In 32 bits 0xFFFFFFFE + 4 wraps to 2, where a range of 1 byte would look valid, so the sum
  // must not be trusted after wrapping.
  riff::Chunk wrapping(makeTag("data"), makeTag("form"), 0xFFFFFFFE, 1);
  EXPECT_THROW(riff::chunkRange(file, wrapping), input::InvalidRangeError);
  // A zero length is refused as well, even though offset 8 lies inside the file.
  riff::Chunk empty(makeTag("data"), 0, 8, 0);
  EXPECT_THROW(riff::chunkRange(file, empty), input::InvalidRangeError);
}

TEST(ChunkFile, FindPath) {
  LoadedTree t(indexFile().build());
  const riff::Chunk& root = *t.root;
  const riff::Chunk& first = *root.find(makeTag("AIDX"), 0, 0);
  const riff::Chunk& second = *root.find(makeTag("AIDX"), 0, 1);
  const riff::Chunk& secondInfo = *second.find(makeTag("info"), 0);
  const riff::Chunk& stax = *root.find(makeTag("STAX"), makeTag("smap"));
  // A path is a row of steps split by backslashes, each a four-character tag with an optional form
  // and [index] in either order. A leading backslash starts at the root whatever chunk is passed;
  // otherwise the search starts at that chunk, and an empty path gives the chunk itself. A missing
  // index means 0, and [01] reads as 1. Malformed steps, unmatched chunks and an overflowing index
  // give null, not an exception.
  struct Case {
    const riff::Chunk* from;
    const char* path;
    const riff::Chunk* expected;  // null: nothing found
  } cases[] = {
      {&root, "", &root},
      {&secondInfo, "", &secondInfo},
      {&root, "\\AIDX[1]\\info", &secondInfo},
      {&secondInfo, "\\AIDX[1]\\info", &secondInfo},
      {&stax, "\\AIDX[1]\\info", &secondInfo},
      {&root, "AIDX[1]\\info", &secondInfo},
      {&root, "AIDX[1]\\info\\", &secondInfo},
      {&root, "AIDX", &first},
      {&root, "AIDX[0]", &first},
      {&root, "AIDX[01]", &second},
      {&root, "\\", &root},
      {&root, "STAXsmap", &stax},
      {&root, "STAX[0]smap", &stax},
      {&root, "STAXsmap[0]", &stax},
      {&root, "STAXxxxxsmap", &stax},  // a later form replaces an earlier one
      {&root, "STAX", nullptr},
      {&root, "AIDX[2]", nullptr},
      {&root, "AIDX[x]", nullptr},
      {&root, "AIDX[]", nullptr},
      {&root, "AIDX[1", nullptr},
      {&root, "AIDX[1]inf", nullptr},
      {&root, "AID", nullptr},
      {&root, "AIDX\\\\info", nullptr},
      {&root, "AIDX[99999999999999999999]", nullptr},
      {&first, "info", &*first.find(makeTag("info"), 0)},
      {&first, "recs", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Pointers are compared, so the result must be the very chunk in the tree, not an equal one.
    EXPECT_EQ(riff::Chunk::findPath(*c.from, c.path).get(), c.expected);
  }
}

TEST(ChunkFile, MakeChunkPath) {
  // Index 0 is left out, which fits findPath taking a missing index as 0. The form follows the tag
  // directly, before the index. A parent without a leading backslash gets one, and its trailing
  // backslash is not doubled.
  struct Case {
    const char* parent;
    const char* tag;
    const char* form;  // null: none
    std::size_t index;
    const char* expected;
  } cases[] = {
      {"", "AIDX", nullptr, 0, "\\AIDX"},
      {"\\BIDX", "AIDX", nullptr, 3, "\\BIDX\\AIDX[3]"},
      {"BIDX", "AIDX", nullptr, 0, "\\BIDX\\AIDX"},
      {"\\BIDX\\", "STAX", "smap", 12, "\\BIDX\\STAXsmap[12]"},
      {"\\", "info", nullptr, 0, "\\info"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    riff::Tag form = c.form ? makeTag(c.form[0], c.form[1], c.form[2], c.form[3]) : 0;
    EXPECT_EQ(riff::makeChunkPath(c.parent, makeTag(c.tag[0], c.tag[1], c.tag[2], c.tag[3]), form, c.index),
              c.expected);
  }
}

TEST(ChunkFile, MadePathsFindTheirChunks) {
  LoadedTree t(indexFile().build());
  // Gives \AIDX[1]\recs for the search. The first AIDX has no recs chunk, so a lost index would
  // make it fail.
  std::string path = riff::makeChunkPath(riff::makeChunkPath("", makeTag("AIDX"), 0, 1), makeTag("recs"), 0, 0);
  auto found = riff::Chunk::findPath(*t.root, path);
  ASSERT_TRUE(found);
  EXPECT_EQ(dataOf(t, *found), "records");
}

TEST(ChunkFile, AddingAChunkToItselfOrNullIsRefused) {
  riff::Chunk chunk(makeTag("AIDX"), 0, 0, 0);
  EXPECT_THROW(chunk.add(&chunk), riff::ChunkAddingSelfError);
  EXPECT_THROW(chunk.add(nullptr), boost::bad_pointer);
  // Both adds must be refused before anything is stored. A chunk on the stack that held itself
  // would also be destroyed twice.
  EXPECT_EQ(chunk.size(), 0u);
}

// Hostile directories.
TEST(ChunkFile, RecordsPlacedOutsideTheFileAreRefused) {
  ChunkFileWriter offsetPast("BIDX");
  ChunkSpec far("data", "", chunkBytesOf("x"));
  // The refusal comes from readChunkTree itself, so a caller does not get a tree holding such a
  // record.
  far.offset = 0x7FFFFFF0;
  offsetPast.root().add(far);
  expectRefused<input::InvalidRangeError>(offsetPast.build());

  ChunkFileWriter lengthPast("BIDX");
  ChunkSpec big("data", "", chunkBytesOf("x"));
  // Added to an offset of 100 in 32 bits, this length would wrap to 99 and seem to end inside the
  // file.
  big.length = 0xFFFFFFFF;
  lengthPast.root().add(big);
  expectRefused<input::InvalidRangeError>(lengthPast.build());
}

TEST(ChunkFile, CountsBeyondTheDirectoryFail) {
  ChunkFileWriter w("BIDX");
  ChunkSpec liar("AIDX");
  // Claims 65535 sub-records where none was added, so the reader runs out of bytes. The root's own
  // count gets the same treatment below.
  liar.count = 0xFFFF;
  w.root().add(liar);
  expectRefused<io::OverrunError>(w.build());

  ChunkFileWriter rootLiar("BIDX");
  rootLiar.root().count = 0xFFFF;
  expectRefused<io::OverrunError>(rootLiar.build());
}

// Builds a single line of nodes under the root and puts the data in the deepest. The pointer
// follows the reference add() returns, so each node becomes the child of the one before. The tree
// has depth + 1 levels, the root included.
ChunkFileWriter chain(std::size_t depth) {
  ChunkFileWriter w("BIDX");
  ChunkSpec* at = &w.root();
  for (std::size_t i = 0; i < depth; ++i) at = &at->add(ChunkSpec("node"));
  at->data = chunkBytesOf("leaf");
  return w;
}

TEST(ChunkFile, DirectoryDepthIsBounded) {
  // MaxTreeDepth - 1 nodes and the root make exactly MaxTreeDepth levels, which must load. The
  // path has one step for each node; its trailing backslash is accepted by findPath.
  LoadedTree ok(chain(riff::MaxTreeDepth - 1).build());
  std::string path;
  for (std::size_t i = 0; i + 1 < riff::MaxTreeDepth; ++i) path += "node\\";
  EXPECT_TRUE(riff::Chunk::findPath(*ok.root, path));
  expectRefused<riff::Exception>(chain(riff::MaxTreeDepth + 1).build());
  expectRefused<riff::Exception>(chain(5000).build());
}

TEST(ChunkFile, EveryTruncationFailsCleanly) {
  Bytes whole = indexFile().build();
  for (size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    expectRefused<util::RuntimeError>(cut);
    // With the length word mended, a cut directory still fails in its reads.
    if (size >= 8) {
      // The length word starts at byte 4, low byte first, and counts what follows the first 8
      // bytes. A cut to 100 bytes stores 92 and 0 here. Cuts below 8 bytes do not hold the whole
      // word and are skipped.
      cut[4] = static_cast<std::uint8_t>(size - 8);
      cut[5] = static_cast<std::uint8_t>((size - 8) >> 8);
      // The bound is 152 bytes; from there on just the cut with the unmended length word is
      // checked.
      if (size < 62 + 5 * 18) expectRefused<util::RuntimeError>(cut);
    }
  }
}

}  // namespace
