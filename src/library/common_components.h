// The engine's shared components: one data type manager, usable data types,
// resource driver, librarian, file manager, library user and library system
// per process. Higher floors reach the first four only through the accessors
// below; callers never delete what they hand out.
//
// The objects are made together, in that order, by the first call of any
// accessor (class registrations may not have run during static
// initialisation), linked to one another, and destroyed in reverse order when
// the process ends. The first call logs a trace line; a second thread waits
// until the set-up is done, and a call made from inside the set-up (the
// library system reads its feature lists through GetFileManager) returns at
// once with what has been made so far.
//
// An object whose class is not registered or cannot be made is left out,
// logged, and its links skipped; its accessor then answers null. When the library system's feature
// "SystemCache" cannot be opened the error is logged, the other links are
// made and the librarian stays uninitialised.
#pragma once

class IUnknown;
class IQelDataTypeManager;
class IQelFileManager;
class IQelLibrarian;

// The shared file manager: the catalogue of the data root.
IQelFileManager* GetFileManager();
// The shared librarian.
IQelLibrarian* GetLibrarian();
// The shared usable data types ("DataTypeManager.UsableDataTypesImpl");
// callers ask it for the interface or class they use.
IUnknown* GetUsableDataTypesImpl();
// The shared data type manager.
IQelDataTypeManager* GetDataTypeManager();

// Runs the one-time set-up: true for the call that ran it, false for every
// other (including calls from inside it). The accessors call it themselves.
bool InitializeCommonCOMFactory();
