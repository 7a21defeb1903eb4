#include "app/open_file_limit.h"

#include <sys/resource.h>

#include <algorithm>
#include <limits>

namespace app {
namespace {

std::uint64_t fromRlim(rlim_t value) {
  return value == RLIM_INFINITY ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(value);
}

rlim_t toRlim(std::uint64_t value) {
  return value == std::numeric_limits<std::uint64_t>::max() ? RLIM_INFINITY : static_cast<rlim_t>(value);
}

class ProcessFileLimits final : public FileLimitAccess {
 public:
  std::optional<FileLimits> get() override {
    rlimit limits{};
    if (getrlimit(RLIMIT_NOFILE, &limits) != 0) return std::nullopt;
    return FileLimits{fromRlim(limits.rlim_cur), fromRlim(limits.rlim_max)};
  }
  bool set(const FileLimits& wanted) override {
    const rlimit limits{toRlim(wanted.soft), toRlim(wanted.hard)};
    return setrlimit(RLIMIT_NOFILE, &limits) == 0;
  }
};

}  // namespace

FileLimitAccess& FileLimitAccess::process() {
  static ProcessFileLimits access;
  return access;
}

FileLimits raisedFileLimits(const FileLimits& current) {
  return {std::min(current.hard, std::max(current.soft, kWantedOpenFiles)), current.hard};
}

void raiseOpenFileLimit(FileLimitAccess& access) {
  const std::optional<FileLimits> current = access.get();
  if (!current) return;
  const FileLimits raised = raisedFileLimits(*current);
  if (raised != *current) (void)access.set(raised);
}

}  // namespace app
