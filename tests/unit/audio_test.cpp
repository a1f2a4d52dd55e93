// StartAudio against the stand-in's engine, and the stand-in's engine: voices played in
// simulated time, and the plug-in kept to what XAudio2 accepts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "SoundFiles.h"
#include "UnitSession.h"
#include "audio/EngineSound.h"

namespace test {
namespace unit_audio {

// A mastering voice is not a source voice: handing one where the other belongs does not
// compile.
static_assert(!std::is_invocable_v<decltype(&host::StartVoice), host::AudioMasteringVoice>);
// This overload check and the one above hold only if the call fails to compile for the voice's
// type. The positive assertion below rules out the other cause, a changed number of parameters,
// since default arguments do not count through a function pointer.
static_assert(
    !std::is_invocable_v<decltype(&host::SetFrequencyRatio), host::AudioMasteringVoice, float>);
static_assert(std::is_invocable_v<decltype(&host::StartVoice), host::AudioSourceVoice>);

class StartingAudio : public UnitSession {
protected:
    // Looked up through the session on each use instead of being kept, because a test that calls
    // TearDown and SetUp itself would otherwise go on with a reference into the earlier session.
    standin::AudioRecord& audio() { return session->world().audio; }
};

// StartAudio makes the engine first and the mastering voice on it second, so the number of
// recorded calls shows how far it got: a failed engine stops it after 1 call, while a failed
// mastering voice still counts as the second. A failed mastering voice does not cost the engine,
// which stays in EngineSound.
TEST_F(StartingAudio, KeepsWhatWasMadeAndNothingThatFailed) {
    struct Case {
        std::int32_t engineResult;
        std::int32_t masteringVoiceResult;
        bool engineKept;
        bool masteringVoiceKept;
        std::size_t calls;
    };
    for (const Case c : {Case{0, 0, true, true, 2}, Case{standin::kAudioFailed, 0, false, false, 1},
                         Case{0, standin::kAudioFailed, true, false, 2}}) {
        SCOPED_TRACE(::testing::Message() << "engine " << c.engineResult << ", mastering voice "
                                          << c.masteringVoiceResult);
        // The fixture has already run SetUp for the first case, so each round takes that session
        // down before setting up its own. Without this the calls and engines of earlier cases
        // would add to the counts. The last case's session is left for the fixture's own TearDown.
        TearDown();
        SetUp();
        audio().engineResult = c.engineResult;
        audio().masteringVoiceResult = c.masteringVoiceResult;
        StartAudio();
        ASSERT_EQ(audio().calls.size(), c.calls);
        EXPECT_EQ(EngineSound.xaudio != nullptr, c.engineKept);
        EXPECT_EQ(EngineSound.masteringVoice != nullptr, c.masteringVoiceKept);
        if (c.engineKept) {
            ASSERT_EQ(audio().engines.size(), 1u);
            EXPECT_EQ(EngineSound.xaudio, audio().engines[0].handle);
            EXPECT_EQ(audio().engines[0].flags, 0u);
            EXPECT_EQ(audio().engines[0].processor, host::kAudioDefaultProcessor);
        }
        if (c.masteringVoiceKept) {
            const standin::AudioMasteringVoiceRecord& made = audio().masteringVoices.at(0);
            EXPECT_EQ(EngineSound.masteringVoice, made.handle);
            // Default channels, rate and device; the game-effects stream.
            EXPECT_EQ(made.inputChannels, 0u);
            EXPECT_EQ(made.inputSampleRate, 0u);
            EXPECT_EQ(made.flags, 0u);
            EXPECT_EQ(made.streamCategory, 6u);
        }
    }
}

TEST_F(StartingAudio, ASecondStartMakesNoSecondEngine) {
    StartAudio();
    // A copy of the record, taken before the second start, so that the handles can be compared
    // afterwards. The call count of 2 covers both starts together: the second one reaches neither
    // creation call.
    const EngineSoundState first = EngineSound;
    StartAudio();
    EXPECT_EQ(audio().engines.size(), 1u);
    EXPECT_EQ(audio().calls.size(), 2u);
    EXPECT_EQ(EngineSound.xaudio, first.xaudio);
    EXPECT_EQ(EngineSound.masteringVoice, first.masteringVoice);
}

// A new load of the plug-in starts from an empty record but the same process: it takes the
// engine back and ends what the last load left playing.
TEST_F(StartingAudio, ALaterLoadReusesTheEngineAndEndsWhatTheLastOneLeftPlaying) {
    const std::string folder = TestFolder("reload");
    WriteBytes(folder + "/clip.wav", MonoWav(8000, Tone(1.0, 8000, 200)));
    StartAudio();
    PlayOneShot(folder + "/clip.wav");
    // These two counts must be 1 before the reload, or the zeros expected at the end would also
    // hold if the clip had never been played.
    ASSERT_EQ(audio().LiveSourceVoices(), 1);
    ASSERT_EQ(audio().LiveAudioData(), 1u);
    const host::AudioEngine engine = EngineSound.xaudio;

    // Clears the plug-in's own record only; the session and its engine live on. StartAudio
    // therefore can't find the engine through EngineSound and has to get it back another way, and
    // the engine count of 1 shows that it did.
    ResetPluginState();
    StartAudio();
    EXPECT_EQ(EngineSound.xaudio, engine);
    EXPECT_EQ(audio().engines.size(), 1u);
    EXPECT_EQ(audio().CountMasteringVoices(), 1);
    EXPECT_EQ(audio().LiveSourceVoices(), 0);
    EXPECT_EQ(audio().LiveAudioData(), 0u);
}

// The first start leaves an engine without a mastering voice. The second start, after the record
// is cleared, must not take the engine's existence as proof that its mastering voice exists too:
// it makes the missing voice on the engine already there, so the engine count stays at 1.
TEST_F(StartingAudio, ALaterLoadTriesTheMasteringVoiceAgain) {
    audio().masteringVoiceResult = standin::kAudioFailed;
    StartAudio();
    ASSERT_EQ(EngineSound.masteringVoice, nullptr);
    audio().masteringVoiceResult = 0;
    ResetPluginState();
    StartAudio();
    EXPECT_NE(EngineSound.masteringVoice, nullptr);
    EXPECT_EQ(audio().engines.size(), 1u);
}

// The stand-in's engine, called directly. Public: the cases below act on it.
class StandInAudio : public UnitSession {
public:
    // The engine and mastering voice are made by calling the host directly, not through
    // StartAudio, so the tests hold the handles themselves. A failed ASSERT here makes the
    // framework skip the test body, so no case runs on a null engine.
    void SetUp() override {
        UnitSession::SetUp();
        ASSERT_EQ(host::XAudio2Create(&engine, 0, host::kAudioDefaultProcessor), 0);
        ASSERT_EQ(host::CreateMasteringVoice(engine, &mastering, 0, 0, 0, 6), 0);
    }
    // When violations are expected, stderr is still being captured and the capture must be ended
    // here, as the framework allows one at a time. This path drops the session directly and leaves
    // out UnitSession::TearDown, and with it ResetPluginState; the next SetUp resets the state
    // before a test uses it.
    void TearDown() override {
        if (violationsExpected) {
            ::testing::internal::GetCapturedStderr();
            session.reset();
        } else {
            UnitSession::TearDown();
        }
    }
    // Call this after the permitted preparation and before the first call meant to be refused. The
    // flag and the capture belong together: TearDown takes the flag to mean that a capture is
    // open, and ends it.
    void ExpectViolations() {
        violationsExpected = true;
        ::testing::internal::CaptureStderr();
    }
    standin::AudioRecord& audio() { return session->world().audio; }

