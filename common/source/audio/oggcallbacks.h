// The decoder callbacks that read an Ogg Vorbis stream through an open cFile, shared by the
// sounds decoded whole and the streamed music.
#pragma once

#include <vorbis/vorbisfile.h>

namespace zyr {

class cFile;

// The data source of every callback is the cFile; closing closes the file.
extern const ov_callbacks oggFileCallbacks;

// ov_read into buffer until length bytes are filled or a call gives 0 or less; returns the
// bytes filled and that last call's result in lastResult (1 when the length was reached).
int DecodeOGG(OggVorbis_File* decoder, char* buffer, int length, long& lastResult);

}  // namespace zyr
