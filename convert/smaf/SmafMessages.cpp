/*
 * Holds the Japanese texts of the SMAF messages and finds them by code. Both tables are searched
 * from the start by the code in each entry, so their order does not matter, and a code without an
 * entry gets the general text of its group.
 */
#include "convert/smaf/SmafMessages.h"

#include "convert/mobile/MobileMessages.h"
#include "music/common/Messages.h"

#include <span>

namespace zep {

namespace {

constexpr CodedText kChunkTexts[] = {
    {kSmafBadChunkSize, "チャンクサイズが不正です。"},
    {kSmafNoContentsInfo, "コンテンツインフォチャンクがありません。"},
    {kSmafNoScoreTrack, "スコアトラックチャンクがありません。"},
    {kSmafNoSeekPhraseInfo, "シーク＆フレーズインフォチャンクがありません。"},
    {kSmafNoSetupData, "セットアップデータチャンクがありません。"},
    {kSmafNoSequenceData, "シーケンスデータチャンクがありません。"},
    {kSmafNoStartPoint, "スタートポイントがありません。"},
    {kSmafNoStopPoint, "ストップポイントがありません。"},
    {kSmafNoTones, "音色が設定されていません。"},
    {kSmafSixteenTones,
     "SMAFで16種類以上の音色を割り当てようとしました。念のために実機で鳴りを確認してください。"},
    {kSmafAverageRateOver, "平均転送レートがオーバーしています。"},
    {kSmafPeakRateOver, "最大転送レートがオーバーしています。"},
    {kSmafTooManyTones, "使用されている音色が多すぎます。"},
};

constexpr CodedText kDataTexts[] = {
    {kSmafNotSmafFile, "SMAFファイルではありません。"},
    {kSmafNoTempo, "SMAFファイルにテンポが設定されていませんでした。"},
};

// For kSmafDataFault, -1, no entry of kDataTexts matches, and other comes back.
std::string TextOf(std::span<const CodedText> table, int code, const char* other) {
    for (const CodedText& entry : table) {
        if (entry.code == code)
            return entry.text;
    }
    return other;
}

} // namespace

// Gives the text without showing it, for callers such as SmafData::ReadFile that pass it on to
// their notices.
std::string SmafChunkMessageText(int code) {
    return TextOf(kChunkTexts, code, "SmafChunkDataでエラーが発生しました。");
}

std::string SmafDataMessageText(int code) {
    return TextOf(kDataTexts, code, "SmafDataでエラーが発生しました。");
}

void ShowSmafChunkMessage(int code) {
    ShowMessage(SmafChunkMessageText(code));
}

void ShowSmafDataMessage(int code) {
    ShowMessage(SmafDataMessageText(code));
}

} // namespace zep