    // A voice on `seconds` of 16-bit mono samples at `rate`, each sample `value`.
    // A voice playing `value`, or with `ramp` a saw-tooth up to it every 100 samples (where
    // the play position shows in what is heard).
    host::AudioSourceVoice Voice(std::uint32_t rate, double seconds, std::uint32_t loopCount = 0,
                                 float maxRatio = 2.0f, std::int16_t value = 1000,
                                 bool ramp = false) {
        const host::WaveFormat format{host::kWaveFormatPcm, 1, rate, rate * 2, 2, 16, 0};
        host::AudioSourceVoice voice = nullptr;
        EXPECT_EQ(host::CreateSourceVoice(engine, &voice, &format, 0, maxRatio), 0);
        // The cast cuts to whole samples before doubling, so the byte count is even and the loop's
        // last two-byte copy ends inside the block. For 0.1 s at 22050 Hz that is 2205 samples, or
        // 4410 bytes.
        const auto bytes = static_cast<std::uint32_t>(seconds * rate) * 2;
        std::uint8_t* data = host::AllocateAudioData(bytes);
        for (std::uint32_t i = 0; i < bytes; i += 2) {
            const auto sample =
                ramp ? static_cast<std::int16_t>(value * ((i / 2) % 100) / 100) : value;
            std::memcpy(data + i, &sample, 2);
        }
        // The fixture keeps the pointer and the buffer description so that a test can free or
        // change the samples later. They belong to the latest voice only: a second call overwrites
        // them, while the earlier voice goes on reading its own block. Nothing here destroys the
        // voice or frees the samples; that is left to the test.
        samples = data;
        buffer =
            host::AudioBuffer{host::kAudioEndOfStream, bytes, data, 0, 0, 0, 0, loopCount, nullptr};
        EXPECT_EQ(host::SubmitSourceBuffer(voice, &buffer), 0);
        return voice;
    }
    void Frames(int count) { ASSERT_TRUE(session->RunFrames(count)); }
    host::AudioVoiceState State(host::AudioSourceVoice voice) {
        host::AudioVoiceState state{};
        host::GetVoiceState(voice, &state);
        return state;
    }
    standin::AudioVoiceRecord& Record(host::AudioSourceVoice voice) {
        return *reinterpret_cast<standin::AudioVoiceRecord*>(voice);
    }

