// WordLink runs over the sample library with the program's own scorer: each
// request opens the resource through the shared librarian, as the WordLink
// thread does. The answer is then run as the program runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bridge/data_type_bridge.h"
#include "bridge/wordlink/wordlink_data_types.h"
#include "bridge/wordlink/wordlink_linker.h"
#include "frontend/registry.h"
#include "platform/folders.h"
#include "platform/user_defaults.h"
#include "program_fixture.h"
#include "reswindow/resource_controller.h"
#include "shell/resources/resource_record.h"
#include "support/common_components_home.h"

namespace program_testing {
namespace {

namespace fs = std::filesystem;

// WordLink runs are checked against positions obtained by a separate route. SetUp fills the model
// with the records of three sample resources, Run builds a linker from the model's data type for a
// reference and renders the commands it answers, and PositionIn asks a page script where the same
// reference lies. The tests compare the two, and one also executes the command and inspects the
// window it opens.
class SampleWordLinkRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path resources = platform::Folders::dataRoot() / "Resources";
    std::vector<shell::ResourceRef> records;
    for (const char* name : {"KJV.qelhvr", "WEB.qelhvr", "StrongsGreek.qelhvr"}) {
      auto record = shell::VResource::initWithPath((resources / name).string(), {});
      // A fatal failure here leaves SetUp before the model is filled, and googletest then skips
      // the test body.
      ASSERT_NE(record, nullptr) << name;
      records.push_back(std::move(record));
    }
    model_.addResourceInfo(records);
  }

  // The commands of a run with the program's scorer and clock.
  std::vector<std::string> Run(const std::string& reference, std::uint32_t count,
                               const std::vector<std::string>& preferred = {}) {
    bridge::VWordLinker linker(model_.dataTypeForReference(reference), shell::VVestamarParameters(), count, preferred,
                               nullptr);
    std::vector<std::string> rendered;
    // A run without an answer becomes an empty list, which the callers' assertions reject.
    // value_or returns the list by value, so the loop keeps it alive after the optional is gone.
    for (const auto& command : linker.performWordLink(reference).value_or(std::vector<shell::VVestamarParameters>{}))
      rendered.push_back(command.render());
    return rendered;
  }

  // The engine's first place of the reference in the resource, as a page
  // asks for it.
  std::string PositionIn(const std::string& resourceID, const std::string& reference) {
    const auto page = program_.page();
    const auto result = page->evaluate("Application.Librarian.OpenResource('" + resourceID +
                                           "').References.ConvertReferenceToPosition('" + reference + "')",
                                       "position.js");
    // Comes before the failure check so that the global is cleared on both paths.
    page->setGlobal("Application", platform::ScriptValue::null());
    if (result.failed()) {
      // ASSERT macros need a void function, so the failure is recorded and an empty string
      // returned, which fails the "HVR-AOL:" prefix check in the lexicon test.
      ADD_FAILURE() << result.failure().message;
      return {};
    }
    return result.value().asString();
  }

  // Members are built in this order and destroyed in reverse. The program has to be up before the
  // model takes the shared data type manager, and defaults_ must precede model_, which receives
  // its address.
  ProgramInProcess program_;
  vestamar::test::CapturedLog log_{1, vestamar::test::CapturedLog::StandardError::kSwallow};
  platform::UserDefaults defaults_{vestamar::test::CommonComponentsHome() / "wordlink-run" / "defaults.plist"};
  bridge::VWordLinkDataTypes model_{{bridge::SharedDataTypeManager(), &defaults_}};
};

TEST_F(SampleWordLinkRun, AStrongsNumberOpensTheLexiconAtItsEntry) {
  const std::string position = PositionIn("SAMPLE:StrongsGreek", "strongs+g.25");
  ASSERT_EQ(position.rfind("HVR-AOL:", 0), 0u) << position;
  const std::vector<std::string> commands = Run("strongs+g.25", 1);
  // Comparing the whole vector also demands exactly one command, although three resources were
  // loaded.
  ASSERT_EQ(commands, std::vector<std::string>{"jump|res=SAMPLE:StrongsGreek|ref=strongs+g.25|pos=" + position});

  // Run as the program runs it, the command shows the entry.
  ASSERT_TRUE(frontend::implementation<shell::CommandExecutor>().executeCommandString(commands.front()));
  auto* window = dynamic_cast<reswindow::VResourceController*>(
      program_.windows().resourceControllerForResourceID("SAMPLE:StrongsGreek"));
  // The cast gives null both for no window and for a controller of another type, so this covers
  // either case.
  ASSERT_NE(window, nullptr);
  // One entry in two forms: the box shows the display form G0025, while the position gives back
  // the reference strongs+g.25.
  EXPECT_EQ(window->referenceBox().text(), "G0025");
  EXPECT_EQ(window->referenceForCurrentPosition(), "strongs+g.25");
}

TEST_F(SampleWordLinkRun, AVerseOpensOneOfTheBibles) {
  const std::vector<std::string> commands = Run("bible.64.3.16", 1);
  ASSERT_EQ(commands.size(), 1u);
  const shell::VVestamarParameters command(commands.front());
  EXPECT_EQ(command.getValue(""), "jump");
  const std::string bible = command.getValueJS("res");
  EXPECT_TRUE(bible == "SAMPLE:KJV" || bible == "SAMPLE:WEB") << commands.front();
  // The position is looked up in whichever Bible the run chose, so the check holds for either
  // answer.
  EXPECT_EQ(command.getValue("pos"), PositionIn(bible, "bible.64.3.16"));
}

TEST_F(SampleWordLinkRun, AResourceThatDoesNotOpenScoresNothingAndTheRunGoesOn) {
  const auto greek = model_.dataTypeForReference("strongs+g.25");
  // The verb goes onto the data type obtained from the model, and Run looks up the same reference
  // again. The high priority, together with naming the resource as preferred, is there to have it
  // tried ahead of the lexicon.
  greek->addVerb(bridge::VWordLinkVerb::resourceVerb("SAMPLE:GONE", "Gone", "Gone", 1000000));
  const std::vector<std::string> commands = Run("strongs+g.25", 1, {"SAMPLE:GONE"});
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(shell::VVestamarParameters(commands.front()).getValue("res"), "SAMPLE:StrongsGreek");
  // The lexicon would also win if SAMPLE:GONE were never considered; the log line proves that
  // opening it was attempted and failed.
  EXPECT_NE(log_.text().find("VWordLinker unable to open resource SAMPLE:GONE"), std::string::npos) << log_.text();
}

}  // namespace
}  // namespace program_testing
