#include "core/collections/ptr_maps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

void* P(uintptr_t v) { return reinterpret_cast<void*>(v); }

std::vector<uintptr_t> KeysInOrder(const CMapPtrToPtr& map) {
  std::vector<uintptr_t> keys;
  for (POSITION p = map.GetStartPosition(); p != nullptr;) {
    void* key = nullptr;
    void* value = nullptr;
    map.GetNextAssoc(p, key, value);
    keys.push_back(reinterpret_cast<uintptr_t>(key));
  }
  return keys;
}

TEST(PtrMap, IterationRunsByBucketThenNewestFirst) {
  CMapPtrToPtr map;
  // Buckets 1, 2 and 1: (key >> 4) mod 17.
  map.SetAt(P(0x10), P(1));
  map.SetAt(P(0x20), P(2));
  map.SetAt(P(0x120), P(3));
  EXPECT_EQ(KeysInOrder(map), (std::vector<uintptr_t>{0x120, 0x10, 0x20}));
}

TEST(PtrMap, FullWidthKeysStayDistinct) {
  // Equal in their low 32 bits, different above: a 32-bit key would merge them.
  const uintptr_t low = 0x1230;
  const uintptr_t high = (uintptr_t{0x7f12} << 32) | low;
  CMapPtrToPtr map;
  map[P(low)] = P(1);
  map[P(high)] = P(2);
  EXPECT_EQ(map.GetCount(), 2);
  void* value = nullptr;
  ASSERT_TRUE(map.Lookup(P(high), value));
  EXPECT_EQ(value, P(2));
  ASSERT_TRUE(map.Lookup(P(low), value));
  EXPECT_EQ(value, P(1));
  std::vector<uintptr_t> keys = KeysInOrder(map);
  EXPECT_NE(std::find(keys.begin(), keys.end(), high), keys.end());
}

TEST(PtrMap, LookupMissLeavesTheValueAndIndexingInsertsNull) {
  CMapPtrToPtr map;
  void* value = P(99);
  EXPECT_FALSE(map.Lookup(P(5), value));
  EXPECT_EQ(value, P(99));
  EXPECT_EQ(map[P(5)], nullptr);
  EXPECT_EQ(map.GetCount(), 1);
  map.SetAt(P(5), P(6));
  EXPECT_EQ(map.GetCount(), 1);
  ASSERT_TRUE(map.Lookup(P(5), value));
  EXPECT_EQ(value, P(6));
}

TEST(PtrMap, RemovingTheLastKeyEmptiesTheMap) {
  CMapPtrToPtr map(0);  // a block size below 1 takes 10
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  for (uintptr_t k = 0; k < 40; ++k) map.SetAt(P(k * 16), P(k + 1));
  for (uintptr_t k = 0; k < 40; k += 2) EXPECT_TRUE(map.RemoveKey(P(k * 16)));
  EXPECT_FALSE(map.RemoveKey(P(0)));
  EXPECT_EQ(map.GetCount(), 20);
  for (uintptr_t k = 1; k < 40; k += 2) {
    void* value = nullptr;
    ASSERT_TRUE(map.Lookup(P(k * 16), value)) << k;
    EXPECT_EQ(value, P(k + 1));
  }
  for (uintptr_t k = 1; k < 40; k += 2) EXPECT_TRUE(map.RemoveKey(P(k * 16)));
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  map.SetAt(P(1), P(2));  // usable again after releasing everything
  EXPECT_EQ(map.GetCount(), 1);
}

TEST(DWordMap, SameBucketsAsPointerKeys) {
  CMapDWordToPtr map;
  for (uint32_t k : {0x10u, 0x20u, 0x120u, 0xFFFFFFF0u}) map.SetAt(k, P(k));
  std::vector<uint32_t> keys;
  for (POSITION p = map.GetStartPosition(); p != nullptr;) {
    uint32_t key = 0;
    void* value = nullptr;
    map.GetNextAssoc(p, key, value);
    EXPECT_EQ(value, P(key));
    keys.push_back(key);
  }
  // 0xFFFFFFF0 >> 4 = 0x0FFFFFFF, which is 268435455 mod 17 = 15.
  EXPECT_EQ(keys, (std::vector<uint32_t>{0x120, 0x10, 0x20, 0xFFFFFFF0u}));
  EXPECT_EQ(static_cast<int>(map.GetObjectType()), 70);
}

TEST(WordMap, BucketsAndLookups) {
  CMapWordToPtr map;
  for (uint16_t k : {0x0110, 0x0000, 0x0010, 0xFFFF}) map.SetAt(k, P(k + 1u));
  std::vector<uint16_t> keys;
  for (POSITION p = map.GetStartPosition(); p != nullptr;) {
    uint16_t key = 0;
    void* value = nullptr;
    map.GetNextAssoc(p, key, value);
    keys.push_back(key);
  }
  // Buckets: 0x011 = 17 -> 0, 0 -> 0, 1 -> 1, 0xFFF = 4095 -> 15.
  EXPECT_EQ(keys, (std::vector<uint16_t>{0x0000, 0x0110, 0x0010, 0xFFFF}));
  void* value = nullptr;
  EXPECT_TRUE(map.Lookup(0xFFFF, value));
  EXPECT_EQ(value, P(0x10000));
  EXPECT_TRUE(map.RemoveKey(0x0000));
  EXPECT_FALSE(map.Lookup(0x0000, value));
  EXPECT_EQ(static_cast<int>(map.GetObjectType()), 114);
}

TEST(PtrMap, NullPositionThrows) {
  CMapPtrToPtr map;
  POSITION none = nullptr;
  void* key = nullptr;
  void* value = nullptr;
  EXPECT_THROW(map.GetNextAssoc(none, key, value), std::out_of_range);
}

}  // namespace
