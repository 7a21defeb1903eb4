// The library the background searcher's tests search: resource files in the
// program's home, installed through a catalogue before the shared components
// start. Each is known by its ID:
//   kKjvId       the KJV excerpt (or, in the scenario "real-kjv", the whole
//                KJV) with its version 3 search index
//   kToyTwoId    the builder's toy corpus, version 2 index, 3 articles
//   kToyOneId    the same in a version 1 index (two levels, level maps)
//   kBrokenId    a resource whose search index has a broken "IX" header
//   kUnknownId   an ID no catalogue entry has
//   kRefusedId   a resource whose file the system refuses to read (a link
//                to a device, refused to root as well)
// Also: a recorder of the search notifications of one search, and the
// results of the plain searcher over the same index bytes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/xml/xml_dom.h"
#include "platform/notification_center.h"

namespace KardoRes {
class CTarnwellSearcher;
}

namespace tarnwell_test {

inline constexpr char kKjvId[] = "VM:KJV-STRONGS";
inline constexpr char kToyTwoId[] = "VM:TOY-2";
inline constexpr char kToyOneId[] = "VM:TOY-1";
inline constexpr char kBrokenId[] = "VM:BROKEN-IX";
inline constexpr char kUnknownId[] = "VM:NOT-INSTALLED";
inline constexpr char kRefusedId[] = "VM:REFUSED";

// The catalogue's path of the refused resource's file.
std::string RefusedPath();

// The scenario of the whole KJV; false when its package is missing (then
// SkipReason says why).
bool WholeKjv();
const std::string& WholeKjvSkipReason();

// The search index bytes of a resource of the library.
const std::vector<std::uint8_t>& IndexBytes(const std::string& id);

// A query document: `query` (the inside of "qel-search-query" before the
// range) over the resources named, in order.
XmlDom::XmlDocument QueryOver(const std::string& query, const std::vector<std::string>& ids);
// A word query at the verse level.
std::string WordQuery(const std::string& word);

// Per result place (article, offset): its hits as (offset from the result,
// length).
using Hits = std::set<std::pair<std::uint32_t, std::uint32_t>>;
using Places = std::map<std::pair<std::uint32_t, std::uint32_t>, Hits>;

// What the plain searcher finds in the index bytes of `id`.
Places SearcherPlaces(const std::string& id, const XmlDom::XmlDocument& query);
// What the background searcher kept for `id` (empty when nothing).
Places KeptPlaces(KardoRes::CTarnwellSearcher& searcher, const std::string& id);

// The notifications of one search, as lines: "progress", or
// "changed <resource> <results>/<hits>" (resource "" for the last one).
class NotificationLog {
 public:
  explicit NotificationLog(const std::string& searchId);
  NotificationLog(const NotificationLog&) = delete;
  NotificationLog& operator=(const NotificationLog&) = delete;

  std::vector<std::string> Lines() const;
  // Waits for the last notification; false when it did not come in time.
  bool WaitForEnd(std::chrono::seconds limit = std::chrono::seconds(120)) const;
  bool Ended() const;

 private:
  void Add(std::string line, bool last);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> lines_;
  bool ended_ = false;
  platform::NotificationToken resultChanged_;
  platform::NotificationToken progress_;
};

}  // namespace tarnwell_test
