// Writes into <folder>/paragraph_picture the starting corpus of the
// paragraph picture fuzz program: style tables of every version with
// borders, tabs and a picture, picture streams of each form with hot spots,
// title chunk files with a bag, and picture run records.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/byte_writer.h"
#include "support/files.h"
#include "support/picture_stream_writer.h"
#include "support/style_table_writer.h"

namespace {

using namespace vestamar::test;

std::vector<std::uint8_t> TestImage(int width, int height, const char* prefix = "IMG") {
  const std::string text = std::string(prefix) + " " + std::to_string(width) + " " + std::to_string(height);
  return {text.begin(), text.end()};
}

std::vector<std::uint8_t> HotSpotPicture() {
  PictureStreamSpec spec;
  spec.image = TestImage(30, 20);
  spec.hotSpots = {{10, 10, 20, 20, 0x0001, "bible.1.1.1"}, {0, 0, 29, 19, 0x0020, "!anchor"}};
  return pictureStream(spec);
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_paragraph_picture_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_paragraph_picture_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "paragraph_picture";

  std::vector<StyleSpec> styles;
  for (std::uint16_t version = 1; version <= 4; ++version) {
    StyleSpec style;
    style.version = version;
    style.left = {1, 15, 20, 0x0000FF};
    style.bottom = {4, 40, 0, 0x00FF00};
    style.number = static_cast<std::int16_t>(version);
    style.name = "Style";
    style.shading = static_cast<std::int16_t>(version == 4 ? 11002 : 0);
    style.lineSpacing = -240;
    style.dropCapLines = 3;
    style.dropCapChars = 1;
    style.flags = 0x0612;
    style.tabs = {{1, 720}, {2, 1440}};
    styles.push_back(style);
  }
  ByteWriter record;
  writePictureRunRecord(record, {0x0010, "link", {}, {}}, "", HotSpotPicture());
  styles.back().pictureValue = kPictureRunType;
  styles.back().pictureRecord = record.take();
  writeFile(folder / "styles", styleTable(styles));

  writeFile(folder / "stream_hot_spots", HotSpotPicture());
  PictureStreamSpec toEnd;
  toEnd.signature = false;
  toEnd.form = kPictureImageToEnd;
  toEnd.image = TestImage(5, 5);
  writeFile(folder / "stream_to_end", pictureStream(toEnd));
  writeFile(folder / "stream_bitmap", TestImage(4, 4, "BM"));

  writeFile(folder / "bag", titleChunkFile({bagChunk({{"map", HotSpotPicture(), {}},
                                                      {"a", TestImage(3, 3, "BM"), {}},
                                                      {"b", pictureStream(toEnd), {}}},
                                                     true, 16)}));
  writeFile(folder / "bag_without_directory", titleChunkFile({bagChunk({{"map", HotSpotPicture(), {}}}, false)}));

  ByteWriter runs;
  writePictureRunRecord(runs, {}, "", HotSpotPicture());
  writePictureRunRecord(runs, {0x0020, "", {}, {}}, "[Percent=50 NoHotSpots]picture.gif");
  writePictureRunRecord(runs, {}, "[PixelSize]plate.bmp");
  writeFile(folder / "runs", runs.take());
  return 0;
}
