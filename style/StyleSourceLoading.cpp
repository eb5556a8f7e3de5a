/*
 * Takes a MIDI file from path to filled source slot. LoadStyleSourceMidi reads the bytes,
 * ParseSmfForAnalysis turns them into one merged song, AnalyzeAndAskRoles runs the shared
 * SourceRoleAnalyzer and lets the installed asker confirm the roles, and only then is the slot
 * stored. Each step returns 0 to stop the chain. Key and division are left in shared source
 * variables along the way.
 */
#include "style/StyleSourceLoading.h"

#include "convert/OutputType.h"
#include "music/common/AppFlags.h"
#include "music/common/ComposeDisplay.h"
#include "music/common/FileHelpers.h"
#include "music/common/Messages.h"
#include "music/common/WaitCursorScope.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/midi/SmfFormat.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "platform/Platform.h"
#include "style/ChannelRoleChoice.h"
#include "style/StyleSources.h"

#include <utility>
#include <vector>

namespace zep {

namespace {

ChannelRoleAsker& InstalledAsker() {
    // Created on first use, so an asker can be installed at any time, even during static
    // initialisation. It stays empty until then.
    static ChannelRoleAsker asker;
    return asker;
}

// Without a dialog the analysis stands, as long as OK would take it.
int AcceptAnalysedRoles(const MidiF0Data&, ChannelRoleChoice& choice) {
    return choice.Accept() == 0 ? 1 : 0;
}

constexpr char kMidiFilter[] = "midi files|*.mid|";
constexpr char kMidiExtension[] = "mid";

} // namespace

void InstallChannelRoleAsker(ChannelRoleAsker asker) {
    InstalledAsker() = std::move(asker);
}

int OpenStyleSourceMidi(const std::filesystem::path& path) {
    SourceSlot& first = SourceSlots[0];
    if (!path.empty())
        first.path = path;
    else if (AskSourceMidiFile(0) == 0)
        return 0;
    if (LoadStyleSourceMidi(first.path, 0) == 0) {
        // A refused file must not stay behind as a source with the roles of another.
        first = {};
        return 0;
    }
    BatchRunFlag = 1;
    if (AnySourceSlotFilled())
        return 1;
    BatchRunFlag = 0;
    return 0;
}

int AskSourceMidiFile(int slot) {
    if (slot < 0 || slot >= kSourceSlotCount)
        return 0;
    FileDialogAnswer answer = CurrentPlatform().dialogs->AskOpenFile({kMidiExtension, kMidiFilter, "", ""});
    CurrentComposeDisplay().DrawDisplay(true);
    if (!answer.accepted) {
        // Tells a dialog that failed from one the user cancelled: only a failure is reported,
        // though both return 0.
        if (answer.extendedError != 0)
            ShowCommonDialogError(answer.extendedError);
        return 0;
    }
    SourceSlots[static_cast<size_t>(slot)].path = answer.path;
    return 1;
}

int LoadStyleSourceMidi(const std::filesystem::path& path, int slot, MidiF0Data* loaded) {
    if (path.empty() || SourceRoleAnalyzer == nullptr || slot < 0 || slot >= kSourceSlotCount)
        return 0;
    std::vector<uint8_t> buffer(kFileImageCapacity, 0);
    std::string name = path.string();
    int size = 0;
    if (ReadMidiFileOrAsk(name, buffer, size) == 0)
        return 0;
    MidiF0Data song;
    if (ParseSmfForAnalysis(song, buffer, size) == 0)
        return 0;
    if (AnalyzeAndAskRoles(song) == 0)
        return 0;
    // Reads the roles just left in the analyzer, so no other analysis may run in between. Storing
    // this late keeps a failed load from changing the slot.
    StoreSourceSlot(slot, path, *SourceRoleAnalyzer);
    // The song is moved out last; on failure the caller's object is untouched.
    if (loaded)
        *loaded = std::move(song);
    return 1;
}

// The size must not exceed the bytes given, since the view built from it is not checked.
int ParseSmfForAnalysis(MidiF0Data& song, std::span<uint8_t> bytes, int size) {
    int format = DetectSmfFormat(bytes, size);
    std::span<const uint8_t> image(bytes.data(), static_cast<size_t>(size));
    if (format == 0) {
        song = MidiF0Data::FromBytes(image);
    } else if (format == 1) {
        // The song is only read: a master volume added to it would be reported for nothing.
        MidiF1Data parts = MidiF1Data::FromBytesKeepVolume(image);
        // Tested before merging: only tracks in notes form can be turned into the single track of
        // format 0.
        if (parts.state != kTrackStateNotes)
            return 0;
        song = MidiF0Data();
        if (parts.ToF0Data(song) == 0)
            return 0;
    } else {
        ShowErrorCode(0);
        return 0;
    }
    // The readers have shown why a file was refused.
    if (song.state != kTrackStateNotes || !song.track)
        return 0;
    std::array<uint8_t, 2> key{};
    // A MIDI key signature marks major with 0 and minor with 1, which SourceKeyMode stores as 1
    // and 0. Another value shows an error, yet the song is still accepted. Without a key signature
    // both variables keep their values.
    if (song.track->GetKeySignature(key) == 1) {
        SourceKeyFound = 1;
        if (key[1] == 0)
            SourceKeyMode = 1;
        else if (key[1] == 1)
            SourceKeyMode = 0;
        else
            ShowNumberedError(0);
    }
    return 1;
}

int CheckSmfDivision(const MidiF0Data& song) {
    // Stored before the test, so a refused division is left here too.
    SourceDivision = song.division;
    return song.division >= 1 && song.division <= kMaxSourceDivision ? 1 : 0;
}

int HasConvertibleNotes() {
    const ChannelRoleAnalyzer* analyzer = SourceRoleAnalyzer;
    if (!analyzer)
        return 0;
    // Needs a finished analysis. One used channel that is not drums is enough.
    for (int k = 0; k < kRoleMidiChannels; ++k)
        if (analyzer->used[k] == 1 && analyzer->role[k] != kRoleDrums)
            return 1;
    return 0;
}

int AnalyzeAndAskRoles(const MidiF0Data& song) {
    ChannelRoleAnalyzer* analyzer = SourceRoleAnalyzer;
    int division = 0;
    {
        // Over the check and the analysis only: the boxes and the dialog wait for the user.
        WaitCursorScope wait;
        // The division must pass first because the analysis works with SourceDivision.
        division = CheckSmfDivision(song);
        if (division != 0 && analyzer)
            analyzer->AnalyzeTrack(song, SourceDivision);
    }
    if (division == 0) {
        ShowNumberedError(1004);
        return 0;
    }
    if (!analyzer)
        return 0;
    // A tune of drums alone, or one with no used channel, stops here before the user is asked for
    // roles.
    if (HasConvertibleNotes() == 0) {
        ShowNumberedError(1044);
        return 0;
    }
    // Built on the finished analysis. The output type is read once, so the choice keeps one answer
    // while the dialog is open.
    ChannelRoleChoice choice(*analyzer, song, SourceDivision, IsMobileOutputType(OutputType.load()));
    const ChannelRoleAsker& asker = InstalledAsker();
    return asker ? asker(song, choice) : AcceptAnalysedRoles(song, choice);
}

} // namespace zep
