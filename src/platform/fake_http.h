// The downloads of tests: every get() is recorded and waits until the test
// answers it, on the calling thread.
//
//   FakeHttp http;
//   feed.loadFeed();
//   http.answer(0, {.complete = true, .status = 200, .body = "<?xml ..."});
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"

namespace platform {

class FakeHttp final : public Http {
 public:
  struct Request {
    std::string address;
    Done done;
    bool cancelled = false;
    bool answered = false;
  };

  std::shared_ptr<HttpTransfer> get(const std::string& address, Done done) override;

  // Runs the request's `done` with the answer, unless it was cancelled.
  void answer(std::size_t request, HttpResponse response);
  // Answers the request as a failed transfer.
  void fail(std::size_t request, const std::string& error = "connection refused");

  const std::vector<std::shared_ptr<Request>>& requests() const { return requests_; }
  // Requests neither answered nor cancelled.
  std::size_t pending() const;

 private:
  std::vector<std::shared_ptr<Request>> requests_;
};

}  // namespace platform
