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
#include "text_data_types.h"
#include "window_range_fixture.h"

namespace selection_kjv_test {
namespace {

using reswindow::SelectionReference;
using reswindow::VResourceController;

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

  // Selects, from the window's place on, the first stretch of text that
  // reads `from` at its start and ends with the first `to` after it.
  static void Select(VResourceController& controller, const std::u16string& from, const std::u16string& to) {
    const std::optional<std::string> position = controller.getPosition();
    ASSERT_TRUE(position.has_value());
    // "HVR-AOL:<article>.<offset>.<length>"
    const std::string stem = position->substr(0, position->rfind('.'));
    const std::string article = stem.substr(0, stem.rfind('.'));
    const int place = std::stoi(stem.substr(stem.rfind('.') + 1));
    ResourceDisplay* display = controller.textView()->kardoResourceDisplay();
    const auto textAt = [&](int offset, int length) {
      std::unique_ptr<WindowTextRange> range = display->CreateWindowTextRange();
      const std::string text = article + "." + std::to_string(offset) + "." + std::to_string(length);
      const unicode::ustring wide = UTF8ToUString(text.data(), text.size());
      if (range == nullptr || range->SetFromPositionString(wide.c_str()) != 0) return std::u16string();
      const unicode::ustring read = FormattedText(*range, u"plain").value_or(unicode::ustring());
      return std::u16string(read.begin(), read.end());
    };
    int start = -1;
    for (int offset = place; offset < place + 2000 && start < 0; ++offset) {
      if (textAt(offset, static_cast<int>(from.size())) == from) start = offset;
    }
    ASSERT_GE(start, 0) << "no " << std::string(from.begin(), from.end());
    int end = -1;
    for (int length = static_cast<int>(from.size()); length < 2000 && end < 0; ++length) {
      const std::u16string text = textAt(start, length);
      if (text.size() >= to.size() && text.compare(text.size() - to.size(), to.size(), to) == 0) end = start + length;
    }
    ASSERT_GE(end, 0) << "no " << std::string(to.begin(), to.end());
    std::unique_ptr<WindowTextRange> range = display->CreateWindowTextRange();
    const std::string text = article + "." + std::to_string(start) + "." + std::to_string(end - start);
    const unicode::ustring wide = UTF8ToUString(text.data(), text.size());
    ASSERT_EQ(0, range->SetFromPositionString(wide.c_str()));
    ASSERT_EQ(0, range->SelectInWindow());
    ASSERT_TRUE(controller.textView()->hasSelection());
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
// forms by turns: John 3:16 the numbered one, whose reference keeps its
// "@STRONGS" suffix, 3:17 the inline one.
TEST_F(SelectionKjvTest, AWordSelectedIsItsStrongsNumber) {
  dataTypes_.knowsText = false;
  auto controller = OpenAtJohn316();
  const struct {
    const char16_t* word;
    const char* ref;
  } cases[] = {{u"loved", "strongs+g.25@STRONGS"}, {u"sent", "strongs+g.649"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ref);
    Select(*controller, c.word, c.word);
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
    Select(*controller, u"loved", u"loved");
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
      EXPECT_EQ(refs, std::vector<std::string>{"strongs+g.25@STRONGS"});
      continue;
    }
    ASSERT_EQ(3u, records.size()) << ::testing::PrintToString(refs);
    EXPECT_TRUE(records[0].text);
    EXPECT_EQ("loved", records[0].term.value_or(""));
    EXPECT_EQ(std::vector<std::string>{"jesus"}, records[0].fields);
    EXPECT_EQ(0u, records[0].ref.rfind("text", 0)) << records[0].ref;
    EXPECT_EQ("strongs+g.25@STRONGS", records[1].ref);
    EXPECT_TRUE(records[2].wordStudyOnly);
    EXPECT_EQ(std::vector<std::string>{"lemma"}, records[2].fields);
    EXPECT_NE(std::string::npos, records[2].ref.find(".loved")) << records[2].ref;
  }
}

// The data types are those the resource's indexes hold over the selection:
// the excerpt indexes its Bible references only (its Strong's numbers are
// field codes of the text, which the records list).
TEST_F(SelectionKjvTest, TheVerseHoldsItsBibleReference) {
  auto controller = OpenAtJohn316();
  // The verse jumped to stays selected.
  ASSERT_TRUE(controller->textView()->hasSelection());
  const std::optional<std::vector<std::string>> types = controller->convertSelectionToDataTypes();
  ASSERT_TRUE(types.has_value());
  EXPECT_EQ(*types, std::vector<std::string>{"bible"});
  const std::optional<std::vector<std::string>> verse = controller->convertSelectionToReferencesWithDataType("bible");
  ASSERT_TRUE(verse.has_value());
  EXPECT_EQ(*verse, std::vector<std::string>{"bible.64.3.16"});
  EXPECT_FALSE(controller->convertSelectionToReferencesWithDataType("no-such-type").has_value());
}

TEST_F(SelectionKjvTest, TwoVersesSelectedGiveBoth) {
  auto controller = OpenAtJohn316();
  Select(*controller, u"For God so loved", u"might be saved");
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
