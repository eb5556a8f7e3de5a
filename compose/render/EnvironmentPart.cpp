/*
 * Lays one sound effect along the tune's chords, with the voice number choosing the writer. Each
 * writer calls TakeLeadIn before its first note, since that both reads the lead-in out of the
 * set-up events and moves them to tick 0. Notes are then placed through a HarmonyPen at ticks
 * counted from the start of the track, so positions taken from a chord have the lead-in added
 * back.
 */
#include "compose/render/EnvironmentPart.h"

#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/HarmonyFrame.h"
#include "music/common/Messages.h"
#include "music/common/Random.h"
#include "style/StyleData.h"
#include "style/TuneTicks.h"

#include <cstdint>

namespace zep {

namespace {

constexpr int kUndefinedMessage = 0;
constexpr int kWaveTicks = kBarTicks;
constexpr int kClosingPitch = 72;
constexpr int kClosingDuration = 383;
constexpr int kClapTicks = kQuarterTicks;
constexpr int kShortChord = kBarTicks / 2;
constexpr int kReleaseGap = 8;

// Sets every delta of the track to 0 and returns their sum.
int64_t TakeLeadIn(MidiTrackData& track) {
    int64_t sum = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        sum += track.Event(i).delta;
        track.Event(i).delta = 0;
    }
    return sum;
}

int64_t TuneTicks() {
    int64_t ticks = 0;
    for (const ChordTones& chord : Workspace.ChordList)
        ticks += chord.length;
    return ticks;
}

} // namespace

void WriteEnvironmentPattern(MidiTrackData& track, int voice) {
    void (*writer)(int, MidiTrackData&) = nullptr;
    switch (voice) {
    case kVoiceApplause:
        writer = WriteApplause;
        break;
    case kVoiceSeashore:
        writer = WriteSeashore;
        break;
    case kVoiceBirdTweet:
        writer = WriteBirdTweet;
        break;
    default:
        ShowNumberedError(kUndefinedMessage);
        return;
    }
    // Without chords no writer runs, and the set-up events keep their lead-in.
    if (!Workspace.ChordList.empty())
        writer(kPartEnvironment, track);
}

void WriteApplause(int channel, MidiTrackData& track) {
    int64_t leadIn = TakeLeadIn(track);
    HarmonyPen pen(channel, track);
    ForEachHarmonyChord([&](const HarmonyChord& chord) {
        // A root below 12 is replaced by 60, which puts the claps at 71 and 72.
        int c = chord.tones.root >= 12 ? chord.tones.root : 60;
        // In a tune of one chord this branch wins, so there is no closing clap.
        if (chord.index == 0) {
            pen.Note(0, c + 11, 34, kClapTicks);
            pen.Note(kClapTicks, c + 12, 74, 472);
        } else if (chord.last) {
            pen.Note(leadIn + chord.start + kClapTicks, c + 12, 74, chord.length - kReleaseGap);
        }
    });
}

void WriteSeashore(int channel, MidiTrackData& track) {
    int64_t leadIn = TakeLeadIn(track);
    HarmonyPen pen(channel, track);
    // Wave time written less tune time passed; a wave is due while it is not ahead.
    int64_t balance = -leadIn;
    int64_t waves = 0;
    ForEachHarmonyChord([&](const HarmonyChord& chord) {
        // With no lead-in and chords of 192 ticks, the balance goes 0, 192, 0, so every second
        // chord gets a wave.
        if (balance <= 0) {
            int velocity = RandomBetween(1, 2) == 1 ? 0 : 64;
            // The position comes from the number of waves, not from the chord, which keeps them
            // 384 ticks apart. Silent waves count too.
            pen.Note(waves * kWaveTicks, chord.tones.root + 12, velocity, kClosingDuration);
            ++waves;
            balance += kWaveTicks;
        }
        balance -= chord.length;
    });
    for (int k = 0; k < 2; ++k)
        pen.Note((waves + k) * kWaveTicks, kClosingPitch, 64, kClosingDuration);
}

void WriteBirdTweet(int channel, MidiTrackData& track) {
    int64_t leadIn = TakeLeadIn(track);
    HarmonyPen pen(channel, track);
    ForEachHarmonyChord([&](const HarmonyChord& chord) {
        int root = chord.tones.root;
        int duration = chord.length - kReleaseGap;
        if (chord.index == 0) {
            pen.Note(0, root - 12, 54, duration);
            return;
        }
        if (RandomBetween(1, 2) != 1)
            return;
        // A second draw leaves chords of half a bar or less one chance in four, against one in two
        // for longer ones.
        if (chord.length <= kShortChord && RandomBetween(1, 2) != 1)
            return;
        pen.Note(leadIn + chord.start, root - 12 * RandomBetween(1, 2), 64, duration);
    });
    // Falls on the tick where the last chord ends.
    pen.Note(leadIn + TuneTicks(), kClosingPitch, 64, kClosingDuration);
}

} // namespace zep
