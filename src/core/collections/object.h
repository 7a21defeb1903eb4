// The root of the engine's text, index, search and window classes. Code that
// must tell these classes apart asks for the type code instead of using RTTI,
// so every concrete class reports one fixed code (a derived class that does not
// override keeps its base's code).
#pragma once

#include <cstdint>

// Type codes by value. Where several classes share a code, the enumerator is
// named after the first of them; gaps are codes no class uses.
enum class MFCObjectType : int32_t {
  PhraseIndexHits = 1,
  Run = 9,  // also CDynamicInsertRun
  CharRun = 10,
  DataTypeRun = 11,
  DocumentLevelRun = 12,
  EmbRun = 13,
  EndOfParagraphRun = 14,
  FieldRun = 15,
  HGraphRun = 16,
  InterlinearRun = 17,
  MarkRun = 18,
  SpecialRun = 19,
  TabRun = 20,
  WMFRun = 21,
  TableCell = 22,
  TableRow = 23,
  Para = 24,  // also CHtmlTablePara
  ParaList = 25,
  TablePara = 26,
  MiniParaList = 27,
  Line = 28,
  StringWArray = 29,
  ObArray = 30,  // also CMLStringPtrArray, CMLStringPtrArray2
  ObList = 31,
  ObArray2 = 32,  // also CObStack2, CBibleNameMaps, the search node arrays and stacks
  WordArray = 33,
  RefConvertMap = 34,
  RefChapterInfo = 35,
  RefConvertMaps = 36,
  RefConvertGraph = 38,
  Format = 39,
  BufferedGraphic = 40,
  HotSpot = 42,
  HGraph = 43,
  BibleNameMap = 44,
  DWordArray = 47,
  PtrArray = 49,  // also CLStringPtrArray, CLStringPtrArray2
  StringArray = 50,
  PtrList = 51,  // CList<void*, void*>, CPtrCache, CLStringToObCache, CRefToObCache
  Tab = 52,
  TabArray = 53,
  Border = 54,
  FontMapEntry = 55,
  FontMap = 56,
  Graphic = 57,
  RefBookInfo = 58,
  RefMap = 59,
  RefMaps = 60,
  Ref = 61,  // also CPsgElem
  ExtRef = 62,
  ParaStyle = 63,
  ParaStyleTable = 64,
  LineList = 65,
  ScrScheme = 66,
  ScrArray = 67,
  ScrArray2 = 68,
  NavScrArray = 69,
  MapDWordToPtr = 70,  // also CScrToIndexEntryMap
  MapDWordToStringPtr = 71,
  MapPtrToPtr = 72,
  MapStringToOb = 73,
  BibleNameArray = 75,
  DialectGroup = 80,
  Language = 81,
  Article = 82,
  InterlinearData = 84,
  MLString = 85,
  FormatList = 86,
  FontObject = 87,
  FontTable = 88,
  GdiObject = 91,
  Font = 92,
  BufferedGraphicList = 94,
  Title = 95,
  EditMessage = 96,
  IndexInfo = 103,
  BkIndex = 104,
  Wnd = 105,  // also CScrollBar, VResourceViewWnd
  FEdit = 106,
  Brush = 107,
  ObCache = 108,  // also CFontDescCache
  DiskBSearch = 109,  // and its record searchers
  HdrSearch = 110,  // CbHdrSearch and the word, phrase and scripture searchers
  ContextHdrSearch = 111,
  CopyData = 112,
  ArticleToScrsIndexHits = 113,
  MapWordToPtr = 114,  // also CWCharToIndexEntryMap, CRefNumToIndexEntryMap
  PrevHits = 115,
  PrevWordHits = 116,
  PrevRefHits = 117,
  PrevHitsCache = 118,
  PrevRefHitsCache = 119,
  IndexKeys = 120,
  LangDependentIndexKeys = 122,  // also CPhraseIndexKeys
  XRefIndexHits = 123,
  SearchXRef = 125,
  SearchHitArray = 126,
  BibleSearchHitArray = 127,
  SearchNode = 128,  // every query node class
  RefIndexHits = 130,
  IndexHits = 131,
  IndexHits2 = 132,
  TopicalIndexHits = 133,
  OffsetIndexHits = 134,
  WordIndexHits2 = 135,  // CbWordIndexHits
  WordIndexHits = 136,
  BibleWordIndexHits = 137,
  WordIndex = 138,
  WordIndexKeys = 139,  // also CBibleWordIndexKeys
  BibleWordIndex = 140,
  WordStack = 142,
  TitleSearch = 144,
  SearchParserCharBufW = 146,
  VerseRange = 147,
  InputRun = 150,
};

class CObject {
 public:
  virtual MFCObjectType GetObjectType() const = 0;
  virtual ~CObject() = default;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

// Opaque place in a list or map: a node or association, or a map's
// before-start marker. Null means none.
struct CollectionPosition;
using POSITION = CollectionPosition*;
