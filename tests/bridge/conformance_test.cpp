// Runs the conformance scripts tests/js/*.js, each in a script context of its
// own with the host objects below as globals. A script fails by throwing;
// assert(), assertEqual() and assertThrows() (prelude.js) name its file and
// line in the message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/data_type_bridge.h"
#include "bridge/script_collections.h"
#include "bridge/script_util.h"
#include "bridge/script_xslt.h"
#include "core/com/progids.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "refs/system/bible_reference_data.h"
#include "core/script/script_arguments.h"
#include "core/script/script_lists.h"
#include "core/unicode/utf8.h"
#include "platform/script_context.h"
#include "support/captured_log.h"
#include "support/data_type_file_writer.h"
#include "support/data_type_library.h"
#include "support/data_type_manager_double.h"
#include "support/fake_file_manager.h"
#include "support/files.h"
#include "support/temp_home.h"
#include "text/words/word_extraction.h"

namespace {

using platform::ScriptClass;
using platform::ScriptContext;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using platform::ScriptValueKind;

std::filesystem::path ScriptFolder() { return std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / ".." / "js"; }

// "%g" writes up to six significant digits and no trailing zeros: 2.5 gives "2.5", 2 gives "2",
// and 1234567 gives "1.23457e+06". Scripts should compare small numbers only. The longest such
// text fits well within the buffer.
std::string NumberText(double number) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", number);
  return text;
}

// What the host received, as text a script can compare.
std::string DescribeReceived(const ScriptValue& value) {
  // There is no default branch, so a compiler can warn when a kind is added. The "?" after the
  // switch is reached only by a kind that no case returns for.
  switch (value.kind()) {
    case ScriptValueKind::Undefined:
      return "undefined";
    case ScriptValueKind::Null:
      return "null";
    // Booleans go through the same number text, so true reads "boolean 1" and false "boolean 0".
    // The leading word is what tells them from the numbers 1 and 0.
    case ScriptValueKind::Boolean:
      return "boolean " + NumberText(value.asNumber());
    case ScriptValueKind::Number:
      return "number " + NumberText(value.asNumber());
    case ScriptValueKind::String:
      return "string " + value.asString();
    case ScriptValueKind::List:
      return "list";
    case ScriptValueKind::HostObject:
      // Uses the name in the object's class table, so a probe passed back to the host reads "host
      // Probe".
      return std::string("host ") + value.asHostObject()->scriptClass().name;
    case ScriptValueKind::Object:
      switch (value.asObject().kind()) {
        case platform::ScriptObjectKind::Function:
          return "object function";
        case platform::ScriptObjectKind::Array:
          return "object array";
        case platform::ScriptObjectKind::Object:
          return "object object";
      }
  }
  return "?";
}

// Shows scripts what the host receives and gives them each kind of value.
class Probe final : public ScriptHostObject {
 public:
  // The engine is held by reference and used by CallKept and ReadKept. It is the context that
  // holds this object as a global, so it has to be alive whenever a method runs.
  explicit Probe(platform::ScriptEngine& engine) : engine(engine) {}
  const ScriptClass& scriptClass() const override;

  platform::ScriptEngine& engine;
  // Shared by Keep, GiveKept, CallKept, ReadKept and the Held property, so a script can store a
  // value by one way and read it by another.
  ScriptValue kept;
  double value = 0;
  // Lets a script tell an assignment that reached the host from one that did not, even when the
  // value stays the same.
  int setterCalls = 0;
  std::string secret = "hidden";  // a field no table lists
};

// The cast is unchecked. It is valid because the tables that use it belong to kProbeClass, which
// only Probe returns.
Probe& ProbeOf(ScriptHostObject& self) { return static_cast<Probe&>(self); }

// A kind not listed here falls through to the default value at the end without an error, so a
// misspelt word in a script shows up as a wrong value.
ScriptValue Give(const std::string& kind) {
  if (kind == "text") return ScriptValue::string("Genesis");
  if (kind == "number") return ScriptValue::number(2.5);
  if (kind == "true") return ScriptValue::boolean(true);
  if (kind == "false") return ScriptValue::boolean(false);
  if (kind == "null") return ScriptValue::null();
  if (kind == "host") return ScriptValue::hostObject(std::make_shared<VStrings>(std::vector<std::string>{"a", "b"}));
  // One list with text, a number, a boolean, null, a default value, a host object and a list
  // within the list, so a single conversion covers mixed and nested entries.
  if (kind == "list") {
    return ScriptValue::list({ScriptValue::string("a"), ScriptValue::number(2), ScriptValue::boolean(true),
                              ScriptValue::null(), ScriptValue(),
                              ScriptValue::hostObject(std::make_shared<VStrings>(std::vector<std::string>{"x"})),
                              ScriptValue::list({ScriptValue::string("inner")})});
  }
  if (kind == "empty list") return ScriptValue::list({});
  return ScriptValue();
}

