// title-dump TITLE INDEX [--article N]: lists a title file's chunks, its
// version record and title data, and every article of its book index with
// its record; with --article, that article's expanded record in hex.
#include <charconv>
#include <cstring>
#include <iostream>
#include <string_view>

#include "files/input/mmap_file.h"
#include "files/io/describe_load_error.h"
#include "titledump/title_dump.h"

int main(int argc, char** argv) {
  const char* usage = "usage: title-dump TITLE INDEX [--article N]\n";
  if (argc != 3 && argc != 5) {
    std::cerr << usage;
    return 2;
  }
  vestamar::test::TitleDumpOptions options;
  if (argc == 5) {
    const std::string_view flag = argv[3], number = argv[4];
    std::int32_t article = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), article);
    if (flag != "--article" || error != std::errc() || end != number.data() + number.size()) {
      std::cerr << usage;
      return 2;
    }
    options.article = article;
  }
  try {
    input::MmapFile title(argv[1]);
    input::MmapFile index(argv[2]);
    std::cout << vestamar::test::dumpTitle(title, &index, options);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "title-dump: " << io::DescribeLoadError(e) << "\n";
    return 1;
  }
}
