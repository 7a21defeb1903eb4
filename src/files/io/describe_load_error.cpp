#include "files/io/describe_load_error.h"

#include "files/input/errors.h"
#include "files/input/mmap_file.h"
#include "files/io/exceptions.h"
#include "files/riff/errors.h"

namespace io {

std::string DescribeLoadError(const std::exception& error, riff::Tag expectedForm) {
  // The file layer's errors carry their facts in fields, not in their text.
  if (const auto* e = dynamic_cast<const FileSysError*>(&error)) return "cannot open the file: " + e->systemText();
  if (const auto* e = dynamic_cast<const OverrunError*>(&error)) {
    return "the data ends early (reading " + std::to_string(e->request()) + " bytes at " +
           std::to_string(e->position()) + " of " + std::to_string(e->length()) + ")";
  }
  if (dynamic_cast<const input::MmapFile::FileSizeError*>(&error)) return "the file is too small or too large";
  if (dynamic_cast<const input::InvalidRangeError*>(&error)) return "a chunk lies outside the file";
  if (const auto* e = dynamic_cast<const ExpansionError*>(&error))
    return "compressed data is damaged (result " + std::to_string(e->result()) + ")";
  if (dynamic_cast<const input::BagfileLoadingError*>(&error)) return "compressed data of an unknown version";
  if (dynamic_cast<const SignatureError*>(&error)) return "not a file of the expected kind";
  if (const auto* e = dynamic_cast<const VersionError*>(&error))
    return "an unsupported version (" + std::to_string(e->found()) + ")";
  if (dynamic_cast<const riff::ChunkTypeMismatchError*>(&error)) return "not a chunk file";
  if (dynamic_cast<const riff::ChunkLengthMismatchError*>(&error)) return "the file's length does not match its header";
  if (const auto* e = dynamic_cast<const riff::ChunkFormMismatchError*>(&error)) {
    std::string text = "a chunk file of form \"" + riff::tagText(e->found()) + "\"";
    if (expectedForm != 0) text += ", not \"" + riff::tagText(expectedForm) + "\"";
    return text;
  }
  if (dynamic_cast<const riff::ChunkVersionMismatchError*>(&error)) return "an unsupported chunk file version";
  if (dynamic_cast<const riff::Exception*>(&error)) return "not a valid chunk file";
  const std::string text = error.what();
  return text.empty() ? "unreadable file" : text;
}

}  // namespace io