// The number in each row is the count of declared parameters. Several methods read arguments[0] or
// arguments[1] without checking the length, so the number must cover the highest index used.
const ScriptMethod kProbeMethods[] = {
    {"Describe", 1,
     [](ScriptHostObject&, script::Arguments arguments) { return ScriptValue::string(DescribeReceived(arguments[0])); }},
    {"DescribeTwo", 2,
     [](ScriptHostObject&, script::Arguments arguments) {
       return ScriptValue::string(DescribeReceived(arguments[0]) + "|" + DescribeReceived(arguments[1]));
     }},
    {"Echo", 1, [](ScriptHostObject&, script::Arguments arguments) { return arguments[0]; }},
    {"Give", 1,
     [](ScriptHostObject&, script::Arguments arguments) { return Give(script::OptionalText(arguments, 0)); }},
    {"IsSelf", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       // Compares addresses, not contents: an object that goes out to a script and comes back has
       // to be the very same C++ object and not a new wrapper or a copy.
       return ScriptValue::boolean(arguments[0].asHostObject().get() == &self);
     }},
    {"Keep", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       ProbeOf(self).kept = arguments[0];
       return ScriptValue();
     }},
    {"GiveKept", 0, [](ScriptHostObject& self, script::Arguments) { return ProbeOf(self).kept; }},
    // Calls the kept function, or the kept object's method named by the
    // second argument, with the first argument.
    {"CallKept", 2,
     [](ScriptHostObject& self, script::Arguments arguments) {
       auto& probe = ProbeOf(self);
       // The check comes before asObject, so a script that calls this without having kept an
       // object or function gets an exception.
       script::CheckParameter(probe.kept.isObject(), "kept is a script object");
       const ScriptValue one[] = {arguments[0]};
       const auto result = probe.engine.callObject(probe.kept.asObject(), script::OptionalText(arguments, 1), one);
       // A failure inside the script function is turned into an exception again, so the outer
       // script can catch it. The prefix tells it apart from an error thrown by the host itself.
       if (result.failed()) throw platform::ScriptException("kept call failed: " + result.failure().message);
       return result.value();
     }},
    {"ReadKept", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       auto& probe = ProbeOf(self);
       script::CheckParameter(probe.kept.isObject(), "kept is a script object");
       // The type of the argument picks the lookup: the number 0 reads by index, the text "0"
       // reads a property by name. A number is cast to an unsigned 32-bit value, so it must not be
       // negative.
       const auto result = arguments[0].isNumber()
                               ? probe.engine.getIndex(probe.kept.asObject(),
                                                       static_cast<std::uint32_t>(arguments[0].asNumber()))
                               : probe.engine.getProperty(probe.kept.asObject(), script::OptionalText(arguments, 0));
       if (result.failed()) throw platform::ScriptException("kept read failed: " + result.failure().message);
       return result.value();
     }},
    {"Require", 1,
     [](ScriptHostObject&, script::Arguments arguments) {
       // Only null and undefined are refused. Zero, false and empty text pass and give "ran",
       // which shows a script that the method's body was reached.
       script::CheckParameter(!arguments[0].isNull() && !arguments[0].isUndefined(), "value != nil");
       return ScriptValue::string("ran");
     }},
};
const ScriptProperty kProbeProperties[] = {
    {"Value", [](ScriptHostObject& self) { return ScriptValue::number(ProbeOf(self).value); },
     [](ScriptHostObject& self, const ScriptValue& value) {
       // Counted before the value is converted, so the count goes up whatever kind of value was
       // assigned.
       ++ProbeOf(self).setterCalls;
       ProbeOf(self).value = value.asNumber();
     }},
    {"SetterCalls", [](ScriptHostObject& self) { return ScriptValue::number(ProbeOf(self).setterCalls); }},
    {"Held", [](ScriptHostObject& self) { return ProbeOf(self).kept; },
     [](ScriptHostObject& self, const ScriptValue& value) { ProbeOf(self).kept = value; }},
};
const ScriptClass kProbeClass{"Probe", kProbeMethods, kProbeProperties};
const ScriptClass& Probe::scriptClass() const { return kProbeClass; }

