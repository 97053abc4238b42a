// soundgen: synthesizes the game's sounds into compact Ogg Vorbis files, deterministically.
//   soundgen OUT_DIR   writes music1..music5.ogg (30 s or more each), click.ogg, win.ogg,
//   clap1..3.ogg

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "tools/soundgen/OggVorbis.h"

namespace {

// Shared by the synthesis and the encoder; if the two differed, pitch and length would shift.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// Writes mono samples in [-1, 1] as Ogg Vorbis at the given quality (-0.1 to 1).
engine::Result<void> WriteOgg(const std::string& file, const Samples& samples, float quality) {
    engine::Result<std::string> bytes = soundgen::EncodeOggVorbis(samples, kRate, quality);
    if (!bytes) return engine::Fail(file + ": " + bytes.error());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << *bytes;
    if (!out) return engine::Fail(file + ": cannot be written");
    return engine::Done();
}

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 and 57 gives 220.
double NoteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Adds a soft plucked tone: a sine with a little second harmonic, quick attack, gentle decay.
void Tone(Samples& s, double start, double seconds, double hz, double gain, double decay = 3.0) {
    auto first = size_t(start * kRate);
    auto count = size_t(seconds * kRate);
    // Adds to what is already there, so tones can overlap, and stops at the end of the buffer.
    for (size_t i = 0; i < count && first + i < s.size(); ++i) {
        double t = double(i) / kRate;
        // Rises over 10 ms, decays exponentially and fades out over the last 30 ms; an abrupt
        // start or end would be heard as a click.
        double env =
            std::min(1.0, t / 0.01) * std::exp(-decay * t) * std::min(1.0, (seconds - t) / 0.03);
        double v = std::sin(2 * kPi * hz * t) + 0.25 * std::sin(4 * kPi * hz * t);
        s[first + i] += float(gain * env * v);
    }
}

// Adds a decaying burst of noise. It advances the caller's generator, so changing the number or
// order of calls changes every random choice after it.
void Noise(Samples& s, double start, double seconds, double gain, std::mt19937& rng, double decay) {
    std::uniform_real_distribution<float> white(-1, 1);
    auto first = size_t(start * kRate);
    float last = 0;
    for (size_t i = 0; i < size_t(seconds * kRate) && first + i < s.size(); ++i) {
        double t = double(i) / kRate;
        float w = white(rng);
        // The difference between neighbouring samples weakens the low frequencies.
        float high = w - last;  // a little brighter than white
        last = w;
        s[first + i] += float(gain * std::exp(-decay * t)) * high;
    }
}

void Normalise(Samples& s, float peak) {
    float most = 0;
    for (float v : s) most = std::max(most, std::fabs(v));
    if (most > 0)
        for (float& v : s) v *= peak / most;
}

// A calm looping tune: a four-chord progression with bass, chords and a pentatonic melody.
Samples Music(int track) {
    // Seeded by track, so each tune has its own melody and comes out the same on every run.
    // `track` indexes the tables below and must be 0 to 4.
    std::mt19937 rng(unsigned(1000 + track));
    const int keys[] = {60, 62, 57, 65, 55};          // C, D, A, F, G
    const double tempos[] = {96, 108, 88, 116, 100};  // beats a minute
    const int progressions[][4] = {
        {0, 5, 3, 4}, {0, 3, 4, 3}, {0, 4, 5, 3}, {0, 5, 1, 4}, {0, 3, 0, 4}};
    const int major[] = {0, 2, 4, 5, 7, 9, 11};
    const int pentatonic[] = {0, 2, 4, 7, 9, 12, 14, 16};
    int key = keys[track], beatsPerBar = 4;
    double beat = 60.0 / tempos[track];
    // At 96 beats a minute a bar lasts 2.5 s: 32 / 2.5 = 12.8 bars, or 3.2 phrases, rounded up to
    // 4 phrases, which is 16 bars or 40 s.
    int bars = int(std::ceil(32.0 / (beat * beatsPerBar) / 4)) * 4;  // at least 32 s, whole phrases
    double length = bars * beatsPerBar * beat;
    // The spare second takes the tail of the last melody note, which may run past the final bar.
    // It is cut off again below, so the length is a whole number of bars.
    Samples s(size_t((length + 1.0) * kRate), 0.0f);
    int melody = 2;
    std::uniform_int_distribution<int> step(-2, 2), chance(0, 9);
    for (int bar = 0; bar < bars; ++bar) {
        int degree = progressions[track][bar % 4];
        int root = key + major[degree];
        double barStart = bar * beatsPerBar * beat;
        Tone(s, barStart, beatsPerBar * beat, NoteHz(root - 12), 0.30, 1.2);
        for (int b = 0; b < beatsPerBar; ++b)
            for (int third : {0, 2, 4}) {
                // Stacks every other scale step and moves up an octave on passing the seventh:
                // degree 5 with third 4 gives step 9, so major[2] + 12 = 16.
                int note = key + major[(degree + third) % 7] + ((degree + third) >= 7 ? 12 : 0);
                Tone(s, barStart + b * beat, beat * 0.9, NoteHz(note), 0.06, 4.0);
            }
        for (int e = 0; e < beatsPerBar * 2; ++e) {
            // Three times in ten the half beat stays empty, without the noise tick either.
            if (chance(rng) < 3) continue;  // rests keep it airy
            // The melody wanders at most two steps at a time and carries on from bar to bar;
            // clamping keeps it within the eight pentatonic entries.
            melody = std::clamp(melody + step(rng), 0, 7);
            Tone(s, barStart + e * beat / 2, beat * 0.6, NoteHz(key + 12 + pentatonic[melody]),
                 0.16, 5.0);
            if (e % 2 == 1) Noise(s, barStart + e * beat / 2, 0.05, 0.05, rng, 60);
        }
    }
    s.resize(size_t(length * kRate));
    Normalise(s, 0.6f);
    return s;
}

// Two high tones that die away within 60 ms; the higher one is quieter and fades faster.
Samples Click() {
    Samples s(size_t(0.06 * kRate), 0.0f);
    Tone(s, 0, 0.06, 1400, 0.6, 60);
    Tone(s, 0, 0.06, 2100, 0.3, 80);
    Normalise(s, 0.7f);
    return s;
}

Samples Win() {
    Samples s(size_t(1.4 * kRate), 0.0f);
    const int notes[] = {72, 76, 79, 84};
    // Each note starts 0.11 s after the one before and is shorter by as much, so all four end
    // together at 1.2 s.
    for (int i = 0; i < 4; ++i) Tone(s, i * 0.11, 1.2 - i * 0.11, NoteHz(notes[i]), 0.5, 2.5);
    Tone(s, 0.44, 0.9, NoteHz(88), 0.25, 3.0);
    Normalise(s, 0.8f);
    return s;
}

Samples Clap(int variant) {
    std::mt19937 rng(unsigned(500 + variant));
    Samples s(size_t(1.2 * kRate), 0.0f);
    std::uniform_real_distribution<double> jitter(0, 0.06);
    int claps = 5 + variant * 2;  // a small crowd, a bigger one, the biggest
    for (int c = 0; c < claps; ++c)
        for (double t = 0; t < 0.9; t += 0.16 + jitter(rng))
            Noise(s, t + jitter(rng), 0.12, 0.4, rng, 45);
    Normalise(s, 0.7f);
    return s;
}

}  // namespace

// All sounds are synthesized before the first is written. A failed write stops the run with 1 and
// leaves the files written so far in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soundgen OUT_DIR\n";
        return 2;
    }
    std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    struct Out {
        std::string name;
        Samples samples;
        float quality;
    };
    std::vector<Out> outs;
    // Tracks count from 0 but file names from 1, so Music(0) becomes music1.
    for (int t = 0; t < 5; ++t) outs.push_back({"music" + std::to_string(t + 1), Music(t), 0.0f});
    outs.push_back({"click", Click(), 0.3f});
    outs.push_back({"win", Win(), 0.3f});
    for (int c = 1; c <= 3; ++c) outs.push_back({"clap" + std::to_string(c), Clap(c), 0.2f});
    for (const auto& o : outs) {
        std::string file = dir + "/" + o.name + ".ogg";
        if (engine::Result<void> written = WriteOgg(file, o.samples, o.quality); !written) {
            std::cerr << written.error() << "\n";
            return 1;
        }
        std::printf("%s: %.1f s\n", file.c_str(), double(o.samples.size()) / kRate);
    }
    return 0;
}
