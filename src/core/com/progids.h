// ProgIDs of the engine's components: a component name, a point and a class
// name. Each constant is named CLSID_<component>_<class>. ProgIDs are
// compared by text; a component registers its creator under its constant
// with ClassRegistration (class_registry.h).
#pragma once

#include <span>

// Annotations
inline constexpr char CLSID_Annotations_QelAnnotation[] = "Annotations.QelAnnotation";
inline constexpr char CLSID_Annotations_QelAnnotations[] = "Annotations.QelAnnotations";

// CitationFormats
inline constexpr char CLSID_CitationFormats_QelCitationFormat[] = "CitationFormats.QelCitationFormat";
inline constexpr char CLSID_CitationFormats_QelCitationFormats[] = "CitationFormats.QelCitationFormats";
inline constexpr char CLSID_CitationFormats_QelCitationRenderer[] = "CitationFormats.QelCitationRenderer";

// DataTypeBibleImpl
inline constexpr char CLSID_DataTypeBibleImpl_QelDataTypeBibleCompare[] = "DataTypeBibleImpl.QelDataTypeBibleCompare";
inline constexpr char CLSID_DataTypeBibleImpl_QelDataTypeBibleParseRender[] = "DataTypeBibleImpl.QelDataTypeBibleParseRender";
inline constexpr char CLSID_DataTypeBibleImpl_QelDataTypeBibleScanText[] = "DataTypeBibleImpl.QelDataTypeBibleScanText";

// DataTypeManager
inline constexpr char CLSID_DataTypeManager_IQelHasDataTypeManagerImpl[] = "DataTypeManager.IQelHasDataTypeManagerImpl";
inline constexpr char CLSID_DataTypeManager_QelDataType[] = "DataTypeManager.QelDataType";
inline constexpr char CLSID_DataTypeManager_QelDataTypeManager[] = "DataTypeManager.QelDataTypeManager";
inline constexpr char CLSID_DataTypeManager_QelDataTypeMultiParseResult[] = "DataTypeManager.QelDataTypeMultiParseResult";
inline constexpr char CLSID_DataTypeManager_QelDataTypeParseResult[] = "DataTypeManager.QelDataTypeParseResult";
inline constexpr char CLSID_DataTypeManager_QelDataTypeScanTextResult[] = "DataTypeManager.QelDataTypeScanTextResult";
inline constexpr char CLSID_DataTypeManager_QelDataTypeScanTextResults[] = "DataTypeManager.QelDataTypeScanTextResults";
inline constexpr char CLSID_DataTypeManager_QelDataTypes[] = "DataTypeManager.QelDataTypes";
inline constexpr char CLSID_DataTypeManager_UsableDataTypesImpl[] = "DataTypeManager.UsableDataTypesImpl";

// DataTypeOptions
inline constexpr char CLSID_DataTypeOptions_QelDataTypeOptions[] = "DataTypeOptions.QelDataTypeOptions";
inline constexpr char CLSID_DataTypeOptions_QelDataTypeOptionsDataType[] = "DataTypeOptions.QelDataTypeOptionsDataType";
inline constexpr char CLSID_DataTypeOptions_QelDataTypeOptionsDataTypes[] = "DataTypeOptions.QelDataTypeOptionsDataTypes";
inline constexpr char CLSID_DataTypeOptions_QelDataTypeOptionsEventsBridge[] = "DataTypeOptions.QelDataTypeOptionsEventsBridge";

// DataTypeStockImpl
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeAfMorphCompare[] = "DataTypeStockImpl.QelDataTypeAfMorphCompare";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeFrMorphCompare[] = "DataTypeStockImpl.QelDataTypeFrMorphCompare";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeHvrMorphCompare[] = "DataTypeStockImpl.QelDataTypeHvrMorphCompare";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeJsMorphCompare[] = "DataTypeStockImpl.QelDataTypeJsMorphCompare";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeMrMorphCompare[] = "DataTypeStockImpl.QelDataTypeMrMorphCompare";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeSedraMorphCompare[] = "DataTypeStockImpl.QelDataTypeSedraMorphCompare";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeWyqMorphCompare[] = "DataTypeStockImpl.QelDataTypeWyqMorphCompare";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeLexicographicCompare[] = "DataTypeStockImpl.QelDataTypeLexicographicCompare";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeStandardCompare[] = "DataTypeStockImpl.QelDataTypeStandardCompare";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeStandardCompareWithLetter[] = "DataTypeStockImpl.QelDataTypeStandardCompareWithLetter";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeWildcardStringCompare[] = "DataTypeStockImpl.QelDataTypeWildcardStringCompare";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeNullImpl[] = "DataTypeStockImpl.QelDataTypeNullImpl";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeStringImpl[] = "DataTypeStockImpl.QelDataTypeStringImpl";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeStandardDieselParseRender[] = "DataTypeStockImpl.QelDataTypeStandardDieselParseRender";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeScriptImpl[] = "DataTypeStockImpl.QelDataTypeScriptImpl";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeScriptGlobals[] = "DataTypeStockImpl.QelDataTypeScriptGlobals";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeScriptParseResult[] = "DataTypeStockImpl.QelDataTypeScriptParseResult";
inline constexpr char CLSID_DataTypeStockImpl_QelDataTypeScriptMultiParseResult[] = "DataTypeStockImpl.QelDataTypeScriptMultiParseResult";

