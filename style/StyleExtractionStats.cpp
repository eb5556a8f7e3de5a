/*
 * Reduces a source to the few numbers a style stores, by walking its events or its chord names.
 * The functions share no state and can run in any order, but ScaleFromKey also changes the scale
 * it is given. Times are sums of event deltas, with negative deltas taken as 0, and a bar is four
 * quarter notes. Sources without usable data fall back to a fixed value or leave the style's field
 * alone.
 */
#include "style/StyleExtractionStats.h"

#include "music/midi/MetaTypes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

namespace zep {

namespace {

constexpr int kControllerDefault = 64;
constexpr int kTripletFeelProhibit = 0;
constexpr int kTripletFeelAll = 3;
constexpr int kKeyMajor = 1;
constexpr int kKeyMinor = 2;
constexpr size_t kMostDistinctChords = 80;
constexpr int kMiddleC = 60;
constexpr int kIntervalClasses = 8;
constexpr int kScaleDigitsAt = 4;
constexpr int kPitchClasses = 12;
constexpr int kScaleTonesForCode = 7;

bool IsSoundingNote(const MidiEvent& event) {
    return event.type == kEventNote && event.velocity > 0;
}

bool IsNoteOf(const MidiEvent& event, int channel) {
    return event.type == kEventNote && event.channel == channel;
}

// Names that begin with "U" ("UnKnown") name no chord.
bool NamesNoChord(std::string_view name) {
    // front() needs a character, so callers test for an empty name first.
    return name.front() == 'U';
}

// Semitones 0 | 1-2 | 3-4 | 5 | 6-7 | 8-9 | 10-11 | 12, and beyond an octave class 0 again.
int IntervalClass(int semitones) {
    static constexpr std::array<int, 13> kClasses{0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6, 7};
    return semitones >= 0 && semitones <= 12 ? kClasses[static_cast<size_t>(semitones)] : 0;
}

} // namespace

int BusiestBar(const StyleExtractionSource& source, int channel) {
    const int first = source.startBar;
    if (source.track == nullptr || source.division < 1)
        return first;
    const int64_t barTicks = 4 * static_cast<int64_t>(source.division);
    const int64_t rangeEnd = static_cast<int64_t>(first) + std::max(source.barCount, 0);
    // Only bars of the range are counted, so a long source costs no more than its notes.
    std::map<int64_t, int> notesInBar;
    int64_t tick = 0;
    int64_t lastBar = 0;
    const MidiTrackData& track = *source.track;
    for (int i = 0; i < track.EventCount(); ++i) {
        const MidiEvent& event = track.Event(i);
        tick += std::max(event.delta, 0);
        // Taken from every event, not only from the channel's notes, so after the loop it is the
        // bar of the track's last event. With division 480 a bar has 1920 ticks, and tick 4000
        // lies in bar 2.
        lastBar = tick / barTicks;
        if (IsSoundingNote(event) && event.channel == channel && lastBar >= first && lastBar < rangeEnd)
            ++notesInBar[lastBar];
    }
    // The end is exclusive: with a range of bars 0 to 7 and the last event in bar 5, only bars 0
    // to 4 compete.
    const int64_t end = std::min(rangeEnd, lastBar);
    int best = first;
    int most = 0;
    for (const auto& [bar, count] : notesInBar) {
        if (bar >= end)
            break;
        // The map runs in bar order, so the strict comparison keeps the earliest of equally busy
        // bars.
        if (count > most) {
            most = count;
            best = static_cast<int>(bar);
        }
    }
    return best;
}

int ControllerValueBeforeBar(const MidiTrackData& track, int division, int channel, int64_t bar,
                             int controller) {
    // A mixer set on the bar's first tick, as most files set it at tick 0, is the bar's own.
    const int64_t barStart = 4 * static_cast<int64_t>(std::max(division, 0)) * bar;
    int value = kControllerDefault;
    // The walk stops at the first event at or after its end tick, so the extra tick lets in events
    // lying exactly on the bar's start.
    ForEventsBefore(track, barStart + 1, [&](const MidiEvent& event, int64_t) {
        if (IsControlOf(event, controller) && event.channel == channel)
            value = event.value;
    });
    return value;
}

int DetectMetreKind(const MidiTrackData& track, int division) {
    const int half = division / 2;
    const int third = division / 3;
    // Division 2 gives a third of 0 ticks, and the modulo below would then divide by zero.
    if (half <= 0 || third <= 0)
        return kTripletFeelProhibit;
    int64_t onHalves = 0;
    int64_t onThirds = 0;
    int64_t tick = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        tick += std::max(track.Event(i).delta, 0);
        // An event on the beat counts on both sides and so decides nothing. With division 480,
        // tick 240 speaks for halves only and tick 160 for thirds only. A tie, as in an empty
        // track, goes to triplets.
        onHalves += tick % half == 0 ? 1 : 0;
        onThirds += tick % third == 0 ? 1 : 0;
    }
    return onThirds < onHalves ? kTripletFeelProhibit : kTripletFeelAll;
}

int KeyModeFromChords(const StyleExtractionSource& source) {
    for (int i = 0; i < source.NameCount(); ++i) {
        std::string_view name = source.ChordName(i);
        // An empty name ends the search, whereas an unknown one only passes it on to the next
        // window.
        if (name.empty())
            break;
        if (NamesNoChord(name))
            continue;
        bool minor = (name.size() > 1 && name[1] == 'm') || (name.size() > 2 && name[2] == 'm');
        return minor ? kKeyMinor : kKeyMajor;
    }
    return kKeyMajor;
}

