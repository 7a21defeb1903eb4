// The engine file manager's queries for pages, over the data root of this
// program's own home (see tests/CMakeLists.txt), where two categories of our
// own lie beside what the other tests of the program install. The conformance
// scripts tests/js/file_manager/*.js run here with `SystemFileManager` and a
// `Host` of test controls as globals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/data_files.h"
#include "core/script/script_arguments.h"
#include "platform/folders.h"
#include "platform/script_context.h"
#include "support/captured_log.h"
#include "support/common_components_home.h"
#include "support/files.h"

namespace file_manager_test {
namespace {

namespace fs = std::filesystem;
using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;

// The arguments go into the XML as they are, so a caller must pass text without quotes, ampersands
// or angle brackets. SetUp passes the name of the folder it writes to as the category, which keeps
// the attribute and the file's place in step.
std::string Collection(const std::string& category, const std::string& name, const std::string& guid) {
  return "<?xml version=\"1.0\"?>\n<collection category=\"" + category + "\" name=\"" + name + "\" guid=\"" + guid +
         "\" version=\"2020-01-01T00:00:00Z\"/>";
}

class CategoriesHome : public testing::Environment {
 public:
  // Runs once, before the first test, so the scripts find the collection files already on disk.
  void SetUp() override {
    vestamar::test::CommonComponentsHome();  // refuses to run outside ctest's folder
    const fs::path root = platform::Folders::dataRoot();
    vestamar::test::writeFile(root / "Notes" / "a.qelcol", Collection("Notes", "First note", "{A}"));
    vestamar::test::writeFile(root / "Notes" / "b.qelcol", Collection("Notes", "Second note", "{B}"));
    vestamar::test::writeFile(root / "Places" / "p.qelcol", Collection("Places", "A place", "{P}"));
  }
};
// googletest takes ownership of the environment and deletes it. The constant exists so that the
// registration runs during static initialization, before main starts the tests.
const auto* const kCategories = testing::AddGlobalTestEnvironment(new CategoriesHome);

class FileManagerHost final : public ScriptHostObject {
 public:
  const ScriptClass& scriptClass() const override;
};

const ScriptMethod kHostMethods[] = {
    // The folders below the data root, by relative path: the categories of
    // the file manager.
    {"Categories", 0,
     [](ScriptHostObject&, script::Arguments) {
       const fs::path root = platform::Folders::dataRoot();
       std::vector<ScriptValue> names;
       // The walk goes into nested folders, and a folder inside Notes would be listed as "Notes/"
       // and its own name. Directory order is unspecified, so a script must not depend on the
       // order of the list.
       for (const auto& entry : fs::recursive_directory_iterator(root))
         if (entry.is_directory()) names.push_back(ScriptValue::string(entry.path().lexically_relative(root).string()));
       return ScriptValue::list(std::move(names));
     }},
};
const ScriptProperty kHostProperties[] = {
    {"DataRoot", [](ScriptHostObject&) { return ScriptValue::string(platform::Folders::dataRoot().string()); }},
};
const ScriptClass kHostClass{"FileManagerHost", kHostMethods, kHostProperties};
const ScriptClass& FileManagerHost::scriptClass() const { return kHostClass; }

fs::path ScriptFolder() { return fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / "js" / "file_manager"; }

// Gives names without ".js", which the test adds again. It runs while the suite is being
// registered, before SetUp has written anything, so it may depend only on the source tree.
std::vector<std::string> FileManagerScripts() { return vestamar::test::scriptNames(ScriptFolder()); }

class FileManagerScript : public ::testing::TestWithParam<std::string> {};

TEST_P(FileManagerScript, Passes) {
  // Declared before the context, so the capture still stands while the context and the host
  // objects it holds are torn down.
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  platform::ScriptContext context;
  context.setGlobal("SystemFileManager", ScriptValue::hostObject(bridge::VFileManager::sharedInstance()));
  context.setGlobal("Host", ScriptValue::hostObject(std::make_shared<FileManagerHost>()));
  const auto prelude =
      context.evaluate(vestamar::test::readFileText(ScriptFolder() / ".." / "prelude.js"), "prelude.js");
  ASSERT_FALSE(prelude.failed()) << prelude.failure().message;
  const std::string name = GetParam() + ".js";
  const auto result = context.evaluate(vestamar::test::readFileText(ScriptFolder() / name), name);
  if (result.failed()) ADD_FAILURE() << name << ":" << result.failure().line << ": " << result.failure().message;
  // A script can pass although an engine call failed on the way. Such a failure shows as a log
  // line naming VFileManager, so the log is searched even after a script that threw nothing.
  EXPECT_EQ(log.text().find("VFileManager"), std::string::npos) << "no engine call failed:\n" << log.text();
}

INSTANTIATE_TEST_SUITE_P(Js, FileManagerScript, ::testing::ValuesIn(FileManagerScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// An empty list would give the suite above no tests, and a wrong folder would then go unnoticed.
TEST(FileManagerScripts, AreFound) { EXPECT_FALSE(FileManagerScripts().empty()); }

TEST(SharedFileManager, IsTheEnginesOne) {
  ASSERT_NE(bridge::VFileManager::sharedInstance(), nullptr);
  EXPECT_NE(bridge::VFileManager::sharedInstance()->qelFileManager(), nullptr);
  // Repeated calls must hand out the same object, because the scripts' global and other users are
  // meant to share one manager.
  EXPECT_EQ(bridge::VFileManager::sharedInstance(), bridge::VFileManager::sharedInstance());
}

}  // namespace
}  // namespace file_manager_test
