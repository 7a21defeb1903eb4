// The two notifications of searches over resources, as a receiver sees them.
#include "search/notifications/search_notifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KardoRes::testing {
namespace {

using platform::Notification;
using platform::NotificationCenter;
using platform::NotificationDelivery;

// Posts the two search notifications to a local NotificationCenter and compares what an observer
// collected. The lambda copies every delivered notification into a vector, and the assertions read
// that vector right after the posts, so they rely on PostingThread delivery having run the
// observer before the post returns. The first test checks the keys and value types of the payload,
// the second the object filter and the empty payload.
TEST(SearchNotificationsTest, ResultChangedCarriesTheCountsAndTheResource) {
  NotificationCenter center;
  std::vector<Notification> received;
  auto token = center.addObserver("SearchResultChanged", std::nullopt, NotificationDelivery::PostingThread,
                                  [&](const Notification& n) { received.push_back(n); });
  // The negative hit count has to arrive as -3, so the post may neither clamp it nor store it
  // unsigned. The identifier goes in as UTF-16 and is expected back as UTF-8.
  PostSearchResultChanged(center, "search-7", 12, -3, u"lex.Ἀβραάμ", true);
  PostSearchResultChanged(center, "", 0, 0, unicode::ustring(), false);
  ASSERT_EQ(received.size(), 2u);
  const Notification& first = received[0];
  EXPECT_EQ(first.object, "search-7");
  EXPECT_TRUE(first.deliverImmediately);
  ASSERT_EQ(first.userInfo.size(), 3u);
  EXPECT_EQ(std::get<std::int32_t>(first.userInfo.at("ResultCount")), 12);
  EXPECT_EQ(std::get<std::int32_t>(first.userInfo.at("HitCount")), -3);
  EXPECT_EQ(std::get<std::string>(first.userInfo.at("ResourceID")), "lex.Ἀβραάμ");
  const Notification& last = received[1];
  EXPECT_EQ(last.object, "");
  EXPECT_FALSE(last.deliverImmediately);
  EXPECT_EQ(std::get<std::string>(last.userInfo.at("ResourceID")), "") << "an empty resource ends the search";
}

TEST(SearchNotificationsTest, ProgressHasTheSearchAndNoUserInformation) {
  NotificationCenter center;
  std::vector<Notification> received;
  // Unlike the nullopt in the test above, a given object narrows the observer: of the two posts
  // below, the one for "other" is not delivered and the count stays at 1.
  auto token = center.addObserver("SearchResultProgress", std::string("search-7"), NotificationDelivery::PostingThread,
                                  [&](const Notification& n) { received.push_back(n); });
  PostSearchResultProgress(center, "search-7");
  PostSearchResultProgress(center, "other");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].name, "SearchResultProgress");
  EXPECT_TRUE(received[0].userInfo.empty());
  EXPECT_TRUE(received[0].deliverImmediately);
}

}  // namespace
}  // namespace KardoRes::testing
