#include "convert/audio/AudioExport.h"

#include "convert/audio/AiffFile.h"
#include "convert/audio/SmfPlayingTime.h"
#include "convert/audio/WaveFileWriter.h"
#include "music/common/AppFlags.h"
#include "music/common/FileHelpers.h"
#include "music/common/Messages.h"
#include "music/common/PathHelpers.h"
#include "music/common/ProgressStars.h"
#include "music/common/StopRequest.h"
#include "music/common/WorkFiles.h"
#include "platform/AtomicFile.h"
#include "platform/FluidSynthMidiOut.h"
#include "platform/SmfFileRenderer.h"
#include "platform/SoundFont.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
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

// Frames that WAVE and AIFF files can hold: their sizes are 32-bit and count the head too.
constexpr uint64_t kMaxFileFrames = (0xFFFFFFFFull - kAiffHeaderSize) / 4;
static_assert(kAiffHeaderSize >= kWaveHeaderSize);
// Samples are written in runs of this size, so that a song of any length needs no more.
constexpr size_t kWriteBufferBytes = 256 * 1024;
constexpr int kRenderBlockFrames = 1024;
constexpr double kMaxTailSeconds = 3.0;

enum class AudioFileKind { Aiff, Wave };

// A 16-bit stereo file written as the sound comes: the head is written again at the end, when the
// length is known, and the file takes the place of the old one only once it is whole.
class SoundFileStream {
public:
    SoundFileStream(const std::string& path, AudioFileKind kind) : kind_(kind), file_(path) {
        buffer_.reserve(kWriteBufferBytes);
        file_.Write(Head(0));
    }

    bool Add(std::span<const int16_t> samples) {
        for (int16_t sample : samples) {
            const auto value = static_cast<uint16_t>(sample);
            const uint8_t high = static_cast<uint8_t>(value >> 8), low = static_cast<uint8_t>(value);
            buffer_.push_back(kind_ == AudioFileKind::Aiff ? high : low);
            buffer_.push_back(kind_ == AudioFileKind::Aiff ? low : high);
        }
        return buffer_.size() < kWriteBufferBytes || Flush();
    }

    bool Finish(uint64_t frames) {
        return Flush() && file_.WriteAt(0, Head(static_cast<uint32_t>(frames))) && file_.Commit();
    }
    // Why the file could not be written.
    int Error() const { return file_.Error(); }

private:
    std::vector<uint8_t> Head(uint32_t frames) const {
        return kind_ == AudioFileKind::Aiff ? AiffHeaderBytes(2, kSoftSynthSampleRate, frames)
                                            : WaveHeaderBytes(2, kSoftSynthSampleRate, frames);
    }
    bool Flush() {
        const bool written = file_.Write(buffer_);
        buffer_.clear();
        return written;
    }

    AudioFileKind kind_;
    AtomicFileWriter file_;
    std::vector<uint8_t> buffer_;
};

struct SoundFileTarget {
    std::string path;
    AudioFileKind kind;
    // The file as a failure names it.
    const char* what;
};

// What failed, why and the file, as the work-folder check says it.
void ShowUnwritten(const SoundFileTarget& target, int error) {
    ShowMessage(std::string(target.what) +
                " could not be written: " + std::generic_category().message(error) + ".\n\n" + target.path);
}

// At most the frames that the song can make: its playing time and the longest tail, in whole blocks.
uint64_t MostFrames(double seconds) {
    const double blocks = std::ceil(seconds * kSoftSynthSampleRate / kRenderBlockFrames) + 1 +
                          std::ceil(kMaxTailSeconds * kSoftSynthSampleRate / kRenderBlockFrames);
    return blocks * kRenderBlockFrames >= static_cast<double>(kMaxFileFrames)
               ? kMaxFileFrames + 1
               : static_cast<uint64_t>(blocks) * kRenderBlockFrames;
}

