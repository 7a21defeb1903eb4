// The one list of the engine's ProgIDs, as VESTAMAR_PROGID(component, class)
// entries for "component.class". Include it with VESTAMAR_PROGID defined to
// make what each entry should give (the constants, the list of them); a new
// component adds its line here and nowhere else. No include guard, on
// purpose.

// Annotations
VESTAMAR_PROGID(Annotations, QelAnnotation)
VESTAMAR_PROGID(Annotations, QelAnnotations)

// CitationFormats
VESTAMAR_PROGID(CitationFormats, QelCitationFormat)
VESTAMAR_PROGID(CitationFormats, QelCitationFormats)
VESTAMAR_PROGID(CitationFormats, QelCitationRenderer)

// DataTypeBibleImpl
VESTAMAR_PROGID(DataTypeBibleImpl, QelDataTypeBibleCompare)
VESTAMAR_PROGID(DataTypeBibleImpl, QelDataTypeBibleParseRender)
VESTAMAR_PROGID(DataTypeBibleImpl, QelDataTypeBibleScanText)

// DataTypeManager
VESTAMAR_PROGID(DataTypeManager, IQelHasDataTypeManagerImpl)
VESTAMAR_PROGID(DataTypeManager, QelDataType)
VESTAMAR_PROGID(DataTypeManager, QelDataTypeManager)
VESTAMAR_PROGID(DataTypeManager, QelDataTypeMultiParseResult)
VESTAMAR_PROGID(DataTypeManager, QelDataTypeParseResult)
VESTAMAR_PROGID(DataTypeManager, QelDataTypeScanTextResult)
VESTAMAR_PROGID(DataTypeManager, QelDataTypeScanTextResults)
VESTAMAR_PROGID(DataTypeManager, QelDataTypes)
VESTAMAR_PROGID(DataTypeManager, UsableDataTypesImpl)

// DataTypeOptions
VESTAMAR_PROGID(DataTypeOptions, QelDataTypeOptions)
VESTAMAR_PROGID(DataTypeOptions, QelDataTypeOptionsDataType)
VESTAMAR_PROGID(DataTypeOptions, QelDataTypeOptionsDataTypes)
VESTAMAR_PROGID(DataTypeOptions, QelDataTypeOptionsEventsBridge)

// DataTypeStockImpl
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeAfMorphCompare)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeFrMorphCompare)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeHvrMorphCompare)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeJsMorphCompare)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeMrMorphCompare)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeSedraMorphCompare)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeWyqMorphCompare)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeLexicographicCompare)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeStandardCompare)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeStandardCompareWithLetter)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeWildcardStringCompare)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeNullImpl)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeStringImpl)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeStandardDieselParseRender)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeScriptImpl)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeScriptGlobals)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeScriptParseResult)
VESTAMAR_PROGID(DataTypeStockImpl, QelDataTypeScriptMultiParseResult)

// FileManager
VESTAMAR_PROGID(FileManager, QelFileManager)
VESTAMAR_PROGID(FileManager, QelFileManagerEventsBridge)
VESTAMAR_PROGID(FileManager, QelFileManagerMonitor)
VESTAMAR_PROGID(FileManager, QelFileManagerQuery)
VESTAMAR_PROGID(FileManager, QelFileManagerQueryResult)
VESTAMAR_PROGID(FileManager, QelFileManagerQueryResults)

// KardoRes
VESTAMAR_PROGID(KardoRes, KardoResource)
VESTAMAR_PROGID(KardoRes, KardoResourceDriver)
VESTAMAR_PROGID(KardoRes, KardoResourceContentsImpl)
VESTAMAR_PROGID(KardoRes, KardoResourceDisplay)
VESTAMAR_PROGID(KardoRes, KardoResourceControlTextRangeImpl)
VESTAMAR_PROGID(KardoRes, KardoResourceMetadata)
VESTAMAR_PROGID(KardoRes, KardoResourceTextRange)
VESTAMAR_PROGID(KardoRes, KardoResourceTextRangeImpl)
VESTAMAR_PROGID(KardoRes, KardoResourceSearch)
VESTAMAR_PROGID(KardoRes, KardoResourceSearchThread)
VESTAMAR_PROGID(KardoRes, KardoBibleDataTypeReferenceConverter)
VESTAMAR_PROGID(KardoRes, QelKardoFontMapTextConverter)
VESTAMAR_PROGID(KardoRes, QelKardoHotSpotGraphic)
VESTAMAR_PROGID(KardoRes, QelKardoHotSpotGraphicHotSpot)
VESTAMAR_PROGID(KardoRes, QelKardoHotSpotGraphicHotSpots)
VESTAMAR_PROGID(KardoRes, QelKardoResourceCompiler)
VESTAMAR_PROGID(KardoRes, QelKardoResourceCreator)
VESTAMAR_PROGID(KardoRes, QelKardoResourceCreationManager)
VESTAMAR_PROGID(KardoRes, QelKardoResourceCreationEventsBridge)
VESTAMAR_PROGID(KardoRes, QelKardoResourceIndexer)
VESTAMAR_PROGID(KardoRes, QelKardoUnzipper)

// Librarian
VESTAMAR_PROGID(Librarian, QelLibrarian)
VESTAMAR_PROGID(Librarian, QelLibrarianInformation)
VESTAMAR_PROGID(Librarian, QelLibrarianKeyValuePair)
VESTAMAR_PROGID(Librarian, QelLibrarianKeyValuePairs)
VESTAMAR_PROGID(Librarian, QelLibrarianLocation)
VESTAMAR_PROGID(Librarian, QelLibrarianLocations)
VESTAMAR_PROGID(Librarian, QelLibrarianLocationEventsBridge)
VESTAMAR_PROGID(Librarian, QelLibrarianResource)
VESTAMAR_PROGID(Librarian, QelLibrarianResources)
VESTAMAR_PROGID(Librarian, QelLibrarianResourceEventsBridge)
VESTAMAR_PROGID(Librarian, QelLibrarianResourceLocationState)
VESTAMAR_PROGID(Librarian, QelLibrarianSortableResourceTitle)
VESTAMAR_PROGID(Librarian, QelLibrarianVolume)
VESTAMAR_PROGID(Librarian, QelLibrarianVolumes)
VESTAMAR_PROGID(Librarian, QelLibrarianVolumeEventsBridge)

