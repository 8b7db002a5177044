/*
 * Runs the audio tests inside a temporary folder: it writes an OpenAL Soft configuration there,
 * points the library at it through the environment, runs the tests and deletes the folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/audio/WaveRecording.h"

// Every sound device the tests open is OpenAL's wave writer, recording into one file per process.
int main(int argc, char** argv) {
    // The process id in the name keeps parallel test processes out of each other's recording.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("skirmish-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::WaveRecording::File = folder / "output.wav";
    const std::filesystem::path config = folder / "alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = "
                             "22050\ndither = false\n"
                          << "[wave]\nfile = " << engine::WaveRecording::File.string() << "\n";
    // Set before any test runs, because OpenAL Soft reads its configuration early on.
    setenv("ALSOFT_CONF", config.c_str(), 1);
    setenv("ALSOFT_LOGLEVEL", "0", 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(folder);
    return result;
}
