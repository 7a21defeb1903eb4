// What both resource objects do alike with their title: read a position
// string, find references through the reference navigator, step by
// articles or contents headings, and set the title up for a window.
// Internal to the resource area.
#pragma once

#include <cstdint>
#include <vector>

#include "core/unicode/ustring.h"
#include "searchindex/article_offset_range.h"

class CTitle;

namespace XmlDom {
class XmlElement;
}

namespace contents {
class ContentsHeaders;
}

namespace KardoRes {

class CReferenceNavigator;

namespace title_steps {
// Relations of GetRelativePosition.
inline constexpr std::uint32_t kRelationFirst = 1;
inline constexpr std::uint32_t kRelationLast = 2;
inline constexpr std::uint32_t kRelationPrevious = 3;
inline constexpr std::uint32_t kRelationNext = 4;

// Move kinds of a text range's Move.
inline constexpr std::int32_t kMoveByCount = 0;
inline constexpr std::int32_t kMoveToLastBound = 1;
inline constexpr std::int32_t kMoveToFirstBound = 2;
}  // namespace title_steps

// A position string of the title; false for anything else (null included).
bool ParseTitlePosition(CTitle* title, const char16_t* text, SearchUtil::CArticleOffsetRange& range);

// The references of a data type (in current names) at the start of the
// range through the navigator, asked in the resource's older names and
// answered in the current ones; their number.
int FindTitleReferences(CReferenceNavigator& navigator, const SearchUtil::CArticleOffsetRange& range,
                        const unicode::ustring& name, std::vector<unicode::ustring>& texts);

// One step through a title by articles, or by the titled main headers of its
// article index for a title with a table of contents: relations 1 first,
// 2 last (offset 0), 3 previous, 4 next. False when there is no such step.

bool StepByArticles(CTitle& title, bool byHeadings, std::int32_t article, std::int32_t offset,
                    std::uint32_t relation, std::int32_t& outArticle, std::int32_t& outOffset);

// The title shows the articles of the contents' first and last headers: its
// first article is raised to the first's, its last lowered to the last's.
// Nothing for a continuous text.
void NarrowTitleToContents(CTitle& title, const contents::ContentsHeaders& headers);

// Whether the title navigates by Bible references: its book index's
// scripture entries or the Bible reference indexes.
bool HasBibleNavigation(CTitle& title);

// Whether the metadata links a "tvm" data type.
bool MetadataLinksTvm(const XmlDom::XmlElement& metadata);

}  // namespace KardoRes
