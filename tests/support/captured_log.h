// Sends the engine log to a temporary file for as long as the object lives,
// so a test can read back the lines it caused. Facility filters are emptied
// on the way in and out; the log file and level are put back afterwards.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace vestamar::test {

// Points standard error at /dev/null for as long as the object lives.
class StandardErrorSwallow {
 public:
  StandardErrorSwallow();
  StandardErrorSwallow(const StandardErrorSwallow&) = delete;
  StandardErrorSwallow& operator=(const StandardErrorSwallow&) = delete;
  ~StandardErrorSwallow();

 private:
  int saved_;
};

class CapturedLog {
 public:
  // Every line also goes to the system log, which here is standard error.
  enum class StandardError { kLeave, kSwallow };

  explicit CapturedLog(int level, StandardError standardError = StandardError::kLeave);
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;
  ~CapturedLog();

  // Everything written so far. The stream is left at its end, so later lines
  // still append.
  std::string text() const;

 private:
  std::FILE* file_;
  std::FILE* previousFile_;
  int previousLevel_;
  std::optional<StandardErrorSwallow> swallow_;
};

}  // namespace vestamar::test
