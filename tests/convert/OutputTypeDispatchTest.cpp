#include "convert/ConversionUi.h"
#include "convert/OutputConversion.h"
#include "convert/OutputType.h"
#include "music/common/AppSettings.h"
#include "music/common/FixedText.h"
#include "music/common/MailText.h"
#include "support/TestPlatform.h"
#include "tests/convert/ConversionFixture.h"
#include "tests/convert/RingtoneSongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace zep {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Two tracks of four notes each, on channels 0 (panned) and 5, after a General MIDI reset.
Bytes PannedSong() {
    const Bytes conductor{0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, // GM System On
                          0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,       // 500,000 us a quarter
                          0x00, 0xFF, 0x2F, 0x00};
    auto part = [](int channel, uint8_t program, int key, bool panned) {
        const auto on = static_cast<uint8_t>(0x90 | channel), off = static_cast<uint8_t>(0x80 | channel);
        const auto control = static_cast<uint8_t>(0xB0 | channel);
        Bytes events{0x00, static_cast<uint8_t>(0xC0 | channel), program, 0x00, control, 7, 100};
        if (panned)
            events.insert(events.end(), {0x00, control, 10, 20});
        for (int i = 0; i < 4; ++i) {
            const auto note = static_cast<uint8_t>(key + i);
            events.insert(events.end(), {0x00, on, note, 100, 0x60, off, note, 0});
        }
        events.insert(events.end(), test::kEndEvent.begin(), test::kEndEvent.end());
        return events;
    };
    return test::Join({test::SmfHeaderBytes(1, 3, 96), test::TrackChunk(conductor),
                       test::TrackChunk(part(0, 0, 60, true)), test::TrackChunk(part(5, 33, 48, false))});
}

uint32_t Be32(const Bytes& b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// The bytes as letters; as many as there are.
std::string Text(const Bytes& b, size_t at, size_t count) {
    return at < b.size()
               ? std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                             b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), at + count)))
               : std::string();
}

std::string Hex(const Bytes& b, size_t at, size_t count) {
    std::ostringstream out;
    for (size_t i = at; i < at + count && i < b.size(); ++i)
        out << (i > at ? " " : "") << std::hex << (b[i] >> 4) << (b[i] & 15);
    return out.str();
}

// What an MFi or PMD file says it is: magic, version, track count, the info chunks in order (with
// the "vers" text), and what its events show of the model: the notes of each track (the 16-voice
// models keep a channel in the track of its number), a master volume, pan written, the loop start's
// form, the voice exclusive. "bad ..." where the container does not hold together.
std::string MfiKind(const Bytes& b) {
    if (b.size() < 13 || Be32(b, 4) != b.size() - 8)
        return "bad size";
    std::ostringstream out;
    out << Text(b, 0, 4) << " " << int{b[10]} << "." << int{b[11]} << " x" << int{b[12]} << " [";
    const size_t infoEnd = 13 + (b[8] << 8 | b[9]) - 3;
    for (size_t at = 13; at + 6 <= infoEnd && infoEnd <= b.size();) {
        const std::string tag = Text(b, at, 4);
        const size_t length = b[at + 4] << 8 | b[at + 5];
        out << (at > 13 ? " " : "") << tag;
        if (tag == "vers")
            out << "=" << Text(b, at + 6, length);
        at += 6 + length;
    }
    out << "]";
    const bool twoByteNotes = b[12] == 1 && Text(b, 0, 4) == "melo";
    bool master = false, pan = false, exclusive = false;
    std::string notes;
    std::string loop = "none";
    size_t at = infoEnd;
    for (int track = 0; track < b[12]; ++track) {
        if (at + 8 > b.size() || Text(b, at, 4) != "trac")
            return out.str() + " bad track";
        const size_t end = at + 8 + Be32(b, at + 4);
        if (end > b.size() || Hex(b, end - 4, 4) != "00 ff df 00")
            return out.str() + " bad track end";
        size_t e = at + 8;
        int trackNotes = 0;
        while (e + 2 <= end) {
            if (b[e + 1] != 0xFF) {
                ++trackNotes;
                e += twoByteNotes ? 3 : 4;
                continue;
            }
            const uint8_t status = b[e + 2];
            master |= status == 0xB0;
            pan |= status == 0xE3;
            if ((status == 0xD0 || status == 0xDD) && loop == "none")
                loop = Hex(b, e + 2, 2);
            if (status == 0xF0) {
                exclusive = true;
                e += 3 + 2 + (b[e + 3] << 8 | b[e + 4]);
                continue;
            }
            e += 4;
        }
        if (e != end)
            return out.str() + " bad events";
        notes += (track > 0 ? "/" : " notes ") + std::to_string(trackNotes);
        at = end;
    }
    if (at != b.size())
        return out.str() + " bad length";
    out << notes << (master ? " master" : "") << (pan ? " pan" : "") << " loop " << loop
        << (exclusive ? " exclusive" : "");
    return out.str();
}

