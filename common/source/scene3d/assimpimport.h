// Model files through Assimp, imported in a process of their own: a damaged file may crash the
// library, overflow its stack or take memory and time without bound, and only that process pays.
#pragma once

#include <cstdint>
#include <string>

struct aiScene;

namespace zyr {

// The text from the last "." of the file name, lower-cased; empty without a ".". The load
// chooses its reader by it.
std::string LowerExtension(const char* fileName);

// The file's scene as Assimp imports it with the load's settings, flat or with the node tree;
// null, with why in failure, when the import failed or its process ended otherwise. A file
// that no reader of its extension claims is refused. Released with aiReleaseImport.
const aiScene* ImportModelScene(const char* fileName, bool withChildren, std::string& failure);

// The scene as the import process sent it, read here; null, with why in failure, when it is
// damaged.
const aiScene* ReadImportedScene(const std::string& blob, std::string& failure);

// Tests set small limits for every import; zeros restore those that grow with the file.
void SetModelImportLimits(uint64_t memoryBytes, uint32_t milliseconds);

}  // namespace zyr