    host::AudioEngine engine = nullptr;
    host::AudioMasteringVoice mastering = nullptr;
    std::uint8_t* samples = nullptr;
    host::AudioBuffer buffer{};
    bool violationsExpected = false;
};

TEST_F(StandInAudio, StampsEveryCallOnTheVoicesTimeline) {
    using Kind = standin::AudioVoiceEvent::Kind;
    host::AudioSourceVoice voice = Voice(8000, 1.0);
    Frames(2);
    EXPECT_EQ(host::SetVolume(voice, 0.5f), 0);
    EXPECT_EQ(host::SetFrequencyRatio(voice, 1.25f), 0);
    EXPECT_EQ(host::StartVoice(voice), 0);
    Frames(1);
    EXPECT_EQ(host::StopVoice(voice), 0);
    host::DestroyVoice(voice);

    const standin::World& world = session->world();
    const auto& timeline = Record(voice).timeline;
    const std::vector<Kind> kinds = {Kind::Create, Kind::Submit, Kind::Volume, Kind::FrequencyRatio,
                                     Kind::Start,  Kind::Stop,   Kind::Destroy};
    ASSERT_EQ(timeline.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(timeline[i].kind, kinds[i]);
        // Creation and submission come before any frame, the three settings after two frames, stop
        // and destroy after a third. At 16 ms a frame from tick 100000, the expected ticks are
        // 100000, 100032 and 100048.
        const int frame = i < 2 ? 0 : i < 5 ? 2 : 3;
        EXPECT_EQ(timeline[i].frame, frame);
        EXPECT_EQ(timeline[i].tick, 100000u + 16u * static_cast<std::uint32_t>(frame));
    }
    EXPECT_EQ(timeline[2].value, 0.5f);
    EXPECT_EQ(timeline[3].value, 1.25f);
    EXPECT_EQ(world.frame, 3);
    EXPECT_EQ(Record(voice).buffers.at(0).description.context, nullptr);
}

// The play position moves at the sample rate times the frequency ratio, held within the
// voice's maximum; a stopped voice keeps its place; a buffer played to its end leaves.
TEST_F(StandInAudio, PlaysInSimulatedTimeAtTheRateTimesTheRatio) {
    session->SetFrameStep(100);
    host::AudioSourceVoice voice = Voice(8000, 1.0);
    EXPECT_EQ(State(voice).samplesPlayed, 0u) << "not started";
    host::StartVoice(voice);
    Frames(5);  // 500 ms at ratio 1
    EXPECT_EQ(State(voice).samplesPlayed, 4000u);
    host::StopVoice(voice);
    Frames(3);
    EXPECT_EQ(State(voice).samplesPlayed, 4000u);
    host::StartVoice(voice);
    host::SetFrequencyRatio(voice, 3.0f);  // played at the voice's maximum, 2
    Frames(1);
    // The three stopped frames added nothing. This frame lasts 100 ms at 8000 Hz with the ratio
    // held to 2, which adds 1600 samples to the 4000; an unheld ratio of 3 would have given 6400.
    EXPECT_EQ(State(voice).samplesPlayed, 5600u);
    EXPECT_EQ(State(voice).buffersQueued, 1u);
    Frames(2);
    // Two more frames could play 3200 samples, but only 2400 of the 8000 are left. The count stops
    // at the buffer's end and the buffer leaves the queue.
    EXPECT_EQ(State(voice).samplesPlayed, 8000u);
    EXPECT_EQ(State(voice).buffersQueued, 0u);
}

TEST_F(StandInAudio, LoopsAsOftenAsTheBufferSays) {
    struct Case {
        std::uint32_t loopCount;
        int frames;  // of 100 ms, over a 200 ms buffer
        std::uint32_t queued;
        std::uint64_t played;
    };
    // The buffer holds 1600 samples and a frame plays 800. The loop count is the number of
    // repeats, so 1 means two passes: after 3 frames the voice is at 2400 and still queued, after
    // 5 it has stopped at 3200. The samples played add up over the passes instead of starting
    // again at each loop, which gives 800000 after 1000 frames of the endless one.
    for (const Case c : {Case{0, 3, 0, 1600}, Case{1, 3, 1, 2400}, Case{1, 5, 0, 3200},
                         Case{host::kAudioLoopInfinite, 1000, 1, 800000}}) {
        SCOPED_TRACE(c.loopCount);
        session->SetFrameStep(100);
        host::AudioSourceVoice voice = Voice(8000, 0.2, c.loopCount);
        host::StartVoice(voice);
        Frames(c.frames);
        EXPECT_EQ(State(voice).buffersQueued, c.queued);
        EXPECT_EQ(State(voice).samplesPlayed, c.played);
        host::DestroyVoice(voice);
    }
}

TEST_F(StandInAudio, RefusesWhatXAudio2WouldCrashOn) {
    host::AudioSourceVoice destroyed = Voice(22050, 0.1);
    host::DestroyVoice(destroyed);

    // Creating and destroying the voice is permitted, so it happens before violations are
    // expected. The refused call must return a negative result and leave exactly one failure on
    // the session.
    ExpectViolations();
    EXPECT_LT(host::StartVoice(destroyed), 0);
    ASSERT_EQ(session->Failures().size(), 1u);
    EXPECT_EQ(session->Failures()[0], "Start on a destroyed voice");
}

// Samples must stay as they were given, where they were given, while a voice may read them.
TEST_F(StandInAudio, SamplesAVoiceMayReadAreNeitherFreedNorChanged) {
    struct Case {
        const char* name;
        // A plain function pointer, so the cases' lambdas can't capture anything. They get the
        // fixture as an argument and reach the samples and frames through it.
        void (*act)(StandInAudio&, host::AudioSourceVoice);
        const char* failure;  // null: allowed
    };
    const Case cases[] = {
        {"freed while queued",
         [](StandInAudio& t, host::AudioSourceVoice) { host::FreeAudioData(t.samples); },
         "FreeAudioData on samples source voice 1 may still read"},
        {"changed while queued",
         [](StandInAudio& t, host::AudioSourceVoice) {
             // The write makes no host call, so it can only be noticed at a later one; the frame
             // and the state query provide that. The voice is never started: being queued is
             // enough for its samples to count as readable, and the change is reported once, not
             // at both.
             t.samples[10] ^= 0xFF;
             t.Frames(1);
             host::AudioVoiceState state{};
             host::GetVoiceState(t.audio().voices.front().handle, &state);
         },
         "source voice 1 reads samples that changed after they were submitted"},
        {"freed after the voice was destroyed",
         [](StandInAudio& t, host::AudioSourceVoice voice) {
             host::DestroyVoice(voice);
             host::FreeAudioData(t.samples);
         },
         nullptr},
        {"freed once played to the end",
         [](StandInAudio& t, host::AudioSourceVoice voice) {
             host::StartVoice(voice);
             // The clip lasts 100 ms and ten frames of 16 ms make 160 ms, so it has ended and left
             // the queue before its samples are freed, although the voice itself still exists.
             t.Frames(10);
             host::FreeAudioData(t.samples);
         },
         nullptr},
        {"freed twice",
         [](StandInAudio& t, host::AudioSourceVoice voice) {
             host::DestroyVoice(voice);
             host::FreeAudioData(t.samples);
             host::FreeAudioData(t.samples);
         },
         "FreeAudioData on samples the host never handed out, or freed before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: TearDown must still see the flag of the case before, to know whether
        // a capture is open, and only then is the flag cleared for the new session. A fresh
        // session also starts the voice numbering again, on which the expected "source voice 1"
        // depends.
        TearDown();
        violationsExpected = false;
        SetUp();
        host::AudioSourceVoice voice = Voice(8000, 0.1);
        ::testing::internal::CaptureStderr();
        c.act(*this, voice);
        ::testing::internal::GetCapturedStderr();
        if (c.failure == nullptr) {
            EXPECT_TRUE(session->Failures().empty());
            EXPECT_EQ(audio().LiveAudioData(), 0u);
        } else {
            // Set before the assertions, since a failing ASSERT leaves the test at once and
            // TearDown would then take the wrong path. The capture opened next to it is the one
            // TearDown ends; the one around the act is already closed.
            violationsExpected = true;
            ::testing::internal::CaptureStderr();
            ASSERT_EQ(session->Failures().size(), 1u);
            EXPECT_EQ(session->Failures()[0], c.failure);
        }
    }
}

TEST_F(StandInAudio, SamplesMustBeTheHostsAndCallsMustNotComeFromTheDetach) {
    const host::WaveFormat format{host::kWaveFormatPcm, 1, 8000, 16000, 2, 16, 0};
    host::AudioSourceVoice voice = nullptr;
    ASSERT_EQ(host::CreateSourceVoice(engine, &voice, &format, 0, 2.0f), 0);
    const std::uint8_t own[64] = {};
    const host::AudioBuffer plugins{0, sizeof own, own, 0, 0, 0, 0, 0, nullptr};

    ExpectViolations();
    EXPECT_LT(host::SubmitSourceBuffer(voice, &plugins), 0);
    session->world().hostCalls = {"scriptRegister", "scriptUnregister"};
    EXPECT_LT(host::SetVolume(voice, 0.0f), 0);
    ASSERT_EQ(session->Failures().size(), 2u);
    EXPECT_EQ(session->Failures()[0],
              "SubmitSourceBuffer with samples that are not live sample data of the host's "
              "(AllocateAudioData), or reach past their end");
    EXPECT_EQ(session->Failures()[1],
              "SetVolume from the library entry's detach, where the loader's lock can deadlock "
              "XAudio2");
}

TEST_F(StandInAudio, TakesTheFormatsXAudio2Takes) {
    struct Case {
        host::WaveFormat format;
        float maxRatio;
        bool made;
    };
    // The fields run tag, channels, rate, bytes per second, block align, bits and extra size.
    // Block align is channels times bits over 8, and bytes per second is that times the rate: for
    // 16-bit stereo at 44100 Hz, 4 and 176400.
    const Case cases[] = {
        {{1, 2, 44100, 176400, 4, 16, 0}, 2.0f, true},
        {{1, 1, 48000, 48000, 1, 8, 0}, 2.0f, true},
        {{3, 1, 48000, 192000, 4, 32, 0}, 2.0f, true},
        {{1, 1, 44100, 88200, 2, 16, 0}, 1025.0f, false},    // beyond the engine's ratios
        {{1, 1, 44100, 88200, 4, 16, 0}, 2.0f, false},       // block align of two channels
        {{1, 1, 500, 1000, 2, 16, 0}, 2.0f, false},          // below the lowest rate
        {{2, 1, 44100, 22311, 256, 4, 0}, 2.0f, false},      // ADPCM: not played here
        {{0xFFFE, 1, 44100, 88200, 2, 16, 0}, 2.0f, false},  // extensible without its bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "tag " << c.format.formatTag << ", " << c.format.samplesPerSecond << " Hz");
        // Starts as null for each case, so the check below also shows that a refused format leaves
        // the handle untouched or null.
        host::AudioSourceVoice voice = nullptr;
        const std::int32_t result =
            host::CreateSourceVoice(engine, &voice, &c.format, 0, c.maxRatio);
        EXPECT_EQ(result == 0, c.made);
        EXPECT_EQ(voice != nullptr, c.made);
    }
}

// What the voices played, mixed back: each at its volume, faster at a higher ratio.
TEST_F(StandInAudio, MixesWhatEachVoicePlayedAtItsVolumeAndRatio) {
    session->SetFrameStep(100);
    const std::uint32_t start = session->world().tick;
    host::AudioSourceVoice slow = Voice(8000, 0.4, 0, 2.0f, 16384);  // 0.5 of full scale
    host::SetVolume(slow, 0.5f);
    host::StartVoice(slow);
    host::AudioSourceVoice fast = Voice(8000, 0.4, 0, 2.0f, 8192);  // 0.25
    host::SetFrequencyRatio(fast, 2.0f);
    host::StartVoice(fast);
    Frames(10);
    // Ten frames of 100 ms mixed at 1000 samples a second give one sample per millisecond, so an
    // index into the mix is a time. The slow voice gives 0.5 times its volume 0.5 for 400 ms; the
    // fast one gives 0.25 at the volume it was made with, for half its 400 ms.
    const auto mix = standin::MixVoices(audio(), start, session->world().tick, 1000);
    ASSERT_EQ(mix.size(), 1000u);
    auto at = [&](int ms) { return mix[static_cast<std::size_t>(ms)] / 32767.0; };
    EXPECT_NEAR(at(100), 0.25 + 0.25, 1e-3);  // both
    EXPECT_NEAR(at(300), 0.25, 1e-3);         // the fast one has ended at 200 ms
    EXPECT_NEAR(at(500), 0.0, 1e-3);          // and the slow one at 400 ms
}

// Mixed a frame at a time, as the browser playground plays it, the session sounds exactly as
// mixed whole: every voice goes on from where the last piece left it, across its volume and
// ratio changes, its loops, its end and its destruction.
TEST_F(StandInAudio, MixedPieceByPieceIsTheWholeMix) {
    session->SetFrameStep(16);
    const std::uint32_t start = session->world().tick;
    standin::VoiceMixer pieces(start, 44100);
    std::vector<std::int16_t> joined;
    // Runs the session one frame at a time and mixes up to the present after each, so changes made
    // between calls fall on the border between two pieces. A frame of 16 ms is 705.6 samples at
    // 44100 Hz, so the pieces can't all be equally long; a mixer that rounded each one alone would
    // drift from the 31752 samples of the 45 frames.
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Frames(1);
            const auto piece = pieces.MixTo(audio(), session->world().tick);
            joined.insert(joined.end(), piece.begin(), piece.end());
        }
    };
    host::AudioSourceVoice looping = Voice(8000, 0.05, 1, 2.0f, 12000, true);  // loops once
    host::StartVoice(looping);
    // After these 80 ms the looping voice is in the second of its two 50 ms passes, with 20 ms
    // left, so its end falls among the volume and ratio changes below while the clip is playing.
    frames(5);
    host::AudioSourceVoice clip = Voice(22050, 0.1, 0, 2.0f, -9000, true);
    host::StartVoice(clip);
    for (int i = 0; i < 30; ++i) {
        host::SetVolume(looping, 0.2f + 0.02f * static_cast<float>(i));
        host::SetFrequencyRatio(looping, 1.0f + 0.03f * static_cast<float>(i));
        frames(1);
    }
    host::DestroyVoice(clip);
    frames(10);
    const auto whole = standin::MixVoices(audio(), start, session->world().tick, 44100);
    ASSERT_EQ(joined.size(), whole.size());
    EXPECT_TRUE(joined == whole);
    // Two silent mixes would also be equal, so the comparison above counts only if something was
    // heard.
    EXPECT_TRUE(std::any_of(whole.begin(), whole.end(), [](std::int16_t v) { return v != 0; }));
}

// The mix written as a WAV file reads back through the plug-in's own reader.
TEST_F(StandInAudio, AWrittenMixLoadsAsAClip) {
    const std::string path = TestFolder("mix") + "/mix.wav";
    const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768};
    ASSERT_TRUE(standin::WriteWavFile(path, samples, 22050));
    host::AudioBuffer loaded{};
    WaveFormatRecord format{};
    ASSERT_EQ(LoadWav(path, loaded, format), 0);
    EXPECT_EQ(format.format.samplesPerSecond, 22050u);
    // Must stop the test on a mismatch, because the comparison below reads this many bytes from
    // the five samples, which hold 10.
    ASSERT_EQ(loaded.audioBytes, samples.size() * 2);
    EXPECT_EQ(std::memcmp(loaded.audioData, samples.data(), loaded.audioBytes), 0);
    // LoadWav hands over sample data allocated by the host, and the caller frees it. No voice was
    // ever given this buffer, so nothing may still be reading it.
    host::FreeAudioData(loaded.audioData);
}

