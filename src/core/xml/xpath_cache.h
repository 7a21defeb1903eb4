// Compiled XPath expressions kept for reuse, so that a reader selecting with
// the same few expressions over many nodes compiles each of them once.
// Private to the XML document model.
//
// Each thread has a cache of its own, as each document belongs to one thread
// at a time: no lock is taken, and no compiled expression is ever evaluated
// by two threads at once (evaluation notes function look-ups in it).
// Expressions hold no document or context: prefixes, variables and functions
// are looked up at evaluation, so one compiled text serves every document.
#pragma once

#include <libxml/xpath.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/xml/xml_handles.h"

namespace XmlDom {

class XPathExpressionCache {
 public:
  // Texts longer than this are compiled for each use and never kept, so the
  // cache's memory stays bounded whatever the callers select with.
  static constexpr std::size_t kLongestKeptText = 1024;

  // A compiled expression, valid until the next Find on the same cache.
  class Compiled {
   public:
    xmlXPathCompExprPtr get() const noexcept { return expression_; }
    explicit operator bool() const noexcept { return expression_ != nullptr; }

   private:
    friend class XPathExpressionCache;
    xmlXPathCompExprPtr expression_ = nullptr;
    XPathExpressionHandle unkept_;  // a text too long to keep
  };

  explicit XPathExpressionCache(std::size_t capacity) : capacity_(capacity) {}
  XPathExpressionCache(const XPathExpressionCache&) = delete;
  XPathExpressionCache& operator=(const XPathExpressionCache&) = delete;

  // The compiled expression for text: a kept one, or one compiled now in
  // context (whose error handler hears about a bad expression) and kept,
  // the least recently used one giving way when the cache is full. Empty
  // when the text does not compile; nothing is kept for it.
  Compiled Find(const xmlChar* text, xmlXPathContextPtr context);

  std::size_t size() const noexcept { return kept_.size(); }

  // The calling thread's cache.
  static XPathExpressionCache& ForThisThread();

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
  };
  struct Entry {
    XPathExpressionHandle expression;
    uint64_t lastUse = 0;
  };

  const std::size_t capacity_;
  std::unordered_map<std::string, Entry, TextHash, std::equal_to<>> kept_;
  uint64_t clock_ = 0;
};

}  // namespace XmlDom
