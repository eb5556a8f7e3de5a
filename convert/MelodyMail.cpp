/*
 * Turns the converted ringtone file into base64 mail text on disk and hands the path of such a
 * text to the installed dialogs.
 */
#include "convert/MelodyMail.h"

#include "convert/ConversionUi.h"
#include "convert/OutputConversion.h"
#include "music/common/DataBuffer.h"
#include "music/common/FileHelpers.h"
#include "music/common/MailText.h"
#include "music/common/Messages.h"

#include <span>

namespace zep {

namespace {
constexpr int kTextTooBig = 1039;
} // namespace

int MakeMelodyMailText(const std::string& path) {
    DataBuffer file;
    // The input comes from the shared output path, not from the argument, so the ringtone has to
    // be written there first.
    if (file.Load(OutputFilePath()) == 0)
        return 0;
    // The text grows with the file: no fixed buffer to overrun.
    const std::string text =
        EncodeBase64ForMail(std::span(file.bytes.data(), static_cast<size_t>(file.size)));
    // The message does not end the function; the result depends on the write alone.
    if (static_cast<int>(text.size()) >= kMelodyMailTextLimit)
        ShowNumberedError(kTextTooBig);
    return WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void ShowMelodyMailText(const std::string& path) {
    if (ConversionUi* ui = CurrentConversionUi())
        ui->ShowMelodyMailText(path);
}

} // namespace zep
