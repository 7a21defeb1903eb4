#include "platform/script_context.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine_backends.h"
#include "support/script_time_limit.h"

namespace {

using platform::ScriptClass;
using platform::ScriptContext;
using platform::ScriptException;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using platform::ScriptValueKind;

// Short enough that the endless scripts end soon, long enough that an
// ordinary script on a loaded machine under the sanitizers never reaches it.
constexpr auto kTestTimeLimit = vestamar::test::kScriptTimeLimit;

// A host class with a method, a writable and a read-only property.
class Counter : public ScriptHostObject {
 public:
  const ScriptClass& scriptClass() const override;
  double value = 0;
  std::vector<std::string> log;
};

const ScriptMethod kCounterMethods[] = {
    {"Add", 1,
     [](ScriptHostObject& self, std::span<const ScriptValue> arguments) {
       auto& counter = static_cast<Counter&>(self);
       if (arguments.empty() || !arguments[0].isNumber()) throw ScriptException("Add needs a number");
       counter.value += arguments[0].asNumber();
       return ScriptValue::number(counter.value);
     }},
    {"Write", 2,
     [](ScriptHostObject& self, std::span<const ScriptValue> arguments) {
       for (const ScriptValue& argument : arguments) static_cast<Counter&>(self).log.push_back(argument.asString());
       return ScriptValue();
     }},
    {"IsCounter", 1,
     [](ScriptHostObject&, std::span<const ScriptValue> arguments) {
       return ScriptValue::boolean(!arguments.empty() && arguments[0].hostObjectAs<Counter>() != nullptr);
     }},
};
const ScriptProperty kCounterProperties[] = {
    {"Value", [](ScriptHostObject& self) { return ScriptValue::number(static_cast<Counter&>(self).value); },
     [](ScriptHostObject& self, const ScriptValue& value) { static_cast<Counter&>(self).value = value.asNumber(); }},
    {"Name", [](ScriptHostObject&) { return ScriptValue::string("counter"); }},
};
const ScriptClass kCounterClass{"Counter", kCounterMethods, kCounterProperties};

const ScriptClass& Counter::scriptClass() const { return kCounterClass; }

class ScriptContextTest : public ::testing::Test {
 protected:
  // Set before the first context is made: the engine reads its limit once.
  struct TimeLimit {
    TimeLimit() { EXPECT_TRUE(ScriptContext::setTimeLimit(kTestTimeLimit)); }
  } limit;

  ScriptValue evaluateOk(const std::string& source) {
    auto result = context.evaluate(source, "test.js");
    EXPECT_FALSE(result.failed()) << source << ": " << result.failure().message;
    return result.value();
  }

