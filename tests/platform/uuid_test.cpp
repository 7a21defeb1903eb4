#include "platform/uuid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace {

TEST(Uuid, TextFromBytesSetsVersionAndVariant) {
  struct Case {
    std::uint8_t fill;
    const char* text;
  };
  for (const Case c : {Case{0x00, "00000000-0000-4000-8000-000000000000"},
                       Case{0xFF, "FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF"},
                       Case{0x5A, "5A5A5A5A-5A5A-4A5A-9A5A-5A5A5A5A5A5A"}}) {
    std::array<std::uint8_t, 16> bytes{};
    bytes.fill(c.fill);
    EXPECT_EQ(platform::uuidTextFromBytes(bytes), c.text);
  }
}

TEST(Uuid, NewUuidsAreWellFormedAndDistinct) {
  const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string uuid = platform::newUuidText();
    EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
    EXPECT_TRUE(seen.insert(uuid).second) << uuid;
  }
}

}  // namespace
