// Reading XML documents from input files through the push parser, so that
// no more of a file than one chunk is held in memory at a time.
#pragma once

#include "core/xml/xml_dom.h"
#include "files/io/offset.h"

namespace input {
class File;
}

// Parses from the file's position to its end, `chunkSize` bytes at a time,
// through `buffer` (at least chunkSize bytes). Null, with a logged warning,
// when the bytes are not a well-formed document. Read errors pass through.
XmlDom::XmlDocument ParseXml(input::File& file, char* buffer, io::offset_t chunkSize);

// Parses the whole file, from its start, as one document with the XHTML
// namespace renamed (DisableXhtmlNamespace), and leaves the file at its start.
// Null when the file is too long for the parser or not well formed. Memory
// follows the bytes that really arrive, also inside a decompressing file.
XmlDom::XmlDocument ParseWholeDataDocument(input::File& file);

namespace XmlDom {

// Parses the file in chunks of `count` bytes (0: the whole file at once).
XmlDocument ParseXmlFile(input::File& file, io::offset_t count = 0);

}  // namespace XmlDom
