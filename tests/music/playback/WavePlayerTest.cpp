/*
 * Builds small WAVE files byte by byte, plays them through a WavePlayer against a fake PCM output
 * and compares what the output received with what the file held. A test drives playback by telling
 * the fake to finish blocks, which stands in for sound being heard. Closing after the last block
 * happens on a separate closer thread, so tests wait for it with Eventually, while the effects of
 * Play and Stop are checked directly. CloserHold stops that thread at a chosen point to fix the
 * order of a race. The last test reads the file layout alone, without a player.
 */
#include "music/playback/WavePlayer.h"
#include "music/common/RiffReader.h"
#include "support/PlaybackFixture.h"
#include "support/SmfBytes.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <numeric>
#include <sstream>

namespace zep {
namespace {

using test::Bytes;
using test::Eventually;

// Low byte first, as RIFF stores its numbers. The casts drop the higher bits, so 44100 (0xAC44)
// goes out as 0x44, 0xAC.
void PutU16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(Bytes& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// The declared size is passed apart from the body so that a test can write a header that promises
// more than follows. It is stored as given and never checked against the body.
Bytes Chunk(const char* id, const Bytes& body, uint32_t declared) {
    Bytes out(id, id + 4);
    PutU32(out, declared);
    out.insert(out.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets, so an odd body gets a pad byte that the declared size
    // leaves out: a body of 11 bytes is stored as 12 and still declares 11.
    if (body.size() % 2 == 1)
        out.push_back(0);
    return out;
}

Bytes Chunk(const char* id, const Bytes& body) {
    return Chunk(id, body, static_cast<uint32_t>(body.size()));
}

// 16-bit stereo PCM at 44.1 kHz; 16 bytes unless extra bytes are asked for.
Bytes FormatBody(uint16_t tag = kWaveFormatPcm, int extra = -1) {
    Bytes body;
    PutU16(body, tag);       // format
    PutU16(body, 2);         // channels
    PutU32(body, 44100);     // samples per second
    PutU32(body, 44100 * 4); // bytes per second
    PutU16(body, 4);         // block align
    PutU16(body, 16);        // bits per sample
    // The default of -1 leaves the field out and the body at 16 bytes; 0 or more makes it 18. Just
    // the size is written, the extra bytes it speaks of do not follow.
    if (extra >= 0)
        PutU16(body, static_cast<uint16_t>(extra)); // size of the extra bytes
    return body;
}

// Samples that differ along the file, so that any byte out of place shows.
Bytes Samples(size_t count) {
    Bytes samples(count);
    // The first term repeats after 256 bytes, and 65536 is a multiple of 256, so alone it would
    // make each 65536-byte buffer look the same. The second term shifts every buffer by one: byte
    // 0 is 0, byte 65536 is 1, and swapped buffers no longer compare equal.
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<uint8_t>(i * 7 + i / 65536);
    return samples;
}

// The RIFF size covers the form name and the chunks. The name sits at offset 8, after the id and
// size, and the first chunk starts at offset 12.
Bytes Wave(const std::vector<Bytes>& chunks) {
    Bytes form{'W', 'A', 'V', 'E'};
    for (const Bytes& chunk : chunks)
        form.insert(form.end(), chunk.begin(), chunk.end());
    return Chunk("RIFF", form);
}

// Holds the closer thread at the first close it takes on, until let go, and notes at each close whether
// the output was still open when the closer came to it.
class CloserHold {
public:
    // Keeps a reference, so the output must outlive this object.
    explicit CloserHold(const FakePcmOut& output) : output_(output) {}
    // The returned function captures this object and runs on the closer thread. The hold therefore
    // has to outlive the player that was given the hook, which the test ensures by declaring it
    // first.
    std::function<void()> Hook() {
        return [this] {
            std::unique_lock lock(mutex_);
            // Noted before the wait, so it tells the state as the closer arrived and not what the
            // test did during the hold.
            openAtTurns_.push_back(output_.IsOpen());
            changed_.notify_all();
            // Waiting gives up the mutex, which lets the test call the other methods meanwhile.
            // Once letGo_ is set the predicate is true at once, so later closes pass without a
            // stop. The limit of 20 seconds lets a failing test end instead of hanging.
            changed_.wait_for(lock, std::chrono::seconds(20), [this] { return letGo_; });
        };
    }
    // Waits until the closer has come to its first close; false means that it did not within 20
    // seconds.
    bool Held() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return !openAtTurns_.empty(); });
    }
    void LetGo() {
        {
            // The flag changes under the mutex, otherwise the closer could test it, miss the
            // notification and then sleep until its time limit.
            std::lock_guard lock(mutex_);
            letGo_ = true;
        }
        changed_.notify_all();
    }
    // Returns a copy taken under the lock, since the closer thread may still be adding entries.
    std::vector<bool> OpenAtTurns() {
        std::lock_guard lock(mutex_);
        return openAtTurns_;
    }

private:
    const FakePcmOut& output_;
    std::mutex mutex_;
    // Serves both directions, the hook telling Held and LetGo telling the hook, so each wait has
    // its own predicate.
    std::condition_variable changed_;
    bool letGo_ = false;
    std::vector<bool> openAtTurns_;
};

class WavePlayerTest : public test::PlaybackTest {
protected:
    // Writes the bytes into the test platform's folder and returns the full path in the form Play
    // takes.
    std::string File(const std::string& name, const Bytes& bytes) {
        std::filesystem::path path = platform.folder / name;
        test::WriteBytes(path, bytes);
        return path.string();
    }
    // One entry per block handed to the output, in the order written. Finished blocks stay in the
    // list, so a loop shows its repeats here.
    std::vector<size_t> WrittenSizes() const {
        std::vector<size_t> sizes;
        for (const FakePcmOut::Written& block : platform.pcmOut.WrittenBlocks())
            sizes.push_back(block.bytes.size());
        return sizes;
    }
    Bytes WrittenBytes() const {
        Bytes all;
        for (const FakePcmOut::Written& block : platform.pcmOut.WrittenBlocks())
            all.insert(all.end(), block.bytes.begin(), block.bytes.end());
        return all;
    }
    bool Closed() const { return !platform.pcmOut.IsOpen(); }
};

TEST_F(WavePlayerTest, AShortFileFillsTwoBuffersAndClosesAfterBoth) {
    Bytes samples = Samples(100000);
    std::string path = File("short.wav", Wave({Chunk("fmt ", FormatBody()), Chunk("data", samples)}));
    WavePlayer player;
    EXPECT_EQ(player.Play(path, 0), 1);
    // Buffers take 65536 bytes, and the second gets the rest: 100000 - 65536 = 34464.
    EXPECT_EQ(WrittenSizes(), (std::vector<size_t>{65536, 34464}));
    EXPECT_EQ(WrittenBytes(), samples);
    EXPECT_EQ(platform.pcmOut.LastFormat().sampleRate, 44100);
    EXPECT_EQ(platform.pcmOut.LastFormat().channels, 2);
    EXPECT_EQ(platform.pcmOut.LastFormat().bitsPerSample, 16);

    EXPECT_TRUE(platform.pcmOut.FinishNext());
    // One of two done: nothing is closed yet.
    EXPECT_EQ(player.out->state.closeRequest.load(), 0);
    EXPECT_TRUE(player.out->state.file->IsOpen());
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(platform.pcmOut.FinishNext());
    // The close comes from the closer thread, so it is waited for. This is an ASSERT because the
    // Play below starts a new playback only once the player is idle.
    ASSERT_TRUE(Eventually([&] { return Closed() && !player.IsPlaying(); }));
    EXPECT_EQ(platform.pcmOut.CloseCount(), 1);
    EXPECT_TRUE(platform.messages.Texts().empty());

    // Finished, the next file starts.
    EXPECT_EQ(player.Play(path, 0), 1);
    EXPECT_EQ(platform.pcmOut.OpenCount(), 2);
}

// Play pressed again just as a file ended: the closer, asked for the ended playback's output, comes to it
// only after the caller's stop closed that one and the next playback opened its own.
TEST_F(WavePlayerTest, TheCloserClosesOnlyTheOutputOfThePlaybackThatAskedForIt) {
    // 1000 bytes fit in one buffer, so finishing a single block ends the playback and asks for the
    // close.
    std::string path = File("short.wav", Wave({Chunk("fmt ", FormatBody()), Chunk("data", Samples(1000))}));
    CloserHold hold(platform.pcmOut);
    WavePlayer player;
    player.out->SetCloserHook(hold.Hook());
    ASSERT_EQ(player.Play(path, 0), 1);
    ASSERT_EQ(platform.pcmOut.FinishAll(), 1);
    // Stop must not run before the closer has arrived, or the first turn would find the output
    // already closed and the order under test would not arise.
    ASSERT_TRUE(hold.Held());
    // Closes the first output on the test's own thread while the closer is still held, so that the
    // next Play can open a second one.
    player.Stop();
    ASSERT_EQ(player.Play(path, 0), 1);
    // The next playback ends too and asks for its own close while the first is held.
    ASSERT_EQ(platform.pcmOut.FinishAll(), 1);
    hold.LetGo();
    // Had the first turn closed the second output, the second turn would have found it closed and
    // noted false.
    ASSERT_TRUE(Eventually([&] { return Closed(); }));
    // Its output was still there for its own close.
    EXPECT_EQ(hold.OpenAtTurns(), (std::vector<bool>{true, true}));
    EXPECT_EQ(platform.pcmOut.OpenCount(), 2);
    // One close by Stop for the first output and one by the closer for the second.
    EXPECT_EQ(platform.pcmOut.CloseCount(), 2);
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(WavePlayerTest, ALongFilePlaysItsFirstTwentyFourBuffers) {
    Bytes samples = Samples(2000000);
    std::string path = File("long.wav", Wave({Chunk("fmt ", FormatBody()), Chunk("data", samples)}));
    WavePlayer player;
    EXPECT_EQ(player.Play(path, 0), 1);
    Bytes written = WrittenBytes();
    // 24 buffers of 65536 bytes make 1572864, which leaves 427136 bytes of the file unplayed.
    EXPECT_EQ(written.size(), 1572864u);
    EXPECT_TRUE(std::equal(written.begin(), written.end(), samples.begin()));
    // 24 finished blocks followed by a close show that finishing a block does not queue a further
    // part of the file.
    EXPECT_EQ(platform.pcmOut.FinishAll(), 24);
    ASSERT_TRUE(Eventually([&] { return Closed(); }));
}

TEST_F(WavePlayerTest, PlayWhilePlayingChangesNothing) {
    std::string path = File("short.wav", Wave({Chunk("fmt ", FormatBody()), Chunk("data", Samples(1000))}));
    WavePlayer player;
    EXPECT_EQ(player.Play(path, 0), 1);
    // The second call asks for a loop and still returns 1, but it opens no output and writes no
    // block.
    EXPECT_EQ(player.Play(path, 1), 1);
    EXPECT_EQ(platform.pcmOut.OpenCount(), 1);
    EXPECT_EQ(WrittenSizes(), std::vector<size_t>{1000});
}

TEST_F(WavePlayerTest, ALoopRepeatsTheBuffersUntilStoppedWithoutReadingAgain) {
    Bytes samples = Samples(100000);
    std::string path = File("loop.wav", Wave({Chunk("fmt ", FormatBody()), Chunk("data", samples)}));
    WavePlayer player;
    EXPECT_EQ(player.Play(path, 1), 1);
    // Each finished block is queued again at its end, so 2 first writes and 7 repeats give the 9
    // sizes below.
    EXPECT_EQ(platform.pcmOut.FinishAll(7), 7);
    EXPECT_EQ(WrittenSizes(),
              (std::vector<size_t>{65536, 34464, 65536, 34464, 65536, 34464, 65536, 34464, 65536}));
    // The count stays at one pass over the data: the repeats come from the filled buffers, not
    // from the file.
    EXPECT_EQ(player.out->state.device->bytesRead, 100000u);
    EXPECT_TRUE(player.IsPlaying());
    // Stop closes before it returns, so the checks that follow need no wait. The blocks it takes
    // off the queue are not queued again, which keeps the count at 9.
    player.Stop();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(platform.pcmOut.QueuedCount(), 0);
    EXPECT_EQ(platform.pcmOut.WrittenBlocks().size(), 9u);
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(WavePlayerTest, FilesThatAreNoPlayableWaveAreRefusedAndLeaveNothingOpen) {
    Bytes format = Chunk("fmt ", FormatBody());
    Bytes data = Chunk("data", Samples(64));
    Bytes notRiff = Wave({format, data});
    notRiff[0] = 'X';
    Bytes notWave = Wave({format, data});
    // Offset 8 is the W of the form name; the RIFF id and size before it stay valid.
    notWave[8] = 'A';
    Bytes cutFormat = Wave({Chunk("fmt ", FormatBody(), 16)});
    // The file is 12 + 8 + 16 = 36 bytes long; cut to 30, it keeps 10 of the 16 format bytes its
    // chunk declares.
    cutFormat.resize(cutFormat.size() - 6);
    struct Case {
        const char* name;
        Bytes bytes;
        std::string box;
    };
    // The first Japanese text says that the WAVE file's format is not correct, the one for the cut
    // chunk that the file could not be read. The two further down say that the file could not be
    // opened and that no file was given.
    const std::vector<Case> cases{
        {"not a RIFF file", notRiff, "WAVEファイルの形式が正しくありません。"},
        {"not a WAVE form", notWave, "WAVEファイルの形式が正しくありません。"},
        {"no data chunk", Wave({format}), "WAVEファイルの形式が正しくありません。"},
        {"no fmt chunk", Wave({data}), "WAVEファイルの形式が正しくありません。"},
        {"a cut fmt chunk", cutFormat, "WAVEファイルが読めませんでした。"},
        {"not PCM", Wave({Chunk("fmt ", FormatBody(2)), data}), "Error"},
        {"empty", {}, "WAVEファイルの形式が正しくありません。"},
    };
    // One player goes through the whole test, so a refusal that left something open would also
    // spoil the Play that has to succeed at the end.
    WavePlayer player;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages.Clear();
        EXPECT_EQ(player.Play(File("bad.wav", c.bytes), 0), 0);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_FALSE(player.out->state.file->IsOpen());
        EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{c.box});
    }
    platform.messages.Clear();
    EXPECT_EQ(player.Play((platform.folder / "missing.wav").string(), 0), 0);
    EXPECT_EQ(player.Play("", 0), 0);
    EXPECT_EQ(platform.messages.Texts(), (std::vector<std::string>{"WAVEファイルが開けませんでした。",
                                                                   "WAVEファイルが指定されていません。"}));
    EXPECT_TRUE(platform.pcmOut.WrittenBlocks().empty());
    // Nothing was opened so far: these files are refused before the player turns to the output.
    EXPECT_EQ(platform.pcmOut.OpenCount(), 0);

    // An output that refuses the format or will not open.
    std::string good = File("good.wav", Wave({format, data}));
    platform.pcmOut.RefuseFormats(true);
    EXPECT_EQ(player.Play(good, 0), 0);
    platform.pcmOut.RefuseFormats(false);
    platform.pcmOut.RefuseOpen(true);
    // Drops whatever the refused format reported, so that the next check sees only the message
    // about opening.
    platform.messages.Clear();
    EXPECT_EQ(player.Play(good, 0), 0);
    // The output that did not open is named, unless the caller plays only where it can.
    EXPECT_EQ(
        platform.messages.Texts(),
        std::vector<std::string>{"Error\nThe WAVE file is not played: the audio output (ALSA \"default\") "
                                 "did not open. Is there a sound card?"});
    player.out->reportNoOutput = false;
    EXPECT_EQ(player.Play(good, 0), 0);
    // Still the one message from the call before, so the last refusal showed none.
    EXPECT_EQ(platform.messages.Count(), 1u);
    platform.pcmOut.RefuseOpen(false);
    EXPECT_FALSE(player.out->state.file->IsOpen());
    EXPECT_EQ(player.Play(good, 0), 1);
}

TEST_F(WavePlayerTest, AnEmptyDataChunkPlaysNothingAndClosesAtOnce) {
    std::string path = File("empty.wav", Wave({Chunk("fmt ", FormatBody()), Chunk("data", {})}));
    WavePlayer player;
    EXPECT_EQ(player.Play(path, 0), 0);
    // Checked without waiting: there is no block whose end could start a close, so Play itself
    // leaves the output closed.
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(player.out->state.file->IsOpen());
    EXPECT_TRUE(platform.pcmOut.WrittenBlocks().empty());
}

TEST_F(WavePlayerTest, ACutDataChunkPlaysWhatIsThere) {
    Bytes samples = Samples(5000);
    // The LIST chunk has an odd size, so the reader finds the fmt chunk only if it steps over the
    // pad byte. The data chunk declares 100000 bytes and holds 5000.
    std::string path = File("cut.wav", Wave({Chunk("LIST", Bytes(11, 'x')), Chunk("fmt ", FormatBody()),
                                             Chunk("data", samples, 100000)}));
    WavePlayer player;
    EXPECT_EQ(player.Play(path, 0), 1);
    EXPECT_EQ(WrittenBytes(), samples);
    EXPECT_EQ(platform.pcmOut.FinishAll(), 1);
    ASSERT_TRUE(Eventually([&] { return Closed(); }));
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST(RiffReaderTest, TheFormatRecordTakesWhatItsChunkHolds) {
    struct Case {
        const char* name;
        Bytes format;
        uint16_t extraSize;
    };
    const Case cases[] = {
        {"16 bytes leave the extra size at 0", FormatBody(), 0},
        {"18 bytes give it", FormatBody(kWaveFormatPcm, 22), 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = Wave({Chunk("fmt ", c.format), Chunk("data", Samples(10))});
        std::istringstream in(std::string(file.begin(), file.end()));
        WaveLayout layout;
        ASSERT_EQ(ReadWaveLayout(in, layout), 0);
        EXPECT_EQ(layout.format.formatTag, kWaveFormatPcm);
        EXPECT_EQ(layout.format.samplesPerSecond, 44100u);
        EXPECT_EQ(layout.format.blockAlign, 4);
        EXPECT_EQ(layout.format.extraSize, c.extraSize);
        EXPECT_EQ(layout.dataSize, 10u);
        // RIFF header 12, fmt header 8, format body, data header 8: the samples start at 44 with a
        // 16-byte body and at 46 with an 18-byte one.
        EXPECT_EQ(layout.dataOffset, 12u + 8 + c.format.size() + 8);
    }
}

} // namespace
} // namespace zep
