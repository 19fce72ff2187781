// libvorbisfile 1.3.7 loses the list of serial numbers it gathered when a stream's headers fail
// to read (8 bytes a file): a leak inside the library, which the engine cannot free. Targets that
// open Ogg Vorbis streams leave it out of the leak report.
#pragma once

extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\n"; }
