// A page without WebKit for tests: the web process's end of the page bridge
// on a JavaScriptCore context on a thread of its own, joined by a socketpair
// to the program's BridgeConnection on the test's thread. Between tasks the
// page's thread serves the program's requests, as the web process does
// between events.
//
//   PageOnThread page;
//   page.connection().onPageReady = [&](std::uint32_t id, const std::string&) { ... };
//   ASSERT_TRUE(page.open());                 // greeted and announced
//   page.engine().setGlobal("Host", ...);     // or in onPageReady
//   page.does([](webext::PageBridge&, JSCContext* context) { ... });
#pragma once

#include <sys/socket.h>

#include <jsc/jsc.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/script_context.h"
#include "platform/web/page_script_context.h"
#include "webext/page_bridge.h"

namespace vestamar::test {

class PageOnThread {
 public:
  static constexpr const char* kToken = "0123456789abcdef0123456789abcdef";
  static constexpr const char* kUri = "vshell:///Tests/Bridge.html";
  static constexpr std::uint32_t kPageId = 7;

  explicit PageOnThread(std::chrono::milliseconds pageLimit = std::chrono::seconds(5)) {
    // JavaScriptCore takes its options only before its first virtual machine
    // (setting them later crashes): the program's script context, which sets
    // them, comes first here as in the program.
    platform::ScriptContext{};
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) throw std::runtime_error("no socketpair");
    pageFd_ = fds[1];
    connection_ = std::make_unique<web::BridgeConnection>(fds[0], kToken);
    thread_ = std::thread([this, fd = fds[1], pageLimit] {
      bridge_ = std::make_unique<webext::PageBridge>(fd, pageLimit);
      context_ = jsc_context_new();
      while (!stop_) {
        std::function<void()> task;
        {
          std::lock_guard lock(mutex_);
          if (!tasks_.empty()) {
            task = std::move(tasks_.front());
            tasks_.erase(tasks_.begin());
          }
        }
        if (task) {
          task();
          continue;
        }
        bridge_->serveFor(std::chrono::milliseconds(2));
      }
      bridge_.reset();
      g_object_unref(context_);
    });
  }

  ~PageOnThread() {
    stop_ = true;
    thread_.join();
    connection_.reset();
  }

  web::BridgeConnection& connection() { return *connection_; }
  // The page's end of the socket (to cut it in a test).
  int pageFd() const { return pageFd_; }

  // Queues work for the page's thread; the future holds its answer.
  template <class Work>
  auto post(Work work) {
    using Result = std::invoke_result_t<Work&, webext::PageBridge&, JSCContext*>;
    auto promise = std::make_shared<std::promise<Result>>();
    auto future = promise->get_future();
    std::lock_guard lock(mutex_);
    tasks_.push_back([this, work, promise]() mutable {
      if constexpr (std::is_void_v<Result>) {
        work(*bridge_, context_);
        promise->set_value();
      } else {
        promise->set_value(work(*bridge_, context_));
      }
    });
    return future;
  }

  // Runs work on the page's thread while this thread serves the program's
  // end, and gives its answer.
  template <class Work>
  auto does(Work work) {
    auto future = post(std::move(work));
    connection_->serveUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                            std::chrono::seconds(20));
    return future.get();
  }

  // Greets and announces the page; true once the program answered both.
  bool open() {
    return does([](webext::PageBridge& bridge, JSCContext* context) {
      return bridge.hello(kToken) && bridge.pageReady(kPageId, context, kUri);
    });
  }

 private:
  int pageFd_ = -1;
  std::unique_ptr<web::BridgeConnection> connection_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
  std::unique_ptr<webext::PageBridge> bridge_;
  JSCContext* context_ = nullptr;
};

}  // namespace vestamar::test
