/*
 * Finds out what a file holds from its first word and copies one document out of it. Read checks
 * the path, sends files of under four bytes to ShortFile and maps the others; a zlib block file
 * goes on to ReadPacked, which tests the word of the unpacked content before loading it as a
 * volume. Both public functions go through Read and differ in the entry they want and in whether
 * plain XML is accepted.
 */
#include "files/dtp/library_document.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

#include "core/util/describe_thrown.h"
#include "files/efs/volume.h"
#include "files/input/mmap_file.h"
#include "files/input/read_values.h"
#include "files/zlib/bzlib_file.h"

namespace dtp {
namespace {

// The bytes "<?xm" as a little-endian word: 3C 3F 78 6D gives 0x6D783F3C.
constexpr std::uint32_t kPlainXmlSignature = '<' | '?' << 8 | 'x' << 16 | std::uint32_t{'m'} << 24;
constexpr const char* kIndexEntry = "Index.xml";

// The first word of the file, zero-filled when the file is shorter; the file
// is left at its start.
std::uint32_t FirstWord(input::File& file) {
  std::uint8_t bytes[4] = {0, 0, 0, 0};
  file.seek(0);
  // Capped at the file's length, so a two-byte content "<?" yields 0x00003F3C instead of a read
  // past the end.
  file.readBytes(bytes, std::min<io::offset_t>(file.length(), 4));
  file.seek(0);
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t{bytes[3]} << 24;
}

LibraryDocument Failed(LibraryDocument::Failure failure, std::string reason) {
  LibraryDocument document;
  document.failure = failure;
  document.reason = std::move(reason);
  return document;
}

// The word and its layer describe this failure; reason stays empty.
LibraryDocument Unrecognised(std::uint32_t word, LibraryDocument::Layer layer) {
  LibraryDocument document;
  document.failure = LibraryDocument::Failure::kUnrecognised;
  document.signature = word;
  document.layer = layer;
  return document;
}

// Reads the whole of `file` from its start, within the limit.
LibraryDocument ReadWhole(input::File& file, std::uint64_t maxBytes) {
  // Tested before the read, so an oversized document never gets a buffer; a length equal to
  // maxBytes passes.
  if (file.length() > maxBytes)
    return Failed(LibraryDocument::Failure::kTooLarge, "a document of " + std::to_string(file.length()) + " bytes");
  file.seek(0);
  const std::vector<char> bytes = input::ReadArray<char>(file, file.length());
  LibraryDocument document;
  document.bytes.assign(bytes.begin(), bytes.end());
  return document;
}

// The block file and the volume live only for this call, and the entry reads through them, so the
// bytes are copied into the result before returning.
LibraryDocument ReadPacked(input::File& mapped, std::string_view name, std::uint64_t maxBytes) {
  input::BZlibFile packed(mapped);
  const std::uint32_t word = FirstWord(packed);
  if (packed.length() < 4 || word != efs::Volume::Signature) return Unrecognised(word, LibraryDocument::Layer::kPacked);
  efs::Volume volume;
  // load expects position 0, which is where FirstWord left the file.
  volume.load(packed);
  efs::Volume::Entry* entry = volume.find(name);
  if (entry == nullptr)
    return Failed(LibraryDocument::Failure::kNoIndex, "no entry \"" + std::string(name) + "\" in the volume");
  return ReadWhole(*entry, maxBytes);
}

// A file of fewer than four bytes cannot be mapped; its word is read here.
LibraryDocument ShortFile(const std::string& path, std::uintmax_t size) {
  std::ifstream in(path, std::ios::binary);
  char bytes[4] = {0, 0, 0, 0};
  // The caller guarantees a size below 4, so the buffer is large enough. For an empty file that
  // opens, reading 0 bytes succeeds and the word is 0, reported as kUnrecognised.
  if (!in.read(bytes, static_cast<std::streamsize>(size)))
    return Failed(LibraryDocument::Failure::kNotAFile, "the file cannot be read");
  std::uint8_t word[4];
  std::memcpy(word, bytes, 4);
  return Unrecognised(word[0] | word[1] << 8 | word[2] << 16 | std::uint32_t{word[3]} << 24,
                      LibraryDocument::Layer::kFile);
}

LibraryDocument Read(const std::string& path, PlainXml plainXml, std::string_view entry, std::uint64_t maxBytes) {
  namespace fs = std::filesystem;
  // The error_code overloads report through this variable instead of throwing, which matters
  // because these calls stand outside the try block.
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error || !fs::is_regular_file(status))
    return Failed(LibraryDocument::Failure::kNotAFile, error ? error.message() : "not a regular file");
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return Failed(LibraryDocument::Failure::kNotAFile, error.message());
  try {
    if (size < 4) return ShortFile(path, size);
    input::MmapFile mapped;
    mapped.open(path);
    const std::uint32_t word = FirstWord(mapped);
    if (word == input::BZlibFile::Signature) return ReadPacked(mapped, entry, maxBytes);
    if (word == kPlainXmlSignature && plainXml == PlainXml::kAccepted) return ReadWhole(mapped, maxBytes);
    // Plain XML ends here too when the caller refuses it, with its own word as the signature.
    return Unrecognised(word, LibraryDocument::Layer::kFile);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    // Whatever the mapping, the block file or the volume throws becomes kDamaged, apart from a
    // failed allocation.
    return Failed(LibraryDocument::Failure::kDamaged, util::DescribeCurrentException());
  }
}

}  // namespace

LibraryDocument ReadLibraryDocument(const std::string& path, PlainXml plainXml, std::uint64_t maxBytes) {
  return Read(path, plainXml, kIndexEntry, maxBytes);
}

LibraryDocument ReadLibraryFileEntry(const std::string& path, std::string_view entry, std::uint64_t maxBytes) {
  // The plain XML branch of Read ignores the entry name, so accepting it here would return the
  // whole document in place of the entry.
  return Read(path, PlainXml::kRefused, entry, maxBytes);
}

}  // namespace dtp
