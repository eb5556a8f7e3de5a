#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zep {

inline constexpr int kLengthBufferSize = 128;
// Lengths in ticks of a prepared rhythm; only the start of it is filled.
using LengthBuffer = std::array<int32_t, kLengthBufferSize>;

// What the note-length generators carry from note to note, chord to chord and tune to tune.
struct RhythmState {
    // "Short Long": the chord's prepared rhythm and the next entry to read.
    LengthBuffer shortLong{};
    int32_t shortLongIndex = 0;
    // "Mixed": the prepared rhythm, the next entry and the chord length it was made for.
    LengthBuffer mixed{};
    int32_t mixedIndex = 0;
    int32_t mixedChordLength = 0;
    // "Slow Fractuation": the character 0..5 of the current cycle.
    int32_t slowStyle = 0;
    // Notes made so far in a triplet group (0: none open).
    int32_t tripletCount = 0;
    // A sixteenth under an all-triplet feel waits for its partner.
    bool pendingSixteenth = false;
    // "Short Long" lets a chord's melody run into the next chord; the next one gives the time back.
    bool anticipation = false;
};

inline constexpr int kNoiseTableSize = 501;

// What the pitch algorithms carry between notes.
struct PitchState {
    // "Directional": +1 up, -1 down.
    int32_t direction = 1;
    // "Fractuation": the pink-noise table, -10..10 per entry (-20 where the noise overshoots). An
    // entry is worked out from the drawn phases when it is first read (see NoiseAt).
    std::array<int32_t, kNoiseTableSize> noise{};
    std::array<bool, kNoiseTableSize> noiseKnown{};
    std::array<double, kNoiseTableSize> phaseCos{};
    std::array<double, kNoiseTableSize> phaseSin{};
    int32_t noiseIndex = 0;
    // "Jump Filter".
    int32_t jumpCount = 0;
    bool offScale = false;
    bool pendingResolution = false;
    int32_t jumpDirection = 1;
    // "Melody Table".
    int32_t tableDirection = 1;
    int32_t tableStartOffset = 0;
    bool lastWasChordTone = false;
    int32_t tablePosition = 0;
};

// What the melody generator carries from note to note across sections, parts and tunes.
struct VoiceState {
    // The last note length / 24.
    int32_t previousUnit = 0;
    int32_t previousNote = 0;
    int32_t noteBeforePrevious = 0;
    // The second voice: its last note and how many melody rests it has held it over.
    int32_t secondVoiceNote = 0;
    int32_t secondVoiceRests = 0;
};

inline constexpr int kMemoryChords = 256;
inline constexpr int kMemoryNotes = 256;

// The lengths and intervals of a section's notes so far, so that a later chord of the same length
// can repeat them. Scratch of one section melody; kept here so that it is allocated once.
class SectionMemory {
public:
    SectionMemory();
    void Clear();
    // Remembers note k of chord j (beyond the memory: forgotten).
    void Remember(int chord, int note, int32_t length, int32_t interval);
    // The first earlier chord of this length, or -1.
    int EarlierChordOfLength(int chord, int32_t length) const;
    void SetChordLength(int chord, int32_t length);
    // 0 for a note that was never remembered.
    int32_t Length(int chord, int note) const;
    int32_t Interval(int chord, int note) const;

private:
    std::vector<int32_t> lengths_;
    std::vector<int32_t> intervals_;
    std::array<int32_t, kMemoryChords> chordLengths_{};
    std::array<int32_t, kMemoryChords> noteCounts_{};
    int32_t chordCount_ = 0;
};

// Every value of the composer that lives longer than one call. Production keeps one for the whole
// run (ComposerRunState); a test makes a fresh one, so that a seeded tune comes out the same.
struct ComposerState {
    RhythmState rhythm;
    PitchState pitch;
    VoiceState voice;
    SectionMemory memory;
};

extern ComposerState ComposerRunState;

} // namespace zep
