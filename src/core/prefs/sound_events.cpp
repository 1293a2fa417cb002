/*
 * Turns event numbers and wave names into files and hands them to the host to play. playEvent
 * checks the number and passes the stored name to playWave, which checks the sound switch and
 * plays what resolve finds; eventFile makes the same checks but returns the file. SoundPlayer
 * holds references, so later changes to the settings take effect at once and both objects must
 * outlive it. EnsureDefaultWaves synthesizes the two stock waves.
 */
#include "core/prefs/sound_events.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/platform/file_io.h"
#include "core/platform/host.h"

namespace trovel {

void SoundPlayer::playWave(const std::string& wave) const
{
    if (!settings_.SoundVis || wave == "not") return;
    const std::string file = resolve(wave);
    if (!file.empty()) host().playSound(file);
}

void SoundPlayer::playEvent(int n) const
{
    if (n < 0 || n >= kSoundEventCount) return;
    playWave(settings_.SoundWaves[static_cast<std::size_t>(n)]);
}

std::string SoundPlayer::eventFile(int n) const
{
    if (!settings_.SoundVis || n < 0 || n >= kSoundEventCount) return {};
    return resolve(settings_.SoundWaves[static_cast<std::size_t>(n)]);
}

std::string SoundPlayer::resolve(const std::string& wave) const
{
    if (wave.empty() || wave == "not") return {};
    if (wave.front() == '/') return IsRegularFile(wave) ? wave : std::string();
    // WindowsDir wins when both folders hold the name. Folder and name are joined without a
    // separator, so both folders must end in "/".
    for (const std::string& dir : {paths_.WindowsDir, paths_.ProgramDir}) {
        if (dir.empty()) continue;
        std::string candidate = dir + wave;
        if (IsRegularFile(candidate)) return candidate;
    }
    return {};
}

namespace {

// A short 16-bit mono PCM wave of the given notes (frequency, start and length in seconds),
// each fading out.
std::string MakeWave(const std::vector<std::array<double, 3>>& notes, double seconds)
{
    constexpr int rate = 22050;
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<double> mix(frames, 0.0);
    for (const auto& [freq, start, len] : notes) {
        const auto from = static_cast<std::size_t>(start * rate);
        const auto count = static_cast<std::size_t>(len * rate);
        for (std::size_t i = 0; i < count && from + i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            // The exponential falls to about 0.018 at the note's end, and the second factor ramps
            // up over the first 5 ms, so the note starts without a click.
            const double env = std::exp(-4.0 * t / len) * std::min(1.0, t * 200.0);
            // At a quarter of full scale each, three overlapping notes reach at most 0.75 and do
            // not clip.
            mix[from + i] += 0.25 * env * std::sin(2.0 * M_PI * freq * t);
        }
    }
    std::string out;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<std::uint32_t>(frames * 2);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 13230 frames make 26460 data bytes and a
    // size of 26496.
    put32(36 + dataBytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(dataBytes);
    for (double v : mix) {
        const double c = std::max(-1.0, std::min(1.0, v));
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(c * 32767.0)));
    }
    return out;
}

}  // namespace

void EnsureDefaultWaves(const Paths& paths)
{
    const std::string& WindowsDir = paths.WindowsDir;
    if (WindowsDir.empty()) return;
    const std::string chord = WindowsDir + "chord.wav";
    // A file already there is kept, whatever it holds.
    if (!std::filesystem::exists(chord))
        WriteFileAtomic(chord, MakeWave({{523.25, 0, 0.6}, {659.25, 0, 0.6}, {783.99, 0, 0.6}}, 0.6));
    const std::string tada = WindowsDir + "tada.wav";
    if (!std::filesystem::exists(tada))
        WriteFileAtomic(tada, MakeWave({{523.25, 0, 0.18}, {783.99, 0.16, 0.7}, {1046.5, 0.16, 0.7}}, 0.9));
}

}  // namespace trovel
