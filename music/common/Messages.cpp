/*
 * Turns numeric codes into texts and shows them as message boxes. Each family of codes has its own
 * table and its own text function with a fallback for unknown codes. The Show and Ask functions
 * pick the text, the kind and the buttons, and then all go through Box, which lets the message
 * scopes of the calling thread mark or take the request before the platform shows it. Beep alone
 * bypasses that path.
 */
#include "music/common/Messages.h"

#include "music/common/MessageScopes.h"
#include "platform/Platform.h"

namespace zep {

namespace {

// A code has meaning only together with its table: 10 is a classical music error in
// kCompositionErrors but "data size is too large!" in kSmallErrors.
struct MessageText {
    int code;
    const char* text;
};

// Reached through NumberedErrorText for codes below 1001. The numbers 61, 74 and 85 have no entry
// and give the fallback. Some codes share a text, such as 89 and 90; since OnceEachMessage
// compares texts, the second of such a pair is not shown under one scope.
const MessageText kCompositionErrors[] = {
    {1, "Drum paggern error!"},
    {2, "Drum sound error!"},
    {3, "Generated score is too long!"},
    {4, "3/4 error!"},
    {5, "7/8 error!"},
    {6, "rhythm error!"},
    {7, "chord length error!"},
    {8, "effect note of blues error!"},
    {9, "error in ending!"},
    {10, "effect note of classical music error!"},
    {11, "DBB file error!"},
    {12, "DB file error!"},
    {13, "scale error!"},
    {14, "scale note error!"},
    {15, "error in chord editing"},
    {16, "error in initialize editing"},
    {17, "meta vent error"},
    {18, "can not save edited file!"},
    {19, "pro file error!"},
    {20, "insufficient memory for music!"},
    {21, "overflow track length!"},
    {22, "not length become negative number!"},
    {23, "note interval is too low!"},
    {24, "too many notes!"},
    {25, "can't add pitch bend!"},
    {26, "can't add portament!"},
    {27, "can't add downward portament!"},
    {28, "can't add program change!"},
    {29, "can't add control change!"},
    {30, "can't add tempo information!"},
    {31, "can't add meater information!"},
    {32, "can't add display information of XG!"},
    {33, "can't add display information of GS!"},
    {34, "root note error!"},
    {35, "third note error!"},
    {36, "5th note error!"},
    {37, "7th note error!"},
    {38, "event copy error!"},
    {39, "backing pattern error!"},
    {40, "track information error!"},
    {41, "melody note length error!"},
    {42, "output file error!"},
    {43, "insuficcient memory for chord!"},
    {44, "insuficcient memory for drums!"},
    {45, "insuficcient memory for melody!"},
    {46, "insuficcient memory for voicing!"},
    {47, "insuficcient memory for chord outline!"},
    {48, "track information has an error!"},
    {49, "insuficcient memory for time chart!"},
    {50, "insuficcient memory for chord pattern!"},
    {51, "insuficcient memory for melody pattern!"},
    {52, "insuficcient memory for voicing pattern!"},
    {53, "error in pattern file!"},
    {54, "error in cadence file!"},
    {55, "error in cadence time chart file!"},
    {56, "error in time chart file!"},
    {57, "error in chord pattern length!"},
    {58, "can not create time chart!"},
    {59, "can not create 3/4!"},
    {60, "can not create 7/8!"},
    {62, "failed to create time chart length!"},
    {63, "can't read database file!"},
    {64, "error in chord progression!"},
    {65, "can't dispatch chord progression!"},
    {66, "failed to create cadence"},
    {67, "failed in final process!"},
    {68, "failed in final drucm creating process!"},
    {69, "can not save parameters!"},
    {70, "error in the number of tunes!"},
    {71, "no styles are selected!"},
    {72, "file error!"},
    {73, "Lenth error!"},
    {75, "Select only one style!"},
    {76, "Can not edit this file!"},
    {77, "No melody track is selected!"},
    {78, "No harmony track is selected!"},
    {79, "Melody track is only one!"},
    {80, "Tune is too complecated!"},
    {81, "Error in MIDI Data!"},
    {82, "Found Error Data while Cheking!"},
    {83, "Error occured while chord analyzing!"},
    {84, "Error of length occured while chord analyzing!"},
    {86, "Can't set the same chord!"},
    {87, "Can't open knowledge base!"},
    {88, "Pattern error!"},
    {89, "Can't set pattern!"},
    {90, "Can't set pattern!"},
    {91, "Can't load knowledge base!"},
    {92, "Can't load knowledge base!"},
    {93, "Can't save knowledge base!"},
    {94, "Can't save knowledge base!"},
    {95, "Not enough memory for convert!"},
    {96, "Can't load the file to convert!"},
    {97, "Format 0 of MIDI file is not supported!"},
    {98, "Not suppoerted division!"},
    {99, "Error occured while converting!"},
    {100, "Unknown event found while converting!"},
    {101, "Unknown event is proccessed!"},
    {102, "MIDI device error!"},
    {103, "Meter error!"},
    {104, "Error occured during initializing process!"},
    {105, "Error occured during internal process!"},
    {106, "Bass note is not single note!"},
    {107, "Sound file is used or selected!"},
    {108, "Wave file can not be recorded with this setting!"},
    {109, "Diminish chord error!"},
    {110, "Select area for edit with mouse drag!"},
    {111, "There are no data to delete!"},
};

// Reached through NumberedErrorText for codes from 1001 up. The codes 1078, 1079 and 1088 are
// questions and stand in kQuestions, and 1046 stands in kCommonDialogErrors, so ShowNumberedError
// finds no text for these four.
const MessageText kFileAndUiErrors[] = {
    {1001, "Memory Error!"},
    {1002, "File Open Error!"},
    {1003, "File Size Error!"},
    {1004, "This Format is not supported!"},
    {1007, "CPU is too slow!"},
    {1008, "Unknown MIDI Event!"},
    {1011, "There is little notes."},
    {1013, "There is no file to play."},
    {1014, "Please do not stop when composing. Do it when tune is played."},
    {1015, "Error Occured. Please, back to Main Controler."},
    {1016, "More than one drum track."},
    {1017, "The instrument that is not GM is included!"},
    {1018, "Chord information is not included! Turn on Display switch! "},
    {1019, "There are no composed files!"},
    {1020, "Can not edit polyphonic melody!"},
    {1021, "Can not edit if delay is set!"},
    {1022, "Midi File has invalid file size."},
    {1023, "Internal Error occuerd, but can continue."},
    {1025, "Can't use the pattern. Use another one!"},
    {1026, "Paste Data is too long."},
    {1028, "File size is too big!"},
    {1029, "Only one music style can be selected for convert."},
    {1030, "Can't stop while playing!"},
    {1032, "Can't edit this style!"},
    {1033, "Can't auto compose melody mail."},
    {1034, "Can not change style for melody mail."},
    {1035, "Stop playing before operation."},
    {1036, "Can not compose for DOCOMO 4 voice!"},
    {1037, "Change mode to convert mode."},
    {1038, "It is not MIDI file!"},
    {1039, "Text is too big for melody mail!"},
    {1040, "You must select instrument for melody!"},
    {1041, "Can not open file for play."},
    {1042, "You can not play before convert!"},
    {1043, "This file is not a file generated bu ZEP!"},
    {1044, "There are no notes for style convert."},
    {1045, "Can't execute twice!"},
    {1047, "Can not continue all notes!"},
    {1048, "There are no marker for loop."},
    {1049, "Error in chord info."},
    {1050, "Too many items are selected!"},
    {1051, "Size is too large!"},
    {1052, "Input file name and output file name are the same!"},
    {1053, "Voice over!"},
    {1054, "Beat Error!"},
    {1055, "No more memory for notes!"},
    {1056, "No harmony notes!"},
    {1057, "Error occuered in Display Device!"},
    {1058, "There are no chords!"},
    {1059, "Can't do this while tune is playing!"},
    {1060, "Tune Length is too short for current Harmony Setting."},
    {1061, "To select this file type needs QuickTime 6.3 or later. If output format is not wav or aiff, it "
           "is not neccessary."},
    {1063, "Do not put program on root directory!"},
    {1064, "You can not stop while the conversion is in progress!"},
    {1065, "Select more than three notes!"},
    {1069, "You can not use this function with 7/8!"},
    {1077, "Error in DB2!"},
    {1080, "Stop composing or playing first."},
    {1081, "Stop composing, first."},
    {1082, "Conversion has been finished. This type of file will not be played."},
    {1083, "Tune length is too long, it was turncated."},
    {1084, "Rhythm Error!"},
    {1085, "Note Range Error!"},
    {1086, "Change folder setting, and restart."},
    {1087, "Text is copied to clip board."},
    {1089, "Errir of music instrument."},
    {1091, "Area is not specified!"},
    {1092, "No Delay Track!"},
    {1093, "Cant convert wav to mld! Select simple convert!"},
};

// The codes of ShowErrorCode, a numbering separate from the composition errors although the values
// overlap. Other files hold some of these numbers as constants of their own, such as 7 for a file
// that cannot be opened and 2 for failed memory, so renumbering an entry means changing those too.
const MessageText kSmallErrors[] = {
    {2, "Needs more memory!"},  {4, "Quit and restart!"},
    {5, "Cant find file!"},     {6, "16 digit error"},
    {7, "Cant open file!"},     {10, "data size is too large!"},
    {11, "parameter is wrong"}, {12, "Can not get current directory"},
    {13, "file size error!"},
};

// Notices appear in a plain box. Code 2003 has the same text as error 1083, which appears in a
// system-modal one.
const MessageText kNotices[] = {
    {2000, "This option needs high perfoermance CPU and Sound Generator."},
    {2003, "Tune length is too long, it was turncated."},
    {2004, "Loop error"},
    {2005, "Select output format and playback device!"},
};

// Texts for boxes with OK and Cancel, whose answer the caller needs.
const MessageText kQuestions[] = {
    {1078, "Can't edit. Do you want to cancel Delay and continue?"},
    {1079, "Silen or Long Pipe Effect is used.\nA file can be created but, can't be played with ZEP.\nDo you "
           "want to use effect?"},
    {1088, "If you do this operation, music style will be initialized."},
};

// Keyed by the error codes of the Windows common dialogs, except for the last entry, 1046, which
// CommonDialogErrorText can be told to leave out.
const MessageText kCommonDialogErrors[] = {
    {1, "初期化構造体の lStructSize メンバが無効です。"},
    {2, "処理に失敗しました。もう１度クリックしてみてください。"},
    {3, "初期化構造体の Flags メンバに ENABLETEMPLATE "
        "フラグがセットされていますが、対応するテンプレートが正しく提供されませんでした。 "},
    {4, "初期化構造体の Flags メンバに ENABLETEMPLATE "
        "フラグがセットされていますが、対応するインスタンスハンドルが正しく提供されませんでした。 "},
    {5, "文字列のロードに失敗しました。"},
    {6, "リソースを見つけられませんでした。"},
    {7, "リソースのロードに失敗しました。 "},
    {8, "リソースのロックに失敗しました。"},
    {9, "内部の構造体のメモリ確保に失敗しました。"},
    {10, "ハンドルに関連付けられているメモリをロックできませんでした。 "},
    {11,
     "初期化構造体の Flags メンバに ENABLEHOOK "
     "フラグがセットされていますが、対応するフックプロシージャを指すポインタが正しく提供されませんでした。 "},
    {12,
     "コモンダイアログボックス関数に呼び出された RegisterWindowMessage 関数が、エラーコードを返しました。"},
    {0x3001, "メモリ不足のため、リストボックスをサブクラス化できませんでした。 "},
    {0x3002, "ファイル名が無効です。 "},
    {0x3003, "OPENFILENAME 構造体の lpstrFile "
             "メンバが指すバッファが小さすぎて、ユーザーが指定したファイル名が入り切りません。LpstrFile "
             "バッファの最初の 2 バイトに、名前全体を受け取るために必要なバイト数 (ANSI 版) または文字数 "
             "(Unicode 版) を格納します。 "},
    {0xFFFF, "ダイアログボックスが作成できませんでした。たとえば、無効なウィンドウのハンドルが指定されたとき"
             "に発生します。 "},
    {1046, "選択が多すぎます！"},
};

constexpr int kTooManySelected = 1046;

// A linear scan in which the first match wins, so entries need no sorting. The array size is
// deduced, so a new entry needs no count changed. The result points to a string literal and stays
// valid; null means the code is absent, and each caller then puts in its own fallback.
template <size_t N> const char* Find(const MessageText (&table)[N], int code) {
    for (const auto& entry : table) {
        if (entry.code == code)
            return entry.text;
    }
    return nullptr;
}

int Box(int code, const std::string& text, BoxKind kind, BoxButtons buttons) {
    MessageBoxRequest request{code, text, kind, buttons};
    // Marking must come before the scope check, because a DeferredMessages scope stores a copy of
    // the request and does not mark it again when it shows it later. In the other order a queued
    // box would lose its no-wait mark.
    MarkByMessageScope(request);
    // Scopes take only boxes with a lone OK button, so OK is the one answer such a box could have
    // given.
    if (TakenByMessageScope(request))
        return kBoxOk;
    return CurrentPlatform().messages->Show(request);
}

} // namespace

std::string NumberedErrorText(int code) {
    // 111 is looked up among the composition errors and 1001 among the file errors; a number
    // between them, such as 500, lands in the first table and gives the fallback.
    const char* text = code >= 1001 ? Find(kFileAndUiErrors, code) : Find(kCompositionErrors, code);
    return text ? text : "undefined error!";
}

std::string ErrorCodeText(int code) {
    const char* text = Find(kSmallErrors, code);
    return text ? text : "General Error";
}

std::string NoticeText(int code) {
    const char* text = Find(kNotices, code);
    return text ? text : "undefined error!";
}

std::string QuestionText(int code) {
    const char* text = Find(kQuestions, code);
    return text ? text : "undefined error!";
}

std::string CommonDialogErrorText(int code, bool includeTooManySelected) {
    const char* text = Find(kCommonDialogErrors, code);
    // With the flag false, 1046 gets the same undefined-error text as an unknown code; other codes
    // ignore the flag.
    if (code == kTooManySelected && !includeTooManySelected)
        text = nullptr;
    return text ? text : "未定義のエラーです。";
}

// The result is 0 whatever happened to the box, so it carries no answer. The half-second pause
// also runs when a scope has queued or dropped the box, so each call delays its thread at least
// that long.
int ShowNumberedError(int code) {
    Box(code, NumberedErrorText(code), BoxKind::SystemModal, BoxButtons::Ok);
    CurrentPlatform().clock->SleepMs(500);
    return 0;
}

void Beep(int frequencyHz, int durationMs) {
    CurrentPlatform().messages->Beep(frequencyHz, durationMs);
}

// Returns the answer of the box, not a failure value, and does not pause. A caller that wants to
// report failure returns its own 0, as the file helpers do.
int ShowErrorCode(int code) {
    return Box(code, ErrorCodeText(code), BoxKind::SystemModal, BoxButtons::Ok);
}

void ShowNumberedNotice(int code) {
    Box(code, NoticeText(code), BoxKind::Plain, BoxButtons::Ok);
}

// Code 0 marks a request that has only a text and no number.
void ShowNumberedNotice(const std::string& text) {
    Box(0, text, BoxKind::Plain, BoxButtons::Ok);
}

// Questions pass by every scope: even under DeferredMessages or NoWaitMessages the box is shown at
// once, so a thread holding a lock should not ask one.
int AskNumberedQuestion(int code) {
    return Box(code, QuestionText(code), BoxKind::SystemModal, BoxButtons::OkCancel);
}

int AskNumberedQuestion(const std::string& text) {
    return AskOkCancel(text);
}

int ShowMessage(const std::string& text) {
    return Box(0, text, BoxKind::SystemModal, BoxButtons::Ok);
}

int ShowText(const std::string& text) {
    return ShowMessage(text);
}

// Differs from ShowMessage only in the kind of box, which is plain here and system-modal there.
int ShowPlainMessage(const std::string& text) {
    return Box(0, text, BoxKind::Plain, BoxButtons::Ok);
}

int AskOkCancel(const std::string& text) {
    return Box(0, text, BoxKind::SystemModal, BoxButtons::OkCancel);
}

void ShowCommonDialogError(int code) {
    Box(code, CommonDialogErrorText(code, true), BoxKind::SystemModal, BoxButtons::Ok);
}

// Differs from ShowCommonDialogError only for code 1046, whose text is withheld here.
void ReportCommonDialogError(int code) {
    Box(code, CommonDialogErrorText(code, false), BoxKind::SystemModal, BoxButtons::Ok);
}

} // namespace zep
