/*
 * Tests the string list object through its two faces, DIQelStrings for work on single texts and
 * IQelStrings2 for ranges and arrays. The fixture creates a new list for each test, and most tests
 * load it with Fill, make one change and compare the whole list through Contents. Much of the
 * checking is about limits and ownership: how indexes and counts beyond the list are treated, who
 * frees a text or an array, and how null texts differ from empty ones. Missing out pointers give
 * E_FAIL in most methods, but GetStrings throws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/utility.h"

namespace {

using Texts = std::vector<std::u16string>;

class StringListTest : public testing::Test {
 protected:
  void SetUp() override {
    object_.reset(CreateObjectByName(GetClassRegistry(), CLSID_Utility_QelStrings));
    ASSERT_NE(object_, nullptr);
    script_ = InterfaceCast<DIQelStrings>(object_.get());
    engine_ = InterfaceCast<IQelStrings2>(object_.get());
    ASSERT_NE(script_, nullptr);
    ASSERT_NE(engine_, nullptr);
  }

  // Replaces whatever the list holds, because a removal count of 0xFFFFFFFF is cut to the texts
  // present. Callers pass temporaries that die after the call, so later reads depend on SetStrings
  // having copied the texts.
  void Fill(const Texts& texts) {
    std::vector<const char16_t*> pointers;
    for (const std::u16string& text : texts)
      pointers.push_back(text.c_str());
    ASSERT_EQ(engine_->SetStrings(0, 0xFFFFFFFFu, static_cast<std::uint32_t>(pointers.size()),
                                  pointers.data()),
              S_OK);
  }

  // Every text, read through GetStrings.
  Texts Contents() {
    char16_t** array = nullptr;
    std::uint32_t returned = 0;
    EXPECT_EQ(engine_->GetStrings(0, 0xFFFFFFFFu, &array, &returned), S_OK);
    return TakeArray(array, returned);
  }

  // Takes over both levels of a GetStrings result: a holder owns each text while it is copied out,
  // and the array of pointers is freed afterwards.
  static Texts TakeArray(char16_t** array, std::uint32_t count) {
    Texts texts;
    for (std::uint32_t i = 0; i < count; ++i) {
      WideStrArrayHolder text(array[i]);
      texts.emplace_back(text.view());
    }
    delete[] array;
    return texts;
  }

  std::uint32_t IndexOf(const char16_t* text) {
    // This start value is no index or count used in these tests, so a call that writes nothing
    // shows up.
    std::uint32_t index = 12345;
    EXPECT_EQ(script_->IndexOf(text, &index), S_OK);
    return index;
  }

  // Owns the list. The two pointers below refer to the same object and must not be freed on their
  // own.
  std::unique_ptr<IUnknown> object_;
  DIQelStrings* script_ = nullptr;
  IQelStrings2* engine_ = nullptr;
};

TEST_F(StringListTest, IsRegisteredAndAnswersItsInterfaces) {
  IQelStrings* strings = InterfaceCast<IQelStrings>(object_.get());
  ASSERT_NE(strings, nullptr);
  // IQelStrings2 extends IQelStrings: one sub-object.
  EXPECT_EQ(strings, static_cast<IQelStrings*>(engine_));
  // Its own address serves as a non-null start value, so the null expected below must come from
  // the call.
  void* other = &other;
  EXPECT_EQ(object_->QueryInterface(IID_IQelHasParent, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);

  std::unique_ptr<IUnknown> second(CreateObjectByName(GetClassRegistry(), "Utility.QelStrings"));
  EXPECT_NE(second, nullptr);
  // Each creation gives a separate list, not a shared one.
  EXPECT_NE(second, object_);
}

// One range replacement: removeCount texts from start give way to the inserted ones. In the row
// "middle", start 1 and count 2 drop B and C, and X takes their place between A and D.
struct ReplaceCase {
  const char* name;
  Texts before;
  std::uint32_t start;
  std::uint32_t removeCount;
  Texts inserted;
  Texts after;
};

// A start beyond the end is pulled back to the count, so start 10 in a list of four appends after
// D. In the last row a 32-bit sum of start and count would wrap to 0xFFFFFFFE, so the limits must
// not rest on that sum.
const ReplaceCase kReplaceCases[] = {
    {"middle", {u"A", u"B", u"C", u"D"}, 1, 2, {u"X"}, {u"A", u"X", u"D"}},
    {"append beyond the end", {u"A", u"B", u"C", u"D"}, 10, 0, {u"Y", u"Z"},
     {u"A", u"B", u"C", u"D", u"Y", u"Z"}},
    {"insert at the front", {u"A", u"B"}, 0, 0, {u"X", u"Y"}, {u"X", u"Y", u"A", u"B"}},
    {"grow the range", {u"A", u"B", u"C"}, 1, 1, {u"X", u"Y", u"Z"},
     {u"A", u"X", u"Y", u"Z", u"C"}},
    {"same size", {u"A", u"B", u"C"}, 0, 2, {u"X", u"Y"}, {u"X", u"Y", u"C"}},
    {"remove past the end", {u"A", u"B", u"C"}, 1, 99, {}, {u"A"}},
    {"remove everything", {u"A", u"B", u"C"}, 0, 0xFFFFFFFFu, {}, {}},
    {"remove nothing", {u"A", u"B"}, 1, 0, {}, {u"A", u"B"}},
    {"start at the count", {u"A"}, 1, 5, {u"B"}, {u"A", u"B"}},
    {"into an empty list", {}, 7, 3, {u"A", u""}, {u"A", u""}},
    {"large counts do not wrap", {u"A", u"B", u"C"}, 0xFFFFFFFFu, 0xFFFFFFFFu, {u"X"},
     {u"A", u"B", u"C", u"X"}},
};

TEST_F(StringListTest, SetStringsReplacesARange) {
  for (const ReplaceCase& c : kReplaceCases) {
    SCOPED_TRACE(c.name);
    Fill(c.before);
    std::vector<const char16_t*> texts;
    for (const std::u16string& text : c.inserted)
      texts.push_back(text.c_str());
    // For a row that inserts nothing, data() may be null, which is accepted when the count is 0.
    EXPECT_EQ(engine_->SetStrings(c.start, c.removeCount,
                                  static_cast<std::uint32_t>(texts.size()), texts.data()),
              S_OK);
    EXPECT_EQ(Contents(), c.after);
  }
}

// Runs the same table as SetStrings, so both calls must keep the same range rules and differ just
// in who owns the texts.
TEST_F(StringListTest, SetStringsAttachTakesTheTextsOver) {
  for (const ReplaceCase& c : kReplaceCases) {
    SCOPED_TRACE(c.name);
    Fill(c.before);
    std::vector<char16_t*> texts;
    // The list keeps these very buffers, so each must be a heap copy and not a pointer into the
    // table's own strings.
    for (const std::u16string& text : c.inserted)
      texts.push_back(WideStrDup(text.c_str()));
    EXPECT_EQ(engine_->SetStringsAttach(c.start, c.removeCount,
                                        static_cast<std::uint32_t>(texts.size()), texts.data()),
              S_OK);
    // The caller must not free them: the list owns them now (the leak
    // checker sees a double free or a leak otherwise).
    EXPECT_TRUE(std::all_of(texts.begin(), texts.end(), [](char16_t* t) { return !t; }));
    EXPECT_EQ(Contents(), c.after);
  }
}

TEST_F(StringListTest, NullTextsCopyAsEmpty) {
  const char16_t* texts[] = {u"A", nullptr};
  ASSERT_EQ(engine_->SetStrings(0, 0, 2, texts), S_OK);
  // Index 5 lies past the two texts, so the empty text goes to the end.
  ASSERT_EQ(script_->Add(nullptr, 5), S_OK);
  EXPECT_EQ(Contents(), (Texts{u"A", u"", u""}));
  EXPECT_EQ(IndexOf(u""), 1u);
}

TEST_F(StringListTest, MissingTextsArrayFailsAndChangesNothing) {
  Fill({u"A", u"B"});
  // The refusal has to come before the removal, or A would be lost.
  EXPECT_EQ(engine_->SetStrings(0, 1, 2, nullptr), E_FAIL);
  EXPECT_EQ(engine_->SetStringsAttach(0, 1, 2, nullptr), E_FAIL);
  EXPECT_EQ(Contents(), (Texts{u"A", u"B"}));
  // With nothing to insert no array is needed.
  EXPECT_EQ(engine_->SetStrings(0, 1, 0, nullptr), S_OK);
  // One text is left by now, and the count of 5 is cut to it.
  EXPECT_EQ(engine_->SetStringsAttach(0, 5, 0, nullptr), S_OK);
  EXPECT_EQ(Contents(), Texts{});
}

TEST_F(StringListTest, GetStringsCopiesARange) {
  struct Case {
    std::uint32_t start;
    std::uint32_t count;
    Texts expected;
  };
  // A count that runs over is cut, so 1+100 gives B and C. A start at or past the count gives an
  // empty result and is no error.
  const Case cases[] = {
      {0, 3, {u"A", u"B", u"C"}}, {1, 1, {u"B"}},  {1, 100, {u"B", u"C"}},
      {0, 0, {}},                 {3, 1, {}},      {10, 5, {}},
      {0xFFFFFFFFu, 0xFFFFFFFFu, {}},
  };
  Fill({u"A", u"B", u"C"});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "+" << c.count);
    char16_t** array = nullptr;
    // The 99 shows that the returned count is written even when it is zero.
    std::uint32_t returned = 99;
    ASSERT_EQ(engine_->GetStrings(c.start, c.count, &array, &returned), S_OK);
    // An array comes back even when it is empty: the receiver always frees one.
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(TakeArray(array, returned), c.expected);
  }
}

TEST_F(StringListTest, GetStringsThrowsToTheCallersFrameWithoutOutPointers) {
  char16_t** array = nullptr;
  std::uint32_t returned = 0;
  // The unary plus turns each lambda into a function pointer. Two lambdas have different types,
  // and the braced list needs a single one.
  for (auto call : {+[](IQelStrings* s, char16_t*** a, std::uint32_t*) {
                      return s->GetStrings(0, 1, a, nullptr);
                    },
                    +[](IQelStrings* s, char16_t***, std::uint32_t* r) {
                      return s->GetStrings(0, 1, nullptr, r);
                    }}) {
    // Here the missing pointer is reported by a thrown long that must pass through the interface
    // call to this frame, where it translates to E_POINTER.
    try {
      call(engine_, &array, &returned);
      ADD_FAILURE() << "no exception";
    } catch (long code) {
      EXPECT_EQ(ResultFromThrownCode(code), E_POINTER);
    }
  }
}

TEST_F(StringListTest, IndexOfFindsTheFirstEqualText) {
  // An absent text gives the count, which is 0 for an empty list, so an answer of 0 alone does not
  // mean that the text was found.
  EXPECT_EQ(IndexOf(u"A"), 0u);  // empty list
  Fill({u"A", u"B", u"AB", u"B", u""});
  EXPECT_EQ(IndexOf(u"A"), 0u);
  EXPECT_EQ(IndexOf(u"B"), 1u);  // present twice: the first
  EXPECT_EQ(IndexOf(u"AB"), 2u);
  EXPECT_EQ(IndexOf(u"ABC"), 5u);  // absent: the count
  EXPECT_EQ(IndexOf(u"a"), 5u);    // letter case counts
  EXPECT_EQ(IndexOf(u""), 4u);
  EXPECT_EQ(IndexOf(nullptr), 4u);  // a null text is empty text
  EXPECT_EQ(script_->IndexOf(u"A", nullptr), E_FAIL);
}

TEST_F(StringListTest, IndexOfSkipsNullElements) {
  // Attached nulls stay null elements, unlike the nulls given to SetStrings, which become empty
  // texts. The search for empty text therefore passes index 0 and stops at 1, yet null elements
  // still count, so an absent text gives 4.
  char16_t* texts[] = {nullptr, WideStrDup(u""), WideStrDup(u"A"), nullptr};
  ASSERT_EQ(engine_->SetStringsAttach(0, 0, 4, texts), S_OK);
  EXPECT_EQ(IndexOf(u"A"), 2u);
  EXPECT_EQ(IndexOf(u""), 1u);
  EXPECT_EQ(IndexOf(u"Z"), 4u);
  // A null element still reads as an empty text.
  WideStrArrayHolder first;
  EXPECT_EQ(script_->Item(0, first.receive()), S_OK);
  ASSERT_NE(first.get(), nullptr);
  EXPECT_EQ(first.view(), u"");
  EXPECT_EQ(Contents(), (Texts{u"", u"", u"A", u""}));
}

TEST_F(StringListTest, ItemHandsOutACopyOrNothing) {
  Fill({u"A", u"B"});
  WideStrArrayHolder text;
  EXPECT_EQ(script_->Item(1, text.receive()), S_OK);
  EXPECT_EQ(text.view(), u"B");
  char16_t* out = WideStrDup(u"stale");
  // Item overwrites the out pointer without freeing what it held, so a second pointer is kept here
  // to free the old text.
  char16_t* stale = out;
  EXPECT_EQ(script_->Item(2, &out), S_FALSE);
  EXPECT_EQ(out, nullptr);
  delete[] stale;
  EXPECT_EQ(script_->Item(0xFFFFFFFFu, text.receive()), S_FALSE);
  EXPECT_EQ(script_->Item(0, nullptr), E_FAIL);
}

TEST_F(StringListTest, AddInsertsByIndex) {
  struct Case {
    std::int32_t index;
    Texts expected;
  };
  // Indexes are clamped: a negative one inserts at the front, one past the count at the end. The
  // lowest value is written as a subtraction because 2147483648 does not fit in a 32-bit int
  // before the minus applies.
  const Case cases[] = {
      {-5, {u"X", u"A", u"B"}}, {0, {u"X", u"A", u"B"}},  {1, {u"A", u"X", u"B"}},
      {2, {u"A", u"B", u"X"}},  {100, {u"A", u"B", u"X"}},
      {-2147483647 - 1, {u"X", u"A", u"B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Fill({u"A", u"B"});
    EXPECT_EQ(script_->Add(u"X", c.index), S_OK);
    EXPECT_EQ(Contents(), c.expected);
  }
}

TEST_F(StringListTest, RemoveIgnoresIndexesOutsideTheList) {
  struct Case {
    std::int32_t index;
    Texts expected;
  };
  // Remove does not clamp as Add does: -1 and 3 leave the three texts alone and still return S_OK.
  const Case cases[] = {
      {0, {u"B", u"C"}}, {2, {u"A", u"B"}},       {3, {u"A", u"B", u"C"}},
      {-1, {u"A", u"B", u"C"}}, {2147483647, {u"A", u"B", u"C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Fill({u"A", u"B", u"C"});
    EXPECT_EQ(script_->Remove(c.index), S_OK);
    EXPECT_EQ(Contents(), c.expected);
  }
  // The last case removed nothing, so there are still three texts to clear.
  EXPECT_EQ(script_->RemoveAll(), S_OK);
  EXPECT_EQ(Contents(), Texts{});
}

TEST_F(StringListTest, CountsAndCollection) {
  Fill({u"A", u"B", u"C"});
  std::uint32_t count = 0;
  EXPECT_EQ(script_->Count(&count), S_OK);
  EXPECT_EQ(count, 3u);
  count = 0;
  EXPECT_EQ(engine_->GetCount(&count), S_OK);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(script_->Count(nullptr), E_FAIL);
  EXPECT_EQ(engine_->GetCount(nullptr), E_FAIL);

  void* collection = &count;
  // Reset so that the 3 expected below must come from GetCollection, which fills in the count even
  // though it gives no collection.
  count = 0;
  EXPECT_EQ(engine_->GetCollection(IID_IUnknown, &collection, &count), S_OK);
  EXPECT_EQ(collection, nullptr);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(engine_->GetCollection(IID_IUnknown, &collection, nullptr), E_FAIL);
  EXPECT_EQ(engine_->GetCollection(IID_IUnknown, nullptr, &count), E_FAIL);

  void* array = &count;
  // Success comes with a null array, so a caller has to test the pointer as well as the result.
  EXPECT_EQ(script_->GetArray(&array), S_OK);
  EXPECT_EQ(array, nullptr);
  EXPECT_EQ(script_->GetArray(nullptr), E_FAIL);
}

}  // namespace