// LibrarySystem
VESTAMAR_PROGID(LibrarySystem, QelLibrarySystem)
VESTAMAR_PROGID(LibrarySystem, QelLibrarySystemFactory)
VESTAMAR_PROGID(LibrarySystem, QelLibraryUser)

// LibraryTools
VESTAMAR_PROGID(LibraryTools, QelIndexedXml)
VESTAMAR_PROGID(LibraryTools, QelIndexedXmlFile)
VESTAMAR_PROGID(LibraryTools, QelIndexedXmlFileArticle)
VESTAMAR_PROGID(LibraryTools, QelIndexedXmlFileArticles)
VESTAMAR_PROGID(LibraryTools, QelIndexedXmlFileSearch)
VESTAMAR_PROGID(LibraryTools, QelIndexedXmlFileSearchEventsBridge)
VESTAMAR_PROGID(LibraryTools, QelIndexedXmlFileSearchResult)
VESTAMAR_PROGID(LibraryTools, QelIndexedXmlFileSearchResults)
VESTAMAR_PROGID(LibraryTools, QelIndexedXmlFileSearchResultHit)
VESTAMAR_PROGID(LibraryTools, QelIndexedXmlFileSearchResultHits)
VESTAMAR_PROGID(LibraryTools, QelIndexedXmlFileSearchThreadCallback)
VESTAMAR_PROGID(LibraryTools, QelPericope)
VESTAMAR_PROGID(LibraryTools, QelPericopes)
VESTAMAR_PROGID(LibraryTools, QelPericopeSet)
VESTAMAR_PROGID(LibraryTools, QelPericopeSets)
VESTAMAR_PROGID(LibraryTools, QelSearchResultsGrid)
VESTAMAR_PROGID(LibraryTools, QelSearchResultsReferenceGrid)

// MetadataConverter
VESTAMAR_PROGID(MetadataConverter, QelMetadataConverter)

// Preferences
VESTAMAR_PROGID(Preferences, QelPreferences)
VESTAMAR_PROGID(Preferences, QelPreferencesManager)
VESTAMAR_PROGID(Preferences, QelPreferencesEventsBridge)
VESTAMAR_PROGID(Preferences, QelPersistPreferencesBridge)

// SearchAgent
VESTAMAR_PROGID(SearchAgent, QelSearchAgent)

// SystemCache
VESTAMAR_PROGID(SystemCache, QelSystemCache)
VESTAMAR_PROGID(SystemCache, QelSystemCacheLocations)
VESTAMAR_PROGID(SystemCache, QelSystemCacheResources)

// Utility
VESTAMAR_PROGID(Utility, QelStrings)
VESTAMAR_PROGID(Utility, QelBaggage)
VESTAMAR_PROGID(Utility, QelMetadata)
VESTAMAR_PROGID(Utility, QelClipboardFormat)
VESTAMAR_PROGID(Utility, QelClipboardFormats)
VESTAMAR_PROGID(Utility, QelCollectionEventsBridge)
VESTAMAR_PROGID(Utility, QelDdeSession)
VESTAMAR_PROGID(Utility, QelExecuteActionBridge)
VESTAMAR_PROGID(Utility, QelExecuteCommandBridge)
VESTAMAR_PROGID(Utility, QelFeatures)
VESTAMAR_PROGID(Utility, QelFileOperations)
VESTAMAR_PROGID(Utility, QelIntegers)
VESTAMAR_PROGID(Utility, QelJobCallback)
VESTAMAR_PROGID(Utility, QelJScriptAsyncCallback)
VESTAMAR_PROGID(Utility, QelObjectCreator)
VESTAMAR_PROGID(Utility, QelObjects)
VESTAMAR_PROGID(Utility, QelOffsetLengthPair)
VESTAMAR_PROGID(Utility, QelOffsetLengthPairs)
VESTAMAR_PROGID(Utility, QelOptions)
VESTAMAR_PROGID(Utility, QelOptionsEventsBridge)
VESTAMAR_PROGID(Utility, QelParameters)
VESTAMAR_PROGID(Utility, QelParametersEventsBridge)
VESTAMAR_PROGID(Utility, QelParametersNames)
VESTAMAR_PROGID(Utility, QelPoint)
VESTAMAR_PROGID(Utility, QelPoints)
VESTAMAR_PROGID(Utility, QelQueryActionBridge)
VESTAMAR_PROGID(Utility, QelRectangle)
VESTAMAR_PROGID(Utility, QelRectangles)
VESTAMAR_PROGID(Utility, QelRunningObjectTable)
VESTAMAR_PROGID(Utility, QelScreenCapture)
VESTAMAR_PROGID(Utility, QelScriptLog)
VESTAMAR_PROGID(Utility, QelWindowStateEventsBridge)

// VolumeManager
VESTAMAR_PROGID(VolumeManager, QelVolumeManager)
VESTAMAR_PROGID(VolumeManager, QelVolumeManagerEventsBridge)
VESTAMAR_PROGID(VolumeManager, QelVolumeManagerSplitPath)
VESTAMAR_PROGID(VolumeManager, QelVolumeManagerVolume)
VESTAMAR_PROGID(VolumeManager, QelVolumeManagerVolumes)
