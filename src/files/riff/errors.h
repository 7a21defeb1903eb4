// Errors of chunk files.
#pragma once

#include <cstdint>
#include <string>

#include "core/util/runtime_error.h"
#include "files/riff/tag.h"

namespace riff {

// Major first, then minor; the two further numbers do not take part in
// comparisons.
struct Version {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t third = 0;
  std::uint16_t fourth = 0;

  Version() = default;
  constexpr Version(std::uint16_t major, std::uint16_t minor, std::uint16_t third = 0, std::uint16_t fourth = 0)
      : major(major), minor(minor), third(third), fourth(fourth) {}

  // The minor number counts only between equal majors: 1.9 is less than 2.0.
  friend constexpr bool operator<(const Version& a, const Version& b) {
    return a.major != b.major ? a.major < b.major : a.minor < b.minor;
  }
  // Versions that differ only in the third or fourth number are each >= the other.
  friend constexpr bool operator>=(const Version& a, const Version& b) { return !(a < b); }
};

// Base of the chunk file errors, also thrown itself by readChunkTree for a directory nested too
// deep.
class Exception : public util::RuntimeError {
 public:
  std::string description() const override { return "not a valid chunk file"; }
};

class ChunkTypeMismatchError : public Exception {
 public:
  explicit ChunkTypeMismatchError(Tag found) : found_(found) {}
  Tag found() const { return found_; }
  std::string description() const override { return "not a chunk file"; }

 private:
  Tag found_;
};

// Holds the length stored in the header, which excludes the first 8 bytes: a 100-byte file must
// store 92.
class ChunkLengthMismatchError : public Exception {
 public:
  explicit ChunkLengthMismatchError(std::uint32_t found) : found_(found) {}
  std::uint32_t found() const { return found_; }
  std::string description() const override { return "the file's length does not match its header"; }

 private:
  std::uint32_t found_;
};

// Also thrown when the loader passes an expected form of 0, whatever form the file has;
// DescribeLoadError then adds no wanted form.
class ChunkFormMismatchError : public Exception {
 public:
  explicit ChunkFormMismatchError(Tag found) : found_(found) {}
  Tag found() const { return found_; }
  // The loader that knows the form it wanted adds it (io::DescribeLoadError).
  std::string description() const override { return "a chunk file of form \"" + tagText(found_) + "\""; }

 private:
  Tag found_;
};

// Thrown for versions below MinimumVersion, so 1.0 is refused and 2.0 accepted. The text omits the
// numbers; found() has them.
class ChunkVersionMismatchError : public Exception {
 public:
  explicit ChunkVersionMismatchError(Version found) : found_(found) {}
  const Version& found() const { return found_; }
  std::string description() const override { return "an unsupported chunk file version"; }

 private:
  Version found_;
};

// Signals a caller's mistake in Chunk::add, not bad file data, yet inherits the base's text.
class ChunkAddingSelfError : public Exception {};

}  // namespace riff
