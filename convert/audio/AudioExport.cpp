#include "convert/audio/AudioExport.h"

#include "convert/OutputConversion.h"
#include "convert/audio/AiffFile.h"
#include "convert/audio/WaveFileWriter.h"
#include "music/common/AppFlags.h"
#include "music/common/FileHelpers.h"
#include "music/common/Messages.h"
#include "music/common/PathHelpers.h"
#include "music/common/ProgressStars.h"
#include "platform/AtomicFile.h"
#include "platform/FluidSynthMidiOut.h"
#include "platform/SmfFileRenderer.h"
#include "platform/SoundFont.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace zep {

std::atomic<int32_t> AudioExportAvailable{0};

namespace {

constexpr char kNotAMovie[] = "moveファイルがありません。";
constexpr int kMaxStars = 20;
constexpr auto kPumpInterval = std::chrono::milliseconds(10);

std::mutex exportMutex;
std::string soundFontSetting;
std::thread::id panelThread;
std::function<void()> panelPump;

const char* BankSelectMode() {
    switch (ComposeMidiType.load()) {
    case 0:
        return "xg";
    case 1:
        return "gs";
    default:
        return "gm";
    }
}

// Runs the work on a thread of its own while the panel's thread keeps drawing the stars; on any other
// thread, in place.
template <typename Work> void RunBesidePanel(Work work) {
    std::function<void()> pump;
    {
        std::lock_guard lock(exportMutex);
        if (std::this_thread::get_id() == panelThread)
            pump = panelPump;
    }
    if (!pump) {
        work();
        return;
    }
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done.load()) {
        pump();
        std::this_thread::sleep_for(kPumpInterval);
    }
    worker.join();
}

// The song rendered to sound; false after the message of a file that is no MIDI file, or when
// nothing sounded.
bool RenderSong(const std::string& smfPath, PcmSound& sound) {
    SmfRenderRequest request;
    {
        std::lock_guard lock(exportMutex);
        request.soundFont = FindSoundFont(soundFontSetting);
    }
    request.smfPath = smfPath;
    request.bankSelectMode = BankSelectMode();
    sound = PcmSound{2, kSoftSynthSampleRate, {}};
    request.samples = [&sound](std::span<const int16_t> block) {
        sound.samples.insert(sound.samples.end(), block.begin(), block.end());
        return true;
    };
    request.progress = [](int tick, int total) {
        SetProgressStars(total > 0 ? static_cast<int>(int64_t{tick} * kMaxStars / total) : 0);
    };
    SmfRenderResult result = SmfRenderResult::Failed;
    RunBesidePanel([&] { result = RenderSmfFile(request); });
    if (result == SmfRenderResult::NotMidi)
        ShowPlainMessage(kNotAMovie);
    return result == SmfRenderResult::Rendered && !sound.samples.empty();
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

void DetectAudioExport(const std::string& setting) {
    {
        std::lock_guard lock(exportMutex);
        soundFontSetting = setting;
    }
    // FluidSynth is linked in; what can be missing is a soundfont for it.
    AudioExportAvailable = FindSoundFont(setting).empty() ? 0 : 1;
}

void StartAudioExport(const std::string& setting) {
    DetectAudioExport(setting);
}

void StopAudioExport() {
    AssociateAudioExportPanel({});
    AudioExportAvailable = 0;
}

void AssociateAudioExportPanel(std::function<void()> pump) {
    std::lock_guard lock(exportMutex);
    panelThread = pump ? std::this_thread::get_id() : std::thread::id();
    panelPump = std::move(pump);
}

int MidiToAiff(const std::string& smfPath) {
    PcmSound sound;
    if (!RenderSong(smfPath, sound))
        return 0;
    return ReplaceFileAtomically(OutputFilePath(), AiffFileBytes(sound)) ? 1 : 0;
}

int MidiToWaveViaAiff(const std::string& smfPath, const std::string& workFolder) {
    PcmSound rendered;
    if (!RenderSong(smfPath, rendered))
        return 0;
    const std::string temporary = FolderPrefix(workFolder) + kTemporaryAiffName;
    if (!ReplaceFileAtomically(temporary, AiffFileBytes(rendered)))
        return 0;
    // The WAVE file is made from what the AIFF file holds.
    std::vector<uint8_t> aiff;
    PcmSound sound;
    if (!ReadWholeFile(temporary, aiff) || !ReadAiffSound(aiff, sound) || sound.samples.empty())
        return 0;
    return ReplaceFileAtomically(OutputFilePath(), WaveFileBytes(sound)) ? 1 : 0;
}

} // namespace zep