// A SMAF file: the contents info, then each chunk's tag (a score track with its number, whether it
// has seek points, and the tone messages of its setup data: "43 02" for the 4-voice phones).
std::string SmafKind(const Bytes& b) {
    if (b.size() < 16 || Text(b, 0, 4) != "MMMD" || Be32(b, 4) != b.size() - 8)
        return "bad head";
    std::ostringstream out;
    out << "MMMD";
    for (size_t at = 8; at + 8 <= b.size() - 2;) {
        const std::string tag = Text(b, at, 3);
        const size_t end = at + 8 + Be32(b, at + 4);
        if (end > b.size() - 2)
            return out.str() + " bad chunk";
        if (tag == "CNT") {
            out << " CNTI " << Hex(b, at + 8, 5);
        } else if (tag == "MTR") {
            out << " MTR" << int{b[at + 3]};
            for (size_t c = at + 8 + (b[at + 3] == 5 ? 20 : 6); c + 8 <= end; c += 8 + Be32(b, c + 4)) {
                const std::string inner = Text(b, c, 4);
                out << " " << inner;
                if (inner == "Mtsu" && b[at + 3] != 5)
                    out << "(" << Hex(b, c + 11, 2) << ")";
            }
        } else {
            out << " " << Text(b, at, 4);
        }
        at = end;
    }
    return out.str();
}

// Everything else by its own marks.
std::string OtherKind(const Bytes& b) {
    if (b.size() >= 12 && Text(b, 0, 4) == "mfmp")
        return Be32(b, 4) == b.size() - 8 ? "mfmp " + Hex(b, 8, 4) : "bad mfm size";
    if (b.size() > 84 && (size_t{b[0]} << 8 | b[1]) == b.size())
        return "ma1 " + Hex(b, 66, 4);
    return "unknown " + Hex(b, 0, 8);
}

using OutputTypeDispatchTest = test::ConversionFixture;

