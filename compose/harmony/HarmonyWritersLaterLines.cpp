// Later harmony types that play a line: "Dissonant Arpegio", "Melodious" and "Cha Cha Cha".

#include "compose/chords/ScaleWeights.h"
#include "compose/drums/DrumsMain.h"
#include "compose/harmony/HarmonyWritersLater.h"
#include "compose/shared/HarmonyFrame.h"
#include "music/common/Chance.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kVelocity = 64;
constexpr int kGroup = 4;
constexpr int kMovesBeforeReturn = 4;
constexpr int kFoldBelow = 36;

// The middle of the melody's range; style files may hold any numbers there.
int MelodyMiddle() {
    const PartParams& melody = CurrentStyle.partParams[kPartMelody];
    int64_t middle = (int64_t{melody.highestNote} + melody.lowestNote) / 2;
    return static_cast<int>(std::clamp<int64_t>(middle, 0, 127));
}

// The next scale tone below, within an octave; a chord whose scale has none there moves a semitone.
// Low notes fold up into the octave above 36.
int NextScaleToneBelow(int pitch, const ScaleString& scale) {
    int next = pitch - 1;
    for (int down = 1; down <= 12; ++down)
        if (scale.IsScaleTone(pitch - down)) {
            next = pitch - down;
            break;
        }
    return next <= kFoldBelow ? 48 - (kFoldBelow - next) % 12 : next;
}

using enum ChordToneName;

// "Melodious" before a change of section, and in triplet eighths: a tone a step.
constexpr ChordToneStep kMelodiousClosing[8] = {
    {kNone, 0}, {kThird, 0}, {kFifth, 0}, {kSeventh, 0}, {kNone, 0}, {kFifth, 0}, {kNone, 0}, {kNone, 0},
};
constexpr ChordToneStep kMelodiousTriplets[12] = {
    {kFifth, 0}, {kNone, 0}, {kNone, 0},    {kRoot, 0}, {kNone, 0}, {kThird, 0},
    {kNone, 0},  {kNone, 0}, {kSeventh, 0}, {kNone, 0}, {kNone, 0}, {kFifth, -2},
};

// "Melodious": the tone at a running position, 0 for silence.
int MelodiousTone(int position, char letter, bool beforeChange, const HarmonyTones& t) {
    if (beforeChange)
        return t.Of(kMelodiousClosing[position % 8]);
    bool sectionA = letter == 'A';
    switch (sectionA ? position % 16 : position % 8) {
    case 0:
        return sectionA ? (OneIn(2) ? t.Fifth() : t.Third()) : t.Fifth();
    case 2:
        return t.Root();
    case 3:
        return t.Third();
    case 5:
        return t.Seventh();
    case 7:
        return OneIn(2) ? t.Fifth(-2) : t.Third();
    default:
        return 0;
    }
}

int MelodiousTripletTone(int position, const HarmonyTones& t) {
    return t.Of(kMelodiousTriplets[position % 12]);
}

// "Cha Cha Cha": the pair of each eighth of the usual figure; an eighth without one rests.
constexpr ChordToneStep kChaChaPairs[16][2] = {
    {{kRoot, 12}, {kRoot, 0}},        {{kNone, 0}, {kNone, 0}},         {{kRoot, 12}, {kRoot, 0}},
    {{kSeventh, 0}, {kSeventh, -12}}, {{kNone, 0}, {kNone, 0}},         {{kFifth, 2}, {kFifth, -10}},
    {{kNone, 0}, {kNone, 0}},         {{kFifth, 0}, {kFifth, -12}},     {{kNone, 0}, {kNone, 0}},
    {{kRoot, 12}, {kRoot, 0}},        {{kRoot, 14}, {kRoot, 2}},        {{kFifth, 0}, {kFifth, -12}},
    {{kSeventh, 0}, {kSeventh, -12}}, {{kSeventh, 0}, {kSeventh, -12}}, {{kFifth, 0}, {kFifth, -12}},
    {{kNone, 0}, {kNone, 0}},
};

void ChaChaPair(HarmonyPen& pen, int64_t tick, int k, const HarmonyTones& t) {
    const auto& pair = kChaChaPairs[k];
    if (pair[0].tone != kNone)
        pen.Chord(tick, {t.Of(pair[0]), t.Of(pair[1])}, kVelocity, 15);
}

} // namespace

void WriteDissonantArpeggio(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    int middle = MelodyMiddle();
    int anchor = middle;
    int moves = 0;
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        if (moves >= kMovesBeforeReturn) {
            anchor = middle;
            moves = 0;
        }
        ScaleString scale;
        GetScaleString(c.tones.code, scale);
        int pitch = anchor;
        ForEachStep(c, triplet ? 32 : 48, [&](int j, int64_t tick) {
            if (j % kGroup == 0)
                pitch = anchor;
            pitch = NextScaleToneBelow(pitch, scale);
            // Each group sets out a step lower than the one before.
            if (j % kGroup == 1) {
                anchor = pitch;
                ++moves;
            }
            pen.Note(tick, pitch, kVelocity, triplet ? 16 : 47);
        });
    });
}

void WriteMelodious(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    int bars = Workspace.barSections.Count();
    int position = 0;
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        char letter = ChordSectionLetter(c.index);
        bool beforeChange = NextBarChangesSection(c.index);
        bool newSection = letter != 'A' && letter != ChordSectionLetter(c.index - 1);
        if (c.index >= bars || newSection || beforeChange)
            position = 0;
        HarmonyTones t(c.tones);
        ForEachStep(c, triplet ? 32 : 48, [&](int, int64_t tick) {
            int n = position++;
            int pitch = triplet ? MelodiousTripletTone(n, t) : MelodiousTone(n, letter, beforeChange, t);
            pen.Note(tick, pitch, kVelocity, triplet ? 20 : 36);
        });
    });
}

void WriteChaChaCha(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        bool stabs = OneIn(6);
        ForEachStep(c, 48, [&](int j, int64_t tick) {
            int k = j % 16;
            if (!stabs)
                ChaChaPair(pen, tick, k, t);
            else if (k >= 2 && k <= 4)
                pen.Chord(tick, {t.Fifth(12), t.Root(26)}, 84, 15);
        });
    });
    // The straight eighths swing onto the triplet grid of each beat.
    if (IsTripletPlay()) {
        track.DropEmptyNotes();
        track.PlaceNotesInWindowsSimple(96);
    }
}

} // namespace zep
