/*
 * Checks how a reference key is split from text of the form type, optional "+subtype", a dot and a
 * value, and when such a key also carries a Bible reference. A test parses a text with a flag,
 * then reads the parts back through the getters and the joined full text. Several tests parse into
 * the same key again, so each Parse has to replace or clear whatever the one before left. The
 * reference maps that Bible keys resolve to come from the fixture, which the tests compare by
 * pointer.
 */
#include "layout/references/data_type_reference.h"

#include <gtest/gtest.h>

#include <string>

#include "refs/maps/ref_maps.h"
#include "refs/reference_data_fixture.h"

namespace {

using refs::testing::ReferenceDataTest;

class DataTypeReferenceTest : public ReferenceDataTest {
 protected:
  // The starting text is a marker: GetFullText has to overwrite it, even with an empty string for
  // a clear key, or the comparison shows "unchanged".
  static std::string FullText(const CDataTypeReference& key) {
    std::string text = "unchanged";
    key.GetFullText(text);
    return text;
  }
  // Turns a null pointer into a printable word, since a std::string must not be built from null
  // and the case table needs a way to say "no subtype".
  static std::string OrNull(const char* text) { return text != nullptr ? text : "(null)"; }
};

TEST_F(DataTypeReferenceTest, ParsedParts) {
  struct Case {
    const char* text;
    std::int32_t flag;
    const char* type;
    const char* subtype;  // "(null)" for none
    const char* value;
    const char* fullText;
    int length;
    bool bibleReference;
  };
  // The length counts the full text with its separators: "strongs+g" is 9, the dot 1 and "3056" 4,
  // which makes 14. The type column still includes the subtype, and both are lower case whatever
  // the input was.
  const Case cases[] = {
      {"strongs+G.3056", 0, "strongs+g", "g", "3056", "strongs+g.3056", 14, false},
      {"topic.Love Of God", 0, "topic", "(null)", "Love", "topic.Love", 10, false},    // cut at the first space
      {"Bible.64.3.16", 0, "bible", "(null)", "64.3.16", "bible.64.3.16", 13, false},  // "bible" is case-sensitive
      {"bible.64.3.16", 7, "bible", "(null)", "64.3.16", "bible.64.3.16", 13, false},  // a flag: no reference
      {"bible.64.3.16", 0, "bible", "(null)", "64.3.16", "bible.64.3.16", 13, true},
      {"bibleX.1", 0, "biblex", "(null)", "1", "biblex.1", 8, true},  // begins "bible"
      {"a.b.c", 0, "a", "(null)", "b.c", "a.b.c", 5, false},          // only the first '.' splits
      {"a+b+C.V", 0, "a+b+c", "b+c", "V", "a+b+c.V", 7, false},       // the value keeps its case
      {"name.", 0, "name", "(null)", "", "name.", 5, false},
      {".5", 0, "", "(null)", "5", ".5", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CDataTypeReference key;
    ASSERT_TRUE(key.Parse(c.text, c.flag));
    EXPECT_EQ(c.flag, key.GetFlag());
    EXPECT_STREQ(c.type, key.GetType());
    // Compared through OrNull because a missing subtype is a null pointer, while an empty value is
    // an empty string.
    EXPECT_EQ(c.subtype, OrNull(key.GetSubtype()));
    EXPECT_STREQ(c.value, key.GetValue());
    EXPECT_EQ(c.fullText, FullText(key));
    EXPECT_EQ(c.length, key.GetLength());
    EXPECT_EQ(c.bibleReference, key.GetBibleReference() != nullptr);
  }
}

TEST_F(DataTypeReferenceTest, RefusedTextsLeaveTheKeyClear) {
  const std::string tooLong = "strongs." + std::string(CDataTypeReference::kMaxTextBytes, '1');
  // The prefix "strongs." takes 8 bytes, so this text is exactly kMaxTextBytes long and still
  // accepted; tooLong is 8 bytes over the limit.
  const std::string longest = "strongs." + std::string(CDataTypeReference::kMaxTextBytes - 8, '1');
  CDataTypeReference key;
  ASSERT_TRUE(key.Parse(longest.c_str(), 0));
  EXPECT_EQ(0x7FFF, key.GetLength());
  for (const char* text :
       {"no dot", "bible 1.2.3", " bible.1", "", static_cast<const char*>(nullptr), tooLong.c_str()}) {
    SCOPED_TRACE(OrNull(text).substr(0, 20));
    // The key is filled before each refused text, so the checks below prove that a failed Parse
    // wipes the old parts and does not merely leave an empty key empty.
    ASSERT_TRUE(key.Parse("bible.64.3.16", 0));
    // The flag 5 must not stick either: GetFlag gives 0 after a refusal.
    EXPECT_FALSE(key.Parse(text, 5));
    EXPECT_EQ(0, key.GetFlag());
    EXPECT_EQ(0, key.GetLength());
    EXPECT_EQ(nullptr, key.GetType());
    EXPECT_EQ(nullptr, key.GetValue());
    EXPECT_EQ(nullptr, key.GetSubtype());
    EXPECT_EQ(nullptr, key.GetBibleReference());
    EXPECT_EQ("", FullText(key));
  }
}

TEST_F(DataTypeReferenceTest, BibleReferenceInANamedMapWrittenInCapitals) {
  CDataTypeReference key;
  // The text is cut at the first space, so " and more" reaches neither the value nor the
  // reference.
  ASSERT_TRUE(key.Parse("bible+SYNODAL.19.9.39 and more", 0));
  EXPECT_STREQ("bible+synodal", key.GetType());
  EXPECT_STREQ("synodal", key.GetSubtype());
  EXPECT_STREQ("19.9.39", key.GetValue());
  EXPECT_EQ("bible+synodal.19.9.39", FullText(key));
  const refs::CExtRef* reference = key.GetBibleReference();
  ASSERT_NE(nullptr, reference);
  EXPECT_EQ(synodal(), reference->GetRefMap());
  // The verse is the Synodal numbering's own (the Default map has no 9:39).
  EXPECT_EQ(19, reference->GetBook(synodal()));
  EXPECT_EQ(9, reference->GetChapter(synodal()));
  EXPECT_EQ(39, reference->GetVerse(synodal()));

  // The type comes out in the same lower case as before, yet there is no reference: the "bible"
  // test looks at the text as it was written, not at the lowered type.
  ASSERT_TRUE(key.Parse("Bible+SYNODAL.19.9.39", 0));
  EXPECT_EQ(nullptr, key.GetBibleReference());
  EXPECT_STREQ("bible+synodal", key.GetType());
}

TEST_F(DataTypeReferenceTest, MapNamesWithSpacesAndUnknownMaps) {
  CDataTypeReference key;
  ASSERT_TRUE(key.Parse("bible+Test-Map.65.1.4", 0));
  ASSERT_NE(nullptr, key.GetBibleReference());
  EXPECT_EQ(testMap(), key.GetBibleReference()->GetRefMap());
  EXPECT_EQ(4, key.GetBibleReference()->GetVerse(testMap()));
  EXPECT_STREQ("test-map", key.GetSubtype());

  // The same key without a subtype now resolves to the default map, so nothing of the earlier
  // "test-map" survives the new Parse.
  ASSERT_TRUE(key.Parse("bible.64.3.16", 0));
  EXPECT_EQ(kjv(), key.GetBibleReference()->GetRefMap());
  EXPECT_EQ(64, key.GetBibleReference()->GetBook(kjv()));

  // A map no table carries falls back to the default map.
  ASSERT_TRUE(key.Parse("bible+Nowhere.64.3.16", 0));
  EXPECT_EQ(kjv(), key.GetBibleReference()->GetRefMap());
}

TEST_F(DataTypeReferenceTest, ClearAndMove) {
  CDataTypeReference key;
  ASSERT_TRUE(key.Parse("bible+Synodal.19.9.39", 0));
  // The reference has to travel with the text parts. Only the new key is inspected afterwards; the
  // test relies on nothing about the one moved from.
  CDataTypeReference moved(std::move(key));
  EXPECT_STREQ("19.9.39", moved.GetValue());
  EXPECT_STREQ("synodal", moved.GetSubtype());
  ASSERT_NE(nullptr, moved.GetBibleReference());
  moved.Clear();
  EXPECT_EQ(nullptr, moved.GetType());
  EXPECT_EQ(nullptr, moved.GetBibleReference());
  EXPECT_EQ("", FullText(moved));
}

}  // namespace
