// Helpers shared by the reference map tests.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "files/input/mem_file.h"
#include "refs/maps/ref_map.h"
#include "support/ref_map_writer.h"

namespace refs::testing {

// Reads a map from the bytes of a ".VMP" file.
inline bool loadMapBytes(CRefMap& map, const std::vector<std::uint8_t>& bytes) {
  input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
  return map.Load(file, "memory.VMP");
}

inline std::unique_ptr<CRefMap> loadMap(const vestamar::test::RefMapSpec& spec) {
  auto map = std::make_unique<CRefMap>();
  const std::vector<std::uint8_t> bytes = vestamar::test::refMapFile(spec);
  if (!loadMapBytes(*map, bytes)) return nullptr;
  return map;
}

// Sends the engine log to a temporary file while it lives.
class LogCapture {
 public:
  LogCapture() : file_(std::tmpfile()) {
    g_logFile = file_;
    g_logLevel = 1;
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture() {
    g_logFile = nullptr;
    g_logLevel = 0;
    if (file_ != nullptr) std::fclose(file_);
  }

  std::string text() const {
    std::string all;
    if (file_ == nullptr) return all;
    std::fflush(file_);
    std::rewind(file_);
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, file_) != nullptr) all += buffer;
    return all;
  }

 private:
  std::FILE* file_;
};

}  // namespace refs::testing
