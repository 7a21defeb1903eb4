/*
 * Builds the two notifications of a resource search and hands each to the center passed in;
 * nothing is kept between calls.
 */
#include "search/notifications/search_notifications.h"

#include <utility>

#include "core/unicode/utf8.h"

namespace KardoRes {

void PostSearchResultChanged(platform::NotificationCenter& center, const std::string& searchName,
                             std::int32_t resultCount, std::int32_t hitCount, const unicode::ustring& resourceId,
                             bool deliverImmediately) {
  platform::Notification notification{
      .name = kSearchResultChangedNotification, .object = searchName, .deliverImmediately = deliverImmediately};
  notification.userInfo.emplace(kResultCountKey, resultCount);
  notification.userInfo.emplace(kHitCountKey, hitCount);
  // Entered even for an empty identifier, since a listener reads the end of the search from that
  // empty value. The text goes out as UTF-8.
  notification.userInfo.emplace(kResourceIdKey, UnicodeRangeToUTF8(resourceId.view()));
  center.post(std::move(notification));
}

void PostSearchResultProgress(platform::NotificationCenter& center, const std::string& searchId) {
  center.post({.name = kSearchResultProgressNotification, .object = searchId, .deliverImmediately = true});
}

}  // namespace KardoRes