// The engine's data type manager over a library holding the Bible data type
// (alias "Bible" in English, subtype "kjv"), and the stand-in that fails
// every call.
struct DataTypeManagers {
  // Writes three definitions below the folder and registers them with `files`, then hands `files`
  // to the engine's manager, so all of them are in place before the engine can ask for any.
  explicit DataTypeManagers(const std::filesystem::path& folder) {
    vestamar::test::DataTypeDefinition bible;
    // The row with the empty subtype describes the data type itself and carries the alias. The
    // "kjv" row has a title but no alias.
    bible.metadata = {{"", nullptr, {{"Bible", "en"}}, {{"Bible", "en", "", ""}}},
                      {"kjv", nullptr, {}, {{"King James Version", "en", "", ""}}}};
    bible.parseRenderLanguages = {"en", "de"};
    bible.progId = CLSID_DataTypeBibleImpl_QelDataTypeBibleParseRender;
    bible.compareProgId = CLSID_DataTypeBibleImpl_QelDataTypeBibleCompare;
    vestamar::test::addDefinition(folder, files, u"bible", bible);
    // Strong's numbers with the subtypes h and g, each a metadata element of
    // its own, and a definition without any.
    vestamar::test::DataTypeDefinition strongs;
    // These attributes are given for this definition alone; the other two keep the defaults of the
    // writer.
    strongs.rootAttributes = {{"guid", "{5760A0B1-0000-4000-8000-000000000001}"}, {"owner", "Vestamar"}};
    strongs.metadata = {{"", nullptr, {{"Strong's", "en"}}, {{"Strong's Numbers", "en", "", ""}}},
                        {"h", nullptr, {{"Strong's Hebrew", "en"}}, {{"Strong's Hebrew", "en", "", ""}}},
                        {"g", nullptr, {{"Strong's Greek", "en"}}, {{"Strong's Greek", "en", "", ""}}}};
    vestamar::test::addDefinition(folder, files, u"strongs", strongs);
    vestamar::test::addDefinition(folder, files, u"nometadata", vestamar::test::DataTypeDefinition{});
    engine.SetFileManager(&files);
  }

  // Declared before the engine because the engine is given its address: members are destroyed in
  // reverse order, so the engine goes first.
  vestamar::test::FakeFileManager files;
  DataTypeManager::CQelDataTypeManager engine;
  vestamar::test::DataTypeManagerDouble failing{{std::nullopt, true, true}};
  // The wrappers get plain pointers to the two members above and do not own them. A script may
  // keep a wrapper, so this struct has to live longer than the script context.
  std::shared_ptr<bridge::VDataTypeManager> real = std::make_shared<bridge::VDataTypeManager>(&engine);
  std::shared_ptr<bridge::VDataTypeManager> stand_in = std::make_shared<bridge::VDataTypeManager>(&failing);
};

// Makes the objects under test the way their owners will.
class Host final : public ScriptHostObject {
 public:
  // `managers` outlives the script context: data type objects that scripts
  // still hold refer to the engine's manager.
  Host(std::string fixturePath, const vestamar::test::CapturedLog& log, vestamar::test::TempHome& home,
       std::unique_ptr<DataTypeManagers>& managers)
      : fixturePath(std::move(fixturePath)), log(log), home(home), managers_(managers) {}
  const ScriptClass& scriptClass() const override;

  // Made at the first request, so scripts that never ask for a data type manager do not load the
  // reference data or write the definitions. Later calls return the same one, and failed loading
  // reaches the script as an exception.
  DataTypeManagers& managers() {
    if (!managers_) {
      if (!refs::LoadBibleReferenceData()) throw platform::ScriptException("no Bible reference data");
      managers_ = std::make_unique<DataTypeManagers>(home.root() / "datatypes");
    }
    return *managers_;
  }

  std::string fixturePath;
  const vestamar::test::CapturedLog& log;
  vestamar::test::TempHome& home;
  // One object for the life of the host, so repeated reads of the ScriptUtil property share its
  // state. The MSXML property, by contrast, makes a new object at each read.
  std::shared_ptr<bridge::VScriptUtil> scriptUtil = std::make_shared<bridge::VScriptUtil>();

 private:
  // A reference to the test's own pointer, not to the managers. The host can fill it at the first
  // use while ownership stays outside the script context.
  std::unique_ptr<DataTypeManagers>& managers_;
};

