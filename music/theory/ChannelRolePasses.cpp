// The rule passes that turn the channel statistics into roles; each pass sees the roles of the ones
// before it, and channels are always visited from 0 to 15.
#include "music/theory/ChannelRoleAnalyzer.h"

#include "music/midi/MidiEvent.h"

namespace zep {

// The order matters: the bass, melody and chord searches step aside when an earlier pass has
// already raised their counter, so they only fill gaps. EnsureMelody comes last because it takes
// its channel away from the bass or the chords.
void ChannelRoleAnalyzer::RunPasses() {
    AssignBasicRoles();
    AssignBass();
    FindMelodyByProgram();
    AssignChordsByPolyphony();
    PickMelody();
    ChordsByProgram();
    DefaultToChords();
    EnsureMelody();
}

// The role is set even when the list is full, so callers check for room first; that keeps roles
// and candidate list in step.
void ChannelRoleAnalyzer::AppendMelodyCandidate(int ch) {
    role[ch] = kRoleMelody;
    if (melodyCount < kMelodyCandidateCount)
        melodyCandidates[melodyCount++] = ch;
}

void ChannelRoleAnalyzer::AssignBasicRoles() {
    for (int ch = 0; ch < kRoleMidiChannels; ++ch) {
        if (used[ch] != 1 || role[ch] == kRoleDrums)
            continue;
        if (LooksLikeBass(ch)) {
            role[ch] = kRoleBass;
            ++bassCount;
        }
        // The three tests are not exclusive: a channel passing a later one loses the role given by
        // an earlier one, but the counters keep both.
        if (LooksLikeMelody(ch)) {
            if (melodyCount < kMelodyCandidateCount) {
                AppendMelodyCandidate(ch);
            } else {
                // A better line displaces every candidate it beats, so it may hold several places.
                for (int j = 0; j < kMelodyCandidateCount; ++j) {
                    if (!BetterMelody(ch, melodyCandidates[j]))
                        continue;
                    role[ch] = kRoleMelody;
                    // The loser's role is cleared before its slot is overwritten, since the slot
                    // is what identifies it. Without a role it is open to the later passes.
                    role[melodyCandidates[j]] = kRoleNone;
                    melodyCandidates[j] = ch;
                }
            }
        }
        if (LooksLikeChord(ch)) {
            role[ch] = kRoleChord;
            ++chordCount;
        }
    }
}

void ChannelRoleAnalyzer::AssignBass() {
    if (bassCount != 0)
        return;
    // Tries the strictest ratio first and relaxes it, so the clearest bass wins and the lowest
    // channel breaks ties. With 50 low, 8 high, 5 poly and 60 single notes, m = 7 fails (50 > 56)
    // and m = 6 succeeds (50 > 48 and 30 < 60).
    for (int m = 10; m >= 1; --m) {
        for (int ch = 0; ch < kRoleMidiChannels; ++ch) {
            if (ch != kDrumChannel && used[ch] == 1 && role[ch] == kRoleNone &&
                lowNotes[ch] > m * highNotes[ch] && m * polyNotes[ch] < singleNotes[ch]) {
                role[ch] = kRoleBass;
                ++bassCount;
                return;
            }
        }
    }
    for (int ch = 0; ch < kRoleMidiChannels; ++ch) {
        if (used[ch] == 1 && role[ch] == kRoleNone && polyNotes[ch] < singleNotes[ch]) {
            role[ch] = kRoleBass;
            ++bassCount;
            return;
        }
    }
}

void ChannelRoleAnalyzer::FindMelodyByProgram() {
    if (role[0] == kRoleNone && melodyCount < kMelodyCandidateCount && NoteCount(0) > 2 * bars &&
        IsMelodyProgram(program[0]))
        AppendMelodyCandidate(0);
    if (melodyCount != 0)
        return;
    for (int ch = 0; ch < kRoleMidiChannels && melodyCount < kMelodyCandidateCount; ++ch) {
        int n = NoteCount(ch);
        // The >= also rejects a channel without notes, since 0 >= 0.
        if (polyNotes[ch] >= 2 * singleNotes[ch] || !IsMelodyProgram(program[ch]) || n <= 2 * bars)
            continue;
        if (role[ch] == kRoleNone) {
            // A chord channel is converted only while another chord remains; lowering chordCount
            // makes the next channel face the reduced count. With 16 bars it needs 33 to 127
            // notes, the upper limit being waived when two channels are in use.
            AppendMelodyCandidate(ch);
        } else if (role[ch] == kRoleChord && chordCount >= 2 && (n < 8 * bars || usedCount == 2)) {
            AppendMelodyCandidate(ch);
            --chordCount;
        }
    }
}

void ChannelRoleAnalyzer::AssignChordsByPolyphony() {
    if (chordCount > 0)
        return;
    for (int ch = 0; ch < kRoleMidiChannels; ++ch) {
        if (role[ch] != kRoleNone || !IsChordProgram(program[ch]))
            continue;
        bool outdone = false;
        if (singleNotes[ch] > 0) {
            // Whole-number division makes close channels tie: 7/2 and 11/3 both give 3, and
            // neither outdoes the other. A channel that has become a chord no longer competes, so
            // later channels are measured only against those still without a role.
            int ratio = polyNotes[ch] / singleNotes[ch];
            for (int k = 0; k < kRoleMidiChannels && !outdone; ++k)
                outdone = k != ch && k != kDrumChannel && role[k] == kRoleNone && singleNotes[k] > 0 &&
                          polyNotes[k] / singleNotes[k] > ratio;
        }
        if (!outdone) {
            role[ch] = kRoleChord;
            ++chordCount;
        }
    }
}

void ChannelRoleAnalyzer::PickMelody() {
    int best = FindChannelWithRole(kRoleMelody);
    if (best == kRoleMidiChannels)
        best = 0;
    for (int k = 0; k < kRoleMidiChannels; ++k) {
        // Medium notes must exceed a fifth of the short ones, so 100 short notes need at least 21
        // medium. Equal totals keep the lower channel.
        if (role[k] == kRoleMelody && shortNotes[k] + mediumNotes[k] > shortNotes[best] + mediumNotes[best] &&
            5 * mediumNotes[k] > shortNotes[k])
            best = k;
    }
    for (int j = 0; j < melodyCount && j < kMelodyCandidateCount; ++j)
        if (role[melodyCandidates[j]] == kRoleMelody)
            role[melodyCandidates[j]] = kRoleSubMelody;
    // Must follow the demotion above, which also turns the winner into a sub-melody when it is a
    // candidate.
    if (melodyCount > 0)
        role[best] = kRoleMelody;
}

void ChannelRoleAnalyzer::ChordsByProgram() {
    for (int ch = 0; ch < kRoleMidiChannels; ++ch)
        if (role[ch] == kRoleNone && NoteCount(ch) > bars && IsChordProgram(program[ch]))
            role[ch] = kRoleChord;
}

void ChannelRoleAnalyzer::DefaultToChords() {
    int accompanied = 0;
    // Looks at the roles rather than chordCount, because ChordsByProgram assigns chords without
    // counting them.
    for (int ch = 0; ch < kRoleMidiChannels; ++ch)
        if (used[ch] == 1 && (role[ch] == kRoleBass || role[ch] == kRoleChord))
            ++accompanied;
    if (accompanied != 0 || CountUsedChannels() < 2)
        return;
    for (int ch = 0; ch < kRoleMidiChannels; ++ch)
        if (used[ch] == 1 && role[ch] != kRoleMelody)
            role[ch] = kRoleChord;
}

void ChannelRoleAnalyzer::EnsureMelody() {
    if (melodyCount != 0)
        return;
    // Gives up the bass before a chord; with neither present the song stays without a melody.
    int ch = FindChannelWithRole(kRoleBass);
    if (ch == kRoleMidiChannels)
        ch = FindChannelWithRole(kRoleChord);
    if (ch == kRoleMidiChannels)
        return;
    role[ch] = kRoleMelody;
    melodyCount = 1;
}

} // namespace zep
