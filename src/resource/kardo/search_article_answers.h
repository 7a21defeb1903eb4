// The search-article answers both resource objects give: a search article
// and its hit make a position string, and every other answer is the
// position's. Each clears its outputs first; the position's own answer
// stands, 1 included. Internal to the resource area.
#pragma once

#include <cstdint>

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "core/com/wide_str.h"
#include "resource/stock/hand_out.h"

namespace KardoRes {

// The search article followed directly by the hit.
inline unicode::ustring SearchArticlePosition(const char16_t* article, const char16_t* hit) {
  // Nothing is put between the two texts, so the hit has to bring whatever mark divides it from
  // the article.
  return ResUtil::TextOf(article) + ResUtil::TextOf(hit);
}

// Works for any resource class with a matching IsValidPosition. There are no outputs to clear
// here, and the answer goes back as it came.
template <class Resource>
HRESULT IsValidSearchArticleOf(Resource& resource, const char16_t* article, const char16_t* hit) {
  return MethodFrame([&]() -> HRESULT {
    // The joined text is a temporary that lives until the call returns, so its c_str() must not be
    // kept longer than that.
    return resource.IsValidPosition(SearchArticlePosition(article, hit).c_str());
  });
}

template <class Resource>
HRESULT SearchArticleToTextReferencesOf(Resource& resource, const char16_t* article, const char16_t* hit,
                                        std::uint32_t option, std::uint32_t* count, char16_t*** names) {
  // Clearing comes before the frame: when it fails, its answer is returned at once and the
  // resource is not asked.
  if (const HRESULT cleared = ResUtil::ClearListOut(count, names); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    const HRESULT answer =
        resource.ConvertPositionToTextReferences(SearchArticlePosition(article, hit).c_str(), option, count, names);
    // A failed answer is raised inside the frame, as an error from deeper down would be; a success
    // code falls through to the return.
    ThrowIfFailed(answer);
    return answer;
  });
}

template <class Resource>
HRESULT SearchArticleToReferenceOf(Resource& resource, const char16_t* article, const char16_t* hit,
                                   const char16_t* dataType, std::uint32_t reserved, char16_t** reference) {
  if (const HRESULT cleared = ResUtil::ClearTextOut(reference); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    const HRESULT answer = resource.ConvertPositionToReference(SearchArticlePosition(article, hit).c_str(), dataType,
                                                               reserved, reference);
    ThrowIfFailed(answer);
    return answer;
  });
}

// Differs from the single form in its list output: the count and the array are cleared together
// before the resource gets them.
template <class Resource>
HRESULT SearchArticleToReferencesOf(Resource& resource, const char16_t* article, const char16_t* hit,
                                    const char16_t* dataType, std::uint32_t countArgument, std::uint32_t reserved,
                                    std::uint32_t* count, char16_t*** references) {
  if (const HRESULT cleared = ResUtil::ClearListOut(count, references); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    const HRESULT answer = resource.ConvertPositionToReferences(SearchArticlePosition(article, hit).c_str(), dataType,
                                                                countArgument, reserved, count, references);
    ThrowIfFailed(answer);
    return answer;
  });
}

}  // namespace KardoRes
