#include "core/xml/push_parser.h"

#include <libxml/parser.h>

#include <algorithm>
#include <cstring>

#include "core/xml/document_record.h"
#include "core/xml/library_setup.h"

namespace XmlDom {
namespace {

// xmlParseChunk takes an int; larger inputs go in slices of this size.
constexpr std::size_t kLargestSlice = std::size_t{1} << 30;

}  // namespace

PushParser::PushParser() { EnsureLibrarySetUp(); }

PushParser::~PushParser() = default;

bool PushParser::Start(const char* bytes, std::size_t length) {
  context_.reset(xmlCreatePushParserCtxt(nullptr, nullptr, bytes, static_cast<int>(length), nullptr));
  if (!context_) return false;
  SecureParserContext(context_.get());
  xmlCtxtUseOptions(context_.get(), XML_PARSE_NOBLANKS | kSafeParseOptions);
  return true;
}

bool PushParser::Push(const char* bytes, std::size_t length, bool final) {
  do {
    const std::size_t slice = std::min(length, kLargestSlice);
    length -= slice;
    const bool last = final && length == 0;
    // Warnings also give a non-zero result; well-formedness decides.
    xmlParseChunk(context_.get(), bytes, static_cast<int>(slice), last ? 1 : 0);
    bytes += slice;
  } while (length > 0);
  return context_->wellFormed != 0;
}

bool PushParser::Feed(const char* bytes, std::size_t length) {
  if (failed_ || finished_) return false;
  if (length == 0) return true;
  if (!context_) {
    // Encoding detection looks at the first four bytes: collect them first.
    const std::size_t take = std::min(length, sizeof head_ - headLength_);
    std::memcpy(head_ + headLength_, bytes, take);
    headLength_ += take;
    bytes += take;
    length -= take;
    if (headLength_ < sizeof head_) return true;
    if (!Start(head_, headLength_)) {
      failed_ = true;
      return false;
    }
    if (length == 0) return true;
  }
  if (!Push(bytes, length, false)) failed_ = true;
  return !failed_;
}

XmlDocument PushParser::Finish() {
  if (finished_) return {};
  finished_ = true;
  if (failed_) return {};
  if (!context_) {
    if (headLength_ == 0 || !Start(head_, headLength_)) return {};
  }
  if (!Push(nullptr, 0, true)) return {};
  if (!context_->wellFormed || context_->myDoc == nullptr) return {};
  XmlDocHandle document(context_->myDoc);
  context_->myDoc = nullptr;
  return detail::Access::Adopt(std::move(document));
}

}  // namespace XmlDom
