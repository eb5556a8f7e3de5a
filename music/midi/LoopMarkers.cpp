#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiTrackData.h"

namespace zep {

namespace {
constexpr char kLoopStart[] = "START";
constexpr char kLoopStop[] = "STOP";
} // namespace

bool IsLoopStartMarker(const MidiEvent& event) {
    return IsMetaOf(event, kMetaMarker) && EventText(event) == kLoopStart;
}

bool IsLoopStopMarker(const MidiEvent& event) {
    return (IsMetaOf(event, kMetaMarker) || IsMetaOf(event, kMetaText)) && EventText(event) == kLoopStop;
}

int MidiTrackData::RemoveMarkersKeepingLoop() {
    // A song that loops must keep its loop when its markers are rewritten.
    return RemoveWhere([](const MidiEvent& event) {
        return IsMetaOf(event, kMetaMarker) && !IsLoopStartMarker(event) && !IsLoopStopMarker(event);
    });
}

} // namespace zep
