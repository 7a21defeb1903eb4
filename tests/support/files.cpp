/*
 * Writes and reads whole files in binary mode, so bytes and line ends pass unchanged. The byte and
 * text variants share one implementation in each direction, and failures to open or read are
 * thrown as exceptions.
 */
#include "support/files.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace vestamar::test {

void writeFile(const fs::path& path, std::string_view text) {
  // A bare file name has an empty parent path, so there is no folder to create.
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

namespace {

// A megabyte at a time, not a character at a time: the whole-KJV fixtures
// are tens of megabytes, read by many tests of a sanitized build.
template <typename Whole>
Whole readWhole(const fs::path& path) {
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  Whole whole;
  std::size_t size = 0;
  // Grows the buffer by one block per read and counts only the bytes received. A file of 1.5 MiB
  // takes a full read and one of 524288 bytes; one of exactly 1 MiB takes a second read that gets
  // nothing. An empty file ends after the first.
  do {
    whole.resize(size + kBlock);
    in.read(reinterpret_cast<char*>(whole.data()) + size, static_cast<std::streamsize>(kBlock));
    size += static_cast<std::size_t>(in.gcount());
  } while (in);
  // Reaching the end also sets the fail bit, so only the bad bit tells a real read error from a
  // normal finish.
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  whole.resize(size);
  return whole;
}

}  // namespace

std::string readFileText(const fs::path& path) { return readWhole<std::string>(path); }

std::vector<std::uint8_t> readFileBytes(const fs::path& path) { return readWhole<std::vector<std::uint8_t>>(path); }

std::vector<std::string> scriptNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code overload a folder that can't be opened gives an end iterator instead of an
  // exception, so the loop doesn't run.
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.path().extension() == ".js" && entry.path().stem() != "prelude")
      names.push_back(entry.path().stem().string());
  // Directory iteration has no set order; sorting keeps the list the same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vestamar::test
