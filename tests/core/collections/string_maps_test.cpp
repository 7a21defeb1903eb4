#include "core/collections/string_maps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Named : public CObject {
 public:
  MFCObjectType GetObjectType() const override { return MFCObjectType::ScrScheme; }
};

TEST(StringMap, BucketsFollowTheTextHash) {
  using detail::TextKeyTraits;
  EXPECT_EQ(TextKeyTraits::Hash("ab"), 3299u);
  EXPECT_EQ(TextKeyTraits::Hash("ab") % 17, 1u);
  EXPECT_EQ(TextKeyTraits::Hash("\xe9"), static_cast<uint32_t>(-23));
  EXPECT_EQ(TextKeyTraits::Hash(""), 0u);
}

TEST(StringMap, IterationOrderAndExactKeys) {
  CMapStringToOb map;
  Named one, two, three;
  // "ab" is in bucket 1, "b" (98) in 13, "q" (113) in 11, "" in 0.
  map.SetAt("ab", &one);
  map.SetAt("b", &two);
  map.SetAt("q", &three);
  map.SetAt("", &one);
  std::string key;
  std::vector<std::string> keys;
  for (POSITION p = map.GetStartPosition(); p != nullptr;) {
    CString k;
    CObject* value = nullptr;
    map.GetNextAssoc(p, k, value);
    keys.push_back(k.GetString());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"", "ab", "q", "b"}));

  CObject* found = nullptr;
  EXPECT_FALSE(map.Lookup("AB", found));  // exact bytes
  EXPECT_FALSE(map.Lookup("a", found));
  ASSERT_TRUE(map.Lookup("b", found));
  EXPECT_EQ(found, &two);
  char mutableKey[] = "q";
  map[mutableKey] = &one;  // the map keeps its own copy of the key
  mutableKey[0] = 'z';
  ASSERT_TRUE(map.Lookup("q", found));
  EXPECT_EQ(found, &one);
  EXPECT_THROW(map.Lookup(nullptr, found), std::invalid_argument);
  EXPECT_TRUE(map.RemoveKey("ab"));
  EXPECT_FALSE(map.RemoveKey("ab"));
  EXPECT_EQ(map.GetCount(), 3);
  EXPECT_EQ(static_cast<int>(map.GetObjectType()), 73);
}

TEST(DWordToStringMap, OwnsAndReplacesItsStrings) {
  CMapDWordToStringPtr map;
  map.SetAt(7, "first");
  map.SetAt(7, "second");
  EXPECT_EQ(map.GetCount(), 1);
  CString* text = nullptr;
  ASSERT_TRUE(map.Lookup(7, text));
  EXPECT_EQ(*text, "second");
  for (uint32_t k = 0; k < 30; ++k) map.SetAt(k * 16, std::to_string(k).c_str());
  EXPECT_TRUE(map.RemoveKey(16));
  EXPECT_FALSE(map.RemoveKey(16));
  EXPECT_FALSE(map.Lookup(16, text));
  EXPECT_EQ(static_cast<int>(map.GetObjectType()), 71);
  // The remaining strings are freed by the destructor (checked by the leak
  // sanitizer).
}

}  // namespace
