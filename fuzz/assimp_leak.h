// Assimp 5.2.5's COLLADA importer loses nodes it has read when a damaged file makes it give up:
// a leak inside the library, which the engine cannot free. The model target leaves it out of the
// leak report, so that the report shows only the engine's own.
#pragma once

extern "C" const char* __lsan_default_suppressions() { return "leak:Assimp::ColladaParser::\n"; }
