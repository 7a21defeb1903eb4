#include "files/xml/parse_xml_file.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/log/log.h"
#include "core/xml/push_parser.h"
#include "files/input/read_values.h"

namespace {

XmlDom::XmlDocument Failed() {
  if (g_logLevel >= 1) LogMessage(kLogWarning, "XmlDom", "Failed to create valid XML Document in ParseXml");
  return {};
}

}  // namespace

XmlDom::XmlDocument ParseXml(input::File& file, char* buffer, io::offset_t chunkSize) {
  // What is left is counted from the position, so a chunk larger than the
  // file, or a file read from the middle, never reads past the end.
  io::offset_t remaining = file.length() - file.position();
  if (chunkSize == 0 && remaining > 0) return Failed();  // would never advance
  XmlDom::PushParser parser;
  while (remaining > 0) {
    const io::offset_t n = std::min(remaining, chunkSize);
    file.readBytes(buffer, n);
    remaining -= n;
    if (!parser.Feed(buffer, n)) return Failed();
  }
  XmlDom::XmlDocument document = parser.Finish();
  if (document.IsNull()) return Failed();
  return document;
}

XmlDom::XmlDocument ParseWholeDataDocument(input::File& file) {
  // The parser takes an int length; a file too large for it is no document.
  if (file.length() > static_cast<io::offset_t>(INT32_MAX)) return {};
  file.seek(0);
  // Read in steps: inside a zlib block file the length is only what the
  // header claims.
  std::vector<char> bytes = input::ReadArray<char>(file, file.length());
  bytes.push_back('\0');
  file.seek(0);
  const int length = static_cast<int>(file.length());
  DisableXhtmlNamespace(bytes.data(), length);
  return XmlDom::ParseXmlMemory(bytes.data(), length, 1);
}

namespace XmlDom {

XmlDocument ParseXmlFile(input::File& file, io::offset_t count) {
  const io::offset_t length = file.length() - file.position();
  io::offset_t chunk = count == 0 ? length : std::min(count, length);
  std::vector<char> buffer(std::max<io::offset_t>(chunk, 1));
  return ParseXml(file, buffer.data(), chunk);
}

}  // namespace XmlDom
