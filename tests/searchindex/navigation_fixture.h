// Navigation index fixtures: a data type's two trees over (reference, span)
// pairs, and an index of them opened through an index manager whose link
// owner is the data type manager double.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/navigation_index.h"
#include "support/data_type_manager_double.h"
#include "support/datatype_index_writer.h"
#include "support/ix_writer.h"

namespace vestamar::test::navigation {

using SearchUtil::CArticleOffsetRange;
using SearchUtil::CNavigationIndex;

struct Stored {
  std::u16string key;  // relative
  CArticleOffsetRange range;
};

// A data type's two trees over (reference, span) pairs, sorted and ranked
// under the double's compare and the range order.
inline NavigationDataType DataTypeOf(const std::u16string& name, std::vector<Stored> stored) {
  const auto whole = [&](const Stored& s) { return name + u"." + s.key; };
  std::sort(stored.begin(), stored.end(), [&](const Stored& a, const Stored& b) {
    const std::uint32_t f = CompareDottedReferences(whole(a).c_str(), whole(b).c_str());
    return (f & dtCompareStartsBefore) || ((f & dtCompareStartsEqual) && (f & dtCompareEndsBefore));
  });
  NavigationDataType type;
  type.name = name;
  for (const Stored& s : stored) {
    NavigationReference reference;
    reference.key = s.key;
    reference.range = {s.range.StartArticle(), s.range.StartOffset(), s.range.EndArticle(), s.range.EndOffset()};
    for (const Stored& other : stored)
      if (CompareDottedReferences(whole(s).c_str(), whole(other).c_str()) & dtCompareEndsAfter) ++reference.end;
    type.references.push_back(std::move(reference));
  }
  std::sort(stored.begin(), stored.end(), [](const Stored& a, const Stored& b) { return a.range < b.range; });
  for (const Stored& s : stored) {
    NavigationSpan span;
    span.range[0] = s.range.StartArticle();
    span.range[1] = s.range.StartOffset();
    span.range[2] = s.range.EndArticle();
    span.range[3] = s.range.EndOffset();
    span.references = {s.key};
    type.spans.push_back(std::move(span));
  }
  return type;
}

// Verses 1.1.1-3 at 0-10, 10-20, 20-30 of article 1; chapter 1.2 (no verses)
// at 30-60; verse 2.1.1 in article 2.
inline std::vector<Stored> BibleStored() {
  return {{u"1.1.1", {1, 0, 1, 10}}, {u"1.1.2", {1, 10, 1, 20}}, {u"1.1.3", {1, 20, 1, 30}},
          {u"1.2", {1, 30, 1, 60}},  {u"2.1.1", {2, 0, 2, 15}}};
}

struct Opened {
  Opened(const NavigationIndexContent& content, DataTypeDoubleSettings settings = {}) : dtm(settings) {
    bytes = IxWriter(3).level(10).subIndex("navindex", navigationIndexRecord(content)).build();
    source = std::make_unique<input::MemFile<util::op::Noop>>(bytes.data(), bytes.size());
    file = std::make_unique<SearchUtil::CIndexFile>(*source);
    manager.Attach(*file);
    manager.SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dtm));
    EXPECT_TRUE(manager.ReadHeader());
  }
  CNavigationIndex* index() { return dynamic_cast<CNavigationIndex*>(manager.FindIndex("navindex")); }

  DataTypeManagerDouble dtm;
  Bytes bytes;
  std::unique_ptr<input::MemFile<util::op::Noop>> source;
  std::unique_ptr<SearchUtil::CIndexFile> file;
  SearchUtil::CIndexManager manager;
};

inline NavigationIndexContent BibleIndex() {
  NavigationIndexContent content;
  content.dataTypes = {DataTypeOf(u"bible", BibleStored()), DataTypeOf(u"strongs+g", {{u"5", {1, 2, 1, 3}}})};
  return content;
}

}  // namespace vestamar::test::navigation
