/*
 * Writes a small on-disk library for URL tests and builds picture bags with chosen defects.
 * writeUrlLibrary creates the pictures first, stores them in a resource file and a packed data
 * file, and returns the same bytes with the paths, so a test can compare what it reads. brokenBag
 * and brokenBagEntry go together: one makes the bag, the other names the picture to ask it for.
 */
#include "support/url_library_writer.h"

#include <zlib.h>

#include "support/byte_writer.h"
#include "support/expanded_writer.h"
#include "support/efs_writer.h"
#include "support/files.h"
#include "support/picture_stream_writer.h"
#include "support/resource_file_writer.h"
#include "support/vzcs_writer.h"

namespace vestamar::test {
namespace {

// PNG stores numbers high byte first, hence the separate bytes: a 13-byte header has the length 0,
// 0, 0, 13. The length counts the data alone, while the CRC covers the type and the data, which is
// why those two are joined first.
void pngChunk(ByteWriter& out, const char* type, const std::vector<std::uint8_t>& data) {
  ByteWriter chunk;
  chunk.text(type).bytes(data);
  const std::vector<std::uint8_t> typed = chunk.take();
  const auto length = static_cast<std::uint32_t>(data.size());
  out.u8(length >> 24).u8(length >> 16).u8(length >> 8).u8(length);
  out.bytes(typed);
  const auto crc = static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size())));
  out.u8(crc >> 24).u8(crc >> 16).u8(crc >> 8).u8(crc);
}

void bigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

// Each row is a filter byte and one grey byte per pixel, so a 4 by 6 picture has 6 * 5 = 30 raw
// bytes. Its pixels are 0, 63, 127 and 191 in each row.
std::vector<std::uint8_t> smallPng(std::uint32_t width, std::uint32_t height, std::size_t padding) {
  ByteWriter out;
  out.bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  std::vector<std::uint8_t> header;
  bigEndian(header, width);
  bigEndian(header, height);
  header.insert(header.end(), {8, 0, 0, 0, 0});  // 8-bit grey
  pngChunk(out, "IHDR", header);
  // The lower-case first letter marks the chunk as ancillary, so PNG decoders that don't know it
  // can skip it.
  if (padding > 0) pngChunk(out, "vsPd", std::vector<std::uint8_t>(padding, 0x5A));
  std::vector<std::uint8_t> raw;
  for (std::uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (std::uint32_t x = 0; x < width; ++x) raw.push_back(static_cast<std::uint8_t>(x * 255 / (width ? width : 1)));
  }
  // packedLength goes in as the buffer's capacity and comes back as the bytes used; without the
  // resize, unused buffer bytes would end up in "IDAT".
  uLongf packedLength = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedLength);
  compress(packed.data(), &packedLength, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(packedLength);
  pngChunk(out, "IDAT", packed);
  pngChunk(out, "IEND", {});
  return out.take();
}

void writeBagResource(const std::filesystem::path& path, const ChunkSpec& bags) {
  ResourceFileWriter writer;
  writer.contentData = titleChunkFile({bags});
  writeFile(path, writer.build());
}

UrlLibrary writeUrlLibrary(const std::filesystem::path& root) {
  UrlLibrary library;
  library.root = root;
  library.cover = smallPng(4, 6);
  library.map = smallPng(30, 20);
  library.chartHsg = ByteWriter().text("HSGHEADER012").bytes(smallPng(5, 5)).take();
  library.logo = smallPng(8, 3);

  library.resource = root / "Resources" / "Sample.qelhvr";
  ResourceFileWriter resource;
  resource.contentData = titleChunkFile({bagChunk({{"Map.png", library.map, {}}, {"Chart.hsg", library.chartHsg, {}}})});
  resource.extraEntry("cover.png", library.cover);
  writeFile(library.resource, resource.build());

  library.dataRoot = root / "DataRoot";
  library.dataFile = library.dataRoot / "Company" / "Logo.qeldata";
  writeFile(library.dataFile, writeVzcs(EfsWriter().file("logo.png", library.logo).build()));

  library.systemData = root / "System";
  const std::filesystem::path shell = library.systemData / "Shell";
  writeFile(shell / "Reports" / "Test.html", "<html><head><title>Test</title></head><body>Test page</body></html>\n");
  writeFile(shell / "Kit" / "ui.js", "var UI = {};\n");
  writeFile(shell / "Kit" / "style.css", "body { margin: 0; }\n");
  writeFile(shell / "StringTable.xml", "<strings/>\n");
  writeFile(library.systemData / "Home Page" / "Home.html", "<html><body>Home</body></html>\n");
  writeFile(library.systemData / "Substitute Resource Views" / "Swap.html", "<html><body>Swap</body></html>\n");
  writeFile(library.systemData / "BibleTools" / "Morph" / "Picker.html", "<html><body>Picker</body></html>\n");
  writeFile(library.systemData / "Splash" / "Splash.png", smallPng(2, 2));
  return library;
}

// A directory here is a count and a zero u32, then records of 264 bytes: two u32 values and a
// 256-byte name.
ChunkSpec brokenBag(BrokenBag kind) {
  if (kind == BrokenBag::kShortHsg) return bagChunk({{"tiny.hsg", {1, 2, 3, 4, 5}, {}}});
  ByteWriter directory;
  switch (kind) {
    case BrokenBag::kCountPastChunk:
      // Three records would need 8 + 3 * 264 = 800 bytes, but only one is written, 272 bytes in
      // all.
      directory.u32(3).u32(0).u32(0).u32(0).fixedName("a.png", 256);
      break;
    case BrokenBag::kCount65536:
      // The count is true here: 264 * 65536 zero bytes follow, so no record is named "a.png", the
      // entry asked for.
      directory.u32(65536).u32(0).zeros(std::size_t{264} * 65536);
      break;
    default:
      // The name fills its field with no zero byte to end it, so a reader that doesn't stop at 256
      // runs on into "cover.png". brokenBagEntry asks for exactly that joined name.
      directory.u32(1).u32(0).u32(0).u32(0).fixedName(std::string(256, 'x'), 256).text("cover.png");
      break;
  }
  ChunkSpec bags("BAGS");
  bags.add(ChunkSpec("bdir", "", directory.take()));
  bags.add(ChunkSpec("bagf", "", writeBlockExpanded(smallPng(3, 3), 512)));
  return bags;
}

std::string brokenBagEntry(BrokenBag kind) {
  switch (kind) {
    case BrokenBag::kShortHsg: return "tiny.hsg";
    case BrokenBag::kNameWithoutNul: return std::string(256, 'x') + "cover.png";
    default: return "a.png";
  }
}

}  // namespace vestamar::test
