#include "convert/smaf/SmafMessages.h"

#include "convert/mobile/MobileMessages.h"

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

} // namespace

void ShowSmafChunkMessage(int code) {
    ShowCodedMessage(kChunkTexts, code, "SmafChunkDataでエラーが発生しました。");
}

void ShowSmafDataMessage(int code) {
    ShowCodedMessage(kDataTexts, code, "SmafDataでエラーが発生しました。");
}

} // namespace zep
