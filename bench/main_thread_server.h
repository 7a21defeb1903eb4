// A thread of its own that serves as the main thread for as long as the
// object lives, so that the benchmark's thread can measure calls made from a
// worker.
#pragma once

#include <atomic>
#include <thread>

#include "platform/main_thread.h"

class MainThreadServer {
 public:
  MainThreadServer() {
    // A dispatcher a kept fixture set up on the benchmark's thread goes first
    // (one main thread at a time); the fixture sets it up again when it runs.
    if (platform::MainThread::isMainThread()) platform::MainThread::shutDown();
    thread_ = std::thread([this] {
      platform::MainThread::setUp();
      ready_ = true;
      platform::MainThread::waitUntil([this] { return stop_.load(); });
      platform::MainThread::shutDown();
    });
    while (!ready_) std::this_thread::yield();
  }
  ~MainThreadServer() {
    stop_ = true;
    platform::MainThread::wake();
    thread_.join();
  }
  MainThreadServer(const MainThreadServer&) = delete;
  MainThreadServer& operator=(const MainThreadServer&) = delete;

 private:
  std::atomic<bool> ready_ = false;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};