  ScriptContext context;
};

TEST_F(ScriptContextTest, EvaluationAnswersEachKindOfValue) {
  struct Case {
    const char* source;
    ScriptValueKind kind;
    std::string text;
  };
  const Case cases[] = {
      {"undefined", ScriptValueKind::Undefined, ""},
      {"null", ScriptValueKind::Null, ""},
      {"1 + 2 == 3", ScriptValueKind::Boolean, ""},
      {"'Gen' + 'esis'", ScriptValueKind::String, "Genesis"},
      {"'\\u05D0\\u00E9'", ScriptValueKind::String, "\xD7\x90\xC3\xA9"},
      {"['a', 'b']", ScriptValueKind::Object, ""},
      {"({a: 1})", ScriptValueKind::Object, ""},
      {"(function () {})", ScriptValueKind::Object, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    ScriptValue value = evaluateOk(c.source);
    EXPECT_EQ(value.kind(), c.kind);
    if (c.kind == ScriptValueKind::String) {
      EXPECT_EQ(value.asString(), c.text);
    }
  }
  EXPECT_DOUBLE_EQ(evaluateOk("6 * 7").asNumber(), 42);
  EXPECT_TRUE(evaluateOk("true").asBoolean());
  EXPECT_EQ(evaluateOk("'a\\0b'").asString(), std::string("a\0b", 3));
  // A length claimed at no cost costs nothing: arrays stay in the script.
  EXPECT_EQ(evaluateOk("var a = []; a.length = 4294967295; a").asObject().kind(), platform::ScriptObjectKind::Array);
}

TEST_F(ScriptContextTest, CallsPassEachKindOfValue) {
  evaluateOk(
      "function Describe(a, b, c, d, e) {"
      "  return [typeof a, a, typeof b, b + 1, Array.isArray(c) ? c.join('|') : 'no', d.Name, e === null].join(';');"
      "}");
  auto counter = std::make_shared<Counter>();
  const ScriptValue arguments[] = {ScriptValue::string("bible.64.3.16"), ScriptValue::number(2),
                                   ScriptValue::list({ScriptValue::string("x"), ScriptValue::string("y")}), ScriptValue::hostObject(counter),
                                   ScriptValue::null()};
  ASSERT_TRUE(context.hasFunction("Describe"));
  auto result = context.call("Describe", arguments);
  ASSERT_FALSE(result.failed()) << result.failure().message;
  EXPECT_EQ(result.value().asString(), "string;bible.64.3.16;number;3;x|y;counter;true");

  // A host object the script hands back is the host's own object.
  evaluateOk("function Same(o) { return o; }");
  const ScriptValue one[] = {ScriptValue::hostObject(counter)};
  auto same = context.call("Same", one);
  ASSERT_FALSE(same.failed());
  EXPECT_EQ(same.value().asHostObject(), counter);

  EXPECT_FALSE(context.hasFunction("Missing"));
  EXPECT_TRUE(context.call("Missing", {}).failed());
}

// The answer for contexts reached through the backends' table (through
// global()) agrees with the context's own on every kind of global.
TEST_F(ScriptContextTest, TheSharedFunctionTestAgreesWithTheContextsOwn) {
  evaluateOk("function F() {} var arrow = () => 1; var n = 1; var o = {}; var a = [1]; var s = 'f'; var u;");
  context.setGlobal("Host", ScriptValue::hostObject(std::make_shared<Counter>()));
  const std::pair<const char*, bool> cases[] = {{"F", true},      {"arrow", true}, {"Math", false}, {"n", false},
                                                {"o", false},     {"a", false},    {"s", false},    {"u", false},
                                                {"Missing", false}, {"Host", false}, {"parseInt", true}};
  for (const auto& [name, function] : cases) {
    EXPECT_EQ(context.hasFunction(name), function) << name;
    EXPECT_EQ(platform::GlobalIsFunction(context, name), function) << name;
  }
}

TEST_F(ScriptContextTest, HostClassMethodsAndPropertiesAreReachedFromScript) {
  auto counter = std::make_shared<Counter>();
  context.setGlobal("C", ScriptValue::hostObject(counter));
  EXPECT_DOUBLE_EQ(evaluateOk("C.Add(2); C.Add(3)").asNumber(), 5);
  EXPECT_DOUBLE_EQ(evaluateOk("C.Value = 10; C.Value").asNumber(), 10);
  EXPECT_DOUBLE_EQ(counter->value, 10);
  EXPECT_EQ(evaluateOk("C.Name = 'other'; C.Name").asString(), "counter");
  evaluateOk("C.Write('one', 'two')");
  EXPECT_EQ(counter->log, (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(evaluateOk("C.IsCounter(C)").asBoolean());
  EXPECT_FALSE(evaluateOk("C.IsCounter({})").asBoolean());
  // A plain object dressed as a host object is not one.
  EXPECT_FALSE(evaluateOk("C.IsCounter(Object.create(Object.getPrototypeOf(C)))").asBoolean());

  // A host exception becomes a script exception the script can catch.
  EXPECT_EQ(evaluateOk("try { C.Add('x'); 'no' } catch (e) { e.message }").asString(), "Add needs a number");
  auto uncaught = context.evaluate("\nC.Add();", "host.js");
  ASSERT_TRUE(uncaught.failed());
  EXPECT_NE(uncaught.failure().message.find("Add needs a number"), std::string::npos);
  EXPECT_EQ(uncaught.failure().line, 2u);

  // The script may keep the object after the host lets go of it.
  std::weak_ptr<Counter> watch = counter;
  counter.reset();
  EXPECT_DOUBLE_EQ(evaluateOk("C.Add(1)").asNumber(), 11);
  EXPECT_FALSE(watch.expired());
}

// The collector takes a class's prototype with the last object of the class
// it finds alive; objects of the class made afterwards must still have their
// methods and properties, and a collected object lets go of its host object.
TEST_F(ScriptContextTest, ObjectsMadeAfterTheCollectorTookTheirClassmatesKeepTheirMembers) {
  std::weak_ptr<Counter> first;
  for (int round = 0; round < 12; ++round) {
    auto counter = std::make_shared<Counter>();
    if (round == 0) first = counter;
    context.setGlobal("C", ScriptValue::hostObject(counter));
    counter.reset();
    EXPECT_EQ(evaluateOk("typeof C.Add + ' ' + C.Name + ' ' + (C.Value = 4, C.Value)").asString(), "function counter 4")
        << "round " << round;
    context.setGlobal("C", ScriptValue::null());
    // Garbage enough that the collector runs and finds the dropped objects.
    evaluateOk("var junk = []; for (var i = 0; i < 200000; ++i) junk.push({n: i, s: 'x' + i}); junk = null; 0");
  }
  EXPECT_TRUE(first.expired()) << "a collected object lets go of its host object";
}

// A host object reaches the script as one object for as long as the script
// holds it: whether its wrapper is new in this call, was made in an earlier
// call, or many others were made in between.
TEST_F(ScriptContextTest, AHostObjectIsTheSameScriptObjectWhileTheScriptHoldsIt) {
  evaluateOk("var kept = []; function Keep(o) { kept.push(o); return kept.length; }"
             "function Same(o, i) { return kept[i] === o; }");
  auto counter = std::make_shared<Counter>();
  const ScriptValue one[] = {ScriptValue::hostObject(counter)};
  ASSERT_FALSE(context.call("Keep", one).failed());
  // Enough other objects that the engine's batches of new objects roll over.
  for (int i = 0; i < 300; ++i) {
    const ScriptValue other[] = {ScriptValue::hostObject(std::make_shared<Counter>())};
    ASSERT_FALSE(context.call("Keep", other).failed());
  }
  evaluateOk("var junk = []; for (var i = 0; i < 200000; ++i) junk.push({n: i}); junk = null; 0");
  const ScriptValue sameFirst[] = {ScriptValue::hostObject(counter), ScriptValue::number(0)};
  EXPECT_TRUE(context.call("Same", sameFirst).value().asBoolean());
  // Twice in one call, and a property the script set on it stays.
  context.setGlobal("C", ScriptValue::hostObject(counter));
  evaluateOk("C.note = 'kept'");
  const ScriptValue twice[] = {ScriptValue::hostObject(counter), ScriptValue::hostObject(counter)};
  evaluateOk("function Both(a, b) { return a === b && a === C && b.note === 'kept'; }");
  EXPECT_TRUE(context.call("Both", twice).value().asBoolean());
  ScriptValue fresh = ScriptValue::hostObject(std::make_shared<Counter>());
  const ScriptValue newTwice[] = {fresh, fresh};
  EXPECT_TRUE(evaluateOk("(function () { return 1; })").isObject());
  evaluateOk("function Pair(a, b) { return a === b; }");
  EXPECT_TRUE(context.call("Pair", newTwice).value().asBoolean());
}

// A member of one class used on an object of another class, or on a plain
// object, fails in the script instead of reaching the wrong host object.
TEST_F(ScriptContextTest, MembersRefuseObjectsOfOtherClasses) {
  class Other : public ScriptHostObject {
   public:
    const ScriptClass& scriptClass() const override {
      static const ScriptMethod methods[] = {
          {"Ping", 0, [](ScriptHostObject&, std::span<const ScriptValue>) { return ScriptValue::string("pong"); }}};
      static const ScriptClass otherClass{"Other", methods, {}};
      return otherClass;
    }
  };
  context.setGlobal("C", ScriptValue::hostObject(std::make_shared<Counter>()));
  context.setGlobal("O", ScriptValue::hostObject(std::make_shared<Other>()));
  EXPECT_EQ(evaluateOk("O.Ping()").asString(), "pong");
  EXPECT_EQ(evaluateOk("String(C)").asString(), "<Counter>");
  const char* misuses[] = {"C.Add.call(O, 1)", "C.Add.call({}, 1)", "O.Ping.call(C)", "C.Add.call(C.Add, 1)",
                           "Object.getOwnPropertyDescriptor(Object.getPrototypeOf(C), 'Value').get.call(O)"};
  for (const char* misuse : misuses) {
    SCOPED_TRACE(misuse);
    auto result = context.evaluate(misuse, "misuse.js");
    ASSERT_TRUE(result.failed());
    EXPECT_NE(result.failure().message.find("not a host object"), std::string::npos) << result.failure().message;
  }
  EXPECT_DOUBLE_EQ(evaluateOk("C.Add.call(C, 2)").asNumber(), 2);
}

// Text crosses in both directions whole: NUL characters, characters outside
// the basic plane, and broken sequences as U+FFFD instead of cutting the text.
TEST_F(ScriptContextTest, TextCrossesWholeEvenWhenBroken) {
  struct Case {
    const char* name;
    const char* source;
    std::string text;
  };
  const Case fromScript[] = {
      {"NUL inside", "'a\\0b'", std::string("a\0b", 3)},
      {"outside the basic plane", "'\\uD83D\\uDE00!'", "\xF0\x9F\x98\x80!"},
      {"lone high surrogate", "'\\uD800x'", "\xEF\xBF\xBDx"},
      {"lone low surrogate", "'x\\uDC00'", "x\xEF\xBF\xBD"},
  };
  for (const Case& c : fromScript) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(evaluateOk(c.source).asString(), c.text);
  }
  struct Given {
    const char* name;
    std::string text;
    const char* seen;  // length and escape() of the script's string
  };
  const Given toScript[] = {
      {"NUL inside", std::string("a\0b\xC3\xA9", 5), "4:a%00b%E9"},
      {"broken sequence", "a\xFF" "b", "3:a%uFFFDb"},
      {"cut sequence", "ab\xE2\x82", "3:ab%uFFFD"},
  };
  for (const Given& c : toScript) {
    SCOPED_TRACE(c.name);
    context.setGlobal("S", ScriptValue::string(c.text));
    EXPECT_EQ(evaluateOk("S.length + ':' + escape(S)").asString(), c.seen);
  }
}

TEST_F(ScriptContextTest, ErrorsGiveMessageAndLine) {
  struct Case {
    const char* name;
    const char* source;
    const char* message;
    unsigned line;
  };
  const Case cases[] = {
      {"thrown error", "var a = 1;\n\nthrow new Error('boom');", "Error: boom", 3},
      {"syntax error", "var a = 1;\nvar b = ;", "SyntaxError", 2},
      {"reference error", "undefinedName.x", "ReferenceError", 1},
      {"thrown number", "throw 5", "5", 0},
      {"thrown null", "throw null", "null", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = context.evaluate(c.source, "errors.js");
    ASSERT_TRUE(result.failed());
    EXPECT_NE(result.failure().message.find(c.message), std::string::npos) << result.failure().message;
    if (c.line) {
      EXPECT_EQ(result.failure().line, c.line);
    }
    EXPECT_FALSE(result.failure().timedOut);
  }
  evaluateOk("function Fails(x) {\n  return x.y.z;\n}");
  const ScriptValue argument[] = {ScriptValue::number(1)};
  auto result = context.call("Fails", argument);
  ASSERT_TRUE(result.failed());
  EXPECT_EQ(result.failure().line, 2u);
  EXPECT_DOUBLE_EQ(evaluateOk("1 + 1").asNumber(), 2);
}

TEST_F(ScriptContextTest, RunawayScriptsAreStoppedAndTheContextAnswersAfterwards) {
  auto loop = context.evaluate("while (true) {}", "loop.js");
  ASSERT_TRUE(loop.failed());
  EXPECT_TRUE(loop.failure().timedOut);

  evaluateOk("function Spin() { for (;;) {} }");
  auto spin = context.call("Spin", {});
  ASSERT_TRUE(spin.failed());
  EXPECT_TRUE(spin.failure().timedOut);

  auto recursion = context.evaluate("function f(n) { return f(n + 1) + 1; }\nf(0)", "recursion.js");
  ASSERT_TRUE(recursion.failed());
  EXPECT_NE(recursion.failure().message.find("RangeError"), std::string::npos) << recursion.failure().message;

  // A script caught in its own try cannot swallow the stop.
  auto caught = context.evaluate("try { while (true) {} } catch (e) {} 'escaped'", "caught.js");
  ASSERT_TRUE(caught.failed());
  EXPECT_TRUE(caught.failure().timedOut);

  EXPECT_DOUBLE_EQ(evaluateOk("2 + 2").asNumber(), 4);
}

TEST_F(ScriptContextTest, ContextsDoNotSeeEachOthersGlobals) {
  evaluateOk("var shared = 'first'; function Only() { return 1; }");
  context.setGlobal("Given", ScriptValue::string("x"));
  ScriptContext other;
  EXPECT_EQ(other.evaluate("typeof shared + typeof Only + typeof Given", "other.js").value().asString(),
            "undefinedundefinedundefined");
  EXPECT_FALSE(other.hasFunction("Only"));
  EXPECT_EQ(context.global("shared").asString(), "first");
  EXPECT_EQ(context.global("Given").asString(), "x");
}

TEST_F(ScriptContextTest, TheTimeLimitIsFixedOnceAContextExists) {
  EXPECT_TRUE(ScriptContext::setTimeLimit(kTestTimeLimit));
  EXPECT_FALSE(ScriptContext::setTimeLimit(kTestTimeLimit * 2));
  EXPECT_EQ(ScriptContext::timeLimit(), kTestTimeLimit);
}

}  // namespace
