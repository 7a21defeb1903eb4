// What a selection in the sample KJV refers to, through the program's own
// data types, catalogue and windows: the data types of a verse, and the
// record of a word whose Strong's number the title writes in the numbered
// field-code form ("25@STRONGS").
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../reswindow/select_text.h"
#include "bridge/data_type_bridge.h"
#include "frontend/registry.h"
#include "frontend/shell.h"
#include "platform/script_value.h"
#include "program_fixture.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_display.h"
#include "reswindow/resource_view.h"
#include "reswindow/selection_references.h"
#include "reswindow/textrange/window_text_range.h"

namespace program_testing {
namespace {

class SampleSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Execute("jump|res=SAMPLE:KJV|ref=bible.64.3.16"));
    kjv_ = Window("SAMPLE:KJV");
    ASSERT_NE(kjv_, nullptr);
    ASSERT_NE(kjv_->textView(), nullptr);
  }

  static bool Execute(const std::string& command) {
    return frontend::implementation<shell::CommandExecutor>().executeCommandString(command);
  }
  reswindow::VResourceController* Window(const std::string& resourceID) {
    return dynamic_cast<reswindow::VResourceController*>(
        program_.windows().resourceControllerForResourceID(resourceID));
  }

  ProgramInProcess program_;
  vestamar::test::CapturedLog log_{1, vestamar::test::CapturedLog::StandardError::kSwallow};
  reswindow::VResourceController* kjv_ = nullptr;
};

TEST_F(SampleSelection, TheVerseNamesTheBibleAndTheGreekNumbers) {
  reswindow_testing::SelectText(*kjv_, u"For God so loved", u"everlasting life.");
  const std::optional<std::vector<std::string>> types = kjv_->convertSelectionToDataTypes();
  ASSERT_TRUE(types.has_value());
  EXPECT_EQ(*types, (std::vector<std::string>{"bible", "strongs+g"}));
  const std::optional<std::vector<std::string>> numbers = kjv_->convertSelectionToReferencesWithDataType("strongs+g");
  ASSERT_TRUE(numbers.has_value());
  EXPECT_NE(std::find(numbers->begin(), numbers->end(), "strongs+g.25"), numbers->end());
}

// John 3:16 takes the numbered field-code form: its listing keeps the
// suffix, the record is the number, and the number is what the context
// menu shows and WordLink scores and jumps to.
TEST_F(SampleSelection, AWordsRecordIsItsStrongsNumberWithoutTheFieldCodesSuffix) {
  reswindow_testing::SelectText(*kjv_, u"loved", u"loved");
  std::unique_ptr<::WindowTextRange> range = kjv_->textView()->kardoResourceDisplay()->CreateWindowTextRange();
  ASSERT_NE(range, nullptr);
  ASSERT_EQ(0, range->SetFromSelection());
  const reswindow::SelectionContent content = reswindow::SelectionContentOf(*range, true, true);
  std::vector<std::string> listed;
  for (const reswindow::ListedReference& reference : content.listing) listed.push_back(reference.reference);
  EXPECT_EQ(listed, std::vector<std::string>{"strongs+g.25@STRONGS"});

  const std::vector<reswindow::SelectionReference> records = kjv_->getReferencesFromParametersDoHidable(true);
  std::vector<std::string> recordRefs;
  for (const reswindow::SelectionReference& record : records) recordRefs.push_back(record.ref);
  // The word itself comes too, as the sample library's "text" data type
  // makes it a reference ("Search My Library" for the word).
  EXPECT_NE(std::find(recordRefs.begin(), recordRefs.end(), "text+en.loved"), recordRefs.end());
  const auto strongs = std::find_if(recordRefs.begin(), recordRefs.end(),
                                    [](const std::string& ref) { return ref.rfind("strongs", 0) == 0; });
  ASSERT_NE(strongs, recordRefs.end());
  const std::string reference = *strongs;
  EXPECT_EQ(reference, "strongs+g.25");

  // The menu's title and WordLink's data type.
  bridge::DataTypeManagerBridge dataTypes;
  EXPECT_EQ(dataTypes.render(reference, "en", "display"), "G0025");
  EXPECT_EQ(dataTypes.getUsableDataType(reference), "strongs+g");

  // The lexicon and the Bibles score it.
  const shell::ResourceManager& catalogue = frontend::implementation<shell::ResourceManager>();
  for (const char* id : {"SAMPLE:StrongsGreek", "SAMPLE:KJV"}) {
    SCOPED_TRACE(id);
    const auto resource = catalogue.forcedOpenResource(id);
    ASSERT_NE(resource, nullptr);
    EXPECT_GE(resource->scoreReference(reference, 0), 100);
  }

  // A jump to it opens the lexicon at the entry's article.
  ASSERT_TRUE(Execute("jump|res=SAMPLE:StrongsGreek|ref=" + reference));
  reswindow::VResourceController* lexicon = Window("SAMPLE:StrongsGreek");
  ASSERT_NE(lexicon, nullptr);
  const auto page = program_.page();
  const auto entry = page->evaluate(
      "Application.Librarian.OpenResource('SAMPLE:StrongsGreek').References.ConvertReferenceToPosition('" + reference +
          "')",
      "entry.js");
  page->setGlobal("Application", platform::ScriptValue::null());
  ASSERT_FALSE(entry.failed()) << entry.failure().message;
  // "HVR-AOL:<article>.<offset>.<length>": the same article.
  const auto article = [](const std::string& position) { return position.substr(0, position.find('.')); };
  const std::string there = entry.value().asString();
  ASSERT_EQ(there.rfind("HVR-AOL:", 0), 0u) << there;
  EXPECT_EQ(article(lexicon->getPosition().value_or("")), article(there));
}

}  // namespace
}  // namespace program_testing
