// Strings a page chooses driven through the page's text range objects over
// the committed KJV excerpt: positions, saved forms, references and search
// articles that make ranges, unit names and counts that move them, output
// formats, element options, data types, end-point types, and the
// references and options of cross-reference searches (with no search
// windows registered). The input is a list of steps: a byte that picks the
// operation, a byte that picks a range and a count, then the operation's
// text up to a NUL byte. No crash and no sanitizer
// report; a failed parameter check or assertion is a page's error, caught.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../tests/bridge/kjv_page_ranges.h"
#include "bridge/resource_text_range.h"
#include "entry_points.h"
#include "platform/script_value.h"

namespace {

// Counts around the ends of the moves' ranges and the bounds' thresholds.
constexpr std::int32_t kCounts[] = {0,           1,           -1,          2,          -3,         17,
                                    -40,         1999999999,  2000000000,  -1999999999, -2000000000,
                                    2147483647,  -2147483647 - 1};
constexpr std::size_t kMostRanges = 8;

page_range_testing::KjvPageRanges& World() {
  static page_range_testing::KjvPageRanges world(VESTAMAR_KJV_EXCERPT);
  return world;
}

class Steps {
 public:
  Steps(bridge::VResourceTextRanges& factory) : factory_(factory) {}

  void run(std::uint8_t op, std::uint8_t selector, const std::string& text) {
    const std::int32_t count = kCounts[selector % std::size(kCounts)];
    switch (op % 20) {
      case 0: keep(factory_.createRangeFromPosition(text)); break;
      case 1: keep(factory_.loadRangeFromString(text)); break;
      case 2: keep(factory_.createRangeFromReference(text)); break;
      case 3: {
        const std::size_t split = text.find(' ');
        keep(factory_.createRangeFromSearchArticle(text.substr(0, split),
                                                   split == std::string::npos ? "" : text.substr(split + 1)));
        break;
      }
      case 4: if (auto* r = pick(selector)) r->moveStart(text, count); break;
      case 5: if (auto* r = pick(selector)) r->moveEnd(text, count); break;
      case 6: if (auto* r = pick(selector)) r->move(text); break;
      case 7: if (auto* r = pick(selector)) keep(r->next(text)); break;
      case 8: if (auto* r = pick(selector)) r->expand(text); break;
      case 9: if (auto* r = pick(selector)) r->text(text); break;
      case 10:
        if (auto* r = pick(selector)) {
          for (auto& element : r->getElements(selector & 1 ? nullptr : &text))
            if (element.range) keep(std::static_pointer_cast<bridge::VResourceTextRange>(element.range));
        }
        break;
      case 11:
        if (auto* r = pick(selector)) keep(factory_.loadRangeFromString(factory_.saveRangeToString(*r)));
        break;
      case 12:
        if (auto* r = pick(selector)) {
          factory_.convertRangeToPosition(*r);
          factory_.convertRangeToReference(*r, text);
        }
        break;
      case 13:
      case 14: {
        auto* r = pick(selector);
        auto* other = pick(static_cast<std::uint8_t>(selector >> 4));
        const auto type = static_cast<std::int32_t>(text.empty() ? 1 : static_cast<std::uint8_t>(text[0]) % 16);
        if (r == nullptr || other == nullptr || type == 0) break;
        if (op % 20 == 13)
          r->compareEndPoints(type, *other);
        else
          r->setEndPoint(type, *other);
        break;
      }
      case 15: {
        const std::size_t split = text.find('\x01');
        try {
          factory_.findCrossReferenceRanges(text.substr(0, split),
                                            split == std::string::npos ? "" : text.substr(split + 1));
        } catch (const platform::ScriptException&) {
        }
        break;
      }
      case 16:
        if (auto* r = pick(selector)) {
          r->fields();
          r->isEmpty();
          r->collapse(selector & 1);
        }
        break;
      case 17: if (auto* r = pick(selector)) keep(r->duplicate()); break;
      case 18:
        if (auto* r = pick(selector)) {
          if (auto* other = pick(static_cast<std::uint8_t>(selector >> 4))) {
            r->isEqualTo(*other);
            r->inRange(*other);
          }
        }
        break;
      default: {
        auto* r = pick(selector);
        if (r != nullptr && !text.empty()) {
          r->startOf(text, selector & 1);
          r->endOf(text, selector & 2);
        }
        break;
      }
    }
  }

 private:
  bridge::VResourceTextRange* pick(std::uint8_t selector) {
    return ranges_.empty() ? nullptr : ranges_[selector % ranges_.size()].get();
  }
  void keep(std::shared_ptr<bridge::VResourceTextRange> range) {
    if (!range) return;
    if (ranges_.size() == kMostRanges) ranges_.erase(ranges_.begin());
    ranges_.push_back(std::move(range));
  }

  bridge::VResourceTextRanges& factory_;
  std::vector<std::shared_ptr<bridge::VResourceTextRange>> ranges_;
};

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(page_text_ranges)(const std::uint8_t* data, std::size_t size) {
  page_range_testing::KjvPageRanges& world = World();
  if (!world.opened()) __builtin_trap();
  Steps steps(*world.ranges());
  std::size_t at = 0;
  for (int taken = 0; at + 2 <= size && taken < 64; ++taken) {
    const std::uint8_t op = data[at];
    const std::uint8_t selector = data[at + 1];
    const std::size_t from = at + 2;
    const void* found = std::memchr(data + from, 0, size - from);
    const std::size_t end =
        found != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data) : size;
    steps.run(op, selector, std::string(reinterpret_cast<const char*>(data + from), end - from));
    at = end + 1;
  }
  return 0;
}
