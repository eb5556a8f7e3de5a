/*
 * Checks how a part's event list fills up, copies its events and changes key. Additions go through
 * a fixed capacity of 16384, with a warning as the last slot is taken. Transposing works in place
 * from a given index, and reads its switch and its note bounds from CurrentStyle, so those must be
 * set before the call.
 */
#include "compose/shared/PartEventList.h"

#include "music/theory/ChordRecord.h"
#include "music/theory/ChordTones.h"
#include "tests/compose/ComposeTestSupport.h"

namespace zep {
namespace {

using test::ComposeTest;

class PartEventListTest : public ComposeTest {};

TEST_F(PartEventListTest, TheLastSlotWarnsOnceAndAFullListTakesNothingMore) {
    struct Case {
        const char* what;
        int32_t (*add)(PartEventList&);
    };
    const Case cases[] = {
        {"note", [](PartEventList& list) { return list.AddNote(96, 60); }},
        {"bar marker", [](PartEventList& list) { return list.AddBarMarker(384, "AXXX"); }},
    };
    for (const Case& c : cases) {
        platform.messages.Clear();
        PartEventList list;
        // Fills 16383 slots, one short of the capacity, which must pass without a message.
        for (int i = 0; i < kPartEventListCapacity - 1; ++i)
            c.add(list);
        EXPECT_EQ(platform.messages.Count(), 0u) << c.what;

        EXPECT_EQ(c.add(list), 16384) << c.what;
        EXPECT_EQ(Codes(), std::vector<int>{1055}) << c.what;

        // The returned number is the count, so a refused add gives 16384 just like the one that
        // took the last slot; the return value alone cannot tell them apart.
        EXPECT_EQ(c.add(list), 16384) << c.what;
        EXPECT_EQ(list.Count(), 16384) << c.what;
        EXPECT_EQ(platform.messages.Count(), 1u) << c.what;
    }
}

TEST_F(PartEventListTest, CopiesAndChordsNeverGrowAFullList) {
    PartEventList full;
    for (int i = 0; i < kPartEventListCapacity; ++i)
        full.AddNote(24, 0);
    // Filling the list has already raised the warning, which would spoil the count of zero checked
    // below.
    platform.messages.Clear();
    ChordTones chord(MakeChordRecord(384, ChordCode("GMPs")));
    full.AddChord(chord);
    full.AddCopy(full[0]);
    // Appending a list to itself reads and writes the same storage, and here it must end without
    // growing it.
    full.Append(full);
    EXPECT_EQ(full.Count(), kPartEventListCapacity);
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(PartEventListTest, AppendDropsMarkerLettersAndEventCopyKeepsThem) {
    PartEventList source;
    source.AddBarMarker(384, "BEXX");
    source.AddNote(48, 67);
    ChordTones chord(MakeChordRecord(192, ChordCode("DmPs")), "07");
    source.AddChord(chord);

    const PartEvent& chordEvent = source[2];
    EXPECT_EQ(chordEvent.kind, kPartEventChord);
    EXPECT_EQ(chordEvent.length, 192);
    EXPECT_EQ(chordEvent.note, 0);
    EXPECT_EQ(chordEvent.chordCode, ChordCode("DmPs"));
    EXPECT_EQ(std::string(chordEvent.bassDigits, 2), "07");

    PartEventList copy;
    // This event must vanish: CopyFrom replaces the contents, so the count below is 3 and not 4.
    copy.AddNote(1, 1);
    copy.CopyFrom(source);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy[0].kind, kPartEventBar);
    EXPECT_EQ(copy[0].length, 384);
    // The length is given because the marker is four zero bytes, which a plain literal would read
    // as an empty string.
    EXPECT_EQ(copy[0].Marker(), std::string_view("\0\0\0\0", 4));
    EXPECT_EQ(copy[1].note, 67);
    EXPECT_EQ(copy[2].chordCode, ChordCode("DmPs"));
    EXPECT_EQ(std::string(copy[2].bassDigits, 2), "07");

    PartEvent event;
    event.CopyFrom(source[0]);
    EXPECT_EQ(event.Marker(), "BEXX");
}

// A note moves one semitone, then shifts one octave back if it went too far: 126 goes up to 127
// and drops to 115, still above its bound of 110. Going down with bound 50, 39 becomes 38 and
// stays, exactly an octave under the bound, while 38 becomes 37 and is lifted to 49.
TEST_F(PartEventListTest, KeyChangesKeepNotesNearTheMelodyRange) {
    struct Case {
        bool up;
        int bound; // highest note going up, lowest going down
        int note;
        int expected;
    };
    const Case cases[] = {
        {true, 110, 126, 115}, {true, 110, 127, 116}, {true, 90, 110, 99}, {true, 90, 60, 61},
        {false, 50, 60, 59},   {false, 50, 38, 49},   {false, 50, 39, 38},
    };
    CurrentStyle.enableTranspose = 1;
    for (const Case& c : cases) {
        CurrentStyle.partParams[kPartMelody].highestNote = c.bound;
        CurrentStyle.partParams[kPartMelody].lowestNote = c.bound;
        PartEventList list;
        list.AddNote(96, c.note);
        if (c.up)
            list.TransposeUp(0);
        else
            list.TransposeDown(0);
        EXPECT_EQ(list[0].note, c.expected) << (c.up ? "up " : "down ") << c.note << " bound " << c.bound;
    }
}

TEST_F(PartEventListTest, KeyChangesMoveChordRootsFromTheIndexAndLeaveRestsAndBars) {
    CurrentStyle.enableTranspose = 1;
    CurrentStyle.partParams[kPartMelody].highestNote = 100;
    PartEventList list;
    list.AddNote(96, 64);
    for (const char* code : {"BMPs", "CMPS", "bmPs", "NoCd"})
        list.AddChord(ChordTones(MakeChordRecord(384, ChordCode(code))));
    list.AddNote(96, 0);
    list.AddBarMarker(384, "AXXX");
    list.AddNote(96, 64);

    // The argument is the index of the first event to move, so event 0 keeps its 64.
    list.TransposeUp(1);
    EXPECT_EQ(list[0].note, 64) << "before the index";
    // B wraps round to C, and only the root letter changes. NoCd stays whole because N is no root.
    EXPECT_EQ(list[1].chordCode, ChordCode("CMPs"));
    EXPECT_EQ(list[2].chordCode, ChordCode("dMPS"));
    EXPECT_EQ(list[3].chordCode, ChordCode("BmPs"));
    EXPECT_EQ(list[4].chordCode, ChordCode("NoCd"));
    // A rest is note 0; moving it would turn it into a sounding note 1.
    EXPECT_EQ(list[5].note, 0);
    EXPECT_EQ(list[6].Marker(), "AXXX");
    EXPECT_EQ(list[7].note, 65);

    list.TransposeDown(0);
    EXPECT_EQ(list[0].note, 63);
    EXPECT_EQ(list[1].chordCode, ChordCode("BMPs"));
    EXPECT_EQ(list[7].note, 64);

    // One call up and two down would leave 62 if they still worked, so the moves cannot cancel out
    // and hide a switch that is ignored.
    CurrentStyle.enableTranspose = 0;
    list.TransposeUp(0);
    list.TransposeDown(0);
    list.TransposeDown(0);
    EXPECT_EQ(list[0].note, 63) << "transposing disabled";
    EXPECT_EQ(list[1].chordCode, ChordCode("BMPs"));
}

} // namespace
} // namespace zep
