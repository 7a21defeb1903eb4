// The document of a library data file or company file. Such a file is either
// a zlib block file ("VZCS") whose content is an EFS volume ("VEFS") with the
// document in its entry "Index.xml", or, where the caller allows it, plain
// XML beginning "<?xm". Each layer is recognised by its first 32-bit
// little-endian word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dtp {

struct LibraryDocument {
  enum class Failure {
    kNone,
    kNotAFile,      // missing, unreadable, or not a regular file
    kUnrecognised,  // a first word of no accepted kind (`signature`), short files included
    kNoIndex,       // a volume without the entry ("Index.xml")
    kTooLarge,      // a document above the caller's limit
    kDamaged,       // a layer that failed to read (`reason`)
  };
  enum class Layer { kFile, kPacked };

  // The document's bytes, as stored; empty unless failure is kNone.
  std::string bytes;
  Failure failure = Failure::kNone;
  // For kUnrecognised: the word found, and in which layer (the file itself,
  // or the content of its zlib block file). Bytes missing from a word shorter
  // than four read as 0.
  std::uint32_t signature = 0;
  Layer layer = Layer::kFile;
  // For the other failures, in words for a log line.
  std::string reason;

  bool ok() const { return failure == Failure::kNone; }
};

enum class PlainXml { kRefused, kAccepted };

inline constexpr std::uint64_t kMaxLibraryDocumentBytes = 64u * 1024 * 1024;

// Reads the document of the file at `path`. Nothing it meets is thrown but a
// failed allocation.
LibraryDocument ReadLibraryDocument(const std::string& path, PlainXml plainXml,
                                    std::uint64_t maxBytes = kMaxLibraryDocumentBytes);

// Another entry of a packed file (pictures and the like), found as the
// volume finds names: without regard to case, leading "/" optional. Plain XML
// has no entries.
LibraryDocument ReadLibraryFileEntry(const std::string& path, std::string_view entry,
                                     std::uint64_t maxBytes = kMaxLibraryDocumentBytes);

// The first word as a log line shows it: a signed decimal.
inline std::int32_t SignedSignature(std::uint32_t word) { return static_cast<std::int32_t>(word); }

}  // namespace dtp
