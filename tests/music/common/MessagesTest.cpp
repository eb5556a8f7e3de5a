/*
 * Checks the texts that belong to error, notice and question codes, and the way their boxes are
 * shown. The text functions are compared directly, while the showing functions run under a
 * TestPlatform that records boxes and counts sleep on its own clock. Answers to questions come
 * from a script on that platform. Numbered errors differ from the other boxes tested here in being
 * system modal and in pausing afterwards.
 */
#include "music/common/Messages.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace zep {

// One code and the exact text expected for it.
struct NumberedCase {
    int code;
    const char* text;
};

TEST(MessagesTest, NumberedErrorTexts) {
    // Texts are compared letter for letter, so any change of wording or spelling in the table
    // shows up here. Some neighbouring codes share a text, such as 89 and 90. The codes at the end
    // lie in gaps and just outside the ranges, for example 112 and 1000, and must fall back to the
    // common text.
    const NumberedCase cases[] = {
        {1, "Drum paggern error!"},
        {31, "can't add meater information!"},
        {43, "insuficcient memory for chord!"},
        {89, "Can't set pattern!"},
        {90, "Can't set pattern!"},
        {91, "Can't load knowledge base!"},
        {92, "Can't load knowledge base!"},
        {93, "Can't save knowledge base!"},
        {94, "Can't save knowledge base!"},
        {111, "There are no data to delete!"},
        {1001, "Memory Error!"},
        {1018, "Chord information is not included! Turn on Display switch! "},
        {1043, "This file is not a file generated bu ZEP!"},
        {1083, "Tune length is too long, it was turncated."},
        {1089, "Errir of music instrument."},
        {1093, "Cant convert wav to mld! Select simple convert!"},
        // Codes without a text of their own.
        {61, "undefined error!"},
        {74, "undefined error!"},
        {85, "undefined error!"},
        {1005, "undefined error!"},
        {1012, "undefined error!"},
        {1046, "undefined error!"},
        {1078, "undefined error!"},
        {0, "undefined error!"},
        {-1, "undefined error!"},
        {112, "undefined error!"},
        {1000, "undefined error!"},
        {1094, "undefined error!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberedErrorText(c.code), c.text) << "code " << c.code;
}

TEST(MessagesTest, NumberedErrorShowsASystemModalBoxThenPauses) {
    test::TestPlatform platform;
    EXPECT_EQ(ShowNumberedError(1045), 0);
    auto shown = platform.messages.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].code, 1045);
    EXPECT_EQ(shown[0].text, "Can't execute twice!");
    EXPECT_EQ(shown[0].kind, BoxKind::SystemModal);
    // The pause is read from the platform's clock, which adds up the requested milliseconds.
    EXPECT_EQ(platform.clock.TotalSleptMs(), 500);
}

TEST(MessagesTest, SmallCodesNoticesAndQuestions) {
    EXPECT_EQ(ErrorCodeText(2), "Needs more memory!");
    EXPECT_EQ(ErrorCodeText(13), "file size error!");
    // Codes without a text of their own, 0 among them, share the general one.
    for (int code : {3, 8, 9, 0})
        EXPECT_EQ(ErrorCodeText(code), "General Error");
    // A notice code may lead to the text of a numbered error: 2003 gives that of 1083.
    EXPECT_EQ(NoticeText(2003), NumberedErrorText(1083));
    EXPECT_EQ(QuestionText(1079), "Silen or Long Pipe Effect is used.\n"
                                  "A file can be created but, can't be played with ZEP.\n"
                                  "Do you want to use effect?");
}

TEST(MessagesTest, QuestionsReturnTheAnswerAndDoNotPause) {
    test::TestPlatform platform;
    // Only one answer is scripted, so the first question gets Cancel and the second falls back to
    // OK.
    platform.messages.ScriptAnswer(kBoxCancel);
    EXPECT_EQ(AskNumberedQuestion(1088), kBoxCancel);
    // A string is shown as it stands, without a lookup by code.
    EXPECT_EQ(AskNumberedQuestion(std::string("Go on?")), kBoxOk);
    auto shown = platform.messages.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "If you do this operation, music style will be initialized.");
    EXPECT_EQ(shown[0].buttons, BoxButtons::OkCancel);
    EXPECT_EQ(shown[1].text, "Go on?");
    EXPECT_EQ(platform.clock.TotalSleptMs(), 0);
}

TEST(MessagesTest, PlainBoxesAreNotSystemModal) {
    test::TestPlatform platform;
    ShowNumberedNotice(2004);
    ShowNumberedNotice(std::string("as given"));
    ShowPlainMessage("plain");
    // Neither notices nor plain messages may be system modal, whether they are given by code or as
    // text.
    for (const auto& box : platform.messages.Shown())
        EXPECT_EQ(box.kind, BoxKind::Plain);
    EXPECT_EQ(platform.messages.Texts(), (std::vector<std::string>{"Loop error", "as given", "plain"}));
}

TEST(MessagesTest, CommonDialogErrors) {
    // The same code has a text of its own only when the flag is true; with false it is undefined.
    EXPECT_EQ(CommonDialogErrorText(1046, true), "選択が多すぎます！");
    EXPECT_EQ(CommonDialogErrorText(1046, false), "未定義のエラーです。");
    EXPECT_EQ(CommonDialogErrorText(0x3002, false), "ファイル名が無効です。 ");
    // Searching backwards from position 0 can only match at the start, so this checks how the text
    // begins without fixing the rest.
    EXPECT_EQ(CommonDialogErrorText(0xFFFF, false).rfind("ダイアログ", 0), 0u);
    EXPECT_EQ(CommonDialogErrorText(77, true), "未定義のエラーです。");
    test::TestPlatform platform;
    ReportCommonDialogError(1046);
    // The report uses the text for the flag value false, as the result for 1046 shows.
    EXPECT_EQ(platform.messages.Texts().at(0), "未定義のエラーです。");
}

} // namespace zep
