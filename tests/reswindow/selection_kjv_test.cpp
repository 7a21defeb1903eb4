// What a selection in a KJV window refers to, headless on the fake toolkit:
// the records the context menu offers, the references of a data type and
// the data types in the selection; and, over a small title, hidden text
// left out of the records on request.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../resource/textrange/range_title_fixture.h"
#include "controller_fixture.h"
#include "core/unicode/utf8.h"
#include "frontend/registry.h"
#include "kjv_navigation_window.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/runs/char_run.h"
#include "linked_windows.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_display.h"
#include "reswindow/resource_view.h"
#include "reswindow/selection_references.h"
#include "reswindow/textrange/window_text_range.h"
#include "select_text.h"
#include "text_data_types.h"
#include "window_range_fixture.h"

namespace selection_kjv_test {
namespace {

using reswindow::SelectionReference;
using reswindow::VResourceController;
using reswindow_testing::SelectText;

class SelectionKjvTest : public ::testing::Test {
 protected:
  SelectionKjvTest() {
    // The Bible data type for the jumps; "text" as each test says.
    dataTypes_.others = &bible_;
  }

  std::shared_ptr<VResourceController> OpenAtJohn316() {
    auto controller = fixture_.OpenKjv();
    EXPECT_TRUE(controller->isOpen());
    EXPECT_TRUE(controller->goToReference("bible.64.3.16", "", ""));
    return controller;
  }

  static const SelectionReference* Find(const std::vector<SelectionReference>& records, const std::string& ref) {
    const auto found =
        std::find_if(records.begin(), records.end(), [&](const SelectionReference& r) { return r.ref == ref; });
    return found != records.end() ? &*found : nullptr;
  }

