// The program's bridge entry point: what it hands other windows' pages.
#include <gtest/gtest.h>

#include <string>

#include "bridge/program_bridge.h"
#include "platform/script_context.h"

namespace program_bridge_test {
namespace {

using platform::ScriptValue;

// The bridge's XML documents read back in a page.
TEST(ProgramBridgeDocuments, ReadBackInAScript) {
  bridge::ProgramBridge bridge;
  const auto document = bridge.xmlDocument("<r a=\"1\"><c>text</c></r>");
  const auto broken = bridge.xmlDocument("<r><c>");
  platform::ScriptContext page;
  page.setGlobal("Doc", ScriptValue::hostObject(document));
  page.setGlobal("Broken", ScriptValue::hostObject(broken));
  const auto read = page.evaluate(
      "[Doc.documentElement.tagName, Doc.documentElement.getAttribute('a'),"
      " Doc.documentElement.firstChild.text, Broken.documentElement == null].join(',')",
      "read.js");
  page.setGlobal("Doc", ScriptValue::null());
  page.setGlobal("Broken", ScriptValue::null());
  ASSERT_FALSE(read.failed()) << read.failure().message;
  EXPECT_EQ(read.value().asString(), "r,1,text,true");
}


}  // namespace
}  // namespace program_bridge_test
