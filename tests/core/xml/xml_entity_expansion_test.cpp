/*
 * Feeds the parser a small document whose nested entities would grow enormously, and checks that
 * the text is never expanded in full.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/xml/xml_dom.h"
#include "xml_test_support.h"

namespace {

using xmltest::Parse;

// Nested internal entities that would expand to gigabytes of text.
TEST(XmlEntityExpansion, BillionLaughsIsRefused) {
  std::string text = "<!DOCTYPE r [<!ENTITY l0 'lollollollollollollollollollol'>";
  for (int i = 1; i <= 9; ++i) {
    text += "<!ENTITY l" + std::to_string(i) + " '";
    // Each level names the one below ten times, so l9 stands for 10^9 copies of l0.
    for (int k = 0; k < 10; ++k) text += "&l" + std::to_string(i - 1) + ";";
    text += "'>";
  }
  text += "]><r>&l9;</r>";
  testing::internal::CaptureStderr();
  XmlDom::XmlDocument document = Parse(text);
  testing::internal::GetCapturedStderr();
  // A refused document passes as well.
  if (!document.IsNull()) {
    XmlDom::XmlString raw = document.GetDocumentElement().GetRawText();
    EXPECT_TRUE(raw.IsNull() || std::char_traits<char>::length(raw.chars()) < 10'000'000);
  }
}

}  // namespace
