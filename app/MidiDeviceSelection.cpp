/*
 * Lets the user pick the MIDI type of composed tunes and the output device in one two-list dialog.
 * The outputs are first gathered from the platform into parallel lists of names and ids. They go
 * to the dialog through the shared ListChoiceRequest, which also carries the choices back. The
 * results end in SelectedMidiDevice, the stored MidiType setting and ComposeMidiType.
 */
#include "app/MidiDeviceSelection.h"

#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/Messages.h"
#include "platform/Platform.h"
#include "skin/ListChoiceDialog.h"

#include <QComboBox>

#include <iterator>

namespace zep {

namespace {

// Entry n here describes the type at kTypeOfEntry[n], so both arrays must keep the same order and
// length; kTypeCount is taken from the second and serves both.
const char* const kTypeTexts[] = {"MIDI GM (.mid)", "MIDI GS (.mid)", "MIDI XG (.mid)"};
// The MIDI type of each entry of the type list.
constexpr int32_t kTypeOfEntry[] = {2, 1, 0};
constexpr int kTypeCount = static_cast<int>(std::size(kTypeOfEntry));
constexpr int kOutputList = 2065;
constexpr char kOutputsTip[] =
    "MIDI MAPPER is the built-in software synthesizer (FluidSynth), playing to the sound "
    "card; the other entries are the ports of the ALSA sequencer.";
constexpr char kOnlySynthesizerTip[] =
    "MIDI MAPPER is the built-in software synthesizer (FluidSynth), playing to the sound card. The ALSA "
    "sequencer has no port to play to: start a synthesizer as a sequencer client (for instance "
    "fluidsynth or timidity -iA) to see it here.";

// Turns a stored type into its list position: type 2 gives entry 0, type 0 gives entry 2. An
// unknown type gives -1, which the range check after the dialog keeps from being stored.
int EntryOfType(int32_t type) {
    for (int entry = 0; entry < kTypeCount; ++entry)
        if (kTypeOfEntry[entry] == type)
            return entry;
    return -1;
}

} // namespace

std::string MidiDeviceNameErrorText(MidiOutNameError error) {
    switch (error) {
    case MidiOutNameError::None:
        return {};
    case MidiOutNameError::BadDeviceId:
        return "指定されたデバイス識別子は範囲外です。";
    case MidiOutNameError::NoDriver:
        return "ドライバがインストールされていません。";
    case MidiOutNameError::NoMemory:
        return "システムはマッパー文字列記述をロードできません。";
    case MidiOutNameError::InvalidParameter:
        return "指定されたポインタまたは構造体は無効です。";
    case MidiOutNameError::Other:
        break;
    }
    // Reached by Other and by any value outside the enumeration.
    return "デバイスの情報を取得できません。";
}

MidiDeviceList ListMidiOutputDevices() {
    // Each pass adds to both lists or to neither, so a name and its id share one index. If ports
    // 0, 1 and 2 exist and 1 fails, the list ends after port 0, although 2 might have answered.
    MidiDeviceList list{{"MIDI MAPPER"}, {kMidiMapperDevice}};
    for (const MidiOutDeviceInfo& device : CurrentPlatform().midiOut->ListDevices()) {
        if (device.id < 0)
            continue; // the built-in synthesizer is the mapper entry
        if (device.nameError != MidiOutNameError::None) {
            if (device.id != 0) {
                ShowMessage(MidiDeviceNameErrorText(device.nameError));
                break;
            }
            list.names.push_back("MIDI device 0");
        } else {
            list.names.push_back(device.name);
        }
        list.ids.push_back(device.id);
    }
    return list;
}

void SelectMidiDevice(QWidget* parent) {
    const MidiDeviceList devices = ListMidiOutputDevices();
    // These pointers refer to the strings inside devices, so devices must stay alive and unchanged
    // until the dialog has run.
    std::vector<const char*> names;
    for (const std::string& name : devices.names)
        names.push_back(name.c_str());

    ListChoiceParameters& request = ListChoiceRequest;
    request.windowTitle = "Device Selection";
    request.upperTexts = kTypeTexts;
    request.upperCount = kTypeCount;
    request.upperChoice = EntryOfType(LoadSetting(AppSettings.MidiType));
    request.lowerTexts = names.data();
    request.lowerItemData = devices.ids.data();
    request.lowerCount = static_cast<int>(names.size());
    const int32_t device = SelectedMidiDevice.load();
    // The mapper holds entry 0, so a port's id is one less than its entry: device 2 selects entry
    // 3. This relies on port ids running from 0 without gaps.
    request.lowerChoice = device == kMidiMapperDevice ? 0 : device + 1;

    ListChoiceDialog dialog(parent);
    dialog.mode = 2;
    // The list names no sound card: say what its entries are, and why there may be only one.
    if (auto* outputs = dialog.ControlAs<QComboBox>(kOutputList))
        outputs->setToolTip(QString::fromUtf8(names.size() > 1 ? kOutputsTip : kOnlySynthesizerTip));
    dialog.exec();

    SelectedMidiDevice = request.lowerChoice;
    if (request.upperChoice >= 0 && request.upperChoice < kTypeCount) {
        // The stored setting and the running value change together, so they agree without a
        // restart.
        StoreSetting(AppSettings.MidiType, kTypeOfEntry[request.upperChoice]);
        ComposeMidiType = kTypeOfEntry[request.upperChoice];
    }
    // The lists live only for this call.
    request.lowerTexts = nullptr;
    request.lowerItemData = nullptr;
    request.lowerCount = 0;
}

} // namespace zep
