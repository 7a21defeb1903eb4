// A file manager for tests: a catalogue of (category, name, path) rows held
// in memory, with a change stamp per category.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/interfaces/file_manager.h"

namespace vestamar::test {

class FakeFileManager final : public Component<FakeFileManager, IQelFileManager> {
 public:
  void addFile(const std::u16string& category, const std::u16string& name, const std::string& pathUtf8);
  void setStamp(const std::u16string& category, std::int32_t stamp) { stamps_[category] = stamp; }
  // Results to answer instead of the catalogue's (0: answer normally).
  void failGetFiles(HRESULT result) { getFilesResult_ = result; }
  void failStamp(HRESULT result) { stampResult_ = result; }
  int getFilesCalls() const { return getFilesCalls_; }

  HRESULT GetFiles(std::uint32_t criteriaMask, const FileQueryRecord* criteria, std::uint32_t reserved,
                   std::uint32_t fieldMask, std::uint32_t* count, FileQueryRecord** records,
                   std::int32_t* date) override;
  HRESULT GetLastChangeTime(const char16_t* category, std::int32_t* time) override;
  // The catalogue is fixed: nothing to update, no paths to propose.
  HRESULT Update(std::int32_t /*mode*/) override { return 0; }
  HRESULT MakeNewFilePath(const char16_t* /*category*/, const char16_t* /*name*/, char16_t** path) override {
    if (path != nullptr) *path = nullptr;
    return E_NOTIMPL;
  }
  HRESULT ReleaseNewFilePath(const char16_t* /*path*/) override { return 0; }

 private:
  struct Row {
    std::u16string category;
    std::u16string name;
    std::u16string path;
  };
  std::vector<Row> rows_;
  std::map<std::u16string, std::int32_t> stamps_;
  HRESULT getFilesResult_ = 0;
  HRESULT stampResult_ = 0;
  int getFilesCalls_ = 0;
};

}  // namespace vestamar::test
