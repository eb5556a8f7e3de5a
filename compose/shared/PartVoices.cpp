/*
 * Turns a part's voice code into the bank select and program change that open its track.
 * SetBankProgram asks ResolveVoiceBank, which first lets ResolveVoice replace a group by one
 * program and then picks the bank for the current output type. A group is drawn anew on each call,
 * so a caller that needs the same sound twice has to keep the first result.
 */
#include "compose/shared/PartTrack.h"
#include "convert/OutputType.h"
#include "music/common/Messages.h"
#include "music/common/Random.h"

#include <array>
#include <span>

namespace zep {

namespace {

constexpr int kVoiceErrorMessage = 1089;
constexpr int kGroupsWithMembers = 9;

constexpr int kPianoGroup[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr int kGuitarGroup[] = {24, 25, 26, 27, 46};
constexpr int kPianoGuitarGroup[] = {0, 1, 2, 11, 4, 5, 6, 7, 24, 25, 26, 27, 30, 29};
constexpr int kWindGroup[] = {65, 22, 53, 21, 61, 62, 63, 71, 79, 56};
constexpr int kMelodyLineGroup[] = {65, 22, 53, 21, 61, 62,  63, 71, 79, 56,
                                    53, 68, 78, 80, 81, 100, 75, 90, 82};
constexpr int kHardSoundGroup[] = {8, 10, 11, 12, 15, 46, 98, 107, 108, 114};
constexpr int kSoftSoundGroup[] = {49, 52, 54, 89, 91, 94, 97, 102};
constexpr int kElectricGroup[] = {80, 21, 85, 87, 90, 100};
constexpr int kAcousticGroup[] = {0, 24, 48, 56, 65, 75, 71, 22, 53};

// Voices 136 onwards; the later groups have no members and play program 0.
constexpr std::array<std::span<const int>, kGroupsWithMembers> kVoiceGroups{
    kPianoGroup,     kGuitarGroup,    kPianoGuitarGroup, kWindGroup,     kMelodyLineGroup,
    kHardSoundGroup, kSoftSoundGroup, kElectricGroup,    kAcousticGroup,
};

// One row per extra voice. The gm column serves each output type that is neither XG nor GS, not
// just one of them.
struct ExtraVoice {
    int voice;
    VoiceBank xg;
    VoiceBank gs;
    VoiceBank gm;
};

// The extra voices with a sound in each dialect; 129, 134 and 135 have none.
constexpr ExtraVoice kExtraVoices[] = {
    {128, {64, 0, 48}, {1, 0, 123}, {0, -1, 53}},    {130, {0, 99, 112}, {11, 0, 112}, {0, -1, 112}},
    {131, {0, 98, 112}, {10, 0, 112}, {0, -1, 112}}, {132, {0, 96, 110}, {8, 0, 110}, {0, -1, 40}},
    {133, {0, -1, 90}, {8, 0, 109}, {0, -1, 90}},
};

} // namespace

int ResolveVoice(int voice, int /*channel*/) {
    if (voice < kFirstVoiceGroup || voice > kLastVoiceGroup)
        return voice;
    // Voice 138 gives index 2, the piano and guitar group. Voice 145 gives 9, which lies past the
    // end of the table, so the test has to come before the lookup.
    int group = voice - kFirstVoiceGroup;
    if (group >= kGroupsWithMembers)
        return 0;
    std::span<const int> members = kVoiceGroups[static_cast<size_t>(group)];
    return members[static_cast<size_t>(RandomBetween(0, static_cast<int>(members.size()) - 1))];
}

std::optional<VoiceBank> ResolveVoiceBank(int voice, int channel) {
    voice = ResolveVoice(voice, channel);
    const int type = OutputType.load();
    // A plain program stays in bank 0 and only the LSB depends on the dialect: voice 24 becomes
    // {0, 0, 24} for XG and GS and {0, -1, 24} otherwise.
    if (voice >= 0 && voice < kFirstExtraVoice)
        return VoiceBank{0, type == kOutputSmfXg || type == kOutputSmfGs ? 0 : -1, voice};
    for (const ExtraVoice& extra : kExtraVoices)
        if (extra.voice == voice)
            return type == kOutputSmfXg ? extra.xg : type == kOutputSmfGs ? extra.gs : extra.gm;
    // Negative codes, 129, 134, 135 and codes above 151 end here; groups never do, since they are
    // programs by now.
    return std::nullopt;
}

void SetBankProgram(MidiTrackData& track, int channel, int voice) {
    // A group must become a program before it is written, whoever passes it.
    const std::optional<VoiceBank> bank = ResolveVoiceBank(voice, channel);
    if (!bank) {
        ShowNumberedError(kVoiceErrorMessage);
        return;
    }
    if (bank->lsb < 0)
        track.AppendBankMsbProgram(channel, bank->msb, bank->program);
    else
        track.AppendBankProgram(channel, bank->msb, bank->lsb, bank->program);
}

} // namespace zep
