/*
 * Checks property list dates in both directions: written as UTC text ending in Z, read back equal,
 * and refused with platform::Error in other spellings.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/error.h"
#include "platform/property_list.h"

namespace {

using platform::PropertyDate;
using platform::PropertyValue;

TEST(PropertyListDates, RoundTripInsideDictionaries) {
  using namespace std::chrono;
  const PropertyDate moment{sys_days{2008y / May / 14} + 19h + 22min + 40s};
  // Year 1 shows that the year is padded to four digits.
  const PropertyDate first{sys_days{year{1} / January / 1}};
  platform::PropertyDictionary entries{{"CacheLastModified", moment}, {"Past", first}, {"CacheData", platform::PropertyData{1, 2, 3}}};
  const std::string text = platform::writePropertyList(entries);
  EXPECT_NE(text.find("<date>2008-05-14T19:22:40Z</date>"), std::string::npos) << text;
  EXPECT_NE(text.find("<date>0001-01-01T00:00:00Z</date>"), std::string::npos) << text;
  EXPECT_EQ(platform::readPropertyList(text), PropertyValue(entries));
}

TEST(PropertyListDates, OnlyTheWrittenFormReads) {
  // Each entry breaks one rule. February 30 fails although 2008 is a leap year, and hour 24 fails
  // although some notations allow it.
  const char* bad[] = {"2008-05-14T19:22:40",  "2008-05-14 19:22:40Z", "2008-13-14T19:22:40Z", "2008-02-30T19:22:40Z",
                       "2008-05-14T24:00:00Z", "2008-05-14T19:22:40+01:00", "", "yesterday"};
  for (const char* text : bad) {
    EXPECT_THROW(platform::parsePropertyDate(text), platform::Error) << text;
    // The same text also goes through the whole reader, so a bad date cannot slip by inside
    // markup.
    const std::string document = std::string("<plist version=\"1.0\"><date>") + text + "</date></plist>";
    EXPECT_THROW(platform::readPropertyList(document), platform::Error) << text;
  }
  // Blanks around the text are the markup's, not the date's.
  EXPECT_NO_THROW(platform::readPropertyList("<plist version=\"1.0\"><date>\n 2008-05-14T19:22:40Z\n</date></plist>"));
}

}  // namespace
