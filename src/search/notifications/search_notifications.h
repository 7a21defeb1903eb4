// How a search over resources tells the front end how far it has come: the
// counts after each resource that gave something (an empty resource
// identifier ends the search), and, from the background searcher, a tick
// after each resource it could open.
#pragma once

#include <cstdint>
#include <string>

#include "core/unicode/ustring.h"
#include "platform/notification_center.h"

namespace KardoRes {

inline constexpr char kSearchResultChangedNotification[] = "SearchResultChanged";
inline constexpr char kSearchResultProgressNotification[] = "SearchResultProgress";
inline constexpr char kResultCountKey[] = "ResultCount";
inline constexpr char kHitCountKey[] = "HitCount";
inline constexpr char kResourceIdKey[] = "ResourceID";

// "SearchResultChanged" with the poster's search name as its object.
void PostSearchResultChanged(platform::NotificationCenter& center, const std::string& searchName,
                             std::int32_t resultCount, std::int32_t hitCount, const unicode::ustring& resourceId,
                             bool deliverImmediately);

// "SearchResultProgress" for the search identifier, delivered immediately.
void PostSearchResultProgress(platform::NotificationCenter& center, const std::string& searchId);

}  // namespace KardoRes
