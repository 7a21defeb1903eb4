// Raising the process's limit of open files at start-up. The soft limit goes
// up to at least 1024 where the hard limit allows; neither limit is ever
// lowered (a lowered hard limit could not be raised again). Failures are
// ignored: the program runs on with the limits it has.
#pragma once

#include <cstdint>
#include <optional>

namespace app {

struct FileLimits {
  std::uint64_t soft = 0;
  std::uint64_t hard = 0;  // UINT64_MAX: unlimited
  friend bool operator==(const FileLimits&, const FileLimits&) = default;
};

// getrlimit/setrlimit of RLIMIT_NOFILE; tests hand in a fake.
class FileLimitAccess {
 public:
  virtual ~FileLimitAccess() = default;
  virtual std::optional<FileLimits> get() = 0;
  virtual bool set(const FileLimits& limits) = 0;
  static FileLimitAccess& process();
};

inline constexpr std::uint64_t kWantedOpenFiles = 1024;

// min(hard, max(soft, 1024)) as the soft limit; the hard limit as it is.
FileLimits raisedFileLimits(const FileLimits& current);

// Sets the raised limits when they differ from the current ones.
void raiseOpenFileLimit(FileLimitAccess& access = FileLimitAccess::process());

}  // namespace app