// Each output type through the one dispatch, and the file it leaves is of the kind the type names.
TEST_F(OutputTypeDispatchTest, EachTypeWritesTheFileOfItsFormatAndModel) {
    const Bytes song = PannedSong();
    const std::string mfi16 = " [titl sorc vers=0200 copy note]";
    const std::string mfi32 = " [titl sorc vers=0300 copy note]";
    const std::string mfi4 = " [titl sorc vers=0100 copy]";
    const std::string smaf16 = "MMMD CNTI 00 00 00 00 00 MTR1 MspI Mtsu(43 03) Mtsq";
    const struct {
        int32_t type;
        std::string kind;
    } cases[] = {
        {3, "melo 1.1 x4" + mfi16 + " notes 8/0/0/0 master loop d0 00"},
        {9, "melo 1.1 x1" + mfi4 + " notes 8 master loop d0 00"},
        {11, "melo 1.1 x1" + mfi4 + " notes 8 master loop d0 00 exclusive"},
        {13, "melo 2.1 x4" + mfi16 + " notes 8/0/0/0 master loop d0 00"},
        {24, "melo 2.1 x4" + mfi16 + " notes 4/4/0/0 master pan loop d0 00"},
        {14, "melo 2.1 x4" + mfi32 + " notes 4/4/0/0 master pan loop d0 00"},
        {15, "melo 2.1 x4" + mfi32 + " notes 4/4/0/0 master pan loop dd 7c"},
        {16, "melo 2.1 x4" + mfi16 + " notes 4/4/0/0 master loop d0 00"},
        {18, "melo 2.1 x4" + mfi32 + " notes 4/4/0/0 master loop d0 00"},
        {5, "cmid 2.1 x1 [vers=0200 code titl sorc note exst] notes 8 loop none"},
        {4, smaf16},
        {6, smaf16},
        {7, "MMMD CNTI 00 00 00 00 00 MTR0 Mtsu(43 02) Mtsq"},
        {17, "MMMD CNTI 01 32 01 00 00 OPDA MTR5 Mtsu MspI Mtsq"},
        {19, "MMMD CNTI 00 32 00 00 00 OPDA MTR5 Mtsu Mtsq"},
        {20, "mfmp 01 00 00 04"},
        {8, "ma1 32 10 00 47"},
        // The melody mails: the text of the MFi file the model of the type wrote beside it.
        {10, "mail melo 1.1 x4" + mfi16 + " notes 8/0/0/0 master loop d0 00"},
        {12, "mail melo 1.1 x1" + mfi4 + " notes 8 master loop d0 00"},
        // The MIDI types: the song as it came, its reset message with it.
        {kOutputSmfXg, "smf"},
        {kOutputSmfGs, "smf"},
        {kOutputSmfGm, "smf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        platform.messages.Clear();
        const fs::path output = folder / ("out" + std::to_string(c.type));
        const fs::path mail = folder / "mmail.mld";
        fs::remove(mail);
        test::WriteBytes(source, song);
        SetOutputFilePath(output.string());
        OutputType = c.type;
        std::string path = source.string();
        ASSERT_EQ(ConvertToOutputType(path, 1), 1) << ::testing::PrintToString(platform.messages.Texts());
        const Bytes written = test::ReadBytes(output);
        std::string kind;
        if (IsSmfOutputType(c.type)) {
            kind = written == song ? "smf" : "changed " + Hex(written, 0, 8);
        } else if (IsMelodyMailOutputType(c.type)) {
            const Bytes mfi = test::ReadBytes(mail);
            const std::string text(written.begin(), written.end());
            kind = text == EncodeBase64ForMail(mfi) ? "mail " + MfiKind(mfi) : "text " + text.substr(0, 16);
            EXPECT_EQ(OutputFilePath(), mail.string()) << "Play previews the MFi file";
        } else if (Text(written, 0, 4) == "melo" || Text(written, 0, 4) == "cmid") {
            kind = MfiKind(written);
        } else if (Text(written, 0, 4) == "MMMD") {
            kind = SmafKind(written);
        } else {
            kind = OtherKind(written);
        }
        EXPECT_EQ(kind, c.kind);
    }
}

// Keeps what the driver marked, and the whole song.
class RecordingUi : public ConversionUi {
public:
    VoiceRange SelectVoices(const VoiceSelectionRequest& request) override {
        for (int i = 0; i < request.song->ChannelCount(); ++i)
            used.push_back(request.song->Channel(i).used);
        return {0, int64_t{request.song->TicksPerMeasure()} * request.song->MeasureCount()};
    }
    void EditCopyright(MobileData&) override {}
    void ShowMelodyMailText(const std::string&) override {}

    std::vector<int> used;
};

TEST_F(OutputTypeDispatchTest, TheVoiceSelectionOpensWithTheFirstSixteenVoicesChosen) {
    RecordingUi ui;
    InstallConversionUi(&ui);
    // Chords of 18 notes: one voice for each note of a chord.
    test::WriteBytes(source, test::ChordSongBytes({{0, 0, 40, 18, 2}}));
    SetOutputFilePath((folder / "out.mld").string());
    OutputType = 3;
    std::string path = source.string();
    ASSERT_EQ(ConvertToOutputType(path, 0), 1);
    std::vector<int> expected(18, 1);
    expected[16] = expected[17] = 0;
    EXPECT_EQ(ui.used, expected);
}

} // namespace
} // namespace zep