// A program data folder whose Shell folder holds the files the XML scripts
// load, and a file outside it ("outside.xml") that no load may reach.
// Returns the outside file's absolute path.
std::string MakeShellFixture(vestamar::test::TempHome& home) {
  namespace fs = std::filesystem;
  const fs::path system = home.root() / "system";
  const fs::path shell = system / "Shell";
  fs::create_directories(shell / "Reports");
  // The UTF-16 text below is passed with its length, because its zero bytes would otherwise end
  // the string early: 2 bytes for the mark and 9 units of 2 bytes make 20.
  vestamar::test::writeFile(shell / "Reports" / "sample.xml", "<r><c>1</c><c>2</c></r>");
  // UTF-16 little-endian with its byte-order mark: <t>Ωx</t>
  vestamar::test::writeFile(shell / "utf16.xml",
                            std::string("\xFF\xFE<\0t\0>\0\xA9\x03x\0<\0/\0t\0>\0", 20));
  // UTF-8 without a byte-order mark or declaration: <t>λόγος</t>
  vestamar::test::writeFile(shell / "greek.xml", "<t>\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82</t>");
  const fs::path outside = system / "outside.xml";
  vestamar::test::writeFile(outside, "<secret>outside</secret>");
  // A link inside the Shell folder to the file outside it. Its own path looks permitted, so a load
  // must look at where the link leads.
  fs::create_symlink(outside, shell / "link.xml");
  // A folder with the name of an XML file: the path exists and has the right ending, yet there is
  // nothing to parse.
  fs::create_directory(shell / "folder.xml");
  // Set last, when the folder is complete. The value is the parent of Shell, so the outside file
  // lies beside Shell and not in it.
  home.setVariable("VESTAMAR_SYSTEM", system.string());
  return outside.string();
}

Host& HostOf(ScriptHostObject& self) { return static_cast<Host&>(self); }

// Rows that need state reach it through HostOf, which is valid because this table belongs to
// kHostClass. The others make a new object at each call, so scripts share nothing through them.
const ScriptMethod kHostMethods[] = {
    {"NewStrings", 0,
     [](ScriptHostObject&, script::Arguments) { return ScriptValue::hostObject(std::make_shared<VStrings>()); }},
    {"NewIntegers", 0,
     [](ScriptHostObject&, script::Arguments) { return ScriptValue::hostObject(std::make_shared<VIntegers>()); }},
    {"NewBaggage", 1,
     [](ScriptHostObject&, script::Arguments arguments) {
       return ScriptValue::hostObject(std::make_shared<bridge::VBaggage>(script::OptionalText(arguments, 0)));
     }},
    {"ExtractWords", 2,
     [](ScriptHostObject&, script::Arguments arguments) {
       // The wrapper is made first because ExtractWords writes straight into the list it holds.
       auto words = std::make_shared<bridge::VExtractedWords>();
       const std::string text = script::OptionalText(arguments, 0);
       const unicode::ustring units = UTF8ToUString(text.data(), text.size());
       const std::string language = script::OptionalText(arguments, 1);
       WordExtractionOptions options;
       options.language = UTF8ToUString(language.data(), language.size());
       // The text is passed as a half-open range, from the first unit to one past the last. Empty
       // text gives two equal pointers and so an empty range.
       ExtractWords(units.c_str(), units.c_str() + units.size(), options, words->words());
       return ScriptValue::hostObject(std::move(words));
     }},
    {"NewTextBreaker", 2,
     [](ScriptHostObject&, script::Arguments arguments) {
       return ScriptValue::hostObject(std::make_shared<bridge::VTextBreaker>(script::OptionalText(arguments, 0),
                                                                             script::OptionalText(arguments, 1)));
     }},
    // How many log lines so far hold the text.
    {"LogLines", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       // A snapshot of the log, so the positions below stay valid. Unlike a count of occurrences,
       // this counts a line once even if it holds the text twice.
       const std::string log = HostOf(self).log.text();
       const std::string wanted = script::OptionalText(arguments, 0);
       int count = 0;
       std::size_t start = 0;
       while (start < log.size()) {
         // When no line break is left, find gives npos and the minimum turns it into the end of
         // the log. With "a\nb" the lines are 0 to 1 and 2 to 3; the start then becomes 4 and the
         // loop ends. A line break at the very end adds no empty line.
         const std::size_t end = std::min(log.find('\n', start), log.size());
         if (log.substr(start, end - start).find(wanted) != std::string::npos) ++count;
         start = end + 1;
       }
       return ScriptValue::number(count);
     }},
    {"FileExists", 1,
     [](ScriptHostObject&, script::Arguments arguments) {
       return ScriptValue::boolean(std::filesystem::exists(script::OptionalText(arguments, 0)));
     }},
    // "real": the engine's manager with the Bible data type; "failing": a
    // manager that fails every call.
    {"DataTypeManager", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       // Any word but "real" selects the failing manager. Both are built together, so asking for
       // the failing one loads the reference data too.
       auto& managers = HostOf(self).managers();
       return ScriptValue::hostObject(script::OptionalText(arguments, 0) == "real" ? managers.real
                                                                                   : managers.stand_in);
     }},
    {"MakeShellFixture", 0,
     [](ScriptHostObject& self, script::Arguments) { return ScriptValue::string(MakeShellFixture(HostOf(self).home)); }},
};
const ScriptProperty kHostProperties[] = {
    {"FixturePath", [](ScriptHostObject& self) { return ScriptValue::string(HostOf(self).fixturePath); }},
    {"MSXML", [](ScriptHostObject&) { return ScriptValue::hostObject(std::make_shared<bridge::VMSXML>()); }},
    {"ScriptUtil", [](ScriptHostObject& self) { return ScriptValue::hostObject(HostOf(self).scriptUtil); }},
};
const ScriptClass kHostClass{"Host", kHostMethods, kHostProperties};
const ScriptClass& Host::scriptClass() const { return kHostClass; }

