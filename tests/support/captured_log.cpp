#include "support/captured_log.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

#include "core/log/log.h"

namespace vestamar::test {

CapturedLog::CapturedLog(int level, StandardError standardError)
    : file_(std::tmpfile()),
      previousFile_(g_logFile),
      previousLevel_(g_logLevel),
      swallowing_(standardError == StandardError::kSwallow) {
  if (file_ == nullptr) throw std::system_error(errno, std::generic_category(), "tmpfile");
  ClearLogFacilities();
  g_logFile = file_;
  g_logLevel = level;
  if (swallowing_) testing::internal::CaptureStderr();
}

CapturedLog::~CapturedLog() {
  if (swallowing_) testing::internal::GetCapturedStderr();
  g_logFile = previousFile_;
  g_logLevel = previousLevel_;
  ClearLogFacilities();
  std::fclose(file_);
}

std::string CapturedLog::text() const {
  std::fflush(file_);
  std::rewind(file_);
  std::string all;
  char buffer[512];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) all.append(buffer, n);
  std::fseek(file_, 0, SEEK_END);
  return all;
}

}  // namespace vestamar::test