// A song longer than the files can hold is refused before anything is written.
bool FitsSoundFile(const std::string& smfPath) {
    std::ifstream in(smfPath, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::optional<double> seconds = SmfPlayingSeconds(bytes);
    // What is no MIDI file is the renderer's to say.
    return !seconds || MostFrames(*seconds) <= kMaxFileFrames;
}

// The message of a render that wrote nothing, shown by the caller once the render's work files are
// gone: a box may wait long, and the program may be killed meanwhile.
using RenderFailure = std::function<void()>;

// The song rendered into the files, each written whole or not at all. False when a stop was asked for
// (StopRequestFlag, as for the composer), failure then left empty; otherwise false with the message
// that says what failed: a file that is no MIDI file, a song too long for the files, a file that could
// not be written (with why), the soundfont gone since it was found or one that cannot be loaded. The
// files it began are closed and removed by its return.
bool RenderSong(const std::string& smfPath, const std::vector<SoundFileTarget>& targets,
                RenderFailure& failure) {
    TakeBackStopRequest();
    // Each file would grow past its sizes; the one named is the output asked for.
    if (!FitsSoundFile(smfPath)) {
        failure = [target = targets.back()] { ShowUnwritten(target, EFBIG); };
        return false;
    }
    SmfRenderRequest request;
    {
        std::lock_guard lock(exportMutex);
        request.soundFont = FindSoundFont(soundFontSetting);
    }
    request.smfPath = smfPath;
    request.bankSelectMode = BankSelectMode();
    request.maxTailSeconds = kMaxTailSeconds;
    std::vector<std::unique_ptr<SoundFileStream>> files;
    uint64_t frames = 0;
    bool stopped = false;
    // The target that failed, and why.
    std::optional<size_t> failed;
    int error = 0;
    request.samples = [&](std::span<const int16_t> block) {
        if (StopRequestFlag.load() == 1) {
            stopped = true;
            return false;
        }
        // Opened with the first sound, so that a file that is no song leaves nothing behind.
        if (files.empty())
            for (const SoundFileTarget& target : targets)
                files.push_back(std::make_unique<SoundFileStream>(target.path, target.kind));
        frames += block.size() / 2;
        if (frames > kMaxFileFrames) {
            failed = targets.size() - 1;
            error = EFBIG;
            return false;
        }
        for (size_t i = 0; i < files.size(); ++i)
            if (!files[i]->Add(block)) {
                failed = i;
                error = files[i]->Error();
                return false;
            }
        return true;
    };
    request.progress = [](int tick, int total) {
        SetProgressStars(total > 0 ? static_cast<int>(int64_t{tick} * kMaxStars / total) : 0);
    };
    SmfRenderResult result = SmfRenderResult::Failed;
    RunBesidePanel([&] {
        result = RenderSmfFile(request);
        if (result != SmfRenderResult::Rendered || frames == 0)
            return;
        for (size_t i = 0; i < files.size(); ++i)
            if (!files[i]->Finish(frames)) {
                result = SmfRenderResult::Failed;
                failed = i;
                error = files[i]->Error();
                return;
            }
    });
    if (result == SmfRenderResult::Rendered && frames > 0)
        return true;
    if (stopped)
        return false;
    if (failed)
        failure = [target = targets[*failed], error] { ShowUnwritten(target, error); };
    else if (result == SmfRenderResult::NotMidi)
        failure = [] { ShowPlainMessage(kNotAMovie); };
    else if (result == SmfRenderResult::NoSoundFont)
        // The soundfont found at the start is gone, or it cannot be loaded.
        failure = [] { ShowNumberedError(kAudioNotAvailableMessage); };
    else
        // The synthesizer failed, or the song made no sound: nothing more is known.
        failure = [] { ShowNumberedError(0); };
    return false;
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

int MidiToAiff(const std::string& smfPath, const std::string& outputPath) {
    RenderFailure failure;
    if (RenderSong(smfPath, {{outputPath, AudioFileKind::Aiff, "The AIFF file"}}, failure))
        return 1;
    if (failure)
        failure();
    return 0;
}

int MidiToWaveViaAiff(const std::string& smfPath, const std::string& workFolder,
                      const std::string& outputPath) {
    // Both files hold the same sound; it is written to both as it comes. The AIFF file, some 10 MB a
    // minute, is the program's own work file and is not kept, whatever the end of the export.
    const std::string temporary = FolderPrefix(workFolder) + kTemporaryAiffName;
    RenderFailure failure;
    const bool written = RenderSong(smfPath,
                                    {{temporary, AudioFileKind::Aiff, "The work file"},
                                     {outputPath, AudioFileKind::Wave, "The WAVE file"}},
                                    failure);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    if (failure)
        failure();
    return written ? 1 : 0;
}

} // namespace zep
