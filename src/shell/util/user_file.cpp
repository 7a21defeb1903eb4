/*
 * Reads and writes small user files and turns arbitrary bytes into text an XML file can hold. A
 * read that fails on an existing path goes through moveUserFileAside, so the caller sees the same
 * empty answer as for a missing file and the next write meets a free name. Both public append
 * functions share appendEscaped, which asks xmlCharLength about each character before it copies or
 * replaces it.
 */
#include "shell/util/user_file.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "platform/atomic_save.h"
#include "platform/folders.h"

namespace shell {

namespace fs = std::filesystem;

namespace {

void logError(const char* facility, const std::string& text) {
  if (LogLevelEnabled(kLogError)) VLogMessage(kLogError, facility, text);
}

// The length of the well-formed UTF-8 sequence at `at` that XML may hold;
// 0 for a broken sequence or a character XML 1.0 excludes.
std::size_t xmlCharLength(std::string_view text, std::size_t at) {
  // Plain char may be signed, and a byte such as 0xE2 would then compare as negative.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return (lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r') ? 1 : 0;
  std::size_t length = 0;
  char32_t code = 0;
  // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF. A continuation
  // byte met as a lead ends in the last branch too.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
  else return 0;
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // Two-byte forms need no test here, since the lowest lead, C2, already starts at 0x80.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool excluded = (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF;
  return overlong || excluded ? 0 : length;
}

void appendEscaped(std::string& out, std::string_view text, bool attribute) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = xmlCharLength(text, at);
    if (length == 0) {
      // Only one byte is dropped, so a good character right after a broken sequence is still
      // found.
      ++at;
      continue;
    }
    const char c = text[at];
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      // A return would read back as a newline, and in an attribute blanks
      // of every kind would read back as spaces: they go as references.
      case '\r': out += "&#13;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      case '\n': out += attribute ? "&#10;" : "\n"; break;
      case '\t': out += attribute ? "&#9;" : "\t"; break;
      default: out.append(text.substr(at, length));
    }
    at += length;
  }
}

}  // namespace

std::optional<std::string> readUserFile(const fs::path& file, const char* facility) {
  std::error_code error;
  if (!fs::exists(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // The test is on `in`, not `text`: an empty file sets the fail bit of `text` but is a valid,
  // empty result. The second test catches a folder that opened as a stream.
  if (!in || !fs::is_regular_file(file, error)) {
    moveUserFileAside(file, facility, "the file cannot be read");
    return std::nullopt;
  }
  return std::move(text).str();
}

void moveUserFileAside(const fs::path& file, const char* facility, const std::string& reason) {
  std::error_code error;
  fs::path aside = file;
  aside += ".bad";
  // symlink_status makes a dangling link count as a taken name. With ".bad" and ".bad1" present
  // the loop stops at ".bad2".
  for (int number = 1; fs::exists(fs::symlink_status(aside, error)) && number < 1000; ++number) {
    aside = file;
    aside += ".bad" + std::to_string(number);
  }
  // Only a file is moved: a folder of that name is left alone, and the
  // writes that fail on it are logged.
  if (fs::is_regular_file(file, error)) fs::rename(file, aside, error);
  else error = std::make_error_code(std::errc::is_a_directory);
  logError(facility, file.string() + " could not be read (" + reason + "); " +
                         (error ? "starting empty" : "moved to " + aside.string() + ", starting empty"));
}

bool writeUserFile(const fs::path& file, std::string_view text, const char* facility) {
  try {
    // Inside the try block, so a folder that cannot be made is answered like a failed write.
    platform::Folders::ensure(file.parent_path());
    platform::saveFileAtomically(file, text);
    return true;
  } catch (const std::exception&) {
    logError(facility, "Could not write " + file.string() + ": " + util::DescribeCurrentException());
    return false;
  }
}

void appendXmlText(std::string& out, std::string_view text) { appendEscaped(out, text, false); }

void appendXmlAttribute(std::string& out, std::string_view text) { appendEscaped(out, text, true); }

}  // namespace shell
