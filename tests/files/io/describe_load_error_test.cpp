/*
 * Throws one error per table row and compares the sentence that DescribeLoadError makes of it with
 * the expected one. The function receives only a std::exception reference plus the form the loader
 * wanted, so it must tell the errors apart by their dynamic type.
 */
#include "files/io/describe_load_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/util/runtime_error.h"
#include "files/input/errors.h"
#include "files/input/mmap_file.h"
#include "files/io/exceptions.h"
#include "files/riff/errors.h"

namespace {

// The loaders catch everything a read may throw; each error gets its own
// words, and the expected form names what the loader wanted.
TEST(DescribeLoadError, PutsEachErrorIntoWords) {
  // An expected form of 0 means that none is named: a form mismatch then reports only the form
  // found, without the "not ..." part. The form matters to that error alone; the same LANG error
  // appears with and without it to show both wordings.
  const riff::Tag vmap = riff::makeTag("VMAP");
  struct Case {
    std::function<void()> raise;
    riff::Tag expectedForm;
    std::string text;
  } cases[] = {
      {[] { throw io::FileSysError("/x", ENOENT); }, 0, "cannot open the file: No such file or directory"},
      {[] { throw io::OverrunError(39, 37, 4); }, 0, "the data ends early (reading 4 bytes at 37 of 39)"},
      {[] { throw input::MmapFile::FileSizeError("/x", 2); }, 0, "the file is too small or too large"},
      {[] { throw input::InvalidRangeError(5, 100); }, 0, "a chunk lies outside the file"},
      {[] { throw io::ExpansionError(-3); }, 0, "compressed data is damaged (result -3)"},
      {[] { throw input::BagfileLoadingError(); }, 0, "compressed data of an unknown version"},
      {[] { throw io::SignatureError(1, 2); }, 0, "not a file of the expected kind"},
      {[] { throw io::VersionError(7); }, 0, "an unsupported version (7)"},
      {[] { throw riff::ChunkTypeMismatchError(riff::makeTag("JUNK")); }, vmap, "not a chunk file"},
      {[] { throw riff::ChunkLengthMismatchError(3); }, vmap, "the file's length does not match its header"},
      {[] { throw riff::ChunkFormMismatchError(riff::makeTag("LANG")); }, vmap,
       "a chunk file of form \"LANG\", not \"VMAP\""},
      {[] { throw riff::ChunkFormMismatchError(riff::makeTag("VMAP")); }, riff::makeTag("LANG"),
       "a chunk file of form \"VMAP\", not \"LANG\""},
      {[] { throw riff::ChunkFormMismatchError(riff::makeTag("LANG")); }, 0, "a chunk file of form \"LANG\""},
      {[] { throw riff::ChunkVersionMismatchError(riff::Version(1, 0)); }, vmap, "an unsupported chunk file version"},
      {[] { throw riff::ChunkAddingSelfError(); }, vmap, "not a valid chunk file"},
      {[] { throw std::runtime_error("book 2: bad chapter count -1"); }, vmap, "book 2: bad chapter count -1"},
      {[] { throw util::RuntimeError(); }, 0, "unreadable file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Catching by reference to the base keeps the thrown object whole; catching by value would
    // slice it and lose the type and figures the text is built from.
    try {
      c.raise();
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::exception& e) {
      // The last two rows cover errors without wording of their own: a std::runtime_error passes
      // its message through unchanged, while a plain util::RuntimeError becomes "unreadable file".
      EXPECT_EQ(io::DescribeLoadError(e, c.expectedForm), c.text);
    }
  }
}

}  // namespace
