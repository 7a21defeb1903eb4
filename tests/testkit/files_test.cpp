// The fixture files' readers give back every byte written, whatever the
// size against their read blocks, and refuse a file that is not there.
#include "support/files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_home.h"

namespace {

TEST(TestFiles, ReadBackEveryByteOfEverySize) {
  vestamar::test::TempHome home;
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kBlock - 1, kBlock, kBlock + 1, 3 * kBlock + 7}) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + i / 251);
    const auto file = home.root() / ("bytes-" + std::to_string(size));
    vestamar::test::writeFile(file, bytes);
    EXPECT_TRUE(vestamar::test::readFileBytes(file) == bytes);
    EXPECT_TRUE(vestamar::test::readFileText(file) == std::string(bytes.begin(), bytes.end()));
  }
}

TEST(TestFiles, AMissingFileThrows) {
  vestamar::test::TempHome home;
  EXPECT_THROW(vestamar::test::readFileText(home.root() / "missing"), std::runtime_error);
  EXPECT_THROW(vestamar::test::readFileBytes(home.root() / "missing"), std::runtime_error);
}

}  // namespace
