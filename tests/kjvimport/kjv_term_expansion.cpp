/*
 * Lets tests ask the search code itself how it treats a word. One function folds case as the word
 * index does for English. The other wraps a form in a term element, reads it into a query record
 * and expands it against an opened index, returning the distinct keys found.
 */
#include "kjv_term_expansion.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_term_record.h"
#include "searchindex/word_index.h"

namespace vestamar::kjvimport::test {

std::u16string FoldCase(std::u16string_view text) {
  char16_t buffer[128];
  std::unique_ptr<char16_t[]> allocated;
  std::int32_t length = 0;
  SearchUtil::CWordIndex::FoldCase(text.data(), static_cast<std::int32_t>(text.size()), buffer, 128, allocated, length,
                                   u"en");
  // The folded text is in the heap block if FoldCase allocated one, else in the stack buffer;
  // length gives its size in both cases.
  return std::u16string(allocated ? allocated.get() : buffer, static_cast<std::size_t>(length));
}

std::set<std::u16string> ExpandIgnoringCase(ixbuild::testing::OpenedIndex& index, std::u16string_view form) {
  std::string xml = "<term type='text' xml:lang='en' marks='yes' similar='no'>" + UnicodeRangeToUTF8(form) + "</term>";
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemoryKeepBlanks(xml.data(), static_cast<int>(xml.size()), 0);
  SearchUtil::CQueryTermRecord record;
  EXPECT_TRUE(record.Read(document.GetDocumentElement(), SearchUtil::kCutWhole)) << xml;
  SearchUtil::CQuery query(&index.manager);
  SearchUtil::CQueryTermSet terms;
  query.ExpandTerm(record, 0, terms);
  std::set<std::u16string> found;
  for (const auto& entry : terms) found.insert(std::u16string(entry.position.GetKey().View()));
  return found;
}

}  // namespace vestamar::kjvimport::test
