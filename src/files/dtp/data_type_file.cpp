/*
 * Gives access to the entries of a data type file in two ways. DataTypeFile keeps one container
 * open and puts off parsing its header until the main entry is asked for, while ReadDataTypeEntry
 * opens a file of its own, copies one entry out as text and turns errors into Failure values.
 * Names are checked by IsDataTypeEntryName only on the second way.
 */
#include "files/dtp/data_type_file.h"

#include <unicode/ustring.h>

#include <new>
#include <vector>

#include "files/dtp/data_file_stack.h"
#include "files/input/file.h"
#include "files/input/read_values.h"

namespace {
// Lets attributes() return a reference even while no file is open.
const std::map<std::string, std::string> NoAttributes;
}

DataTypeFile::DataTypeFile(const char* path) {
  if (path) open(path);
}

DataTypeFile::~DataTypeFile() = default;

void DataTypeFile::open(const char* path) {
  // Both members are cleared before the new stack is built, so a constructor that throws leaves no
  // pointer into the destroyed one.
  file_.reset();
  main_ = nullptr;
  file_ = std::make_unique<dtp::DataFileStack>(path);
}

dtp::DataFileStack& DataTypeFile::stack() {
  VESTAMAR_CHECK(file_ != nullptr, util::RuntimeError());
  return *file_;
}

input::File& DataTypeFile::mainEntry() {
  // Assigned only once parseHeader returns, so a request that threw is tried again by the next
  // one.
  if (!main_) main_ = &stack().parseHeader();
  return *main_;
}

input::File& DataTypeFile::findEntry(std::string_view name) { return stack().findEntry(name); }

const std::map<std::string, std::string>& DataTypeFile::attributes() const {
  return file_ ? file_->attributes() : NoAttributes;
}

bool IsDataTypeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  // The explicit length of 2 keeps the NUL in the set; as a plain C string it would end after the
  // backslash.
  if (name.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = name.find('/', start);
    // Whole parts are compared: "a/../b" is refused, "a..b/c" passes.
    if (name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) == "..") {
      return false;
    }
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

namespace {

bool IsUtf8(const std::vector<char>& bytes) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // With no destination ICU only measures. Text that isn't empty then ends in a buffer overflow
  // status, which is expected, so only the two statuses below count as failure.
  u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  return status != U_INVALID_CHAR_FOUND && status != U_ILLEGAL_ARGUMENT_ERROR;
}

}  // namespace

DataTypeEntryText ReadDataTypeEntry(const std::string& path, std::string_view name, std::uint64_t maxBytes) {
  using Failure = DataTypeEntryText::Failure;
  if (!IsDataTypeEntryName(name)) return {std::nullopt, Failure::kRefusedName};
  DataTypeFile file;
  try {
    if (path.empty()) return {std::nullopt, Failure::kFileUnreadable};
    file.open(path.c_str());
  } catch (const std::bad_alloc&) {
    // Passed on so that running out of memory is not reported as an unreadable file.
    throw;
  } catch (...) {
    return {std::nullopt, Failure::kFileUnreadable};
  }
  std::vector<char> bytes;
  try {
    input::File& entry = file.findEntry(name);
    // Checked before any byte is read; an entry of exactly maxBytes is accepted.
    if (static_cast<std::uint64_t>(entry.length()) > maxBytes) return {std::nullopt, Failure::kTooLarge};
    entry.seek(0);
    bytes = input::ReadArray<char>(entry, static_cast<std::size_t>(entry.length()));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    // Also covers an entry that was found but failed while being read.
    return {std::nullopt, Failure::kNoEntry};
  }
  // ICU takes a 32-bit length.
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX) || !IsUtf8(bytes)) return {std::nullopt, Failure::kNotUtf8};
  return {std::string(bytes.begin(), bytes.end()), Failure::kNone};
}
