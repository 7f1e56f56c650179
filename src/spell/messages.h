// The spell engine's failure messages, as the user reads them after
// "SPELL LEM INIT ERROR:".  One table, for the engine and for the host-side
// reader that checks a built dictionary.
#pragma once

namespace spell::message {

inline constexpr const char* kOpenData = "Can not open the dictionary data file.";
inline constexpr const char* kOpenIndex = "Can not open the dictionary index file.";
inline constexpr const char* kNoReadBuffer = "Unable to allocate memory for the temporary buffer.";
inline constexpr const char* kNoCellTable = "Unable to allocate memory for the index structure";
inline constexpr const char* kShortOffsets = "Error reading the index pointers from the dictionary file";
inline constexpr const char* kShortSizes = "Error reading the index sizes from the dictionary file";
inline constexpr const char* kShortBreaks = "Error reading the index break data from the dictionary file";
inline constexpr const char* kOpenSmallWords = "Can not open the small word dictionary file.";
inline constexpr const char* kSmallWordsTooLarge = "Small Word dictionary too large.";
inline constexpr const char* kNoSmallWordMemory = "Unable to allocate memory for the small word dictionary.";
inline constexpr const char* kShortSmallWords = "Error reading the small word dictionary file";
inline constexpr const char* kNoBlockBuffer = "Unable to allocate memory for the local buffer.";
inline constexpr const char* kSeekData = "Error positioning in the main dictionary file";
inline constexpr const char* kShortBlock = "Error reading the main dictionary";
inline constexpr const char* kEmsAllocation = "EMS allocation error";
inline constexpr const char* kEmsWrite = "Error writing to the EMS memory.";
// Not reported to the caller: kept as the engine's last message when a
// block in expanded memory cannot be mapped during a check.
inline constexpr const char* kEmsMap = "Error Mapping the EMS memory.";

}  // namespace spell::message
