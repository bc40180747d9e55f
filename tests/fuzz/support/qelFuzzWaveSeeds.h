#pragma once

// Seeds for the readers of audio files: RIFF/WAVE in every sample format, Wave64, and
// encoded ".ewav" impulses written by the program's own writer.

#include <string>
#include <vector>

std::vector<std::string> qelFuzzWaveSeeds();