  reswindow_testing::ControllerFixture fixture_;
  linked_windows_testing::Catalogue catalogue_;
  frontend::Registration<shell::ResourceManager> catalogueRegistered_{catalogue_};
  kjv_navigation_testing::BibleDataTypes bible_;
  selection_testing::TextDataTypes dataTypes_;
  frontend::Registration<bridge::DataTypeManager> dataTypesRegistered_{dataTypes_};
};

// The excerpt's verses carry their Strong's numbers in the two field-code
// forms by turns: John 3:16 the numbered one, whose listed reference keeps
// its "@STRONGS" suffix (the record leaves it out), 3:17 the inline one.
TEST_F(SelectionKjvTest, AWordSelectedIsItsStrongsNumber) {
  dataTypes_.knowsText = false;
  auto controller = OpenAtJohn316();
  const struct {
    const char16_t* word;
    const char* ref;
  } cases[] = {{u"loved", "strongs+g.25"}, {u"sent", "strongs+g.649"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ref);
    SelectText(*controller, c.word, c.word);
    for (const bool leaveOutHidden : {true, false}) {
      SCOPED_TRACE(leaveOutHidden);
      const std::vector<SelectionReference> records = controller->getReferencesFromParametersDoHidable(leaveOutHidden);
      ASSERT_EQ(1u, records.size());
      EXPECT_EQ(c.ref, records[0].ref);
      EXPECT_EQ(std::vector<std::string>{"jesus"}, records[0].fields);
      EXPECT_FALSE(records[0].text);
      EXPECT_FALSE(records[0].lemma.has_value());
      EXPECT_FALSE(records[0].wordStudyOnly);
    }
  }
}

// The bridge answers a failed parse with the input at score 0: without a
// "text" data type the selected word is neither a text reference nor a
// word to study; with one it is both.
TEST_F(SelectionKjvTest, PlainEnglishIsAReferenceOnlyWhereATextDataTypeReadsIt) {
  for (const bool knowsText : {false, true}) {
    SCOPED_TRACE(knowsText);
    dataTypes_.knowsText = knowsText;
    auto controller = OpenAtJohn316();
    SelectText(*controller, u"loved", u"loved");
    const std::vector<SelectionReference> records = controller->getReferencesFromParametersDoHidable(true);
    std::vector<std::string> refs;
    for (const SelectionReference& record : records) refs.push_back(record.ref);
    // The text record of a range on its own.
    std::unique_ptr<WindowTextRange> range = controller->textView()->kardoResourceDisplay()->CreateWindowTextRange();
    ASSERT_NE(nullptr, range);
    ASSERT_EQ(0, range->SetFromSelection());
    const std::optional<SelectionReference> text = controller->getTextReferenceFromTextRange(*range, true);
    EXPECT_EQ(knowsText, text.has_value());
    if (text) {
      EXPECT_EQ(text->ref, records.at(0).ref);
    }
    if (!knowsText) {
      EXPECT_EQ(refs, std::vector<std::string>{"strongs+g.25"});
      continue;
    }
    ASSERT_EQ(3u, records.size()) << ::testing::PrintToString(refs);
    EXPECT_TRUE(records[0].text);
    EXPECT_EQ("loved", records[0].term.value_or(""));
    EXPECT_EQ(std::vector<std::string>{"jesus"}, records[0].fields);
    EXPECT_EQ(0u, records[0].ref.rfind("text", 0)) << records[0].ref;
    EXPECT_EQ("strongs+g.25", records[1].ref);
    EXPECT_TRUE(records[2].wordStudyOnly);
    EXPECT_EQ(std::vector<std::string>{"lemma"}, records[2].fields);
    EXPECT_NE(std::string::npos, records[2].ref.find(".loved")) << records[2].ref;
  }
}

// The data types are those the resource's navigation index lists over the
// selection: the verse and the Greek numbers of its words (3:16 has no
// Hebrew one).
TEST_F(SelectionKjvTest, TheVerseHoldsItsBibleReferenceAndItsStrongsNumbers) {
  auto controller = OpenAtJohn316();
  // The verse jumped to stays selected.
  ASSERT_TRUE(controller->textView()->hasSelection());
  const std::optional<std::vector<std::string>> types = controller->convertSelectionToDataTypes();
  ASSERT_TRUE(types.has_value());
  EXPECT_EQ(*types, (std::vector<std::string>{"bible", "strongs+g"}));
  const std::optional<std::vector<std::string>> verse = controller->convertSelectionToReferencesWithDataType("bible");
  ASSERT_TRUE(verse.has_value());
  EXPECT_EQ(*verse, std::vector<std::string>{"bible.64.3.16"});
  // The verse's numbers in the order of its words: "For God so loved ...
  // everlasting life".
  const std::optional<std::vector<std::string>> numbers =
      controller->convertSelectionToReferencesWithDataType("strongs+g");
  ASSERT_TRUE(numbers.has_value());
  ASSERT_GE(numbers->size(), 5u);
  EXPECT_EQ(std::vector<std::string>(numbers->begin(), numbers->begin() + 4),
            (std::vector<std::string>{"strongs+g.1063", "strongs+g.2316", "strongs+g.3779", "strongs+g.25"}));
  EXPECT_EQ(numbers->back(), "strongs+g.2222");
  EXPECT_FALSE(controller->convertSelectionToReferencesWithDataType("strongs+h").has_value());
  EXPECT_FALSE(controller->convertSelectionToReferencesWithDataType("no-such-type").has_value());
}

TEST_F(SelectionKjvTest, TwoVersesSelectedGiveBoth) {
  auto controller = OpenAtJohn316();
  SelectText(*controller, u"For God so loved", u"might be saved");
  const std::optional<std::vector<std::string>> verses = controller->convertSelectionToReferencesWithDataType("bible");
  ASSERT_TRUE(verses.has_value());
  EXPECT_EQ(*verses, (std::vector<std::string>{"bible.64.3.16", "bible.64.3.17"}));
}

TEST_F(SelectionKjvTest, WithoutASelectionBothConversionsGiveNothing) {
  auto controller = fixture_.OpenKjv();
  ASSERT_TRUE(controller->isOpen());
  ASSERT_FALSE(controller->textView()->hasSelection());
  EXPECT_FALSE(controller->convertSelectionToReferencesWithDataType("bible").has_value());
  EXPECT_FALSE(controller->convertSelectionToDataTypes().has_value());
  // The records are those of the caret's place: an empty text is no
  // reference.
  dataTypes_.knowsText = true;
  const std::vector<SelectionReference> records = controller->getReferencesFromParametersDoHidable(true);
  EXPECT_TRUE(std::none_of(records.begin(), records.end(),
                           [](const SelectionReference& record) { return record.term.has_value(); }));
}

// Hidden text over a small title: a paragraph with a hidable run and an
// interlinear stack whose gloss line is hidable.
TEST(SelectionHiddenText, HiddenWordsGiveNoRecordsWhenLeftOut) {
  using text_range_testing::ArticleTexts;
  using text_range_testing::RangeTitle;
  ArticleTexts texts(std::nullopt, {{u"kept before ", u"hidden middle", u" kept after"}});
  texts.bodyRunFlags = {0, CRun::kHidable, 0};
  RangeTitle title({texts});
  ASSERT_TRUE(title.opened);
  CInterlinearData* data = title.title().GetInterlinearData(true);
  ASSERT_NE(nullptr, data);
  for (int i = 0; i < 3; ++i) data->AddLine().language = 1033;
  window_range_testing::WindowOverTitle window(title.title(), 0);
  CParaList* body = window.window->GetBodyList();
  ASSERT_NE(nullptr, body);
  const auto run = [](const std::u16string& units, std::uint16_t flags) {
    return std::make_unique<CCharRun>(1033, units.c_str(), static_cast<int>(units.size()), nullptr, flags, 0, 0);
  };
  auto stack = std::make_unique<CInterlinearRun>(&title.title(), CInterlinearRun::kLineMaskType);
  stack->AddRun(0, 0, run(u"logos", 0));
  stack->AddRun(1, 0, run(u"word", 0));
  stack->AddRun(2, 0, run(u"gloss", CRun::kHidable));
  const std::int32_t positions = stack->GetPositionCount();
  body->GetAt(0)->AddRun(-1, std::move(stack), true);
  body->m_nLength += positions;
  body->m_nIndexLength += positions;

  text_range_testing::FakeTextRangeResource resource;
  window_range_testing::RecordingDisplay display(&resource);
  WindowTextRange range;
  range.InitFromDisplay(&display, window.window);
  range.SetStart(0);
  range.SetEnd(-1);

  selection_testing::TextDataTypes dataTypes;
  for (const bool leaveOutHidden : {true, false}) {
    SCOPED_TRACE(leaveOutHidden);
    const std::vector<SelectionReference> records =
        reswindow::SelectionReferenceRecords(reswindow::SelectionContentOf(range, leaveOutHidden, true), &dataTypes);
    ASSERT_FALSE(records.empty());
    ASSERT_TRUE(records[0].term.has_value());
    const std::string& term = *records[0].term;
    EXPECT_NE(std::string::npos, term.find("kept before")) << term;
    EXPECT_EQ(!leaveOutHidden, term.find("hidden middle") != std::string::npos) << term;
    bool glossListed = false;
    bool wordListed = false;
    for (const SelectionReference& record : records) {
      if (record.wordStudyOnly) {
        // The words to study never take hidden text.
        EXPECT_EQ(std::string::npos, record.ref.find("hidden")) << record.ref;
        continue;
      }
      glossListed = glossListed || record.ref.find(".gloss") != std::string::npos;
      wordListed = wordListed || record.ref.find(".word") != std::string::npos;
    }
    EXPECT_TRUE(wordListed);
    EXPECT_EQ(!leaveOutHidden, glossListed);
  }
}

}  // namespace
}  // namespace selection_kjv_test