std::vector<std::string> ConformanceScripts() { return vestamar::test::scriptNames(ScriptFolder()); }

class ConformanceScript : public ::testing::TestWithParam<std::string> {};

TEST_P(ConformanceScript, Passes) {
  // First of all the locals, since the fixture file and the data type definitions lie in its
  // folder. It is destroyed after everything that uses them.
  vestamar::test::TempHome home;
  const auto fixture = home.root() / "baggage.dtf";
  // The fixture holds plain text with Greek letters in UTF-8, an entry in a subfolder, and one
  // with the single byte E9, which is not valid UTF-8, so scripts can read each sort of entry.
  vestamar::test::writeFile(
      fixture, vestamar::test::writeDataTypeFile(R"(<dtf name="Fixture" ref="main.xml" version="1"/>)",
                                                 {{"main.xml", "<data-type/>"},
                                                  {"greeting.txt", "Hello, \xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5"},
                                                  {"scripts/inner.js", "var inner = 1;"},
                                                  {"latin1.txt", "caf\xE9"}}));
  vestamar::test::CapturedLog log(1);
  // Empty until a script asks for a data type manager. It must stay above the context: the context
  // is destroyed first and lets go of script objects that still refer to the engine's manager.
  std::unique_ptr<DataTypeManagers> managers;
  ScriptContext context;
  // The context is passed as the probe's engine, so that the probe can call back into the script
  // that is using it.
  context.setGlobal("Probe", ScriptValue::hostObject(std::make_shared<Probe>(context)));
  context.setGlobal("Host", ScriptValue::hostObject(std::make_shared<Host>(fixture.string(), log, home, managers)));

  // A failure here stops the test, because without the assertion functions the script would fail
  // for a reason of its own.
  const auto prelude = context.evaluate(vestamar::test::readFileText(ScriptFolder() / "prelude.js"), "prelude.js");
  ASSERT_FALSE(prelude.failed()) << "prelude.js:" << prelude.failure().line << ": " << prelude.failure().message;

  const std::string name = GetParam() + ".js";
  const auto result = context.evaluate(vestamar::test::readFileText(ScriptFolder() / name), name);
  if (result.failed()) {
    // An assertion's message already names its place; the line of the throw
    // would be the prelude's.
    const std::string& message = result.failure().message;
    // The script's name is part of the prefix, so an error that merely starts with "Error: " does
    // not match and gets its place added below. The 7 characters cut off are "Error: ", which
    // leaves the name at the front.
    const std::string placed = "Error: " + name + ":";
    if (message.rfind(placed, 0) == 0) {
      ADD_FAILURE() << message.substr(7);
    } else {
      ADD_FAILURE() << name << ":" << result.failure().line << ": " << message;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Js, ConformanceScript, ::testing::ValuesIn(ConformanceScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           // googletest accepts only letters, digits and underscores in these
                           // names, so "data-types" becomes "data_types". Two scripts whose names
                           // differ only in such a character would end up with the same test name,
                           // which googletest does not allow.
                           std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                           return name;
                         });

// Prints the folder on failure, since an empty list most likely means that the path is wrong.
TEST(ConformanceScripts, AreFound) { EXPECT_FALSE(ConformanceScripts().empty()) << ScriptFolder(); }

}  // namespace