// FileManager
inline constexpr char CLSID_FileManager_QelFileManager[] = "FileManager.QelFileManager";
inline constexpr char CLSID_FileManager_QelFileManagerEventsBridge[] = "FileManager.QelFileManagerEventsBridge";
inline constexpr char CLSID_FileManager_QelFileManagerQuery[] = "FileManager.QelFileManagerQuery";
inline constexpr char CLSID_FileManager_QelFileManagerQueryResult[] = "FileManager.QelFileManagerQueryResult";
inline constexpr char CLSID_FileManager_QelFileManagerQueryResults[] = "FileManager.QelFileManagerQueryResults";

// KardoRes
inline constexpr char CLSID_KardoRes_KardoResource[] = "KardoRes.KardoResource";
inline constexpr char CLSID_KardoRes_KardoResourceDriver[] = "KardoRes.KardoResourceDriver";
inline constexpr char CLSID_KardoRes_KardoResourceContentsImpl[] = "KardoRes.KardoResourceContentsImpl";
inline constexpr char CLSID_KardoRes_KardoResourceDisplay[] = "KardoRes.KardoResourceDisplay";
inline constexpr char CLSID_KardoRes_KardoResourceControlTextRangeImpl[] = "KardoRes.KardoResourceControlTextRangeImpl";
inline constexpr char CLSID_KardoRes_KardoResourceMetadata[] = "KardoRes.KardoResourceMetadata";
inline constexpr char CLSID_KardoRes_KardoResourceTextRange[] = "KardoRes.KardoResourceTextRange";
inline constexpr char CLSID_KardoRes_KardoResourceTextRangeImpl[] = "KardoRes.KardoResourceTextRangeImpl";
inline constexpr char CLSID_KardoRes_KardoResourceSearch[] = "KardoRes.KardoResourceSearch";
inline constexpr char CLSID_KardoRes_KardoResourceSearchThread[] = "KardoRes.KardoResourceSearchThread";
inline constexpr char CLSID_KardoRes_KardoBibleDataTypeReferenceConverter[] = "KardoRes.KardoBibleDataTypeReferenceConverter";
inline constexpr char CLSID_KardoRes_QelKardoFontMapTextConverter[] = "KardoRes.QelKardoFontMapTextConverter";
inline constexpr char CLSID_KardoRes_QelKardoHotSpotGraphic[] = "KardoRes.QelKardoHotSpotGraphic";
inline constexpr char CLSID_KardoRes_QelKardoHotSpotGraphicHotSpot[] = "KardoRes.QelKardoHotSpotGraphicHotSpot";
inline constexpr char CLSID_KardoRes_QelKardoHotSpotGraphicHotSpots[] = "KardoRes.QelKardoHotSpotGraphicHotSpots";
inline constexpr char CLSID_KardoRes_QelKardoResourceCompiler[] = "KardoRes.QelKardoResourceCompiler";
inline constexpr char CLSID_KardoRes_QelKardoResourceCreator[] = "KardoRes.QelKardoResourceCreator";
inline constexpr char CLSID_KardoRes_QelKardoResourceCreationManager[] = "KardoRes.QelKardoResourceCreationManager";
inline constexpr char CLSID_KardoRes_QelKardoResourceCreationEventsBridge[] = "KardoRes.QelKardoResourceCreationEventsBridge";
inline constexpr char CLSID_KardoRes_QelKardoResourceIndexer[] = "KardoRes.QelKardoResourceIndexer";
inline constexpr char CLSID_KardoRes_QelKardoUnzipper[] = "KardoRes.QelKardoUnzipper";

