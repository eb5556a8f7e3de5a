/*
 * Turns a 16-bit PCM WAVE file into a phone ringtone file with ADPCM sound. A maker built from a
 * path loads and parses the WAVE; a second one, built from a pointer to the first, does the
 * making. Its Make copies the source's samples, checks the rate against the phone family's row,
 * then mixes to mono, resamples, normalises, codes and saves. The samples, dataSize and format
 * describe the same sound and change together from step to step. Failures are mostly shown as a
 * short message and come back as false or 0.
 */
#include "convert/wave/MldMaker.h"

#include "convert/wave/AdpcmCoders.h"
#include "convert/wave/MldTrack.h"
#include "music/common/ByteReader.h"
#include "music/common/Cp932Text.h"
#include "music/common/Messages.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace zep {

namespace {

// Larger inputs are refused as the memory they would take.
constexpr uint64_t kMaxWaveBytes = 512u << 20;
constexpr size_t kMaxTitleBytes = 255;

// Returning false lets a check report and fail in a single return statement.
bool Message(const char* text) {
    ShowPlainMessage(text);
    return false;
}

bool HasId(std::span<const uint8_t> bytes, size_t at, const char (&id)[5]) {
    return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, id, 4) == 0;
}

void Append(std::vector<uint8_t>& to, std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes)
        to.push_back(byte);
}
void Append(std::vector<uint8_t>& to, std::string_view text) {
    for (char c : text)
        to.push_back(static_cast<uint8_t>(c));
}
// High byte first, and only the low 16 bits are kept, so callers must pass lengths below 65536.
void Append16(std::vector<uint8_t>& to, size_t value) {
    Append(to, {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}
void Append32(std::vector<uint8_t>& to, size_t value) {
    Append(to, {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}

} // namespace

// A failed load still leaves an object behind; parsed is what tells Make whether it can be used.
MldMaker::MldMaker(const std::string& inputPath) : path(inputPath) {
    parsed = LoadWave() && ParseWave();
}

// Only the pointer is kept, so the source must outlive the calls to Make. A null source is
// accepted here and makes Make return 0.
MldMaker::MldMaker(const MldMaker* source) : source_(source) {
    if (source)
        path = source->path;
}

// clear alone would keep the capacity. The format, dataSize and parsed stay as they were, so call
// this once no other maker still has to copy from this one.
void MldMaker::Free() {
    image.clear();
    image.shrink_to_fit();
    samples.clear();
    samples.shrink_to_fit();
}

bool MldMaker::LoadWave() {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Message("file is not found");
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end < 0)
        return Message("file is not found");
    if (static_cast<uint64_t>(end) > kMaxWaveBytes)
        return Message("no memory");
    image.assign(static_cast<size_t>(end), 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(image.data()), end);
    // A short read is refused, so the parser sees the complete file or nothing.
    if (in.gcount() != end)
        return Message("file is not found");
    return true;
}

bool MldMaker::ParseWave() {
    if (!HasId(image, 0, "RIFF"))
        return Message("RIFF");
    if (!HasId(image, 8, "WAVE"))
        return Message("WAVE");
    WaveLayout layout;
    const int result = ReadWaveLayout(image, layout);
    if (result != 0)
        return Message(result == kRiffCannotRead || !layout.formatFound ? "fmt" : "data");
    format = layout.format;
    if (format.formatTag != kWaveFormatPcm || format.bitsPerSample != 16)
        return Message("pcm16");
    if (format.channels != 1 && format.channels != 2)
        return Message("channels:1,2");
    if (format.samplesPerSecond == 0)
        return Message("samplerate:0");
    // Whole frames only.
    const uint32_t frameBytes = 2u * format.channels;
    // A stereo frame is 4 bytes, so 10 bytes of data count as 8. MixToMono relies on complete
    // pairs.
    dataSize = layout.dataSize / frameBytes * frameBytes;
    samples.assign(dataSize / 2, 0);
    ByteReader reader(
        std::span<const uint8_t>(image).subspan(static_cast<size_t>(layout.dataOffset), dataSize));
    for (int16_t& sample : samples)
        sample = static_cast<int16_t>(reader.u16le());
    return true;
}

// Averages in place: the write at i never passes the reads at 2i and 2i + 1. The sum is an int, so
// 30000 + 20000 gives 25000 without overflow.
void MldMaker::MixToMono() {
    if (format.channels != 2)
        return;
    const size_t frames = samples.size() / 2;
    for (size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>((samples[2 * i] + samples[2 * i + 1]) / 2);
    samples.resize(frames);
    dataSize /= 2;
    format.blockAlign = static_cast<uint16_t>(format.blockAlign / 2);
    format.averageBytesPerSecond /= 2;
    format.channels = 1;
}

// Interpolates linearly between neighbouring samples, which must be of one channel. From 44,100 to
// 8,000 Hz the step is 5512 thousandths; one second of mono, 88,200 bytes, becomes 181 * 88200 /
// 1000 = 15,964 bytes or 7,982 samples, a little short because both divisions truncate.
bool MldMaker::Resample(int sampleRate) {
    const uint64_t from = format.samplesPerSecond;
    const uint64_t to = static_cast<uint64_t>(std::max(sampleRate, 0));
    if (to == from)
        return true;
    if (to == 0 || from == 0)
        return Message("samplerate:0");
    // Positions in thousandths of an input sample, 64-bit: a 32-bit product overflows within a
    // minute of 44.1 kHz input.
    const uint64_t step = from * 1000 / to;
    const uint64_t newSize = (to * 1000 / from) * dataSize / 1000;
    // A WAVE of a rate of a few hertz would grow past any memory.
    if (newSize > kMaxWaveBytes)
        return Message("no memory");
    const size_t count = static_cast<size_t>(newSize / 2);
    std::vector<int16_t> out(count);
    const size_t last = samples.empty() ? 0 : samples.size() - 1;
    for (size_t i = 0; i < count && !samples.empty(); ++i) {
        const uint64_t position = i * step;
        // A position of 8250 lies a quarter of the way from sample 8 to sample 9. The bound holds
        // k on the last sample when positions run past the end.
        const size_t k = std::min(static_cast<size_t>(position / 1000), last);
        const int64_t fraction = static_cast<int64_t>(position % 1000);
        const int64_t a = samples[k];
        // The last sample has no follower: it stands for itself.
        const int64_t b = samples[std::min(k + 1, last)];
        out[i] = static_cast<int16_t>(a + (b - a) * fraction / 1000);
    }
    samples = std::move(out);
    dataSize = static_cast<uint32_t>(samples.size() * 2);
    format.samplesPerSecond = static_cast<uint32_t>(to);
    format.averageBytesPerSecond = static_cast<uint32_t>(to * format.channels * 2);
    return true;
}

// The level is the percentage of full scale the peak is brought to; 2000 leaves the sound alone. A
// peak of 16384 at level 100 gives the factor 199, in hundredths, and a new peak of 32604. Levels
// above 100 clip the loudest samples.
void MldMaker::Normalize(int level) {
    if (level == 2000)
        return;
    int64_t peak = 0;
    for (int16_t sample : samples)
        peak = std::max<int64_t>(peak, sample < 0 ? -static_cast<int64_t>(sample) : sample);
    // A silent sound stays as it is.
    if (peak == 0)
        return;
    const int64_t factor = static_cast<int64_t>(level) * 32767 / peak;
    for (int16_t& sample : samples)
        sample = static_cast<int16_t>(std::clamp<int64_t>(factor * sample / 100, -32768, 32767));
}

bool MldMaker::WriteMld(const std::string& title, const PhoneFamily& row) {
    const size_t count = std::min<size_t>(samples.size(), dataSize / 2);
    // Half a byte for each sample is enough for the 4-bit coders and twice what the 2-bit one
    // needs.
    std::vector<uint8_t> coded(count / 2);
    std::span<const int16_t> input(samples.data(), count);
    size_t written = 0;
    switch (row.coder) {
    case 1:
        written = YamahaAdpcmEncode(input, coded);
        break;
    case 2:
        written = OkiAdpcmEncode(input, coded);
        break;
    case 3:
        written = G721Encode(input, coded);
        break;
    case 4:
        written = G726At16Encode(input, coded);
        // The 2-bit codes at 8,000 Hz stand in for 4-bit codes at 4,000 Hz.
        dataSize /= 2;
        // BuildMldTrack is given this rate, not the 8,000 Hz the samples were coded at.
        format.samplesPerSecond = 4000;
        format.averageBytesPerSecond = 8000;
        break;
    default:
        return false;
    }
    format.averageBytesPerSecond /= 4;
    // 16-bit samples shrink to a quarter as 4-bit codes: 100 samples are 200 bytes and give 50.
    // For the 2-bit coder dataSize was halved above, so the same division gives 25.
    const size_t codedLength = std::min<size_t>(dataSize / 4, written);
    // A sound too short to fill one coded byte makes no file.
    if (codedLength == 0)
        return false;
    const std::vector<uint8_t> body = BuildMldTrack(row.index, static_cast<int>(format.samplesPerSecond),
                                                    std::span(coded).first(codedLength));

    // The cut counts CP932 bytes, not characters, and keeps the info block far below what its
    // two-byte length can hold.
    const std::string titleBytes(Cp932Prefix(Cp932FromUtf8(title), kMaxTitleBytes));
    std::vector<uint8_t> info;
    Append(info, {0x01, 0x01, 0x01});
    // Each entry is a four-letter id, a two-byte length and that many bytes.
    Append(info, "sorc");
    Append16(info, 1);
    Append(info, {0x00});
    Append(info, "titl");
    Append16(info, titleBytes.size());
    Append(info, titleBytes);
    Append(info, "vers");
    // The length is fixed, so row.version has to supply exactly four bytes.
    Append16(info, 4);
    Append(info, row.version);

    const uint64_t total = 4 + 4 + 2 + info.size() + 8 + body.size();
    if (total > std::numeric_limits<uint32_t>::max())
        return false;
    // The same buffer held the WAVE in a loading maker. Clearing it keeps a second Make from
    // appending to the first one's result.
    image.clear();
    Append(image, "melo");
    // The size field leaves out the id and itself: 40 bytes of info and a body of 100 make 158 in
    // total and 150 here.
    Append32(image, static_cast<size_t>(total - 8));
    Append16(image, info.size());
    image.insert(image.end(), info.begin(), info.end());
    Append(image, "trac");
    Append32(image, body.size());
    image.insert(image.end(), body.begin(), body.end());
    return true;
}

bool MldMaker::SaveImage(const std::string& fileName) {
    if (image.empty())
        return Message("filesize");
    // Written whole or not at all: an older ringtone of the name stays when this one fails.
    if (!ReplaceFileAtomically(fileName, image))
        return Message("file is not saved");
    return true;
}

// "tunes/bell.wav" with the code "X" becomes "tunes/bell_X.mld", so families with different codes
// don't overwrite each other's files.
std::string MldMaker::OutputName(const PhoneFamily& row) const {
    // Only the file name's extension goes; a dot in a folder name stays.
    std::filesystem::path name(path);
    name.replace_extension();
    return name.string() + "_" + row.code + ".mld";
}

int MldMaker::Make(int family, int sampleRate, int normalizeLevel) {
    if (family < 0 || family >= kPhoneFamilyRows) {
        Message("fmt_num");
        return 0;
    }
    // A copy, because the coder may be switched below for this run only and the shared table must
    // keep its value.
    PhoneFamily row = PhoneFamilyTable[static_cast<size_t>(family)];
    if (!source_ || !source_->parsed)
        return 0;
    const std::string outputName = OutputName(row);
    format = source_->format;
    dataSize = source_->dataSize;
    // Copied, not moved: the steps below change the samples, and the source has to serve further
    // families and rates.
    samples = source_->samples;
    // Only reported; the making goes on with the level as given.
    if (normalizeLevel < 0 || normalizeLevel > 500)
        Message("normalize");
    // Zero asks for the source's own rate, which must still be one of those below: a 44,100 Hz
    // file is refused. The cap keeps the conversion to int positive.
    if (sampleRate == 0)
        sampleRate = static_cast<int>(std::min<uint32_t>(format.samplesPerSecond, 1u << 30));
    if (sampleRate != 4000 && sampleRate != 8000 && sampleRate != 16000) {
        Message("samplerate:4000,8000,16000");
        return 0;
    }
    const int allowed = sampleRate == 4000   ? row.allows4000
                        : sampleRate == 8000 ? row.allows8000
                                             : row.allows16000;
    if (allowed == 0) {
        const std::string prefix = sampleRate == 4000   ? "samplerate_f04:"
                                   : sampleRate == 8000 ? "samplerate_f08:"
                                                        : "samplerate_f16:";
        ShowPlainMessage(prefix + row.code);
        return 0;
    }
    // Comes after the permission check, which has to judge the 4,000 Hz asked for. Two bits at
    // 8,000 Hz need the same 16,000 bits a second as four bits at 4,000 Hz.
    if (row.coder == 3 && sampleRate == 4000) {
        row.coder = 4;
        sampleRate = 8000;
    }
    // Mono comes first, since in stereo data Resample would blend left with right. Normalising
    // comes last because averaging and interpolating can both lower the peak.
    MixToMono();
    if (!Resample(sampleRate))
        return 0;
    Normalize(normalizeLevel);
    const std::string title = std::filesystem::path(path).stem().string();
    if (!WriteMld(title, row)) {
        Message("makemld function");
        return 0;
    }
    return SaveImage(outputName) ? 1 : 0;
}

} // namespace zep
