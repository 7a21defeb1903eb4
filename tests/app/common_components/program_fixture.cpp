#include "program_fixture.h"

#include <sstream>

#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"
#include "swordimport/sample_company.h"
#include "swordimport/sample_datatypes.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_modules.h"

namespace program_testing {

namespace fs = std::filesystem;

void InstallSampleLibrary() {
  vestamar::test::CommonComponentsHome();  // refuses to run outside ctest's folder
  const fs::path dataRoot = platform::Folders::dataRoot();
  fs::create_directories(dataRoot);
  vestamar::test::InstallShippedFeatureLists(dataRoot);
  std::ostringstream log;
  const fs::path data(VESTAMAR_TEST_DATA_DIR);
  const struct {
    const char* module;
    fs::path exported;
  } imports[] = {
      {"KJV", data / "kjv" / "excerpt.osis.xml"},
      {"WEB", data / "sword" / "web_excerpt.osis.xml"},
      {"StrongsGreek", data / "sword" / "strongs_greek_excerpt.imp"},
  };
  for (const auto& import : imports) {
    vestamar::swordimport::SampleImportOptions options;
    options.exportFile = import.exported;
    const auto* module = vestamar::swordimport::FindSampleModule(import.module);
    vestamar::swordimport::ImportSample(*module, dataRoot / "Resources" / (std::string(import.module) + ".qelhvr"),
                                        options, log);
  }
  vestamar::swordimport::WriteSampleDataTypes(dataRoot, log);
  vestamar::swordimport::WriteSampleCompany(data / ".." / ".." / "data" / "LibraryData" / "Companies" / "vestamar.xml",
                                            dataRoot, log);
  if (refs::TheRefMaps().FindMap("Default") == nullptr) refs::LoadBibleReferenceData();
}

namespace {

// Every test of the program finds the library in place.
class SampleLibrary : public testing::Environment {
 public:
  void SetUp() override { InstallSampleLibrary(); }
};
testing::Environment* const kSampleLibrary = testing::AddGlobalTestEnvironment(new SampleLibrary);

}  // namespace

ProgramInProcess::ProgramInProcess()
    : defaults_(vestamar::test::CommonComponentsHome() / "defaults.plist"),
      later_(toolkit_, defaults_, platform::Folders::systemData() / "MainToolbar", &notifications_) {
  platform::MainThread::setUp();
  toolkit_.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}});
  // Nothing opens by itself: the windows are the commands'.
  defaults_.set("StartupAction", "None");
  controller_ = std::make_unique<app::VAppController>(app::AppControllerServices{
      toolkit_, defaults_, notifications_, later_, platform::Folders::engineSystemData(),
      platform::Folders::systemData(), "1.0", &limits_, [this](const std::string& line) { toolkit_.record(line); }});
  controller_->awakeFromNib();
  controller_->applicationDidFinishLaunching();
}

ProgramInProcess::~ProgramInProcess() {
  controller_->applicationWillTerminate();
  controller_.reset();
}

std::shared_ptr<bridge::VApplication> ProgramInProcess::application() {
  bridge::VApplication* object = later_.pages().application();
  return object != nullptr ? object->shared_from_this() : nullptr;
}

std::unique_ptr<platform::ScriptContext> ProgramInProcess::page() {
  auto context = std::make_unique<platform::ScriptContext>();
  context->setGlobal("Application", platform::ScriptValue::hostObject(application()));
  const fs::path scripts = fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / "js";
  context->evaluate(vestamar::test::readFileText(scripts / "prelude.js"), "prelude.js");
  // As report windows install it.
  context->evaluate("function ActiveXObject(strObject) { return Application.CreateActiveXObject(strObject); }",
                    "shim.js");
  return context;
}

namespace {

class ScriptHost final : public platform::ScriptHostObject {
 public:
  explicit ScriptHost(const vestamar::test::CapturedLog& log) : log(log) {}
  const platform::ScriptClass& scriptClass() const override;
  const vestamar::test::CapturedLog& log;
};

const platform::ScriptMethod kHostMethods[] = {
    {"LogLines", 1,
     [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue> arguments) {
       const std::string log = static_cast<ScriptHost&>(self).log.text();
       const std::string wanted = arguments[0].asString();
       int count = 0;
       for (std::size_t at = log.find(wanted); at != std::string::npos; at = log.find(wanted, at + 1)) ++count;
       return platform::ScriptValue::number(count);
     }},
};
const platform::ScriptClass kHostClass{"ProgramHost", kHostMethods, {}};
const platform::ScriptClass& ScriptHost::scriptClass() const { return kHostClass; }

}  // namespace

std::string ProgramInProcess::runScript(const std::string& relativePath, const vestamar::test::CapturedLog& log) {
  const auto context = page();
  context->setGlobal("Host", platform::ScriptValue::hostObject(std::make_shared<ScriptHost>(log)));
  const fs::path file = fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / "js" / relativePath;
  const auto result = context->evaluate(vestamar::test::readFileText(file), file.filename().string());
  std::string failure;
  if (result.failed())
    failure = relativePath + ":" + std::to_string(result.failure().line) + ": " + result.failure().message;
  context->setGlobal("Application", platform::ScriptValue::null());
  return failure;
}

}  // namespace program_testing
