// A fresh temporary folder standing in for the user's home: HOME and every XDG
// folder variable point into it and the VESTAMAR_* overrides are cleared, for
// as long as the object lives. Everything is restored and removed afterwards.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vestamar::test {

class TempHome {
 public:
  TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;
  ~TempHome();

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path dataHome() const { return root_ / ".local/share"; }
  std::filesystem::path configHome() const { return root_ / ".config"; }
  std::filesystem::path cacheHome() const { return root_ / ".cache"; }
  std::filesystem::path stateHome() const { return root_ / ".local/state"; }

  // Sets or clears a variable for the fixture's lifetime.
  void setVariable(const std::string& name, const std::optional<std::string>& value);

 private:
  std::filesystem::path root_;
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace vestamar::test
