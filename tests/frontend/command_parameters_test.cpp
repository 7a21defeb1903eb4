/*
 * Checks the set of parameters that a command string is parsed into and rendered from. A table of
 * commands covers parsing, later changes, rendering and logged warnings; further tests cover
 * absent keys, random round trips, a very long command and the names scripts may call. The
 * constructor already parses, and so may already warn, which is why a log capture is set up before
 * the set is built wherever log lines are compared.
 */
#include "frontend/command_parameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/script_context.h"
#include "support/captured_log.h"
#include "support/log_lines.h"

namespace {

using shell::VVestamarParameters;
using vestamar::test::CapturedLog;
using vestamar::test::logLines;

// The set as "key=value" in key order; the verb shows as "=verb".
std::vector<std::string> contents(const VVestamarParameters& parameters) {
  // The order is that of keys(): the verb first, then each pair where its key was first set, not
  // sorted. The verb is stored under the empty key, so "jump" comes out as "=jump". Dereferencing
  // is sound because each key was just listed by the same set.
  std::vector<std::string> entries;
  for (const std::string& key : parameters.keys()) entries.push_back(key + "=" + *parameters.getValue(key));
  return entries;
}

// The component is quoted as it stood in the command and followed by a full stop, so an empty
// component gives a line ending in "structure: .".
std::string invalid(const std::string& component) {
  return "WARNING CommandParameters: Command string contains invalid key/value structure: " + component + ".";
}

TEST(CommandParameters, ParsingChangingAndRendering) {
  struct Case {
    const char* name;
    std::string command;
    // Runs after the command is parsed; {} leaves it empty, for rows that test parsing alone.
    std::function<void(VVestamarParameters&)> change;
    std::vector<std::string> contents;
    std::string rendered;
    // The whole log is compared with this list, so an empty list requires that nothing was logged.
    std::vector<std::string> warnings;
  };
  // Decoding is a single pass: "%253D" becomes "%3D" and is not decoded again to "=". Rendering
  // turns "%" back into "%25", which restores "%253D". Only upper-case escapes are decoded, so
  // "%3d" is kept as three plain characters and renders as "%253d". A malformed component is
  // dropped with a warning while the components around it are kept.
  const Case cases[] = {
      {"verb only", "jump", {}, {"=jump"}, "jump", {}},
      {"pairs only", "res=X|ref=Y", {}, {"res=X", "ref=Y"}, "res=X|ref=Y", {}},
      {"a repeated key keeps its place and takes the last value", "jump|res=A|pos=1|res=B", {},
       {"=jump", "res=B", "pos=1"}, "jump|res=B|pos=1", {}},
      {"an empty component", "jump||res=A", {}, {"=jump", "res=A"}, "jump|res=A", {invalid("")}},
      {"a component with two =", "jump|a=b=c", {}, {"=jump"}, "jump", {invalid("a=b=c")}},
      {"a later component without =", "jump|res|ref=Y", {}, {"=jump", "ref=Y"}, "jump|ref=Y", {invalid("res")}},
      {"an escaped %3D survives", "jump|data=%253D", {}, {"=jump", "data=%3D"}, "jump|data=%253D", {}},
      {"escapes with lower-case digits stay", "jump|data=%3d%7c", {}, {"=jump", "data=%3d%7c"},
       "jump|data=%253d%257c", {}},
      {"every escape in a value", "jump|data=a%3Db%7Cc%25", {}, {"=jump", "data=a=b|c%"},
       "jump|data=a%3Db%7Cc%25", {}},
      {"an escaped verb", "a%7Cb|k=v", {}, {"=a|b", "k=v"}, "a%7Cb|k=v", {}},
      {"a pair with an empty key sets the verb", "res=A|=go", {}, {"=go", "res=A"}, "go|res=A", {}},
      {"the empty string is an empty verb", "", {}, {"="}, "", {}},
      {"an empty first component is an empty verb", "|res=A", {}, {"=", "res=A"}, "|res=A", {}},
      {"setting the verb last puts it first", "k=v",
       [](VVestamarParameters& p) { p.setValue("jump", ""); }, {"=jump", "k=v"}, "jump|k=v", {}},
      {"a number is stored as its decimal text", "jump",
       [](VVestamarParameters& p) { p.setValue(std::int64_t{-42}, "x"); }, {"=jump", "x=-42"}, "jump|x=-42", {}},
      {"a value with the reserved characters", "jump",
       [](VVestamarParameters& p) { p.setValue("a=b|c", "data"); }, {"=jump", "data=a=b|c"},
       "jump|data=a%3Db%7Cc", {}},
      {"deleting the verb leaves the pairs", "jump|res=A|ref=B",
       [](VVestamarParameters& p) { p.deleteValue(""); }, {"res=A", "ref=B"}, "res=A|ref=B", {}},
      {"deleting a middle key keeps the order of the rest", "jump|a=1|b=2|c=3",
       [](VVestamarParameters& p) {
         // A deleted key loses its place, so setting it again appends it after c. Overwriting
         // without deleting keeps the place, as the repeated key row shows.
         p.deleteValue("b");
         p.setValue("4", "b");
       },
       {"=jump", "a=1", "c=3", "b=4"}, "jump|a=1|c=3|b=4", {}},
      {"deleting the verb when there is none", "res=A", [](VVestamarParameters& p) { p.deleteValue(""); },
       {"res=A"}, "res=A", {}},
      {"keys are compared exactly", "jump|Res=A|res=B", {}, {"=jump", "Res=A", "res=B"}, "jump|Res=A|res=B", {}},
      {"parsing again starts from empty", "jump|a=1",
       [](VVestamarParameters& p) { p.parse("tip|b=2"); }, {"=tip", "b=2"}, "tip|b=2", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CapturedLog log(3, CapturedLog::StandardError::kSwallow);
    VVestamarParameters parameters(c.command);
    // Calling an empty std::function would throw std::bad_function_call.
    if (c.change) c.change(parameters);
    EXPECT_EQ(contents(parameters), c.contents);
    EXPECT_EQ(parameters.render(), c.rendered);
    EXPECT_EQ(parameters.description(), c.rendered);
    EXPECT_EQ(logLines(log), c.warnings);
  }
}

// C++ callers can tell an absent key (nullopt) from an empty value, while getValueJS gives "" for
// an absent key.
TEST(CommandParameters, AbsentKeysAndTheVerb) {
  VVestamarParameters pairs("res=X|ref=Y");
  EXPECT_EQ(pairs.getValue(""), std::nullopt);
  EXPECT_FALSE(pairs.hasValue(""));
  EXPECT_EQ(pairs.getValue("pos"), std::nullopt);
  EXPECT_EQ(pairs.getValueJS("pos"), "");
  EXPECT_EQ(pairs.getValueJS("res"), "X");

  // An empty string still counts as one component, an empty verb, whereas a default-constructed
  // set has no entries at all. Both render as "", so only hasValue and empty tell them apart.
  VVestamarParameters empty("");
  EXPECT_TRUE(empty.hasValue(""));
  EXPECT_EQ(empty.getValue(""), "");
  EXPECT_TRUE(VVestamarParameters().empty());
  EXPECT_EQ(VVestamarParameters().render(), "");
}

TEST(CommandParameters, ValuesOfEveryCharacterSurviveRenderAndParse) {
  // The seed is fixed and the standard defines the output of mt19937, so each run tries the same
  // strings.
  std::mt19937 random(20261214);
  // Holds the reserved characters and the pieces of their escapes, so a value can contain "%3D" as
  // literal text. Decoding twice, or leaving "%" unescaped, would change such a value.
  const std::string alphabet = "%=|%3D7C25ab ";
  for (int round = 0; round < 500; ++round) {
    VVestamarParameters original;
    original.setValue("verb", "");
    int pairs = static_cast<int>(random() % 6);
    for (int i = 0; i < pairs; ++i) {
      std::string value;
      for (std::size_t n = random() % 12; n > 0; --n) value += alphabet[random() % alphabet.size()];
      // The keys k0, k1 and so on are distinct and free of reserved characters, so only the values
      // and the verb put escaping to the test.
      original.setValue(value, "k" + std::to_string(i));
    }
    // The verb may hold the reserved characters too.
    std::string verb;
    for (std::size_t n = random() % 6; n > 0; --n) verb += alphabet[random() % alphabet.size()];
    // Replaces the verb set at the start of the round. It may be empty: with no pairs the command
    // is then "", which must parse back to an empty verb and not to an empty set.
    original.setValue(verb, "");
    const std::string rendered = original.render();
    SCOPED_TRACE(rendered);
    CapturedLog log(3, CapturedLog::StandardError::kSwallow);
    VVestamarParameters again(rendered);
    EXPECT_EQ(again, original);
    EXPECT_EQ(again.render(), rendered);
    EXPECT_TRUE(logLines(log).empty());
  }
}

TEST(CommandParameters, ALongCommandParsesInLinearTime) {
  // 200,000 pairs, half of them repeating a key: quadratic work would take
  // minutes.
  std::string command = "jump";
  // Each round sets its key to v and then to w, so 100,000 distinct keys remain, each holding w;
  // the verb makes 100,001.
  for (int i = 0; i < 100000; ++i) command += "|k" + std::to_string(i) + "=v|k" + std::to_string(i) + "=w";
  VVestamarParameters parameters(command);
  EXPECT_EQ(parameters.keys().size(), 100001u);
  EXPECT_EQ(parameters.getValue("k99999"), "w");
  // The verb is the first entry, so deleting it must move k0 to the front with so many entries
  // behind it.
  parameters.deleteValue("");
  EXPECT_EQ(parameters.keys().front(), "k0");
}

TEST(CommandParameters, ScriptsSeeTheFiveNames) {
  platform::ScriptContext context;
  auto parameters = std::make_shared<VVestamarParameters>();
  context.setGlobal("p", platform::ScriptValue::hostObject(parameters));
  CapturedLog log(3, CapturedLog::StandardError::kSwallow);
  // SetValue takes the value first and the key second. Numbers are stored as text and true as "1";
  // null and an object are refused, so 'bad' never appears. join turns the absent value into
  // nothing between two semicolons, and the C++ method names must read as undefined to a script.
  auto result = context.evaluate(
      "p.Parse('jump|res=A');"
      "p.SetValue('a=b|c', 'data');"
      "p.SetValue(7, 'num');"
      "p.SetValue(2.5, 'half');"
      "p.SetValue(true, 'flag');"
      "p.SetValue(null, 'bad');"
      "p.SetValue({}, 'bad');"
      "[p.Render(), p.Value('res'), p.Value('absent'), p.HasValue('data'), p.HasValue('bad'),"
      " typeof p.getValue, typeof p.deleteValue].join(';')",
      "parameters.js");
  ASSERT_FALSE(result.failed()) << result.failure().message;
  EXPECT_EQ(result.value().asString(),
            "jump|res=A|data=a%3Db%7Cc|num=7|half=2.5|flag=1;A;;true;false;undefined;undefined");
  // A refused value is logged and does not throw: the script runs on to its last expression, and
  // both refusals appear in call order.
  EXPECT_EQ(logLines(log), (std::vector<std::string>{
                             "ERROR VestamarParameters: Invalid class type for value in SetValue: null",
                             "ERROR VestamarParameters: Invalid class type for value in SetValue: object",
                         }));
}

}  // namespace
