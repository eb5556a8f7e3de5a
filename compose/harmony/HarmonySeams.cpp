/*
 * Connects the harmony dispatch to writers kept elsewhere, passing channel and track on unchanged.
 * Both functions run after WriteHarmonyPattern has written the lead-in, so a type that matches no
 * case still leaves that rest in the track.
 */
#include "compose/harmony/HarmonySeams.h"

#include "compose/grid/CustomGridPlayer.h"
#include "compose/harmony/HarmonyWritersLater.h"

namespace zep {

void WriteHarmonyCustomGrid(int channel, MidiTrackData& track) {
    WriteCustomHarmony(channel, track);
}

// Types 28 and 47 need no case: WriteHarmonyPattern has already changed 28 to 17 and sent 47 to
// the custom grid. A writer added for another type needs its own case here, since the default
// neither writes notes nor shows a message.
void WriteLaterHarmonyPattern(HarmonyPatternType patternType, int channel, MidiTrackData& track) {
    switch (patternType) {
    case 27:
        WriteMersey(channel, track);
        break;
    case 29:
        WriteAccent(channel, track);
        break;
    case 30:
        WriteToneRiff(channel, track);
        break;
    case 31:
        WriteMarch(channel, track);
        break;
    case 32:
        WriteRagtime(channel, track);
        break;
    case 33:
        WriteRockabilly(channel, track);
        break;
    case 34:
        WritePopsArpeggio(channel, track);
        break;
    case 35:
        WriteBossanova(channel, track);
        break;
    case 36:
        WriteLatin(channel, track);
        break;
    case 37:
        WriteRhythmicLatin(channel, track);
        break;
    case 38:
        WriteTrans(channel, track);
        break;
    case 39:
        WriteFastArpeggio(channel, track);
        break;
    // Types 40 and 46 give identical calls, while 41 uses the same writer with its flag set. A
    // change to WriteLongRiff therefore affects all three types.
    case 40:
    case 46:
        WriteLongRiff(channel, track, false);
        break;
    case 41:
        WriteLongRiff(channel, track, true);
        break;
    case 42:
        WriteHawaiian(channel, track);
        break;
    case 43:
        WriteSimpleStroke(channel, track);
        break;
    case 44:
        WriteOldaysGuitar(channel, track);
        break;
    case 45:
        WriteStrokeRiff(channel, track);
        break;
    case 49:
        WriteDissonantArpeggio(channel, track);
        break;
    case 50:
        WriteBolero(channel, track);
        break;
    case 51:
        WriteMelodious(channel, track);
        break;
    case 52:
        WriteBendChords(channel, track);
        break;
    case 53:
        WriteWholeNoteHigh(channel, track);
        break;
    case 54:
        WriteCutting(channel, track);
        break;
    case 55:
        WriteChaChaCha(channel, track);
        break;
    case 56:
        WriteParade(channel, track);
        break;
    default:
        // Types without a writer yet keep the lead-in rest only.
        break;
    }
}

} // namespace zep
