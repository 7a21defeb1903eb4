#include "core/collections/object_caches.h"

#include <gtest/gtest.h>

#include <string>

#include "support/captured_log.h"

namespace {

class CachedCounted : public CObject {
 public:
  explicit CachedCounted(int& deletions) : deletions_(deletions) {}
  ~CachedCounted() override { ++deletions_; }
  MFCObjectType GetObjectType() const override { return MFCObjectType::Font; }

 private:
  int& deletions_;
};

TEST(ObCache, OwnsItsEntries) {
  int deletions = 0;
  {
    CObCache cache;
    EXPECT_EQ(cache.GetEntryLimit(), 1024);
    EXPECT_EQ(static_cast<int>(cache.GetObjectType()), 108);
    cache.AddTail(new CachedCounted(deletions));
    cache.AddTail(static_cast<CObject*>(nullptr));  // null entries are skipped
    cache.AddTail(new CachedCounted(deletions));
    cache.RemoveAll();
    EXPECT_EQ(deletions, 2);
    EXPECT_TRUE(cache.IsEmpty());
    cache.AddHead(new CachedCounted(deletions));
  }
  EXPECT_EQ(deletions, 3);
}

// A cache in the way the index readers derive one: entries found by walking
// the list for a key.
class IntCache : public CPtrCache {
 public:
  void* Find(int key) const {
    for (POSITION p = GetHeadPosition(); p != nullptr;) {
      void* entry = GetNext(p);
      if (*static_cast<int*>(entry) == key) return entry;
    }
    return nullptr;
  }
};

TEST(PtrCache, HoldsNothingAndReportsEachOperationAsNotProvided) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  {
    IntCache cache;
    int entries[3] = {1, 2, 3};
    for (int& e : entries) EXPECT_EQ(cache.Add(&e), nullptr);
    cache.Promote(nullptr);
    cache.DeleteEntry(&entries[0]);
    for (int key : {1, 2, 3}) EXPECT_EQ(cache.Find(key), nullptr);
    EXPECT_EQ(cache.GetCount(), 0);
    EXPECT_EQ(static_cast<int>(cache.GetObjectType()), 51);
  }
  const std::string text = log.text();
  // Constructor, three adds, promote, delete, destructor.
  size_t notices = 0;
  for (size_t at = text.find("***  PORT: "); at != std::string::npos; at = text.find("***  PORT: ", at + 1)) ++notices;
  EXPECT_EQ(notices, 7u) << text;
  EXPECT_NE(text.find("Port"), std::string::npos);
  EXPECT_NE(text.find("object_caches.cpp:"), std::string::npos) << text;
}

TEST(PtrCache, SilentWhileLoggingIsOff) {
  vestamar::test::CapturedLog log(0);
  { CPtrCache cache; cache.Add(nullptr); }
  EXPECT_EQ(log.text(), "");
}

}  // namespace