int ChordVarietyClass(const StyleExtractionSource& source) {
    std::set<std::string_view> distinct;
    // From 50 distinct names on the result is 1 whatever follows, so stopping at 80 saves work
    // without changing it.
    for (int i = 0; i < source.NameCount() && distinct.size() < kMostDistinctChords; ++i) {
        std::string_view name = source.ChordName(i);
        if (name.empty())
            break;
        if (!NamesNoChord(name))
            distinct.insert(name);
    }
    // The first limit above the count decides, so the rows must stay in rising order: 3 names give
    // 7, 5 give 6, 14 give 4, 29 give 3 and 49 give 2. No known chord at all counts as fewer than
    // 4.
    static constexpr struct {
        size_t below;
        int style;
    } kClasses[] = {{4, 7}, {6, 6}, {15, 4}, {30, 3}, {50, 2}};
    for (const auto& entry : kClasses)
        if (distinct.size() < entry.below)
            return entry.style;
    return 1;
}

int OctaveShiftFromPitch(const MidiTrackData& track, int channel) {
    int64_t sum = 0;
    int64_t count = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        const MidiEvent& event = track.Event(i);
        if (IsNoteOf(event, channel)) {
            sum += event.note;
            ++count;
        }
    }
    // The average is cut to a whole number before the test: 59.5 becomes 59 and shifts down,
    // exactly 60 does not.
    return count > 0 && sum / count < kMiddleC ? -1 : 0;
}

// Works on pairs of neighbouring notes in track order, whatever the time between them. It collects
// how often each interval class occurs and whether the line goes on or turns after it, then scales
// both to percentages for the two rows of melodyTable.
void MelodyIntervalStatistics(const MidiTrackData& track, int channel, StyleData& style) {
    std::fill(std::begin(style.melodyChecks), std::end(style.melodyChecks), 1);
    enum Direction { kNone, kUp, kDown };
    std::array<int64_t, kIntervalClasses> same{};
    std::array<int64_t, kIntervalClasses> change{};
    std::array<int64_t, kIntervalClasses> classCount{};
    int previous = -1;
    Direction previousDirection = kNone;
    int previousClass = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        const MidiEvent& event = track.Event(i);
        if (!IsNoteOf(event, channel))
            continue;
        const int note = event.note;
        // A repeated note counts as going down.
        Direction direction = note > previous ? kUp : kDown;
        // Filed under the class of the interval before, not the one just made. In 60, 64, 62 the
        // step down to 62 is a change of direction after 4 semitones, so it raises change[2].
        ++(direction == previousDirection ? same : change)[static_cast<size_t>(previousClass)];
        const int interval = IntervalClass(std::abs(note - previous));
        ++classCount[static_cast<size_t>(interval)];
        previous = note;
        previousDirection = direction;
        previousClass = interval;
    }
    int64_t total = 0;
    int64_t turns = 0;
    for (int k = 0; k < kIntervalClasses; ++k) {
        total += classCount[k];
        turns += std::abs(change[k] - same[k]);
    }
    for (int k = 0; k < kIntervalClasses; ++k) {
        // The rarer the class, the higher the value: a class with a quarter of the intervals gets
        // 75. A channel without notes gets 100 throughout.
        style.melodyTable[0][k] = total == 0 ? 100 : static_cast<int32_t>(100 - 100 * classCount[k] / total);
        // Positive where the line turns more often than it goes on. As turns sums the absolute
        // differences, the result stays within -50 to 50: change 6 and same 2 with turns 8 give 4
        // * 100 / 8 / 2 = 25.
        style.melodyTable[1][k] =
            turns == 0 ? 0 : static_cast<int32_t>((change[k] - same[k]) * 100 / turns / 2);
    }
}

void LastTempoMeta(const MidiTrackData& track, StyleData& style) {
    // Walking backwards makes the first usable tempo found the last one of the track.
    for (int i = track.EventCount() - 1; i >= 0; --i) {
        const MidiEvent& event = track.Event(i);
        // A tempo of no time would stop the tune.
        if (IsMetaOf(event, kMetaTempo) && event.value > 0) {
            style.tempo = event.value;
            return;
        }
    }
}

void ScaleFromKey(ScaleString& scale, int key, StyleData& style) {
    // Brings negative keys into 0 to 11 as well: -1 becomes 11.
    const int shift = ((key % kPitchClasses) + kPitchClasses) % kPitchClasses;
    char* digits = scale.text + kScaleDigitsAt;
    // The digit of the key's pitch class moves to the front: with key 7, the digit at index 7
    // becomes the first. This happens in the caller's scale, so a second call with the same key
    // would turn it further.
    std::rotate(digits, digits + shift, digits + kPitchClasses);
    static_assert(sizeof style.scaleString == sizeof scale.text);
    std::memcpy(style.scaleString, scale.text, sizeof scale.text);
    // With fewer such digits scaleCode keeps the value the style already had.
    if (std::count(digits, digits + kPitchClasses, '9') >= kScaleTonesForCode)
        style.scaleCode = 1;
}

} // namespace zep
