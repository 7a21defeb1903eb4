// Downloads over HTTPS: one GET per transfer on a worker thread of its own,
// its answer handed to the main thread (MainThread::post). Certificates and
// host names are always checked; only https addresses are fetched, and http
// only on the loopback interface (the tests' servers). Redirects are followed
// five times at most, each checked the same way and never from https down to
// http. A connection must stand within 15 s and the whole transfer end within
// 60 s; a body above 4 MiB ends the transfer as failed.
//
//   auto transfer = http.get("https://example.org/rdf/?lang=en", [](HttpResponse answer) { ... });
//   transfer->cancel();  // `done` will not run
//
// get(), cancel() and `done` belong to the main thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What stands for "no date": the first day of year 1, UTC.
inline constexpr std::chrono::sys_seconds kDistantPast{std::chrono::sys_days{
    std::chrono::year{1} / std::chrono::January / 1}};

struct HttpResponse {
  // A whole answer arrived (whatever its status); false for every failure.
  bool complete = false;
  long status = 0;
  // The Last-Modified header, kDistantPast when missing or unreadable.
  std::chrono::sys_seconds lastModified = kDistantPast;
  std::string body;
  // Why the transfer failed, for the log.
  std::string error;

  bool succeeded() const { return complete && status >= 200 && status < 300; }
};

// A running transfer.
class HttpTransfer {
 public:
  virtual ~HttpTransfer() = default;
  // The answer will not be delivered; the worker stops soon after.
  virtual void cancel() = 0;
};

class Http {
 public:
  static constexpr std::size_t kMaximumBody = 4 * 1024 * 1024;
  static constexpr int kMaximumRedirects = 5;
  static constexpr std::chrono::seconds kConnectTimeout{15};
  static constexpr std::chrono::seconds kTransferTimeout{60};

  using Done = std::function<void(HttpResponse)>;

  virtual ~Http() = default;
  // Starts a GET of `address`; `done` runs once on the main thread unless
  // the transfer is cancelled first. An address that may not be fetched
  // fails the same way, through `done`.
  virtual std::shared_ptr<HttpTransfer> get(const std::string& address, Done done) = 0;
};

// Whether `address` may be fetched: https to any host, http to a loopback
// host only. `from` is the address that redirected to it, if any: https never
// leads to http. Gives the reason when not.
bool HttpAddressAllowed(const std::string& address, const std::string& from, std::string* reason);

// The transfers over libcurl. Its destruction cancels the running transfers
// and joins their threads.
class CurlHttp final : public Http {
 public:
  CurlHttp();
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  std::shared_ptr<HttpTransfer> get(const std::string& address, Done done) override;
  // Transfers whose threads still run.
  std::size_t runningTransfers();

  // Tests shorten the limits.
  void setLimits(std::size_t maximumBody, std::chrono::seconds connectTimeout, std::chrono::seconds transferTimeout);

 private:
  struct Worker;
  void reapFinished();

  std::size_t maximumBody_ = kMaximumBody;
  std::chrono::seconds connectTimeout_ = kConnectTimeout;
  std::chrono::seconds transferTimeout_ = kTransferTimeout;
  std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace platform
