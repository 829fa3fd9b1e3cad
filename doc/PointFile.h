// Point files without a window: read and write the two point lists of a file by path or in memory.
// These go through CTavrelDoc, so there is one reader and one writer of the format.
#pragma once

#include "engine/MoistAirProperties.h"
#include "platform/core/CDocument.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// The two lists of a point file, oldest point first. Loaded points hold NOT_COMPUTED in the 21
/// values a file does not store.
struct PointFileContents {
    std::vector<MoistAirProperties> siPoints;
    std::vector<MoistAirProperties> englishPoints;
};

/// Reads the file at path. Returns DocError::None, or the error (OpenFailed, AccessDenied,
/// BadFormat, OutOfMemory) with contents left empty. An empty file gives two empty lists.
DocError ReadPointFile(const std::string& path, PointFileContents& contents);

/// Writes the lists to path safely (temporary file in the same folder, renamed over the target
/// when complete). Returns DocError::None, or the error with any existing file left as it was.
DocError WritePointFile(const std::string& path, const PointFileContents& contents);

/// The bytes of a point file holding the lists.
std::vector<std::uint8_t> PointFileBytes(const PointFileContents& contents);

/// Reads point-file bytes held in memory, with the same rules as ReadPointFile.
DocError ParsePointFileBytes(std::span<const std::uint8_t> bytes, PointFileContents& contents);