// Librarian
inline constexpr char CLSID_Librarian_QelLibrarian[] = "Librarian.QelLibrarian";
inline constexpr char CLSID_Librarian_QelLibrarianInformation[] = "Librarian.QelLibrarianInformation";
inline constexpr char CLSID_Librarian_QelLibrarianKeyValuePair[] = "Librarian.QelLibrarianKeyValuePair";
inline constexpr char CLSID_Librarian_QelLibrarianKeyValuePairs[] = "Librarian.QelLibrarianKeyValuePairs";
inline constexpr char CLSID_Librarian_QelLibrarianLocation[] = "Librarian.QelLibrarianLocation";
inline constexpr char CLSID_Librarian_QelLibrarianLocations[] = "Librarian.QelLibrarianLocations";
inline constexpr char CLSID_Librarian_QelLibrarianLocationEventsBridge[] = "Librarian.QelLibrarianLocationEventsBridge";
inline constexpr char CLSID_Librarian_QelLibrarianResource[] = "Librarian.QelLibrarianResource";
inline constexpr char CLSID_Librarian_QelLibrarianResources[] = "Librarian.QelLibrarianResources";
inline constexpr char CLSID_Librarian_QelLibrarianResourceEventsBridge[] = "Librarian.QelLibrarianResourceEventsBridge";
inline constexpr char CLSID_Librarian_QelLibrarianResourceLocationState[] = "Librarian.QelLibrarianResourceLocationState";
inline constexpr char CLSID_Librarian_QelLibrarianSortableResourceTitle[] = "Librarian.QelLibrarianSortableResourceTitle";
inline constexpr char CLSID_Librarian_QelLibrarianVolume[] = "Librarian.QelLibrarianVolume";
inline constexpr char CLSID_Librarian_QelLibrarianVolumes[] = "Librarian.QelLibrarianVolumes";
inline constexpr char CLSID_Librarian_QelLibrarianVolumeEventsBridge[] = "Librarian.QelLibrarianVolumeEventsBridge";

// LibrarySystem
inline constexpr char CLSID_LibrarySystem_QelLibrarySystem[] = "LibrarySystem.QelLibrarySystem";
inline constexpr char CLSID_LibrarySystem_QelLibrarySystemFactory[] = "LibrarySystem.QelLibrarySystemFactory";
inline constexpr char CLSID_LibrarySystem_QelLibraryUser[] = "LibrarySystem.QelLibraryUser";

// LibraryTools
inline constexpr char CLSID_LibraryTools_QelIndexedXml[] = "LibraryTools.QelIndexedXml";
inline constexpr char CLSID_LibraryTools_QelIndexedXmlFile[] = "LibraryTools.QelIndexedXmlFile";
inline constexpr char CLSID_LibraryTools_QelIndexedXmlFileArticle[] = "LibraryTools.QelIndexedXmlFileArticle";
inline constexpr char CLSID_LibraryTools_QelIndexedXmlFileArticles[] = "LibraryTools.QelIndexedXmlFileArticles";
inline constexpr char CLSID_LibraryTools_QelIndexedXmlFileSearch[] = "LibraryTools.QelIndexedXmlFileSearch";
inline constexpr char CLSID_LibraryTools_QelIndexedXmlFileSearchEventsBridge[] = "LibraryTools.QelIndexedXmlFileSearchEventsBridge";
inline constexpr char CLSID_LibraryTools_QelIndexedXmlFileSearchResult[] = "LibraryTools.QelIndexedXmlFileSearchResult";
inline constexpr char CLSID_LibraryTools_QelIndexedXmlFileSearchResults[] = "LibraryTools.QelIndexedXmlFileSearchResults";
inline constexpr char CLSID_LibraryTools_QelIndexedXmlFileSearchResultHit[] = "LibraryTools.QelIndexedXmlFileSearchResultHit";
inline constexpr char CLSID_LibraryTools_QelIndexedXmlFileSearchResultHits[] = "LibraryTools.QelIndexedXmlFileSearchResultHits";
inline constexpr char CLSID_LibraryTools_CQelIndexedXmlFileSearchThreadCallback[] = "LibraryTools.CQelIndexedXmlFileSearchThreadCallback";
inline constexpr char CLSID_LibraryTools_QelPericope[] = "LibraryTools.QelPericope";
inline constexpr char CLSID_LibraryTools_QelPericopes[] = "LibraryTools.QelPericopes";
inline constexpr char CLSID_LibraryTools_QelPericopeSet[] = "LibraryTools.QelPericopeSet";
inline constexpr char CLSID_LibraryTools_QelPericopeSets[] = "LibraryTools.QelPericopeSets";
inline constexpr char CLSID_LibraryTools_QelSearchResultsGrid[] = "LibraryTools.QelSearchResultsGrid";
inline constexpr char CLSID_LibraryTools_QelSearchResultsReferenceGrid[] = "LibraryTools.QelSearchResultsReferenceGrid";

// MetadataConverter
inline constexpr char CLSID_MetadataConverter_QelMetadataConverter[] = "MetadataConverter.QelMetadataConverter";

// Preferences
inline constexpr char CLSID_Preferences_QelPreferences[] = "Preferences.QelPreferences";
inline constexpr char CLSID_Preferences_QelPreferencesManager[] = "Preferences.QelPreferencesManager";
inline constexpr char CLSID_Preferences_QelPreferencesEventsBridge[] = "Preferences.QelPreferencesEventsBridge";
inline constexpr char CLSID_Preferences_QelPersistPreferencesBridge[] = "Preferences.QelPersistPreferencesBridge";

