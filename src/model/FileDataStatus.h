// The load status of a reference, and which of its copies is the most recent. Other modules know the numbers.
#pragma once

#include <cstdint>

namespace Pelvo::FileDataStatus {

enum Value : std::int32_t {
    kStatusNone = 0, // Not computed.
    kLoaded = 1,
    kUnloaded = 2,
    kNeedsReloading = 3,
    kNotFound = 5,
    kOrphaned = 6, // None of the drawings that attach it is loaded.
    kUnreferenced = 7,
    kUnresolved = 8,
    // Second forms, which GetFileDataStatus gives on request.
    kStatusNoneAlt = 9,
    kLoadedAlt = 10,
    kUnloadedAlt = 11,
    kNotAnXref = 12,
    kLoadedOther = 13,
    kAccessDenied = 15, // The host's path-access list does not grant the path.
    // The host could not read the drawing.
    kReadFailure16 = 16,
    kReadFailure17 = 17,
    kReadFailure18 = 18,
    kReadAccessDenied = 19,
    kReadFailure20 = 20,
    kInCompare = 21,
};

} // namespace Pelvo::FileDataStatus

namespace Attachment {

// The most-recent bits. Copies that agree each have theirs set.
inline constexpr int kMostRecentInMemory = 1;
inline constexpr int kMostRecentLocal = 2;
inline constexpr int kMostRecentPelvo = 4;

} // namespace Attachment
