/*
 * Turns the numeric codes of track and data errors into Japanese texts and decides which of a
 * conversion's messages reach the user. The two Report functions show their text at once, past the
 * filters of MFiNotices. Show, ShowPlain and Refuse first consult the mode that StartReading or
 * StartOnceEach sets and StopReading ends. TakeOnce keeps flags of its own, which these modes
 * leave alone.
 */
#include "convert/mfi/MFiMessages.h"

#include "convert/mobile/MobileMessages.h"
#include "music/common/Messages.h"

#include <span>
#include <utility>

namespace zep {

namespace {

constexpr int kFormatNotSupported = 1004;

constexpr CodedText kTrackTexts[] = {
    {kMFiTrackInternal, "MFiTrackで内部エラーが発生しました。"},
    {kMFiTrackDataAfterStop, "STOPマーカ以降にもデータがあります。"},
    {kMFiTrackTempoOver255, "255以上のテンポが設定されていましたので、255に修正しました。"},
    {kMFiTrackChannelKind, "チャネルタイプに異常があります。"},
    {kMFiTrackBadId, "トラックIDが異常です。"},
    {kMFiTrackUnknownEvent, "未知のイベントです。"},
    {kMFiTrackBadValue, "値が不正です。"},
    {kMFiTrackUnsupportedTempo, "サポートしていないテンポです。"},
    {kMFiTrackBadDrumSetting, "ドラム設定が異常です。"},
    {kMFiTrackBadVibrato, "不正なビブラートです。"},
    {kMFiTrackBadEvent, "不正なイベントです。"},
    {kMFiTrackBadType, "MFiのタイプが不正です。"},
    {kMFiTrackSizeOver, "サイズオーバーです。"},
    {kMFiTrackBadLoop, "ループ情報が不正です。"},
    {kMFiTrackBadEventType, "イベントタイプが不正です。"},
    {kMFiTrackBadDrum, "ドラムが不正です。"},
};

constexpr CodedText kDataTexts[] = {
    {kMFiDataInternal, "MFiDataで内部エラーが発生しました。"},
    {kMFiDataTooManyTracks, "トラックの数が多すぎます。"},
    {kMFiDataVoiceMismatch, "読み込んだファイルのボイス数が設定と一致していません。"},
    {kMFiDataTooManyChannels, "MFiの変換でチャネル数が多すぎます。"},
    {kMFiDataBadTrack, "MFiのトラックの指定に誤りがあります。"},
    {kMFiDataUndefinedEvent, "MFiで未定義のイベントが指定されました。"},
    {kMFiDataBadChannel, "MFiのチャネルの指定に誤りがあります。"},
    {kMFiDataNoMemory, "MFiでメモリの割り当てに失敗しました。"},
    {kMFiDataModelShaping, "機種ごとのデータ整形でエラーが発生しました。おそらく変換には問題ありません。"},
};

// The bare base codes have no row, nor do gaps such as track code 2, so they get the general text
// passed as other.
std::string TextOf(std::span<const CodedText> table, int code, const char* other) {
    for (const CodedText& entry : table) {
        if (entry.code == code)
            return entry.text;
    }
    return other;
}

} // namespace

std::string MFiTrackErrorText(int code) {
    return TextOf(kTrackTexts, code, "MFiTrackでエラーが発生しました。");
}

std::string MFiDataErrorText(int code) {
    return TextOf(kDataTexts, code, "MFiDataでエラーが発生しました。");
}

void ReportMFiTrackError(int code) {
    ShowMessage(MFiTrackErrorText(code));
}

void ReportMFiDataError(int code) {
    ShowMessage(MFiDataErrorText(code));
}

bool MFiNotices::TakeOnce(Once which) {
    if (once_[which])
        return false;
    once_[which] = true;
    return true;
}

// Each of the two modes switches the other off when it starts.
void MFiNotices::StartReading() {
    reading_ = true;
    onceEach_ = false;
    shownWhileReading_ = false;
}

void MFiNotices::StartOnceEach() {
    reading_ = false;
    onceEach_ = true;
    shownOnce_.clear();
}

void MFiNotices::StopReading() {
    reading_ = false;
    onceEach_ = false;
    shownWhileReading_ = false;
    shownOnce_.clear();
}

void MFiNotices::Show(const std::string& text) {
    // The exchange runs only while reading: it raises the flag and returns its former value, so
    // the first call passes and later ones stop here.
    if (reading_ && std::exchange(shownWhileReading_, true))
        return;
    if (onceEach_ && !shownOnce_.insert(text).second)
        return;
    ShowMessage(text);
}

void MFiNotices::ShowPlain(const std::string& text) {
    if (reading_ && std::exchange(shownWhileReading_, true))
        return;
    // The set and the flag are shared with Show, so a text shown there is held back here too.
    if (onceEach_ && !shownOnce_.insert(text).second)
        return;
    ShowPlainMessage(text);
}

// Only the reading flag counts here; in the once-each mode the error appears at each call.
void MFiNotices::Refuse() {
    if (reading_ && std::exchange(shownWhileReading_, true))
        return;
    ShowNumberedError(kFormatNotSupported);
}

} // namespace zep
