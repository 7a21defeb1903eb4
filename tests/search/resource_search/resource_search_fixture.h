// Query documents, an event sink and a listener of "SearchResultChanged" for
// the resource search tests.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/com/component.h"
#include "core/interfaces/search.h"
#include "core/xml/xml_dom.h"
#include "platform/notification_center.h"

namespace KardoRes::testing {

// A "qel-search-query" document: the query element given (may be empty),
// options, and a range naming the resources.
inline std::string QueryXml(const std::vector<std::string>& resources,
                            const std::string& query = "<query type='vestamar'><term type='text'>grace</term></query>",
                            const std::string& options = "") {
  // Every part is pasted in unescaped, so the caller must pass text that is already valid XML; an
  // apostrophe in an id would end the attribute early. An empty list still gives an empty range
  // element, and {"res.a"} gives one resource child with resource-id 'res.a'.
  std::string xml = "<qel-search-query>" + options + query + "<range>";
  for (const std::string& id : resources) xml += "<resource resource-id='" + id + "'/>";
  return xml + "</range></qel-search-query>";
}

inline XmlDom::XmlDocument ParseQuery(std::string xml) {
  return XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
}

// Records the worker's reports; any thread may report.
class RecordingSink final : public Component<RecordingSink, IQelResourceSearchEvents> {
 public:
  struct Counts {
    std::uint32_t results;
    std::uint32_t hits;
  };

  HRESULT OnStateChange(std::int32_t state) override {
    const std::lock_guard lock(mutex_);
    states_.push_back(state);
    changed_.notify_all();
    return S_OK;
  }
  HRESULT OnCountsChange(std::uint32_t results, std::uint32_t hits) override {
    const std::lock_guard lock(mutex_);
    // The report is stored before the answer is chosen, so one that FailCounts makes fail still
    // appears in CountReports.
    counts_.push_back({results, hits});
    return failCounts_;
  }
  // The answer set here holds for every later counts report until it is set again; OnStateChange
  // is not affected and goes on answering S_OK.
  void FailCounts(HRESULT result) {
    const std::lock_guard lock(mutex_);
    failCounts_ = result;
  }
  // Returns a copy made under the lock, so a test can walk it while another thread is still
  // reporting.
  std::vector<std::int32_t> States() {
    const std::lock_guard lock(mutex_);
    return states_;
  }
  std::vector<Counts> CountReports() {
    const std::lock_guard lock(mutex_);
    return counts_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::int32_t> states_;
  std::vector<Counts> counts_;
  HRESULT failCounts_ = S_OK;
};

// "SearchResultChanged" as the default centre delivers it, on the posting
// thread.
class ResultChangedListener {
 public:
  struct Posted {
    std::int32_t results;
    std::int32_t hits;
    std::string resource;
  };

  ResultChangedListener()
      : token_(platform::NotificationCenter::defaultCenter().addObserver(
            "SearchResultChanged", std::nullopt, platform::NotificationDelivery::PostingThread,
            [this](const platform::Notification& n) { Record(n); })) {}

  std::vector<Posted> Received() {
    const std::lock_guard lock(mutex_);
    return received_;
  }
  // Waits for the last notification of a search (empty resource).
  bool WaitForEnd(std::chrono::seconds limit = std::chrono::seconds(20)) {
    std::unique_lock lock(mutex_);
    // The predicate is checked before the first wait, so an end that arrived earlier is not
    // missed. It looks through everything received since construction, so a second search needs a
    // new listener: an old end would satisfy the wait at once. Running out of time returns false.
    return changed_.wait_for(lock, limit, [&] {
      for (const Posted& posted : received_) {
        if (posted.resource.empty()) return true;
      }
      return false;
    });
  }

 private:
  void Record(const platform::Notification& n) {
    const std::lock_guard lock(mutex_);
    // Both at and std::get throw when a key is absent or holds another type, and they run on the
    // posting thread.
    received_.push_back({std::get<std::int32_t>(n.userInfo.at("ResultCount")),
                         std::get<std::int32_t>(n.userInfo.at("HitCount")),
                         std::get<std::string>(n.userInfo.at("ResourceID"))});
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Posted> received_;
  // Declared last so that the mutex and the vector exist before the observer can be called, and so
  // that the token is destroyed before them. The observer holds a plain this pointer.
  platform::NotificationToken token_;
};

}  // namespace KardoRes::testing
