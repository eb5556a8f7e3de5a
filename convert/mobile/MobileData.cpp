/*
 * Creates, copies and slices a song of voices and looks after its text fields and messages. Copies
 * and slices take over the song fields and then build new voices one by one, so two songs never
 * share a voice. AddChannel enforces the voice limit for newly opened voices, while copies and
 * slices take the source's number as it is. The flag behind the drum range notice is shared by all
 * songs in the program.
 */
#include "convert/mobile/MobileData.h"

#include "convert/mobile/MobileMessages.h"
#include "music/common/Messages.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"

#include <atomic>

namespace zep {

namespace {

constexpr CodedText kErrorTexts[] = {
    {kMobileInternalError, "MobileDataで内部エラーが発生しました。"},
    {kMobileTooManyVoices, "想定しているチャネル数を超えました。"},
    {kMobileFileOpenFailed, "ファイルオープンに失敗しました。"},
    {kMobileTooManyToPlay, "演奏を行えるチャネル数を超えました。"},
    {kMobileDataTypeError, "MobileDataでデータタイプのエラーが発生しました。"},
    {kMobileClickTooFast1, "クリックの操作が速過ぎます。(1)"},
    {kMobileClickTooFast2, "クリックの操作が速過ぎます。(2)"},
    {kMobileDrumChannelError, "ドラムのチャネルでエラーがありました。"},
    {kMobilePlayTempoError, "演奏しようとしているデータのテンポにエラーがありました。"},
    {kMobileDrumNotOnTen, "着メロ変換の段階で、ドラムに１０以外のチャネルが指定されていました。"},
};

constexpr char kDrumRangeText[] =
    "(2)ドラムで指定されている音が35(バスドラ)～81(オープントライアングル)の範囲内に"
    "ありません。範囲内に調整しました。";

// Once per conversion: every split of a song re-arms it.
std::atomic<bool> drumRangeShown{false};

// The limit counts bytes, not characters: a text of 300 bytes keeps its first 255.
std::string CutText(std::string text) {
    if (text.size() > static_cast<size_t>(kMobileTextLimit))
        text.resize(kMobileTextLimit);
    return text;
}

} // namespace

MobileData::MobileData() = default;

MobileData::MobileData(MidiF1Data& song) {
    FromMidiSong(song);
}

MobileData::MobileData(const MobileData& other)
    : resolution(other.resolution), tempo(other.tempo), title(other.title), copyright(other.copyright),
      timeSignature(other.timeSignature) {
    channels_.reserve(other.channels_.size());
    for (const auto& voice : other.channels_)
        channels_.push_back(std::make_unique<MobileChanelData>(*voice));
}

MobileData::~MobileData() = default;

MobileData MobileData::Slice(const MobileData& source, int64_t start, int64_t end) {
    MobileData slice;
    slice.SliceFrom(source, start, end);
    return slice;
}

// The source must be a different song, because the voices here are cleared before the source's are
// read.
void MobileData::SliceFrom(const MobileData& source, int64_t start, int64_t end) {
    resolution = source.resolution;
    tempo = source.tempo;
    title = source.title;
    copyright = source.copyright;
    timeSignature = source.timeSignature;
    channels_.clear();
    channels_.reserve(source.channels_.size());
    for (const auto& voice : source.channels_)
        channels_.push_back(std::make_unique<MobileChanelData>(MobileChanelData::Slice(*voice, start, end)));
}

// Each field is set to its default when the song lacks the meta, so nothing remains from a song
// converted earlier into the same object. The default time signature 1028 is 4 * 256 + 4.
void MobileData::ReadSongInfo(const MidiF1Data& song) {
    std::string text;
    title = song.FindMetaText(kMetaTrackName, text) == 1 ? CutText(text) : kMobileDefaultTitle;
    copyright = song.FindMetaText(kMetaCopyright, text) == 1 ? CutText(text) : kMobileDefaultCopyright;
    int code = 0;
    timeSignature = song.FindTimeSignature(code) == 1 ? code : kMobileDefaultTimeSignature;
}

MobileChanelData* MobileData::AddChannel(int voiceIndex, int kind) {
    if (ChannelCount() >= kMaxMobileVoices) {
        ShowError(kMobileTooManyVoices);
        return nullptr;
    }
    channels_.push_back(std::make_unique<MobileChanelData>(voiceIndex, kind));
    // The song keeps ownership. Since voices sit behind unique_ptr, this pointer stays valid while
    // more voices are added, which TrackSplit relies on, but not after RemoveChannels.
    return channels_.back().get();
}

void MobileData::RemoveChannels() {
    channels_.clear();
}

void MobileData::ShowError(int code) {
    ShowCodedMessage(kErrorTexts, code, "MobileDataでエラーが発生しました。");
}

void MobileData::RearmDrumRangeNotice() {
    drumRangeShown = false;
}

void MobileData::ShowDrumRangeNotice() {
    // The exchange reads and sets the flag in one step, so even callers on several threads show
    // the text once until it is re-armed.
    if (!drumRangeShown.exchange(true))
        ShowMessage(kDrumRangeText);
}

} // namespace zep
