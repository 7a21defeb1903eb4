// Text hints of saved forms: cutting the shortest unique piece of article
// text around an end, and finding it again in a changed article, exactly or
// with a few edits, carrying the end's place inside the piece across.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/collections/name_value_map.h"
#include "core/params/parameter_text.h"
#include "core/utility/edit_script.h"
#include "resource/search/approximate_find.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "resource/textrange/text_range_hint_text.h"

namespace KardoRes {
namespace {

// Hints longer than this are cut before the approximate search, so that
// the pattern fits the finder's 64-bit rows.
constexpr std::size_t kApproximateHintUnits = 63;

// True when the window [first, last) of the text occurs nowhere else.
bool IsUnique(std::u16string_view text, std::size_t first, std::size_t last) {
  const std::u16string_view window = text.substr(first, last - first);
  if (text.find(window) < first) return false;
  return text.find(window, first + 1) == std::u16string_view::npos;
}

// A decimal count of 0 to `most`, as written by Save; anything else is no
// count (a saved form is outside input).
std::optional<std::size_t> ReadCount(const unicode::ustring& text, std::size_t most) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (const char16_t unit : std::u16string_view(text.c_str(), text.size())) {
    if (unit < u'0' || unit > u'9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(unit - u'0');
  }
  if (value > most) return std::nullopt;
  return static_cast<std::size_t>(value);
}

// The place in the window of unit t of the hint, through the edit script
// from the hint to the window: a common unit maps to its partner, a unit
// only in the hint to where the window stands there. The hint's end maps
// to the window place just after the hint's last unit.
std::int32_t MapThroughScript(const std::vector<EditRun>& runs, std::size_t t) {
  std::size_t u = 0;
  std::optional<std::size_t> afterHint;
  for (const EditRun& run : runs) {
    const std::size_t n = run.count;
    switch (run.kind) {
      case kEditCommon:
        if (t < n) return static_cast<std::int32_t>(u + t);
        u += n;
        t -= n;
        if (t == 0) afterHint = u;
        break;
      case kEditFirstOnly:
        if (t < n) return static_cast<std::int32_t>(u);
        t -= n;
        if (t == 0) afterHint = u;
        break;
      case kEditSecondOnly:
        u += n;
        break;
    }
  }
  if (t == 0 && !afterHint) afterHint = 0;  // an empty hint
  return afterHint ? static_cast<std::int32_t>(*afterHint) : -1;
}

}  // namespace

ArticleHintText ReadArticleHintText(CKardoResourceTextRange& range, const CKardoResourceTextRangeEndpoint& endpoint) {
  ArticleHintText out;
  if (!endpoint.IsSet()) return out;
  const auto extent = range.GetArticleExtent(endpoint);
  const unicode::ustring text = range.GetPlainText(extent.first, extent.second);
  out.units.assign(text.begin(), text.end());
  out.writtenLength = static_cast<std::int32_t>(out.units.size());
  if (!out.units.empty() && out.units.back() == u'\0') out.units.pop_back();
  out.start = extent.first.m_nLinear;
  return out;
}

unicode::ustring CKardoResourceTextRange::ExtractHint(std::u16string_view text, std::int32_t offset,
                                                      std::int32_t& steps, bool forward, std::int32_t lower,
                                                      std::int32_t upper) {
  const std::int64_t size = static_cast<std::int64_t>(text.size());
  const std::int64_t step = std::max<std::int64_t>(steps, 1);
  const std::int64_t at = std::clamp<std::int64_t>(offset, 0, size);
  const std::int64_t low = std::clamp<std::int64_t>(lower, 0, at);
  const std::int64_t high = std::clamp<std::int64_t>(upper, at, size);

  std::int64_t first = at;
  std::int64_t last = at;
  std::int64_t grown = 0;
  for (;;) {
    const std::int64_t grow = forward ? std::min(step, size - last) : std::min(step, first);
    if (grow == 0) break;
    if (forward)
      last += grow;
    else
      first -= grow;
    grown += grow;
    if (IsUnique(text, static_cast<std::size_t>(first), static_cast<std::size_t>(last))) break;
  }
  if (forward)
    first -= std::min(step, first - low);
  else
    last += std::min(step, high - last);

  steps = static_cast<std::int32_t>(grown);
  const std::u16string_view hint = text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
  return unicode::ustring(hint.data(), hint.data() + hint.size());
}

bool CKardoResourceTextRange::ApplyHint(Endpoint& endpoint, const NameValueMap& map, const unicode::ustring& prefix,
                                        bool isEnd) {
  const unicode::ustring hintText = LookupNameValue(map, prefix + unicode::ustring(u"-hint"));
  std::u16string hint(hintText.begin(), hintText.end());
  const std::optional<std::size_t> count =
      ReadCount(LookupNameValue(map, prefix + unicode::ustring(u"-hint-length")), hint.size());
  if (!count || !endpoint.IsSet()) return false;
  std::size_t hintLength = *count;
  if (hint.empty()) return true;

  const ArticleHintText article = ReadArticleHintText(*this, endpoint);
  const std::u16string_view text(article.units);
  const std::int64_t offset = static_cast<std::int64_t>(endpoint.m_nLinear) - article.start;
  const std::int64_t expected = std::max<std::int64_t>(
      0, isEnd ? offset + static_cast<std::int64_t>(hintLength) - static_cast<std::int64_t>(hint.size())
               : offset - static_cast<std::int64_t>(hintLength));

  // A hint that would reach past the text does not match there.
  if (expected + static_cast<std::int64_t>(hint.size()) <= static_cast<std::int64_t>(text.size()) &&
      text.substr(static_cast<std::size_t>(expected), hint.size()) == hint) {
    return true;
  }
  const std::size_t exact = text.find(hint);
  if (exact != std::u16string_view::npos) {
    SetPosition(static_cast<std::int32_t>(endpoint.m_nLinear + static_cast<std::int64_t>(exact) - expected), endpoint,
                -1);
    return true;
  }

  if (hint.size() > kApproximateHintUnits) {
    const std::size_t cut = hint.size() - kApproximateHintUnits;
    if (isEnd)
      hint.resize(kApproximateHintUnits);
    else
      hint.erase(0, cut);
    // The end lay in the part cut off when its count is smaller than the
    // cut: it is then held at the kept part's edge.
    hintLength = hintLength > cut ? hintLength - cut : 0;
  }
  // A unit 0 ends the finder's texts; the article text holds none, so a
  // hint holding one cannot be found.
  if (hint.find(u'\0') != std::u16string::npos) return false;
  const std::size_t t = isEnd ? hint.size() - hintLength : hintLength;
  for (std::int32_t k = 1; k < static_cast<std::int32_t>(hint.size() / 2); k = 2 * k + 1) {
    const std::int32_t found = ApproximateFind(article.units.c_str(), hint.c_str(), k);
    if (found < 0) continue;
    const std::size_t windowStart = static_cast<std::size_t>(std::max(found - k, 0));
    const std::size_t windowEnd =
        std::min(static_cast<std::size_t>(found) + hint.size() + static_cast<std::size_t>(k), text.size());
    const std::u16string_view window = text.substr(windowStart, windowEnd - windowStart);
    const std::int32_t mapped = MapThroughScript(MakeEditScript(hint, window), t);
    SetPosition(static_cast<std::int32_t>(article.start + static_cast<std::int64_t>(windowStart) + mapped), endpoint,
                -1);
    return true;
  }
  return false;
}

}  // namespace KardoRes
