// Assimp's file access through the engine's cFile, so that models and their companion files are
// found by the engine's path rules.
#pragma once

struct aiFileIO;

namespace zyr {

// The procedures for aiImportFileExWithProperties; one table serves every import.
aiFileIO* GetAssimpFileIO();

}  // namespace zyr
