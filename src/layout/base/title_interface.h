// What the paragraph and run model needs of the title it was read from: the
// book index and article range the indexes use, its resource name, its
// reference map, its option word, its named text fields, its text options,
// its display-style mapping, its default face, its pictures, its article
// anchors and its limit on table grids. The title implements this; the run tests and the fuzz programs use
// a fake.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "indexes/book/title_book.h"
#include "layout/base/article_anchors.h"

class CFormat;
class CFormatList;
class CInterlinearData;
class CRun;
class IQelDataTypeManager;
class ITitlePictures;

class ITitle : public indexes::ITitleBook {
 public:
  // Bit of the option word: a data-type run or a Bible mark that makes a
  // reference current does not write the reference marks itself.
  static constexpr std::uint32_t kNoImmediateReferenceMarks = 0x0008;
  // Bit of the option word: text runs keep their "bible" and
  // "words-of-christ" field bits as stored.
  static constexpr std::uint32_t kNoStaticFieldBits = 0x8000;

  // The resource's name, for log lines.
  virtual std::string_view GetResourceName() = 0;

  // The mask bit of a named text field ("bible", "words-of-christ"); 0 when
  // the title has no such field.
  virtual std::uint32_t GetFieldBit(std::string_view /*name*/) { return 0; }
  // The text conversions applied to the text of runs as they are read
  // (CLString::ApplyTypography flags).
  virtual unsigned GetTextOptions() { return 7; }
  // The format a text run shows in after the title's data-type styles for
  // its links and language; the format itself when no style applies.
  virtual CFormat* ApplyDataTypeStyle(CFormat* format, const CRun& /*run*/) { return format; }
  // The face HTML output leaves out of font-family; empty for the default.
  virtual std::string_view GetDefaultFontName() { return {}; }
  // The number of the title's named text fields; the name of field `number`
  // (from 1), empty out of range; the names of the first 32 fields whose
  // bits are in `mask`, joined by one space, into `out` (answers the field
  // count). A title without fields has none.
  virtual int GetFieldCount() { return 0; }
  virtual std::string GetFieldName(int /*number*/) { return {}; }
  virtual int GetFieldNames(std::uint32_t /*mask*/, std::string& out) {
    out.clear();
    return 0;
  }
  // The title's pictures; null for a title that keeps none.
  virtual ITitlePictures* GetPictures() { return nullptr; }
  // The title's format table; null for a title whose tables are not read.
  virtual CFormatList* GetFormatList() { return nullptr; }
  // A format of the table by name ("default" is the runtime text); null when
  // absent.
  virtual CFormat* GetNamedFormat(std::string_view /*name*/) { return nullptr; }
  // Stores a format of the table under a name.
  virtual void SetNamedFormat(std::string_view /*name*/, CFormat* /*format*/) {}
  // The data type manager that renders the title's references and the
  // language tag it renders in; null for a title without a data type.
  virtual IQelDataTypeManager* GetDataTypeManager() { return nullptr; }
  virtual const char16_t* GetDataTypeLanguage() { return nullptr; }
  // The flag word that follows the option word in the title data; what is
  // read may add bits to it.
  virtual std::uint32_t GetTitleFlags() { return 0; }
  virtual void SetTitleFlags(std::uint32_t /*flags*/) {}
  // The most grid positions an HTML table of the title's articles may have.
  static constexpr std::uint32_t kDefaultMaxTableCells = 1u << 16;
  virtual std::uint32_t GetMaxTableCells() { return kDefaultMaxTableCells; }
  // The title's interlinear lines, made empty on first request with
  // `create`; null when absent and not asked to create. The title owns it.
  virtual CInterlinearData* GetInterlinearData(bool /*create*/) { return nullptr; }
  // One of the twelve marker characters of the title data (0 out of range);
  // interlinear link texts use characters 0 to 3.
  virtual char GetMarkerCharacter(int /*index*/) { return 0; }
  // Registers the anchors an article's record carries under its number; the
  // title keeps the first registration of a number and counts its loads.
  virtual void AddArticleAnchors(std::uint32_t /*article*/, std::uint32_t /*firstAnchor*/,
                                 std::shared_ptr<const ArticleAnchors> /*anchors*/) {}
  // One load of the article fewer; its anchors go with the last.
  virtual void ReleaseArticle(std::uint32_t /*article*/) {}
};
