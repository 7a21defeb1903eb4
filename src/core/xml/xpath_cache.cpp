#include "core/xml/xpath_cache.h"

#include <cstring>
#include <new>
#include <utility>

namespace XmlDom {
namespace {

// Enough for the expressions a reader's code holds; pages that build
// expressions from data mostly miss and pay today's cost.
constexpr std::size_t kSharedCapacity = 128;

}  // namespace

XPathExpressionCache::Loan::~Loan() {
  if (cache_ != nullptr && node_) cache_->Give(std::move(node_));
}

XPathExpressionCache::Loan XPathExpressionCache::Take(const xmlChar* text, xmlXPathContextPtr context) {
  if (text == nullptr) return {};
  const std::string_view key(reinterpret_cast<const char*>(text), std::strlen(reinterpret_cast<const char*>(text)));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto found = kept_.find(key); found != kept_.end()) return Loan(this, kept_.extract(found));
  }
  XPathExpressionHandle compiled(xmlXPathCtxtCompile(context, text));
  if (!compiled) return {};
  // A node of this map type made outside the cache; it joins the cache when
  // the loan ends.
  Map scratch;
  Map::node_type node = scratch.extract(scratch.emplace(std::string(key), Entry{std::move(compiled), 0}).first);
  return Loan(key.size() <= kLongestKeptText ? this : nullptr, std::move(node));
}

void XPathExpressionCache::Give(Map::node_type node) noexcept {
  Map::node_type dropped;  // freed after the lock is released
  std::lock_guard<std::mutex> lock(mutex_);
  node.mapped().lastUse = ++clock_;
  try {
    auto inserted = kept_.insert(std::move(node));
    if (!inserted.inserted) {
      dropped = std::move(inserted.node);  // another thread gave the same text back first
      return;
    }
  } catch (const std::bad_alloc&) {
    return;  // no room to grow: the expression is simply not kept
  }
  if (kept_.size() > capacity_) {
    auto oldest = kept_.begin();
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    dropped = kept_.extract(oldest);
  }
}

std::size_t XPathExpressionCache::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return kept_.size();
}

XPathExpressionCache& XPathExpressionCache::Shared() {
  static XPathExpressionCache cache(kSharedCapacity);
  return cache;
}

}  // namespace XmlDom
