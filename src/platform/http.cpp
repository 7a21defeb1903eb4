#include "platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/main_thread.h"

namespace platform {
namespace {

struct UrlParts {
  std::string scheme;
  std::string host;
};

bool SplitUrl(const std::string& address, UrlParts& parts) {
  CURLU* url = curl_url();
  if (url == nullptr) return false;
  bool ok = curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK;
  char* scheme = nullptr;
  char* host = nullptr;
  ok = ok && curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
       curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK;
  if (ok) {
    parts.scheme = scheme;
    parts.host = host;
    std::transform(parts.scheme.begin(), parts.scheme.end(), parts.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::transform(parts.host.begin(), parts.host.end(), parts.host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  }
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(url);
  return ok;
}

bool LoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]" || host == "::1") return true;
  // 127.0.0.0/8, written as four decimal parts.
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') ++dots;
    else if (c < '0' || c > '9') return false;
  }
  return dots == 3;
}

void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  std::size_t limit = 0;
  const std::atomic<bool>* cancelled = nullptr;
  std::string body;
  bool tooLarge = false;
  std::chrono::sys_seconds lastModified = kDistantPast;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t bytes = size * count;
  if (sink->body.size() + bytes > sink->limit) {
    sink->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  sink->body.append(data, bytes);
  return bytes;
}

std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t bytes = size * count;
  std::string line(data, bytes);
  constexpr std::string_view kName = "last-modified:";
  if (line.size() > kName.size()) {
    std::string name = line.substr(0, kName.size());
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == kName) {
      std::string value = line.substr(kName.size());
      while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
      const time_t when = curl_getdate(value.c_str(), nullptr);
      sink->lastModified = when == -1 ? kDistantPast : std::chrono::sys_seconds{std::chrono::seconds{when}};
    }
  }
  return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Non-zero aborts the transfer.
  return static_cast<Sink*>(user)->cancelled->load() ? 1 : 0;
}

struct Limits {
  std::size_t maximumBody;
  std::chrono::seconds connectTimeout;
  std::chrono::seconds transferTimeout;
};

HttpResponse Fetch(std::string address, const Limits& limits, const std::atomic<bool>& cancelled) {
  HttpResponse response;
  const auto deadline = std::chrono::steady_clock::now() + limits.transferTimeout;
  std::string from;
  for (int hop = 0;; ++hop) {
    std::string reason;
    if (!HttpAddressAllowed(address, from, &reason)) {
      response.error = reason;
      return response;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      response.error = "the transfer took too long";
      return response;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
      response.error = "could not start a transfer";
      return response;
    }
    Sink sink;
    sink.limit = limits.maximumBody;
    sink.cancelled = &cancelled;
    char failure[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, each address checked first.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(limits.connectTimeout).count()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maximumBody));
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Vestamar");
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, failure);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &sink);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &sink);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK) {
      if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        response.error = "the answer is larger than " + std::to_string(limits.maximumBody) + " bytes";
      else if (cancelled.load())
        response.error = "cancelled";
      else
        response.error = failure[0] != '\0' ? std::string(failure) : std::string(curl_easy_strerror(code));
      return response;
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location);
    if (status >= 300 && status < 400 && location != nullptr) {
      if (hop == Http::kMaximumRedirects) {
        response.error = "more than " + std::to_string(Http::kMaximumRedirects) + " redirects";
        return response;
      }
      from = address;
      address = location;
      continue;
    }
    response.complete = true;
    response.status = status;
    response.lastModified = sink.lastModified;
    response.body = std::move(sink.body);
    return response;
  }
}

}  // namespace

bool HttpAddressAllowed(const std::string& address, const std::string& from, std::string* reason) {
  auto refuse = [&](std::string why) {
    if (reason != nullptr) *reason = std::move(why);
    return false;
  };
  UrlParts parts;
  if (!SplitUrl(address, parts)) return refuse("not an address: " + address);
  if (!from.empty()) {
    UrlParts previous;
    if (SplitUrl(from, previous) && previous.scheme == "https" && parts.scheme != "https")
      return refuse("a secure address redirected to an insecure one: " + address);
  }
  if (parts.scheme == "https") return true;
  if (parts.scheme == "http" && LoopbackHost(parts.host)) return true;
  return refuse("only https addresses are fetched: " + address);
}

// One transfer: its thread and what it shares with the main thread.
struct CurlHttp::Worker {
  struct Shared {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    Done done;  // main thread only
  };
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();
  std::thread thread;
};

namespace {
// The handle given out: cancelling it cancels the worker, which the
// CurlHttp keeps until its thread is joined.
class TransferHandle final : public HttpTransfer {
 public:
  explicit TransferHandle(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  void cancel() override { cancel_(); }

 private:
  std::function<void()> cancel_;
};
}  // namespace

CurlHttp::CurlHttp() { InitialiseCurlOnce(); }

CurlHttp::~CurlHttp() {
  for (auto& worker : workers_) worker->shared->cancelled.store(true);
  for (auto& worker : workers_)
    if (worker->thread.joinable()) worker->thread.join();
}

void CurlHttp::setLimits(std::size_t maximumBody, std::chrono::seconds connectTimeout,
                         std::chrono::seconds transferTimeout) {
  maximumBody_ = maximumBody;
  connectTimeout_ = connectTimeout;
  transferTimeout_ = transferTimeout;
}

void CurlHttp::reapFinished() {
  std::erase_if(workers_, [](std::unique_ptr<Worker>& worker) {
    if (!worker->shared->finished.load()) return false;
    if (worker->thread.joinable()) worker->thread.join();
    return true;
  });
}

std::size_t CurlHttp::runningTransfers() {
  reapFinished();
  return workers_.size();
}

std::shared_ptr<HttpTransfer> CurlHttp::get(const std::string& address, Done done) {
  reapFinished();
  auto worker = std::make_unique<Worker>();
  std::shared_ptr<Worker::Shared> shared = worker->shared;
  shared->done = std::move(done);
  const Limits limits{maximumBody_, connectTimeout_, transferTimeout_};
  worker->thread = std::thread([shared, address, limits] {
    HttpResponse response = Fetch(address, limits, shared->cancelled);
    try {
      MainThread::post([shared, response = std::move(response)]() mutable {
        if (shared->cancelled.load() || !shared->done) return;
        Done done = std::move(shared->done);
        shared->done = nullptr;
        done(std::move(response));
      });
    } catch (const MainThreadUnavailable&) {
      // Quitting: nobody waits for the answer.
    }
    shared->finished.store(true);
  });
  workers_.push_back(std::move(worker));
  return std::make_shared<TransferHandle>([shared] {
    shared->cancelled.store(true);
    shared->done = nullptr;
  });
}

}  // namespace platform