// SearchAgent
inline constexpr char CLSID_SearchAgent_QelSearchAgent[] = "SearchAgent.QelSearchAgent";

// SystemCache
inline constexpr char CLSID_SystemCache_QelSystemCache[] = "SystemCache.QelSystemCache";

// Utility
inline constexpr char CLSID_Utility_QelStrings[] = "Utility.QelStrings";
inline constexpr char CLSID_Utility_QelBaggage[] = "Utility.QelBaggage";
inline constexpr char CLSID_Utility_QelMetadata[] = "Utility.QelMetadata";
inline constexpr char CLSID_Utility_QelClipboardFormat[] = "Utility.QelClipboardFormat";
inline constexpr char CLSID_Utility_QelClipboardFormats[] = "Utility.QelClipboardFormats";
inline constexpr char CLSID_Utility_QelCollectionEventsBridge[] = "Utility.QelCollectionEventsBridge";
inline constexpr char CLSID_Utility_QelDdeSession[] = "Utility.QelDdeSession";
inline constexpr char CLSID_Utility_QelExecuteActionBridge[] = "Utility.QelExecuteActionBridge";
inline constexpr char CLSID_Utility_QelExecuteCommandBridge[] = "Utility.QelExecuteCommandBridge";
inline constexpr char CLSID_Utility_QelFeatures[] = "Utility.QelFeatures";
inline constexpr char CLSID_Utility_QelFileOperations[] = "Utility.QelFileOperations";
inline constexpr char CLSID_Utility_QelIntegers[] = "Utility.QelIntegers";
inline constexpr char CLSID_Utility_QelJobCallback[] = "Utility.QelJobCallback";
inline constexpr char CLSID_Utility_QelJScriptAsyncCallback[] = "Utility.QelJScriptAsyncCallback";
inline constexpr char CLSID_Utility_QelObjectCreator[] = "Utility.QelObjectCreator";
inline constexpr char CLSID_Utility_QelObjects[] = "Utility.QelObjects";
inline constexpr char CLSID_Utility_QelOffsetLengthPair[] = "Utility.QelOffsetLengthPair";
inline constexpr char CLSID_Utility_QelOffsetLengthPairs[] = "Utility.QelOffsetLengthPairs";
inline constexpr char CLSID_Utility_QelOptions[] = "Utility.QelOptions";
inline constexpr char CLSID_Utility_QelOptionsEventsBridge[] = "Utility.QelOptionsEventsBridge";
inline constexpr char CLSID_Utility_QelParameters[] = "Utility.QelParameters";
inline constexpr char CLSID_Utility_QelParametersEventsBridge[] = "Utility.QelParametersEventsBridge";
inline constexpr char CLSID_Utility_QelParametersNames[] = "Utility.QelParametersNames";
inline constexpr char CLSID_Utility_QelPoint[] = "Utility.QelPoint";
inline constexpr char CLSID_Utility_QelPoints[] = "Utility.QelPoints";
inline constexpr char CLSID_Utility_QelQueryActionBridge[] = "Utility.QelQueryActionBridge";
inline constexpr char CLSID_Utility_QelRectangle[] = "Utility.QelRectangle";
inline constexpr char CLSID_Utility_QelRectangles[] = "Utility.QelRectangles";
inline constexpr char CLSID_Utility_QelRunningObjectTable[] = "Utility.QelRunningObjectTable";
inline constexpr char CLSID_Utility_QelScreenCapture[] = "Utility.QelScreenCapture";
inline constexpr char CLSID_Utility_QelScriptLog[] = "Utility.QelScriptLog";
inline constexpr char CLSID_Utility_QelWindowStateEventsBridge[] = "Utility.QelWindowStateEventsBridge";

// VolumeManager
inline constexpr char CLSID_VolumeManager_QelVolumeManager[] = "VolumeManager.QelVolumeManager";
inline constexpr char CLSID_VolumeManager_QelVolumeManagerEventsBridge[] = "VolumeManager.QelVolumeManagerEventsBridge";
inline constexpr char CLSID_VolumeManager_QelVolumeManagerSplitPath[] = "VolumeManager.QelVolumeManagerSplitPath";
inline constexpr char CLSID_VolumeManager_QelVolumeManagerVolume[] = "VolumeManager.QelVolumeManagerVolume";
inline constexpr char CLSID_VolumeManager_QelVolumeManagerVolumes[] = "VolumeManager.QelVolumeManagerVolumes";

// Every ProgID above, so that tests can check which are registered.
std::span<const char* const> KnownProgIds();
