// The sound bank: the clips of each sound type, the chunk walk and the WAV reader on files
// written here (the well-formed, the odd and the lying), real WAV files no one here wrote,
// one-shot clips, and voices released once they have played.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "SoundFiles.h"
#include "UnitSession.h"
#include "audio/EngineSound.h"

namespace test {
namespace unit_sound_bank {

// Each row is selected on a freshly reset record and must set all three paths of EngineSound. Clip
// names are spelled out rather than built from the type, because "sport" plays the "sportcar"
// clips. The rows after the known types are near misses: another case, nothing, a clip's name
// instead of its type, a trailing space, and the fallback's own clip name.
TEST(SoundTypes, EachTypeNamesItsThreeClipsAndAnythingElseTheFallback) {
    struct Row {
        const char* type;
        const char* idle;
        const char* start;
        const char* stop;
    };
    const Row rows[] = {
        {"truck", "truckidle", "truckstart", "truckstop"},
        {"bigtruck", "bigtruckidle", "bigtruckstart", "bigtruckstop"},
        {"bat", "batidle", "batstart", "batstop"},
        {"camaro", "camaroidle", "camarostart", "camarostop"},
        {"electric", "electricidle", "electricstart", "electricstop"},
        {"hellcat", "hellcatidle", "hellcatstart", "hellcatstop"},
        {"heli", "heliidle", "helistart", "helistop"},
        {"chopperbike", "chopperbikeidle", "chopperbikestart", "chopperbikestop"},
        {"moped", "mopedidle", "mopedstart", "mopedstop"},
        {"mustang", "mustangidle", "mustangstart", "mustangstop"},
        {"oldtruck", "oldtruckidle", "oldtruckstart", "oldtruckstop"},
        {"lambo", "lamboidle", "lambostart", "lambostop"},
        {"lancer", "lanceridle", "lancerstart", "lancerstop"},
        {"plane", "planeidle", "planestart", "planestop"},
        {"jet", "jetidle", "jetstart", "jetstop"},
        {"speedboat", "speedboatidle", "speedboatstart", "speedboatstop"},
        {"sport", "sportcaridle", "sportcarstart", "sportcarstop"},
        {"vintage", "vintageidle", "vintagestart", "vintagestop"},
        {"xwing", "xwingidle", "xwingstart", "xwingstop"},
        {"jetski", "jetskiidle", "jetskistart", "jetskistop"},
        {"dirtbike", "dirtbikeidle", "dirtbikestart", "dirtbikestop"},
        // Whole and case-sensitive: anything else plays the bat between the f15078 clips.
        {"Truck", "batidle", "f15078start", "f15078stop"},
        {"", "batidle", "f15078start", "f15078stop"},
        {"sportcar", "batidle", "f15078start", "f15078stop"},
        {"truck ", "batidle", "f15078start", "f15078stop"},
        {"f15078", "batidle", "f15078start", "f15078stop"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.type + "\"");
        // Without this reset a row could pass on paths left by the row before: the fallback rows
        // all expect the same three, so a selection that did nothing would go unnoticed.
        ResetPluginState();
        SelectSoundFiles(row.type);
        EXPECT_EQ(EngineSound.idlePath, std::string("Kettlecoach\\") + row.idle + ".wav");
        EXPECT_EQ(EngineSound.startPath, std::string("Kettlecoach\\") + row.start + ".wav");
        EXPECT_EQ(EngineSound.stopPath, std::string("Kettlecoach\\") + row.stop + ".wav");
    }
    // Leaves no clip selection behind for a later test in the same process.
    ResetPluginState();
}

// Reads the defaults from a record of its own, not from the shared EngineSound, so the outcome
// does not depend on which tests ran before. The three tuning values are pinned here: changing a
// default means changing this test too.
TEST(SoundRecord, StartsWithTheTuningAndNothingMade) {
    const EngineSoundState fresh;
    EXPECT_EQ(fresh.xaudio, nullptr);
    EXPECT_EQ(fresh.masteringVoice, nullptr);
    EXPECT_EQ(fresh.voice, nullptr);
    EXPECT_EQ(fresh.buffer.audioData, nullptr);
    EXPECT_EQ(fresh.buffer.audioBytes, 0u);
    EXPECT_EQ(fresh.buffer.loopCount, 0u);
    EXPECT_EQ(fresh.speedScale, 30.0f);
    EXPECT_EQ(fresh.volumeScale, 0.1f);
    EXPECT_EQ(fresh.pitchRange, 7.0f);
    EXPECT_FALSE(fresh.idleStarted);
    EXPECT_TRUE(fresh.idlePath.empty() && fresh.startPath.empty() && fresh.stopPath.empty());
}

// As an HRESULT, 1 is a success code, so a caller that only looks for negative results would take
// "not found" for success. Compare with 0 instead.
constexpr std::int32_t kNotFound = 1;
// 0x8007 in the upper half marks a Win32 error wrapped as an HRESULT, with the error number in the
// lower half: 2 is file not found, 0x26 (38) is end of file and 0x0D (13) is invalid data. The
// casts are needed because the values exceed the largest positive int32.
constexpr std::int32_t kFileNotFound = static_cast<std::int32_t>(0x80070002u);
constexpr std::int32_t kEndOfFile = static_cast<std::int32_t>(0x80070026u);
constexpr std::int32_t kInvalidData = static_cast<std::int32_t>(0x8007000Du);

const std::string kFmt = Chunk("fmt ", PcmFormat(1, 8000, 16));
const std::string kSamples = Tone(0.01, 8000, 440);  // 80 samples, 160 bytes
// Must stay below kSamples: globals of one source file are initialised in the order they are
// written, and a kData built earlier would hold no samples. With its 8-byte header it takes 168
// bytes, which the offsets expected below rely on.
const std::string kData = Chunk("data", kSamples);

// Files written by the test, read through the stand-in's Win32 file calls.
class WavFiles : public UnitSession {
protected:
    void SetUp() override {
        UnitSession::SetUp();
        // The folder is named after the running test, so that clips numbered from 1 in one test do
        // not land on those of another.
        folder = TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // Each call writes a new file, clip1.wav, clip2.wav and so on, so a path returned earlier in
    // the test still leads to its own bytes.
    std::string Write(const std::string& bytes) {
        const std::string path = folder + "/clip" + std::to_string(++written) + ".wav";
        WriteBytes(path, bytes);
        return path;
    }
    // Runs FindChunk on a file holding exactly these bytes, through a handle opened for this one
    // search and closed before returning.
    ChunkLocation Find(const std::string& bytes, std::uint32_t id) {
        const std::string path = Write(bytes);
        host::FileHandle file = host::CreateFileA(path.c_str(), host::kGenericRead,
                                                  host::kFileShareRead, host::kOpenExisting);
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and so cannot
        // be used in a function that returns one.
        EXPECT_NE(file, host::InvalidFileHandle());
        const ChunkLocation found = FindChunk(file, id);
        host::CloseHandle(file);
        return found;
    }
    // Hands out a reference, so tests can also set how the audio calls answer, as with
    // sourceVoiceResult, and not just read what was recorded.
    standin::AudioRecord& audio() { return session->world().audio; }

    std::string folder;
    int written = 0;
};

TEST_F(WavFiles, FindChunkWalksFromTheStartWithoutPadBytesAndEndsWithTheFile) {
    struct Case {
        const char* name;
        std::string file;
        std::uint32_t id;
        // In the order result, size, offset. The offset is that of the chunk's first content byte,
        // counted from the start of the file, not that of its header.
        ChunkLocation expected;
    };
    // The LIST header stands at 36 and its content at 44, so the walk goes on at 47, while the
    // data header stands at 48. It then reads the pad and "dat" as the id, and "a" with the first
    // three size bytes (61 A0 00 00) as a size of 41057, far past the RIFF size of 208.
    const std::string odd = Chunk("LIST", "abc") + std::string(1, '\0');  // 3 bytes, then a pad
    // The RIFF header and form type take 12 bytes, so a first "fmt " has its content at 20 and a
    // following "data" at 20 + 16 + 8 = 44; with the data first, the format lies at 20 + 160 + 8 =
    // 188. In the row with size 0xFFFFFFF8, the JUNK content starts at 20, and adding that size in
    // 32 bits wraps round to 12, the same header again: a walk that let it wrap would never end.
    const Case cases[] = {
        {"RIFF itself", Riff("WAVE", kFmt + kData), kChunkRiff, {0, 4, 8}},
        {"the format", Riff("WAVE", kFmt + kData), kChunkFmt, {0, 16, 20}},
        {"the data", Riff("WAVE", kFmt + kData), kChunkData, {0, 160, 44}},
        {"data before the format", Riff("WAVE", kData + kFmt), kChunkFmt, {0, 16, 188}},
        {"a chunk that is not there", Riff("WAVE", kFmt + kData), 0x5453494C /*LIST*/, {1, 0, 0}},
        // The header after the odd chunk is read one byte early, and its size runs the walk
        // past the end of the RIFF chunk.
        {"data after an odd-sized chunk", Riff("WAVE", kFmt + odd + kData), kChunkData, {1, 0, 0}},
        // The walk counts from the file's start, the RIFF size from after its header: a
        // last chunk with nothing in it lies beyond where the walk stops.
        {"an empty last chunk", Riff("WAVE", kFmt + Chunk("data", "")), kChunkData, {1, 0, 0}},
        {"no RIFF chunk", Chunk("JUNK", "abcd") + kFmt, kChunkFmt, {1, 0, 0}},
        {"an empty file", "", kChunkRiff, {kEndOfFile, 0, 0}},
        {"a RIFF size larger than the file",
         ChunkDeclaring("RIFF", 1000000, "WAVE" + kFmt),
         kChunkData,
         {kEndOfFile, 0, 0}},
        {"a header cut short",
         ChunkDeclaring("RIFF", 200, "WAVE" + kFmt + "da"),
         kChunkData,
         {kEndOfFile, 0, 0}},
        {"a size past any seek",
         ChunkDeclaring("RIFF", 0xFFFFFFF0u, "WAVE") + ChunkDeclaring("JUNK", 0xFFFFFFF8u, "") +
             kData,
         kChunkData,
         {kEndOfFile, 0, 0}},
        {"a size past the end",
         ChunkDeclaring("RIFF", 0xFFFFFFF0u, "WAVE") + ChunkDeclaring("JUNK", 0x7FFFFFF0u, "") +
             kData,
         kChunkData,
         {kEndOfFile, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChunkLocation found = Find(c.file, c.id);
        EXPECT_EQ(found.result, c.expected.result);
        // Size and offset count only for a chunk that was found; the zeros in the other rows are
        // just fillers.
        if (c.expected.result == 0) {
            EXPECT_EQ(found.size, c.expected.size);
            EXPECT_EQ(found.offset, c.expected.offset);
        }
    }
}

// Every row loads over the description of an earlier clip, so the test sees both what a good load
// sets and that a failed one changes neither the sample pointer nor the byte count.
TEST_F(WavFiles, LoadWavReadsTheFormatAndTheSamplesOrSaysWhyNot) {
    struct Case {
        const char* name;
        std::string file;
        std::int32_t result;
        std::uint16_t formatTag = 0;  // when loaded
        std::uint16_t extraSize = 0;
    };
    // The 16 bytes of plain PCM followed by a 2-byte extraSize of zero, the longer form that many
    // programs write.
    std::string fmt18 = PcmFormat(1, 8000, 16) + U16(0);
    std::string lyingFmt = PcmFormat(1, 8000, 16);
    lyingFmt[0] = 3;  // float, whose extraSize counts
    // Announces 22 extra bytes although the chunk ends with this very field, at 18 bytes.
    lyingFmt = lyingFmt + U16(22);
    const Case cases[] = {
        {"plain PCM", Riff("WAVE", kFmt + kData), 0, host::kWaveFormatPcm},
        {"an 18-byte format", Riff("WAVE", Chunk("fmt ", fmt18) + kData), 0, host::kWaveFormatPcm},
        {"data before the format", Riff("WAVE", kData + kFmt), 0, host::kWaveFormatPcm},
        {"the extensible format",
         Riff("WAVE", Chunk("fmt ", ExtensibleFormat(1, 8000, 16)) + kData), 0,
         host::kWaveFormatExtensible, 22},
        {"an AVI file", Riff("AVI ", Chunk("LIST", "hdrl")), kNotFound},
        {"no format", Riff("WAVE", kData), kNotFound},
        {"no data", Riff("WAVE", kFmt), kNotFound},
        {"a format shorter than the record",
         Riff("WAVE", Chunk("fmt ", fmt18.substr(0, 12)) + kData), kInvalidData},
        {"a format longer than any",
         Riff("WAVE", Chunk("fmt ", fmt18 + std::string(60, 'x')) + kData), kInvalidData},
        {"extra bytes announced and missing", Riff("WAVE", Chunk("fmt ", lyingFmt) + kData),
         kInvalidData},
        {"empty data", Riff("WAVE", Chunk("data", "") + kFmt), kInvalidData},
        {"data cut short", Riff("WAVE", kFmt + ChunkDeclaring("data", 1000, kSamples)), kEndOfFile},
        {"data declared as 2 GB",
         Riff("WAVE", kFmt + ChunkDeclaring("data", 0x7FFFFFFFu, kSamples)), kEndOfFile},
        {"data declared as 4 GB",
         Riff("WAVE", kFmt + ChunkDeclaring("data", 0xFFFFFFFFu, kSamples)), kEndOfFile},
        {"the format cut short", Riff("WAVE", ChunkDeclaring("fmt ", 16, "\x01")), kEndOfFile},
    };
    // Four bytes that belong to the test, not to the audio allocator, so LiveAudioData does not
    // count them and they must not be freed.
    const std::uint8_t previous[4] = {1, 2, 3, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags start at 0 and the loop count at 255, so the checks below can tell that a load
        // sets the first and leaves the second alone.
        host::AudioBuffer buffer{0, sizeof previous, previous, 0, 0, 0, 0, 255, nullptr};
        WaveFormatRecord format{};
        ASSERT_EQ(LoadWav(Write(c.file), buffer, format), c.result);
        if (c.result != 0) {
            // A failed load leaves the description of the clip before.
            EXPECT_EQ(buffer.audioData, previous);
            EXPECT_EQ(buffer.audioBytes, sizeof previous);
            EXPECT_EQ(audio().LiveAudioData(), 0u) << "nothing allocated is left behind";
            continue;
        }
        EXPECT_EQ(buffer.flags, host::kAudioEndOfStream);
        ASSERT_EQ(buffer.audioBytes, kSamples.size());
        EXPECT_EQ(std::memcmp(buffer.audioData, kSamples.data(), kSamples.size()), 0);
        EXPECT_EQ(buffer.loopCount, 255u) << "the caller sets the loop count";
        EXPECT_EQ(format.format.formatTag, c.formatTag);
        EXPECT_EQ(format.format.samplesPerSecond, 8000u);
        // One channel of 16 bits makes 2 bytes a frame.
        EXPECT_EQ(format.format.blockAlign, 2);
        EXPECT_EQ(format.format.extraSize, c.extraSize);
        // The 22 extra bytes are 2 for the valid bits, 4 for the channel mask and 16 for the
        // sub-format GUID, which therefore runs from index 6 to index 21. Checking both ends shows
        // that the whole of it was copied.
        if (c.formatTag == host::kWaveFormatExtensible) {
            // The sub-format, the last of the extra bytes, came along.
            EXPECT_EQ(format.extra[6], 1);
            EXPECT_EQ(format.extra[21], 0x71);
        }
        // After a successful load the samples belong to the caller. Left unfreed, they would also
        // be counted by the LiveAudioData check of the next failing row.
        host::FreeAudioData(buffer.audioData);
    }
    // No declared size was believed beyond what its file holds.
    EXPECT_EQ(audio().largestAllocation, kSamples.size());
}

TEST_F(WavFiles, AMissingFileIsWindowsErrorTwo) {
    host::AudioBuffer buffer{};
    WaveFormatRecord format{};
    EXPECT_EQ(LoadWav(folder + "/none.wav", buffer, format), kFileNotFound);
    EXPECT_EQ(buffer.audioData, nullptr);
}

// The plug-in's engine with a clip folder of the test's own.
class Clips : public WavFiles {
protected:
    void SetUp() override {
        WavFiles::SetUp();
        StartAudio();
    }
    // A failed ASSERT in here leaves only this helper; the test that called it is marked as failed
    // but runs on.
    void Frames(int count) { ASSERT_TRUE(session->RunFrames(count)); }
    // Voices are numbered from 0 in the order they were made, and destroyed ones keep their place,
    // so a test can still look at a voice after its release. A number never reached throws, which
    // fails the test.
    standin::AudioVoiceRecord& Voice(std::size_t index) { return audio().voices.at(index); }
};

// Sound files that came with the system: recorded elsewhere, written by another program.
TEST_F(Clips, RealWavFilesLoadAndPlayToTheirEnd) {
    // Hides the fixture's folder of the same name: this test reads the system's files and writes
    // none.
    const std::filesystem::path folder = "/usr/share/sounds/alsa";
    if (!std::filesystem::exists(folder / "Front_Center.wav")) {
        GTEST_SKIP() << "no " << folder.string() << "/Front_Center.wav (Debian's alsa-utils)";
    }
    // Each frame now counts as 100 ms, which is where the 10 in the frame count below comes from.
    // A clip of 72000 sample frames at 48000 a second lasts 1.5 s: 72000 * 10 / 48000 = 15 steps,
    // and one more to make up for the rounding down.
    session->SetFrameStep(100);
    int played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".wav") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        PlayOneShot(entry.path().string());
        standin::AudioVoiceRecord& voice = audio().voices.back();
        // From the second file on, the last record could still be that of the file before. Its
        // voice has been released by then and is no longer the held one, so a clip that made no
        // voice fails here.
        ASSERT_EQ(voice.handle, EngineSound.voice);
        ASSERT_EQ(voice.starts, 1);
        const std::uint32_t rate = voice.format.samplesPerSecond;
        const std::uint32_t frames =
            voice.buffers.at(0).description.audioBytes / voice.format.blockAlign;
        EXPECT_GE(rate, 8000u);
        // Once its length has passed, the clip has played and its voice is released.
        Frames(static_cast<int>(frames * 10 / rate) + 1);
        ReleaseFinishedVoices();
        EXPECT_TRUE(voice.destroyed);
        // Released only after the last sample frame, not cut off early.
        EXPECT_EQ(static_cast<std::uint32_t>(voice.playback.framesPlayed), frames);
        EXPECT_EQ(audio().LiveAudioData(), 0u);
        ++played;
    }
    EXPECT_GE(played, 1);
}

// No frame is run, so both clips are still at their start when checked: the second PlayOneShot
// takes over EngineSound.voice but must neither stop nor destroy the first voice.
TEST_F(Clips, AOneShotPlaysOnceAtAQuarterOnANewVoiceAndLeavesTheOneBeforePlaying) {
    const std::string first = Write(MonoWav(8000, Tone(0.5, 8000, 300)));
    const std::string second = Write(MonoWav(16000, Tone(0.25, 16000, 300)));
    PlayOneShot(first);
    PlayOneShot(second);
    ASSERT_EQ(audio().voices.size(), 2u);
    EXPECT_EQ(EngineSound.voice, Voice(1).handle);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const standin::AudioVoiceRecord& voice = Voice(i);
        EXPECT_EQ(voice.flags, 0u);
        EXPECT_EQ(voice.maxFrequencyRatio, 2.0f);
        // Compares the whole list, so the volume must have been set exactly once.
        EXPECT_EQ(voice.volumes, std::vector<float>{0.25f});
        ASSERT_EQ(voice.buffers.size(), 1u);
        EXPECT_EQ(voice.buffers[0].description.loopCount, 0u);
        EXPECT_EQ(voice.buffers[0].description.flags, host::kAudioEndOfStream);
        EXPECT_EQ(voice.starts, 1);
        EXPECT_EQ(voice.stops, 0);
        EXPECT_FALSE(voice.destroyed);
    }
    // Each voice takes the rate of its own clip, not that of the clip before.
    EXPECT_EQ(Voice(0).format.samplesPerSecond, 8000u);
    EXPECT_EQ(Voice(1).format.samplesPerSecond, 16000u);
}

// Goes through the ways PlayOneShot ends without a voice: a missing file, a RIFF file that is not
// WAVE, then a good clip with no mastering voice and finally with no engine at all.
TEST_F(Clips, NothingIsMadeForAClipThatDoesNotLoadOrWithoutAnEngine) {
    PlayOneShot(folder + "/none.wav");
    PlayOneShot(Write(Riff("AVI ", Chunk("LIST", "hdrl"))));
    EXPECT_TRUE(audio().voices.empty());
    EXPECT_EQ(EngineSound.voice, nullptr);

    // An engine without a mastering voice has nowhere to play a clip either.
    const std::string clip = Write(MonoWav(8000, Tone(0.1, 8000, 300)));
    // The list copies the engine handle before the first pass, so the first pass runs with the
    // real engine and the second with an empty one, although the body overwrites
    // EngineSound.xaudio.
    for (host::AudioEngine engine : {EngineSound.xaudio, host::AudioEngine{}}) {
        EngineSound.xaudio = engine;
        EngineSound.masteringVoice = nullptr;
        PlayOneShot(clip);
        EXPECT_EQ(audio().CountCalls("CreateSourceVoice"), 0);
        EXPECT_EQ(audio().largestAllocation, 0u) << "no clip read";
    }
}

// The refusal is set after SetUp has started the engine, so it is the source voice alone that
// fails. The count of one call shows that PlayOneShot got as far as asking, and did not leave
// earlier with nothing to free.
TEST_F(Clips, AVoiceTheEngineRefusesLeavesNoSamplesBehind) {
    audio().sourceVoiceResult = standin::kAudioFailed;
    PlayOneShot(Write(MonoWav(8000, Tone(0.1, 8000, 300))));
    EXPECT_EQ(audio().CountCalls("CreateSourceVoice"), 1);
    EXPECT_EQ(EngineSound.voice, nullptr);
    EXPECT_EQ(audio().LiveAudioData(), 0u);
}

// Voices that played to their end go with their samples; a loop, and the voice of a clip
// still playing, stay.
TEST_F(Clips, FinishedVoicesAndTheirSamplesAreReleased) {
    session->SetFrameStep(100);
    const std::string shortClip = Write(MonoWav(8000, Tone(0.2, 8000, 300)));
    const std::string longClip = Write(MonoWav(8000, Tone(1.0, 8000, 300)));
    PlayOneShot(shortClip);
    PlayOneShot(longClip);
    ASSERT_EQ(audio().LiveAudioData(), 2u);
    // Five frames of 100 ms make 0.5 s: the clip of 0.2 s is over, the one of 1.0 s is not. The
    // six further on bring it to 1.1 s, past the end of the long one.
    Frames(5);
    ReleaseFinishedVoices();
    EXPECT_TRUE(Voice(0).destroyed);
    EXPECT_FALSE(Voice(1).destroyed);
    EXPECT_EQ(audio().LiveAudioData(), 1u);
    // Releasing an older voice must leave the held handle alone, since that one belongs to the
    // later clip.
    EXPECT_EQ(EngineSound.voice, Voice(1).handle);
    Frames(6);
    ReleaseFinishedVoices();
    EXPECT_TRUE(Voice(1).destroyed);
    EXPECT_EQ(EngineSound.voice, nullptr) << "the voice held went with it";
    EXPECT_EQ(audio().LiveAudioData(), 0u);
}

// The clip lasts a second and no frame is run, so the voice is destroyed in the middle of playing.
// That is why a stop is expected here, before the samples it reads from are freed.
TEST_F(Clips, TheHeldVoiceIsStoppedDestroyedAndItsSamplesFreed) {
    PlayOneShot(Write(MonoWav(8000, Tone(1.0, 8000, 300))));
    DestroyHeldVoice();
    EXPECT_EQ(EngineSound.voice, nullptr);
    EXPECT_EQ(Voice(0).stops, 1);
    EXPECT_TRUE(Voice(0).destroyed);
    EXPECT_EQ(audio().LiveAudioData(), 0u);
    EXPECT_EQ(EngineSound.buffer.audioData, nullptr) << "no description of freed samples";
}

}  // namespace unit_sound_bank
}  // namespace test
