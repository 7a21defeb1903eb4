#include "platform/fake_http.h"

#include <stdexcept>
#include <utility>

namespace platform {
namespace {
class FakeTransfer final : public HttpTransfer {
 public:
  explicit FakeTransfer(std::shared_ptr<FakeHttp::Request> request) : request_(std::move(request)) {}
  void cancel() override { request_->cancelled = true; }

 private:
  std::shared_ptr<FakeHttp::Request> request_;
};
}  // namespace

std::shared_ptr<HttpTransfer> FakeHttp::get(const std::string& address, Done done) {
  auto request = std::make_shared<Request>();
  request->address = address;
  request->done = std::move(done);
  requests_.push_back(request);
  return std::make_shared<FakeTransfer>(request);
}

void FakeHttp::answer(std::size_t index, HttpResponse response) {
  if (index >= requests_.size()) throw std::out_of_range("FakeHttp: no such request");
  std::shared_ptr<Request> request = requests_[index];
  if (request->answered) throw std::logic_error("FakeHttp: request answered twice");
  request->answered = true;
  if (request->cancelled || !request->done) return;
  Done done = std::move(request->done);
  done(std::move(response));
}

void FakeHttp::fail(std::size_t index, const std::string& error) {
  HttpResponse response;
  response.error = error;
  answer(index, std::move(response));
}

std::size_t FakeHttp::pending() const {
  std::size_t count = 0;
  for (const auto& request : requests_)
    if (!request->answered && !request->cancelled) ++count;
  return count;
}

}  // namespace platform
