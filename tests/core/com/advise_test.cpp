#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "test_components.h"

namespace {

class AdviseTest : public ::testing::Test {
 protected:
  std::uint32_t Advise(IUnknown* sink) {
    std::uint32_t cookie = 99;
    EXPECT_EQ(source.Advise(IID_IQelTestEvents, sink, &cookie), S_OK);
    return cookie;
  }

  CQelTestSource source;
  CQelTestCounter sinkA, sinkB, sinkC, sinkD;
};

TEST_F(AdviseTest, CookiesCountFromOneAndAFreedSlotIsReused) {
  EXPECT_EQ(Advise(&sinkA), 1u);
  EXPECT_EQ(Advise(&sinkB), 2u);
  EXPECT_EQ(Advise(&sinkC), 3u);
  EXPECT_EQ(source.Unadvise(IID_IQelTestEvents, 2), S_OK);
  EXPECT_EQ(Advise(&sinkD), 2u);
  EXPECT_EQ(Advise(&sinkB), 4u);
  const std::vector<IUnknown*> expected{&sinkA, &sinkD, &sinkC, &sinkB};
  EXPECT_EQ(std::vector<IUnknown*>(source.SinksForTest().begin(), source.SinksForTest().end()),
            expected);
}

TEST_F(AdviseTest, TheLowestFreeSlotIsReusedFirst) {
  Advise(&sinkA);
  Advise(&sinkB);
  Advise(&sinkC);
  EXPECT_EQ(source.Unadvise(IID_IQelTestEvents, 3), S_OK);
  EXPECT_EQ(source.Unadvise(IID_IQelTestEvents, 1), S_OK);
  EXPECT_EQ(Advise(&sinkD), 1u);
  EXPECT_EQ(Advise(&sinkD), 3u);
  EXPECT_EQ(Advise(&sinkD), 4u);
}

TEST_F(AdviseTest, UnknownEventInterfaceIsRefused) {
  const char sameText[] = "IQelTestEvents";
  for (InterfaceId id : {IID_IQelTestOtherEvents, static_cast<InterfaceId>(sameText)}) {
    std::uint32_t cookie = 99;
    EXPECT_EQ(source.Advise(id, &sinkA, &cookie), E_NOEVENTINTERFACE);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(source.Unadvise(id, 1), E_NOEVENTINTERFACE);
  }
  EXPECT_TRUE(source.SinksForTest().empty());
}

TEST_F(AdviseTest, CookiesThatNameNoSlotAreIgnored) {
  Advise(&sinkA);
  for (std::uint32_t cookie : {0u, 2u, 0xFFFFFFFFu}) {
    EXPECT_EQ(source.Unadvise(IID_IQelTestEvents, cookie), S_OK);
  }
  ASSERT_EQ(source.SinksForTest().size(), 1u);
  EXPECT_EQ(source.SinksForTest()[0], &sinkA);
}

TEST_F(AdviseTest, NullSinkIsRefusedSoNoCookieIsIssuedTwice) {
  std::uint32_t cookie = 99;
  EXPECT_EQ(source.Advise(IID_IQelTestEvents, nullptr, &cookie), E_INVALIDARG);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(Advise(&sinkA), 1u);
  EXPECT_EQ(Advise(&sinkB), 2u);
}

TEST_F(AdviseTest, NullCookiePointerThrowsToTheCaller) {
  try {
    source.Advise(IID_IQelTestEvents, &sinkA, nullptr);
    ADD_FAILURE() << "no throw";
  } catch (long thrown) {
    EXPECT_EQ(thrown, E_POINTER);
  }
  EXPECT_TRUE(source.SinksForTest().empty());
}

TEST(EventsBridge, ConnectsToASourceAndCannotDisconnect) {
  CQelTestSource source;
  CQelTestEventsBridge bridge;
  DIQelTestEventsBridge* script = InterfaceCast<DIQelTestEventsBridge>(&bridge);
  ASSERT_NE(script, nullptr);
  std::uint32_t cookie = 0;
  EXPECT_EQ(script->AdviseTestSource(&source, &cookie), S_OK);
  EXPECT_EQ(cookie, 1u);
  ASSERT_EQ(source.SinksForTest().size(), 1u);
  EXPECT_EQ(source.SinksForTest()[0], static_cast<IUnknown*>(&bridge));
  EXPECT_EQ(bridge.Changed(), S_OK);
  EXPECT_EQ(script->UnadviseTestSource(cookie), E_NOTPROVIDED);

  CQelTestCounter notASource;
  EXPECT_EQ(script->AdviseTestSource(&notASource, &cookie), E_FAIL);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(script->AdviseTestSource(nullptr, &cookie), E_FAIL);
  EXPECT_EQ(script->AdviseTestSource(&source, nullptr), E_FAIL);
}

}  // namespace
