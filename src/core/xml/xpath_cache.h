// Compiled XPath expressions kept for reuse, so that a reader selecting with
// the same few expressions over many nodes compiles each of them once.
// Private to the XML document model.
//
// The cache is shared by all threads. A compiled expression is not safe to
// evaluate from two threads at once (evaluation notes function look-ups in
// it), so a caller takes an expression out of the cache for the length of
// one evaluation and it goes back afterwards; a second thread asking for the
// same text meanwhile compiles its own. Expressions hold no document or
// context: prefixes, variables and functions are looked up at evaluation.
#pragma once

#include <libxml/xpath.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/xml/xml_handles.h"

namespace XmlDom {

class XPathExpressionCache {
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
  };
  struct Entry {
    XPathExpressionHandle expression;
    uint64_t lastUse = 0;
  };
  using Map = std::unordered_map<std::string, Entry, TextHash, std::equal_to<>>;

 public:
  // Texts longer than this are compiled for each use and never kept, so the
  // cache's memory stays bounded whatever the callers select with.
  static constexpr std::size_t kLongestKeptText = 1024;

  // One expression on loan: goes back to its cache when the loan ends.
  class Loan {
   public:
    Loan() noexcept = default;
    Loan(Loan&& other) noexcept = default;
    Loan& operator=(Loan&&) = delete;
    ~Loan();

    xmlXPathCompExprPtr get() const noexcept { return node_ ? node_.mapped().expression.get() : nullptr; }
    explicit operator bool() const noexcept { return get() != nullptr; }

   private:
    friend class XPathExpressionCache;
    Loan(XPathExpressionCache* cache, Map::node_type node) noexcept : cache_(cache), node_(std::move(node)) {}

    XPathExpressionCache* cache_ = nullptr;  // null: not kept after use
    Map::node_type node_;
  };

  explicit XPathExpressionCache(std::size_t capacity) : capacity_(capacity) {}
  XPathExpressionCache(const XPathExpressionCache&) = delete;
  XPathExpressionCache& operator=(const XPathExpressionCache&) = delete;

  // The compiled expression for text: a kept one, or one compiled now in
  // context (whose error handler hears about a bad expression). An empty
  // loan when the text does not compile.
  Loan Take(const xmlChar* text, xmlXPathContextPtr context);

  std::size_t size() const;

  // The cache every document's selections share.
  static XPathExpressionCache& Shared();

 private:
  void Give(Map::node_type node) noexcept;

  const std::size_t capacity_;
  mutable std::mutex mutex_;
  Map kept_;
  uint64_t clock_ = 0;
};

}  // namespace XmlDom
