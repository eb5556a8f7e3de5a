#pragma once

#include <string>

namespace zep {

// The melody mail's text of the MFi file at OutputFilePath, written to the path: "--B:M", CR LF and
// the file in base64, without a closing line break. A text of kMelodyMailTextLimit characters or more
// is written after "Text is too big for melody mail!". 1 when written; 0, with nothing written, when
// the file cannot be read or the text cannot be saved.
int MakeMelodyMailText(const std::string& path);

// Shows the text file in the melody-mail dialog of the user interface, when one is installed.
void ShowMelodyMailText(const std::string& path);

inline constexpr int kMelodyMailTextLimit = 300;

} // namespace zep
