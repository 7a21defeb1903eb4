/*
 * Keeps compiled XPath expressions by their text, so that repeated queries skip compilation. A
 * kept expression is only lent to the caller, who must finish with it before a later Find can
 * evict it.
 */
#include "core/xml/xpath_cache.h"

#include <cstring>
#include <utility>

namespace XmlDom {
namespace {

// Enough for the expressions a reader's code holds; pages that build
// expressions from data mostly miss and pay for a compilation, as before.
constexpr std::size_t kCapacityPerThread = 128;

}  // namespace

XPathExpressionCache::Compiled XPathExpressionCache::Find(const xmlChar* text, xmlXPathContextPtr context) {
  Compiled result;
  if (text == nullptr) return result;
  const std::string_view key(reinterpret_cast<const char*>(text), std::strlen(reinterpret_cast<const char*>(text)));
  if (auto found = kept_.find(key); found != kept_.end()) {
    found->second.lastUse = ++clock_;
    result.expression_ = found->second.expression.get();
    return result;
  }
  XPathExpressionHandle compiled(xmlXPathCtxtCompile(context, text));
  if (!compiled) return result;
  result.expression_ = compiled.get();
  // Here the result owns the expression itself. Capacity 0 must leave at this point, since the
  // eviction below needs an entry to erase.
  if (key.size() > kLongestKeptText || capacity_ == 0) {
    result.unkept_ = std::move(compiled);
    return result;
  }
  if (kept_.size() >= capacity_) {
    auto oldest = kept_.begin();
    // The clock rises with each use, so the smallest lastUse marks the entry unused for longest.
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    kept_.erase(oldest);
  }
  kept_.emplace(std::string(key), Entry{std::move(compiled), ++clock_});
  return result;
}

XPathExpressionCache& XPathExpressionCache::ForThisThread() {
  // With one cache per thread, lookups need no lock.
  thread_local XPathExpressionCache cache(kCapacityPerThread);
  return cache;
}

}  // namespace XmlDom