TEST_F(StandInAudio, StepsEachIdleLoopsVolumeAndRatio) {
    const std::uint32_t start = session->world().tick;
    host::AudioSourceVoice oneShot = Voice(8000, 0.2);
    host::AudioSourceVoice idle = Voice(8000, 0.2, host::kAudioLoopInfinite);
    host::SetVolume(oneShot, 0.25f);
    host::SetVolume(idle, 0.15f);
    host::SetFrequencyRatio(idle, 1.5f);
    // Neither voice is started: the steps come from the calls recorded on the timeline, not from
    // what was heard. Only the ratio changes after these ten frames, so the volume keeps its
    // single step.
    Frames(10);
    host::SetFrequencyRatio(idle, 1.25f);
    Frames(10);
    const auto steps =
        nlohmann::json::parse(standin::IdleVoiceSteps(audio(), start, session->world().tick));
    ASSERT_EQ(steps["voices"].size(), 1u) << steps << ": the one-shot is no idle loop";
    const auto& voice = steps["voices"][0];
    EXPECT_EQ(voice["made"], 0.0);
    EXPECT_TRUE(voice["ended"].is_null());
    // Times in the result are seconds counted from the start tick, and each step is a pair of time
    // and value. Twenty frames of 16 ms end at 0.32, and the second ratio step falls at 0.16.
    EXPECT_NEAR(steps["to"].get<double>(), 20 * 0.016, 1e-9);
    // Set as the voice was made: no step from XAudio2's default; then one step 10 frames on.
    ASSERT_EQ(voice["volume"].size(), 1u) << voice;
    EXPECT_NEAR(voice["volume"][0][1].get<double>(), 0.15, 1e-6);
    ASSERT_EQ(voice["frequencyRatio"].size(), 2u) << voice;
    EXPECT_NEAR(voice["frequencyRatio"][0][1].get<double>(), 1.5, 1e-6);
    EXPECT_NEAR(voice["frequencyRatio"][1][0].get<double>(), 10 * 0.016, 1e-9);
    EXPECT_NEAR(voice["frequencyRatio"][1][1].get<double>(), 1.25, 1e-6);
}

}  // namespace unit_audio
}  // namespace test
