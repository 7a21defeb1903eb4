// The script lists as the rest of the program uses them; scripts' own use is
// tests/js/script_lists.js.
#include "core/script/script_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/utility.h"
#include "core/script/script_arguments.h"

namespace {

// An engine list whose second text never comes back.
class GappedEngineList final : public DIQelStrings {
 public:
  HRESULT QueryInterface(InterfaceId, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT Count(std::uint32_t* count) override {
    *count = 3;
    return S_OK;
  }
  // The text is nulled before the index is looked at, so the S_FALSE answer for index 1 leaves the
  // caller a defined null. S_FALSE is a success code, so a plain SUCCEEDED test would not notice
  // the gap.
  HRESULT Item(std::uint32_t index, char16_t** text) override {
    *text = nullptr;
    if (index == 1) return S_FALSE;
    *text = WideStrDupOrThrow(index == 0 ? u"Gen\u00E8se" : u"Exode");
    return S_OK;
  }
  // With the other calls refused, filling a VStrings from this list can rest on Count and Item
  // alone.
  HRESULT GetArray(void**) override { return E_NOTIMPL; }
  HRESULT Add(const char16_t*, std::int32_t) override { return E_NOTIMPL; }
  HRESULT Remove(std::int32_t) override { return E_NOTIMPL; }
  HRESULT RemoveAll() override { return E_NOTIMPL; }
  HRESULT IndexOf(const char16_t*, std::uint32_t*) override { return E_NOTIMPL; }
};

TEST(ScriptLists, StringsFromAnEngineListSkipTextsThatDoNotComeBack) {
  std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), CLSID_Utility_QelStrings));
  auto* engineList = InterfaceCast<DIQelStrings>(object.get());
  ASSERT_NE(engineList, nullptr);
  ASSERT_EQ(engineList->Add(u"bible.1.1.1", 0), S_OK);
  // An empty text is one that did come back, so it stays as an item, unlike a null one.
  ASSERT_EQ(engineList->Add(u"", 1), S_OK);
  EXPECT_EQ(VStrings(*engineList).items, (std::vector<std::string>{"bible.1.1.1", ""}));

  GappedEngineList gapped;
  // Count says 3 but two items result: the gap at index 1 closes and "Exode" moves from 2 to 1.
  EXPECT_EQ(VStrings(gapped).items, (std::vector<std::string>{"Gen\xC3\xA8se", "Exode"}));
}

TEST(ScriptLists, IndexesOutsideTheListFailTheirCheck) {
  VIntegers integers;
  integers.addItem(-4);
  integers.setIntAtIndex(0, 9);
  EXPECT_EQ(integers.intAtIndex(0), 9);
  // With one item, 1 is the first index past the end. As unsigned, -1 becomes 4294967295, so a
  // single comparison with the count turns both away.
  for (std::int32_t outside : {1, -1}) {
    SCOPED_TRACE(outside);
    EXPECT_THROW(integers.intAtIndex(outside), platform::ScriptException);
    EXPECT_THROW(integers.setIntAtIndex(outside, 1), platform::ScriptException);
  }
  const VStrings strings(std::vector<std::string>{"a"});
  try {
    strings.itemAtIndex(1);
    // Records a failure when itemAtIndex returns normally; without it a missing exception would
    // pass unnoticed.
    FAIL() << "no exception";
  } catch (const platform::ScriptException& failure) {
    EXPECT_STREQ(failure.what(), "Invalid parameter not satisfying: [array count] > (unsigned)index");
  }
}

TEST(ScriptArguments, IntegersAreReadAsScriptsReadThem) {
  using platform::ScriptValue;
  // Numbers lose their fraction towards zero and keep their low 32 bits: 4294967297 is 2^32 + 1
  // and gives 1, 2^31 becomes the lowest integer, and 1e300, a multiple of 2^32, gives 0. Text
  // must be a number as a whole, so "12a" gives 0 and not 12.
  const struct {
    ScriptValue value;
    std::int32_t integer;
  } cases[] = {
      {ScriptValue::number(2.9), 2},         {ScriptValue::number(-2.9), -2},
      {ScriptValue::number(4294967297.0), 1}, {ScriptValue::number(2147483648.0), -2147483647 - 1},
      {ScriptValue::number(1e300), 0},       {ScriptValue::boolean(true), 1},
      {ScriptValue::string(" 12 "), 12},     {ScriptValue::string("0x10"), 16},
      {ScriptValue::string("12a"), 0},       {ScriptValue::string(""), 0},
      {ScriptValue::null(), 0},              {ScriptValue(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(script::IntegerArgument(c.value), c.integer) << static_cast<int>(c.value.kind()) << " " << c.value.asNumber()
                                                           << " " << c.value.asString();
  }
}

}  // namespace
