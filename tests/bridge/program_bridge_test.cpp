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
  platform::ScriptContext page;
  page.setGlobal("Doc", ScriptValue::hostObject(bridge.xmlDocument("<r a=\"1\"><c>text</c></r>")));
  page.setGlobal("Broken", ScriptValue::hostObject(bridge.xmlDocument("<r><c>")));
  const auto read = page.evaluate(
      "[Doc.documentElement.tagName, Doc.documentElement.getAttribute('a'),"
      " Doc.documentElement.firstChild.text, Broken.documentElement == null].join(',')",
      "read.js");
  ASSERT_FALSE(read.failed()) << read.failure().message;
  EXPECT_EQ(read.value().asString(), "r,1,text,true");
}


}  // namespace
}  // namespace program_bridge_test
