// Assimp 5.2.5's COLLADA importer loses what it has read of some damaged files (a few KB a
// load): a leak inside the library, which the engine cannot free. Debian's library keeps no
// symbols for its internals and no frame pointers, so the report's stacks end in the library
// itself and name no function: its leaks are left out by the library's name. The engine's own
// allocations under the library are its file records, which the library opens and closes.
#pragma once

extern "C" const char* __lsan_default_suppressions() { return "leak:libassimp.so\n"; }
