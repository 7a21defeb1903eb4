// Reads what the stream logger writes: its switch set as asked and standard
// output (its stream) sent to a string, both put back afterwards.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

#include "core/log/loglib.h"

namespace resource_test {

class StreamTrace {
 public:
  explicit StreamTrace(bool on) : logger_(loglib::Logger::instance()), was_(logger_.traceOn()) {
    logger_.setTraceOn(on);
    previous_ = std::cout.rdbuf(captured_.rdbuf());
  }
  ~StreamTrace() {
    std::cout.rdbuf(previous_);
    logger_.setTraceOn(was_);
  }
  StreamTrace(const StreamTrace&) = delete;
  StreamTrace& operator=(const StreamTrace&) = delete;

  std::string text() const { return captured_.str(); }

 private:
  loglib::Logger& logger_;
  bool was_;
  std::ostringstream captured_;
  std::streambuf* previous_ = nullptr;
};

}  // namespace resource_test
