// The numbers with which the host answers: error statuses from the object interface, result codes from the editor.
#pragma once

namespace Korv {

enum ErrorStatus : int {
    kOk = 0,
    kUnsupported = 1,
    kNotApplicable = 2,
    kInvalidInput = 3,
    kNullPointer = 15,
    kNullId = 16,
    kUnknownId = 17,
    kNoSuchName = 22,
    kNameInUse = 23,
    kWrongClass = 34,
    kBadDrawing = 37,
    kNotOpen = 44,
    kNotWritable = 45,
    kBadSymbolName = 47,
    kFileBlocked = 72,   // The path-access list does not grant the file.
    kFileForbidden = 73, // The file system does not let us read it.
    kFileMissing = 76,
    kErased = 80,
    kBusyReading = 81,
    kBusyWriting = 82,
    kEndOfData = 90,
    kStillInUse = 100,
    kOnLockedLayer = 101,
    kNoDatabase = 124,
    kForeignDatabase = 138,
    kNotLocked = 320,
    kLockRefused = 321,
    kNoDocument = 330,
    kServiceMissing = 364,
    kNotInitialized = 374,
    kNotAvailable = 431,
    kMissingObject = 506,
    kSourceUnresolved = 650,
    kSourceMissing = 655,
    kInjectedFailure = 999,
};

// Results of system-variable, input and selection calls.
inline constexpr int kResultNone = 5000;
inline constexpr int kResultNormal = 5100;
inline constexpr int kResultError = -5001;
inline constexpr int kResultCancelled = -5002;

// Types of a system variable's value.
inline constexpr int kTypeShort = 5003;
inline constexpr int kTypeText = 5005;

} // namespace Korv
