#pragma once

#include <string>

namespace zep {

// Every box of the program goes through these functions, from any thread. Texts are UTF-8; each
// box is captioned "ZEP". Results: OK is 1, Cancel is 2.

// System-modal OK box with the text of a numbered message, then a 500 ms pause. Returns 0.
int ShowNumberedError(int code);
// System-modal OK box with the text of a low-level error code (memory, files, folders).
int ShowErrorCode(int code);
// Plain OK box with a notice, given by number or as a text.
void ShowNumberedNotice(int code);
void ShowNumberedNotice(const std::string& text);
// System-modal OK/Cancel question, given by number or as a text.
int AskNumberedQuestion(int code);
int AskNumberedQuestion(const std::string& text);
// System-modal OK box with a text of the caller's. ShowText is the name the file helpers use.
int ShowMessage(const std::string& text);
int ShowText(const std::string& text);
// Plain (application-modal) OK box.
int ShowPlainMessage(const std::string& text);
int AskOkCancel(const std::string& text);
// The texts of a file dialog's extended error code; the first also knows the program's own 1046.
void ShowCommonDialogError(int code);
void ReportCommonDialogError(int code);

// The system's alert sound; it does not hold the caller.
void Beep(int frequencyHz, int durationMs);

// The texts behind the boxes.
std::string NumberedErrorText(int code);
std::string ErrorCodeText(int code);
std::string NoticeText(int code);
std::string QuestionText(int code);
std::string CommonDialogErrorText(int code, bool includeTooManySelected);

} // namespace zep
