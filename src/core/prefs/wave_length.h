// How long a wave file plays, from its header: the sounds dialog shows its play button pressed
// for that long, since playing never waits for the sound to end.
#pragma once

#include <optional>
#include <string>

namespace trovel {

// The playing time of a RIFF wave file in milliseconds: the size of its "data" chunk (no more
// than the file holds) over the byte rate of its "fmt " chunk. Nothing for a file that cannot
// be read or is not such a file.
std::optional<long long> WaveMilliseconds(const std::string& file);

}  // namespace trovel
