// Script objects kept by the host through the engine interface: called,
// read and released after the script that gave them has returned.
#include "platform/script_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/script_context.h"
#include "support/script_time_limit.h"

namespace {

using platform::ScriptContext;
using platform::ScriptEngine;
using platform::ScriptObjectKind;
using platform::ScriptValue;

class KeptObjectTest : public ::testing::Test {
 protected:
  ScriptValue keep(const std::string& source) {
    auto result = engine.evaluate(source, "kept.js");
    EXPECT_FALSE(result.failed()) << source << ": " << result.failure().message;
    EXPECT_TRUE(result.value().isObject()) << source;
    return result.value();
  }

  ScriptContext context;
  ScriptEngine& engine = context;
};

TEST_F(KeptObjectTest, AFunctionIsCalledLaterFromTheHost) {
  const ScriptValue function = keep("var seen = [];\n(function (x) { seen.push(x); return seen.length; })");
  ASSERT_EQ(function.asObject().kind(), ScriptObjectKind::Function);
  EXPECT_EQ(function.asObject().engine(), &engine);
  for (const char* item : {"a", "b"}) {
    const ScriptValue argument[] = {ScriptValue::string(item)};
    auto result = engine.callObject(function.asObject(), "", argument);
    ASSERT_FALSE(result.failed()) << result.failure().message;
  }
  EXPECT_EQ(engine.evaluate("seen.join()", "check.js").value().asString(), "a,b");

  // Handed back to the script, it is the script's own function.
  engine.setGlobal("given", function);
  EXPECT_DOUBLE_EQ(engine.evaluate("given('c')", "again.js").value().asNumber(), 3);
}

TEST_F(KeptObjectTest, ObjectsAndArraysAreReadAndTheirMethodsCalled) {
  const ScriptValue object = keep("({base: 10, list: ['x', 'y'], add: function (n) { return this.base + n; },\n"
                                  "  fail: function () {\n throw new Error('inside'); }})");
  EXPECT_EQ(object.asObject().kind(), ScriptObjectKind::Object);
  EXPECT_DOUBLE_EQ(engine.getProperty(object.asObject(), "base").value().asNumber(), 10);
  EXPECT_TRUE(engine.getProperty(object.asObject(), "missing").value().isUndefined());

  const ScriptValue list = engine.getProperty(object.asObject(), "list").value();
  ASSERT_EQ(list.asObject().kind(), ScriptObjectKind::Array);
  EXPECT_EQ(engine.getIndex(list.asObject(), 1).value().asString(), "y");
  EXPECT_TRUE(engine.getIndex(list.asObject(), 2).value().isUndefined());

  const ScriptValue five[] = {ScriptValue::number(5)};
  EXPECT_DOUBLE_EQ(engine.callObject(object.asObject(), "add", five).value().asNumber(), 15);

  // Failures answer with their message and line; the engine serves the next call.
  auto thrown = engine.callObject(object.asObject(), "fail", {});
  ASSERT_TRUE(thrown.failed());
  EXPECT_NE(thrown.failure().message.find("inside"), std::string::npos);
  EXPECT_EQ(thrown.failure().line, 3u);
  EXPECT_TRUE(engine.callObject(object.asObject(), "missing", {}).failed());
  EXPECT_TRUE(engine.callObject(object.asObject(), "", {}).failed()) << "an object that is no function";
  EXPECT_DOUBLE_EQ(engine.callObject(object.asObject(), "add", five).value().asNumber(), 15);
}

TEST_F(KeptObjectTest, AReleasedHandleOrOneOfAnotherEngineFails) {
  const ScriptValue function = keep("(function () { return 1; })");

  auto other = std::make_unique<ScriptContext>();
  EXPECT_TRUE(other->callObject(function.asObject(), "", {}).failed());
  EXPECT_TRUE(other->getProperty(function.asObject(), "length").failed());
  other->setGlobal("foreign", function);
  EXPECT_EQ(other->evaluate("typeof foreign", "other.js").value().asString(), "undefined");

  // A handle that outlives its engine is dead, and its last copy releases nothing.
  ScriptValue orphan;
  {
    auto result = other->evaluate("({})", "orphan.js");
    orphan = result.value();
  }
  ASSERT_TRUE(orphan.isObject());
  other.reset();
  EXPECT_EQ(orphan.asObject().engine(), nullptr);
  EXPECT_TRUE(engine.getProperty(orphan.asObject(), "x").failed());
  orphan = ScriptValue();

  // Released early, every copy is dead; a second release is ignored.
  const ScriptValue copy = function;
  EXPECT_FALSE(engine.callObject(copy.asObject(), "", {}).failed());
  engine.release(function.asObject().id());
  engine.release(function.asObject().id());
  EXPECT_TRUE(engine.callObject(copy.asObject(), "", {}).failed());
}

TEST_F(KeptObjectTest, ADottedNameCallsTheMethodWithItsObjectAsThis) {
  ASSERT_FALSE(engine.evaluate("var UI = { name: 'ui', Inner: { name: 'inner', Who: function (x) { return this.name + x; } },\n"
                               "  Who: function (x) { return this.name + x; } };\n"
                               "function Top(x) { return 'top' + x; }\nvar NotAFunction = 3;",
                               "dotted.js")
                   .failed());
  struct Case {
    const char* name;
    const char* answer;  // null: the call fails
  };
  const Case cases[] = {
      {"UI.Who", "ui!"},     {"UI.Inner.Who", "inner!"}, {"Top", "top!"},
      {"UI.Missing", nullptr}, {"Missing.Who", nullptr},   {"NotAFunction", nullptr},
      {"NotAFunction.x", nullptr}, {"UI.", nullptr},       {"", nullptr},
  };
  const ScriptValue argument[] = {ScriptValue::string("!")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = engine.call(c.name, argument);
    ASSERT_EQ(result.failed(), c.answer == nullptr);
    if (c.answer != nullptr) {
      EXPECT_EQ(result.value().asString(), c.answer);
    }
  }
}

}  // namespace
