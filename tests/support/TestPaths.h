#pragma once
// Where a test binary finds the checkout's files and the programs built beside it.
//
// The paths differ in every clone, so they are compiled into one small unit that CMake
// generates for each binary (`tavo_test_paths`); every other unit compiles the same in any
// clone and is found in the compiler cache. A binary defines only the paths it asks for.

namespace tavo::testing::paths {

extern const char* const kSourceDir;              // the checkout's root
extern const char* const kServerBinary;           // tavo-server
extern const char* const kClientBinary;           // tavo
extern const char* const kDownloadChild;          // the process a crash-safety test kills mid-download
extern const char* const kUploadChild;            // the process a crash-safety test kills mid-upload
extern const char* const kMigrationChild;         // the process killed in the middle of the start-up migration
extern const char* const kDiskChild;              // the client on a small disk of its own (a tmpfs)
extern const char* const kSignOutChild;           // the process killed in the middle of a sign-out
extern const char* const kAnswerCacheChild;       // the process killed while it writes a stored answer
extern const char* const kLibraryFilesChild;      // builds a shader with the app's library folders
extern const char* const kQueueExitChild;         // ends while work it started runs on a global queue
extern const char* const kUiDemo;                 // the window demo the backend's window tests start
extern const char* const kFaultyPageEngine;       // the page engine acting out a hostile page's faults
extern const char* const kPageEngineParentChild;  // a client that starts a page engine and is killed
extern const char* const kPageEngineFenceChild;   // tries what a fenced-in page engine may not do

}  // namespace tavo::testing::paths
