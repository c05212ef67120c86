#pragma once
#include "engine/platform/file_system.h"

namespace Dovra::SaveLoadManager {

// The save layer goes through the engine's file-system seam; these are its
// names for it.

/// A file operation of the save layer failed; what() names the file and the reason.
using SaveFileError = engine::FileError;
/// The file to read does not exist: the one failure that is not a fault.
using SaveFileMissing = engine::FileMissing;
using FileSystem = engine::FileSystem;
using PosixFileSystem = engine::PosixFileSystem;

/// The process's files: the disk, or memory for the in-memory data folder.
inline FileSystem& RealFileSystem() {
    return engine::Files();
}

}  // namespace Dovra::SaveLoadManager
