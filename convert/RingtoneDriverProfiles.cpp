/*
 * Supplies the six driver profiles, each a constant table of switches plus pointers to the small
 * functions above it. A writer builds its format's object from the slice, has it produce a binary
 * image and hands that image to one shared copy step; a failure at any step returns false and
 * leaves the output bytes untouched. The remaining functions turn the model number into dialog
 * limits, a polyphony limit and the room for voices. They hold no state, so the result depends on
 * the arguments and the constants alone. The integer passed through all of them means a model, a
 * channel count or a content type, depending on the profile.
 */
#include "convert/RingtoneDriverProfile.h"

#include "convert/ma1/MA1Data.h"
#include "convert/mfi/MFi16VoiceData.h"
#include "convert/mfi/MFiData.h"
#include "convert/mfm/MFMData.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "convert/smaf/SmafData.h"
#include "convert/smaf/SmafSingleTrackData.h"

#include <vector>

namespace zep {

namespace {

bool ImageBytes(const DataBuffer& image, std::vector<uint8_t>& bytes) {
    // The buffer may be longer than the file in it: 100 bytes with size 40 yield the first 40. A
    // size beyond the buffer must be refused here, since the copy below would read past its end.
    if (image.size <= 0 || image.size > static_cast<int>(image.bytes.size()))
        return false;
    bytes.assign(image.bytes.begin(), image.bytes.begin() + image.size);
    return true;
}

bool WriteMfi(MobileData& slice, int model, std::vector<uint8_t>& bytes) {
    MFiData file;
    if (file.FromMobileData(slice, model) == 0)
        return false;
    // The PMD phones take no master volume.
    if (model != kMFiPmd16Voice && model != kMFiPmdFourTracks)
        file.SetMasterVolume();
    // Has to come before Serialize, because the bytes handed out are those of the image and later
    // changes to the events would not reach them.
    file.SplitLongDeltas();
    return file.Serialize() == 1 && ImageBytes(file.image, bytes);
}

bool WriteMfi16Voice(MobileData& slice, int model, std::vector<uint8_t>& bytes) {
    MFi16VoiceData file;
    // The cast is unchecked, so the slice must really be a MultiMobileTrackData. The profile using
    // this writer asks for RingtoneSong::MultiTrack; pairing the writer with a Mobile song would
    // be undefined behaviour.
    if (file.FromMobileData(static_cast<MultiMobileTrackData&>(slice), model) == 0)
        return false;
    file.SplitLongDeltas();
    return file.Serialize() == 1 && ImageBytes(file.image, bytes);
}

bool WriteSmaf(MobileData& slice, int channels, std::vector<uint8_t>& bytes) {
    SmafData file;
    // The same channel count goes to both calls, and Serialize is not reached when the conversion
    // returns 0.
    if (file.FromMobileData(slice, channels) == 0 || file.Serialize(channels) == 0)
        return false;
    return ImageBytes(file.image, bytes);
}

// The used voices, at most four, merged into one track of channels 0..3.
bool WriteMa1(MobileData& slice, int, std::vector<uint8_t>& bytes) {
    // These pointers borrow the slice's channels, so the slice must stay unchanged until Merge has
    // run.
    std::vector<const MobileChanelData*> voices;
    // Unused channels do not count towards the limit: with 0, 2, 3, 5 and 7 in use, the voices
    // taken are 0, 2, 3 and 5.
    for (int i = 0; i < slice.ChannelCount() && voices.size() < kMa1Channels; ++i) {
        if (slice.Channel(i).used == 1)
            voices.push_back(&slice.Channel(i));
    }
    MobileTrackData track;
    if (track.Merge(voices) == 0)
        return false;
    // There is no separate Serialize call for this format: the image is read straight after
    // construction, and an empty one makes the copy step return false.
    MA1Data file(slice.resolution, track);
    return ImageBytes(file.image, bytes);
}

bool WriteSmafSingleTrack(MobileData& slice, int contentType, std::vector<uint8_t>& bytes) {
    SmafSingleTrackData file;
    if (file.FromMobileData(slice, contentType) == 0 || file.Serialize(contentType) == 0)
        return false;
    return ImageBytes(file.image, bytes);
}

bool WriteMfm(MobileData& slice, int, std::vector<uint8_t>& bytes) {
    MFMData file;
    file.FromMobileData(slice);
    file.SplitLongDeltas();
    return file.Serialize() == 1 && ImageBytes(file.image, bytes);
}

bool FourVoiceMfiModel(int model) {
    return model == kMFiDocomo4Voice || model == kMFiN502i;
}

VoiceDialogLimits MfiDialog(int model) {
    return FourVoiceMfiModel(model) ? VoiceDialogLimits{1, 0, 4} : VoiceDialogLimits{0, 0, 16};
}

// The 4-voice phones play no drums, and PMD keeps its channel 9 for them.
VoiceRoom MfiVoiceRoom(int model) {
    // Members of VoiceRoom not named in the braces keep their defaults, so each case states only
    // what it restricts.
    if (FourVoiceMfiModel(model))
        return {.drums = false};
    if (model == kMFiPmd16Voice)
        return {.melodyVoices = kPmdMelodyChannels};
    return {};
}

VoiceRoom NoDrums(int) {
    return {.drums = false};
}

// The 64-voice model also gets 32 here, although its polyphony limit below is 64; the two numbers
// are separate limits.
VoiceDialogLimits Mfi16VoiceDialog(int model) {
    return {0, 1, model == kMFiDocomo16VoicePcm ? 16 : 32};
}

VoiceDialogLimits FourVoiceDialog(int) {
    return {1, 0, 4};
}

// Only exactly 4 selects the four-voice dialog; any other count gets the 16-voice one.
VoiceDialogLimits SmafDialog(int channels) {
    return channels == 4 ? VoiceDialogLimits{1, 0, 4} : VoiceDialogLimits{0, 0, 16};
}

VoiceDialogLimits TrackListDialog(int) {
    return {0, 1, 16};
}

// Both profiles that use this leave polyphonyCheck at None. One that turns a check on needs a
// function with a real limit.
int NoPolyphonyLimit(int) {
    return 0;
}

int Mfi16VoicePolyphony(int model) {
    if (model == kMFiDocomo16VoicePcm)
        return 16;
    return model == kMFiDocomo64Voice ? 64 : 32;
}

// Compared with the number of used voices, not with notes sounding together, as the profile
// selects RefuseUsedVoicesAbove. Five used voices are therefore refused before WriteMa1 could
// leave the fifth out.
int Ma1UsedVoices(int) {
    return 4;
}

// With WarnAbove, a polyphony of 41 brings the message but the file is still written.
int SmafSingleTrackPolyphony(int) {
    return 40;
}

int MfmPolyphony(int) {
    return 24;
}

} // namespace

// Designated initializers must follow the order in which the struct declares its fields, and a
// field left out keeps its default there. The extern declaration in the header gives these
// constants external linkage; a namespace-scope const would otherwise be private to this source
// file.
const RingtoneDriverProfile kMfiDriver{.name = "MFi",
                                       .cutDrumOverlaps = true,
                                       .unifyDrumKeys = true,
                                       .dropEarlyTempos = true,
                                       .removePitchBends = true,
                                       .sortByEventCount = true,
                                       .optionalReorders = true,
                                       .defaultProgramForDrums = true,
                                       .automaticLimit = AutomaticVoiceLimit::ToFirst,
                                       .drumsFirstAndNoOverlaps = true,
                                       .copyrightDialog = true,
                                       .sizeCheck = true,
                                       .writer = WriteMfi,
                                       .dialogLimits = MfiDialog,
                                       .polyphonyLimit = NoPolyphonyLimit,
                                       .voiceRoom = MfiVoiceRoom};

// Without a voiceRoom, the automatic choice treats all voices as playable.
const RingtoneDriverProfile kMfi16VoiceDriver{.name = "MLD16",
                                              .song = RingtoneSong::MultiTrack,
                                              .cutDrumOverlaps = true,
                                              .dropEarlyTempos = true,
                                              .thinForModel9 = true,
                                              .automaticLimit = AutomaticVoiceLimit::ByPolyphony,
                                              .polyphonyCheck = PolyphonyCheck::RefuseAbove,
                                              .copyrightDialog = true,
                                              .sizeCheck = true,
                                              .writer = WriteMfi16Voice,
                                              .dialogLimits = Mfi16VoiceDialog,
                                              .polyphonyLimit = Mfi16VoicePolyphony};

// The automatic limit stays None and alwaysDialog is set, which matches ConvertToMa1File taking no
// automatic argument.
const RingtoneDriverProfile kMa1Driver{.name = "MA1",
                                       .removePitchBends = true,
                                       .sortByEventCount = true,
                                       .defaultProgramForDrums = true,
                                       .alwaysDialog = true,
                                       .drumsFirstAndNoOverlaps = true,
                                       .polyphonyCheck = PolyphonyCheck::RefuseUsedVoicesAbove,
                                       .writer = WriteMa1,
                                       .dialogLimits = FourVoiceDialog,
                                       .polyphonyLimit = Ma1UsedVoices,
                                       .voiceRoom = NoDrums};

const RingtoneDriverProfile kSmafDriver{.name = "SMAF",
                                        .unifyDrumKeys = true,
                                        .sortByEventCount = true,
                                        .optionalReorders = true,
                                        .defaultProgramForDrums = true,
                                        .automaticLimit = AutomaticVoiceLimit::ToFirst,
                                        .drumsFirstAndNoOverlaps = true,
                                        .sizeCheck = true,
                                        .writer = WriteSmaf,
                                        .dialogLimits = SmafDialog,
                                        .polyphonyLimit = NoPolyphonyLimit};

const RingtoneDriverProfile kSmafSingleTrackDriver{.name = "SMAF1",
                                                   .song = RingtoneSong::MultiTrack,
                                                   .cutDrumOverlaps = true,
                                                   .dropEarlyTempos = true,
                                                   .automaticLimit = AutomaticVoiceLimit::ByPolyphony,
                                                   .polyphonyCheck = PolyphonyCheck::WarnAbove,
                                                   .copyrightDialog = true,
                                                   .sizeCheck = true,
                                                   .writer = WriteSmafSingleTrack,
                                                   .dialogLimits = TrackListDialog,
                                                   .polyphonyLimit = SmafSingleTrackPolyphony};

// The only profile to change the division, to 48 from the default 96, and the only one to fold
// expression. Its automatic limit is ToFirst, unlike the other two multi-track profiles, which go
// by polyphony.
const RingtoneDriverProfile kMfmDriver{.name = "MFM",
                                       .song = RingtoneSong::MultiTrack,
                                       .cutDrumOverlaps = true,
                                       .dropEarlyTempos = true,
                                       .division = 48,
                                       .foldExpression = true,
                                       .defaultProgramForDrums = true,
                                       .automaticLimit = AutomaticVoiceLimit::ToFirst,
                                       .polyphonyCheck = PolyphonyCheck::WarnAbove,
                                       .copyrightDialog = true,
                                       .writer = WriteMfm,
                                       .dialogLimits = TrackListDialog,
                                       .polyphonyLimit = MfmPolyphony};

} // namespace zep
