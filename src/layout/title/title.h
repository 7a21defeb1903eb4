// CTitle: an open title of the older resource format as the layout engine
// sees it. So far: its format list and the font operations over the list's
// font-name table.
#pragma once

#include <memory>
#include <string_view>

#include "core/unicode/ustring.h"

class CFormatList;

class CTitle {
 public:
  CTitle();
  CTitle(const CTitle&) = delete;
  CTitle& operator=(const CTitle&) = delete;
  ~CTitle();

  // May be null: a title whose tables are not read has none.
  CFormatList* GetFormatList() const { return formatList_.get(); }
  void SetFormatList(std::unique_ptr<CFormatList> list);

  // The face that replaces "Times New Roman"; empty at first.
  const unicode::ustring& GetDefaultFont() const { return defaultFont_; }

  // Gives every font-name entry its loaded face back, then, with
  // `substitute`, the Unicode face of an eight-bit special font; with
  // `resetScale` the fonts are scaled to zoom 100 again. Answers whether
  // anything changed (always with `resetScale`).
  bool RefreshFonts(bool resetScale, bool substitute);
  // Entries whose loaded face is a special font of the language take the
  // face. Answers whether an entry changed.
  bool SubstituteFontForLanguage(std::u16string_view language, std::u16string_view face);
  // Entries whose loaded face is `loadedFace` (ignoring case) take
  // `newFace`. Answers whether an entry changed.
  bool ReplaceLoadedFace(std::string_view loadedFace, std::string_view newFace);
  // Makes the face the default font and the face of the entries loaded as
  // "Times New Roman". False when it is the default font already.
  bool SetDefaultFont(std::u16string_view face);

 private:
  std::unique_ptr<CFormatList> formatList_;
  unicode::ustring defaultFont_;
};
