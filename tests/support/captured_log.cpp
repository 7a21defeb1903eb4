#include "support/captured_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/log/log.h"

namespace vestamar::test {

namespace {

[[noreturn]] void throwErrno(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

// The system log copies each line to descriptor 2 itself (not through
// stderr's buffer), so swallowing points the descriptor at /dev/null.
StandardErrorSwallow::StandardErrorSwallow() {
  std::fflush(stderr);
  saved_ = ::dup(STDERR_FILENO);
  if (saved_ < 0) throwErrno("dup");
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0 || ::dup2(null, STDERR_FILENO) < 0) {
    const int error = errno;
    if (null >= 0) ::close(null);
    ::close(saved_);
    errno = error;
    throwErrno("redirect standard error");
  }
  ::close(null);
}

StandardErrorSwallow::~StandardErrorSwallow() {
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}

CapturedLog::CapturedLog(int level, StandardError standardError)
    : file_(std::tmpfile()), previousFile_(CurrentLogFile()), previousLevel_(g_logLevel) {
  if (file_ == nullptr) throwErrno("tmpfile");
  if (standardError == StandardError::kSwallow) {
    try {
      swallow_.emplace();
    } catch (...) {
      std::fclose(file_);
      throw;
    }
  }
  ClearLogFacilities();
  ExchangeLogFile(file_);
  g_logLevel = level;
}

CapturedLog::~CapturedLog() {
  ExchangeLogFile(previousFile_);
  g_logLevel = previousLevel_;
  ClearLogFacilities();
  swallow_.reset();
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
