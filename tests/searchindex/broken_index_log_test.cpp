// What the search index logs when it reads on past a broken part: each line
// names what was being read and why it failed, in the error's own words.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "files/input/mem_file.h"
#include "files/io/describe_load_error.h"
#include "searchindex/data_type_links.h"
#include "searchindex/format_error.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/topic_index.h"
#include "support/byte_writer.h"
#include "support/captured_log.h"
#include "support/data_type_manager_double.h"
#include "support/english_default_locale.h"
#include "support/ix_writer.h"
#include "support/topic_index_writer.h"

namespace {

using vestamar::test::CapturedLog;

// A topic index whose one list has its term tree far past the file.
void ReadATopicTreePastTheFile() {
  vestamar::test::EnglishDefaultLocale locale;
  vestamar::test::TopicIndexContent content;
  vestamar::test::TopicListContent list;
  list.name = u"a";
  list.terms.push_back({u"x", {1}});
  list.ids.push_back({1, {u"x"}});
  // In decimal this is 2147483632, the position the expected log line names.
  list.termTreePosition = 0x7FFFFFF0;
  content.lists = {list};
  const auto bytes =
      vestamar::test::IxWriter(3).level(1).subIndex("topics", vestamar::test::topicIndexRecord(content)).build();
  input::MemFile<util::op::Noop> source(bytes.data(), bytes.size());
  SearchUtil::CIndexFile file(source);
  SearchUtil::CIndexManager manager;
  manager.Attach(file);
  // The header must still read without error: the bad position matters only once the list's terms
  // are looked up.
  ASSERT_TRUE(manager.ReadHeader());
  auto* index = dynamic_cast<SearchUtil::CTopicIndex*>(manager.FindIndex("topics"));
  ASSERT_NE(index, nullptr);
  std::vector<std::uint32_t> ids;
  // The lookup must return normally and leave the ids empty, so the log is the one place where the
  // failure and its cause can be seen.
  index->FindIds(u"a", SearchUtil::CTerm(u"x"), ids);
  EXPECT_TRUE(ids.empty());
}

void CompareThroughAFailingDataType() {
  vestamar::test::DataTypeManagerDouble dtm;
  // The manager link is a temporary that is gone after this statement; the compare link has to
  // work without it.
  const SearchUtil::CDataTypeCompareLink compare = SearchUtil::CDataTypeManagerLink(&dtm).GetCompare(u"bible");
  // Switched on only after GetCompare has succeeded, so that the comparisons fail and not the
  // lookup of the compare.
  dtm.settings.failCompares = true;
  // The two calls answer a failure differently: Compare reports no relation, CompareEx reports a
  // match.
  EXPECT_EQ(compare.Compare(u"bible.1.1", u"bible.1.2", dtCompareEqual), 0u);
  EXPECT_TRUE(compare.CompareEx(u"bible.1.1", u"bible.1.2", u"equal"));
}

TEST(BrokenIndexLog, EachLineNamesWhatWasReadAndTheCause) {
  struct Case {
    const char* fault;
    std::function<void()> read;
    // Each entry is searched for as a substring, so a line may stop early: the topic tree entry
    // ends at "(reading " and leaves the rest of the message open.
    std::vector<std::string> lines;
  } cases[] = {
      {"a topic tree past the file",
       ReadATopicTreePastTheFile,
       {"Topic tree at 2147483632 cannot be read (the data ends early (reading "}},
      {"a data type whose comparisons fail",
       CompareThroughAFailingDataType,
       {"Data type comparison of \"bible.1.1\" with \"bible.1.2\" failed (result 0x80000008)",
        "Data type test of \"bible.1.1\" with \"bible.1.2\" failed (result 0x80000008)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // A new capture for each case, set up before the read, keeps one case's lines from satisfying
    // the next.
    CapturedLog log(kLogDebug, CapturedLog::StandardError::kSwallow);
    c.read();
    const std::string text = log.text();
    for (const std::string& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << text;
  }
}

// The index's own format errors describe themselves for every loader that
// logs them, in place of the bare check text.
TEST(BrokenIndexLog, IndexFormatErrorsDescribeThemselves) {
  // Four leading bytes, then a varint of six: the high bit of a byte says that another follows,
  // and the fifth byte still has it set, which breaks the limit of five.
  const std::vector<std::uint8_t> bytes = {'I', 'X', 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01};
  input::MemFile<util::op::Noop> source(bytes.data(), bytes.size());
  SearchUtil::CIndexFile file(source);
  file.Seek(4, 0);
  std::uint32_t value = 0;
  try {
    file.ReadVarUInt(value);
    // Reached only if the read returns normally; without it a missing exception would let the test
    // pass.
    ADD_FAILURE() << "read";
  } catch (const SearchUtil::IndexFormatError& error) {
    EXPECT_EQ(io::DescribeLoadError(error),
              "not a valid search index: a varint longer than five bytes or above 0xFFFFFFFF");
  }
}

}  // namespace
