// StartAudio against the stand-in's engine, and the stand-in's engine keeping the plug-in
// to what XAudio2 accepts.
#include <gtest/gtest.h>

#include <cstdint>

#include "UnitSession.h"
#include "audio/EngineSound.h"

namespace test {
namespace {

class StartingAudio : public UnitSession {
protected:
    void SetUp() override {
        UnitSession::SetUp();
        EngineSound = EngineSoundState{};
    }
    void TearDown() override {
        EngineSound = EngineSoundState{};
        UnitSession::TearDown();
    }
    standin::AudioRecord& audio() { return session->world().audio; }
};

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
            EXPECT_EQ(EngineSound.masteringVoice, audio().voices.at(0).handle);
        }
    }
}

TEST_F(StartingAudio, ASecondStartMakesNoSecondEngine) {
    StartAudio();
    const EngineSoundState first = EngineSound;
    StartAudio();
    EXPECT_EQ(audio().engines.size(), 1u);
    EXPECT_EQ(audio().calls.size(), 2u);
    EXPECT_EQ(EngineSound.xaudio, first.xaudio);
    EXPECT_EQ(EngineSound.masteringVoice, first.masteringVoice);
}

class StandInAudio : public UnitSession {
protected:
    void SetUp() override {
        UnitSession::SetUp();
        ASSERT_EQ(host::XAudio2Create(&engine, 0, host::kAudioDefaultProcessor), 0);
        ASSERT_EQ(host::CreateMasteringVoice(engine, &mastering), 0);
    }
    void TearDown() override {
        if (violationsExpected) {
            session.reset();
        } else {
            UnitSession::TearDown();
        }
    }
    standin::AudioRecord& audio() { return session->world().audio; }

    host::AudioEngine engine = nullptr;
    host::AudioVoice mastering = nullptr;
    bool violationsExpected = false;
};

TEST_F(StandInAudio, RecordsASourceVoiceFromFormatToDestruction) {
    const host::WaveFormat format{host::kWaveFormatPcm, 2, 44100, 176400, 4, 16, 0};
    host::AudioVoice voice = nullptr;
    ASSERT_EQ(host::CreateSourceVoice(engine, &voice, &format), 0);
    ASSERT_NE(voice, nullptr);
    const std::uint8_t samples[8] = {};
    const host::AudioBuffer buffer{host::kAudioEndOfStream,  sizeof samples, samples, 0, 0, 0, 0,
                                   host::kAudioLoopInfinite, nullptr};
    EXPECT_EQ(host::SetVolume(voice, 0.5f), 0);
    EXPECT_EQ(host::SetFrequencyRatio(voice, 1.25f), 0);
    EXPECT_EQ(host::SubmitSourceBuffer(voice, &buffer), 0);
    EXPECT_EQ(host::StartVoice(voice), 0);
    EXPECT_EQ(host::StopVoice(voice), 0);
    host::DestroyVoice(voice);

    const standin::AudioVoiceRecord& record = audio().voices.back();
    EXPECT_FALSE(record.mastering);
    // Copied out first: the packed record's fields cannot be bound by reference.
    const std::uint32_t samplesPerSecond = record.format.samplesPerSecond;
    const std::uint16_t blockAlign = record.format.blockAlign;
    EXPECT_EQ(samplesPerSecond, 44100u);
    EXPECT_EQ(blockAlign, 4);
    EXPECT_EQ(record.volumes, std::vector<float>{0.5f});
    EXPECT_EQ(record.frequencyRatios, std::vector<float>{1.25f});
    ASSERT_EQ(record.buffers.size(), 1u);
    EXPECT_EQ(record.buffers[0].audioData, samples);
    EXPECT_EQ(record.buffers[0].loopCount, host::kAudioLoopInfinite);
    EXPECT_EQ(record.starts, 1);
    EXPECT_EQ(record.stops, 1);
    EXPECT_TRUE(record.destroyed);
}

TEST_F(StandInAudio, RefusesWhatXAudio2WouldCrashOn) {
    const host::WaveFormat format{host::kWaveFormatPcm, 1, 22050, 44100, 2, 16, 0};
    host::AudioVoice voice = nullptr;
    ASSERT_EQ(host::CreateSourceVoice(engine, &voice, &format), 0);
    host::DestroyVoice(voice);

    violationsExpected = true;
    ::testing::internal::CaptureStderr();
    EXPECT_LT(host::StartVoice(voice), 0);
    EXPECT_LT(host::SetFrequencyRatio(mastering, 1.0f), 0);
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(session->Failures().size(), 2u);
    EXPECT_EQ(session->Failures()[0], "Start on a destroyed voice");
    EXPECT_EQ(session->Failures()[1],
              "SetFrequencyRatio on the mastering voice; it takes a source voice");
}

}  // namespace
}  // namespace test
