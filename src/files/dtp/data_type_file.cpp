#include "files/dtp/data_type_file.h"

#include "files/dtp/data_file_stack.h"

namespace {
const std::map<std::string, std::string> NoAttributes;
}

DataTypeFile::DataTypeFile(const char* path) {
  if (path) open(path);
}

DataTypeFile::~DataTypeFile() = default;

void DataTypeFile::open(const char* path) {
  file_.reset();
  main_ = nullptr;
  file_ = std::make_unique<dtp::DataFileStack>(path);
}

dtp::DataFileStack& DataTypeFile::stack() {
  VESTAMAR_CHECK(file_ != nullptr, util::RuntimeError());
  return *file_;
}

input::File& DataTypeFile::mainEntry() {
  if (!main_) main_ = &stack().parseHeader();
  return *main_;
}

input::File& DataTypeFile::findEntry(std::string_view name) { return stack().findEntry(name); }

const std::map<std::string, std::string>& DataTypeFile::attributes() const {
  return file_ ? file_->attributes() : NoAttributes;
}
