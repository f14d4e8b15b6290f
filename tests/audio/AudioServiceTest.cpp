/*
 * Drives the static Audio service with a fake backend that writes down the calls it gets, and with
 * a trace sink that collects the names of traced sounds. A test puts a backend on, changes mute,
 * pause or loop state, then compares the two records with exact lists. That shows both what
 * reached the backend and what counted as heard. Audio and Trace are given plain pointers to
 * locals and fixture members, so each test ends its use of a backend with SetBackend(nullptr). The
 * last test, built only with the mixer, runs the real backend on a dummy driver.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Event.h"
#include "engine/trace/Trace.h"

#ifdef TA_HAVE_MIXER
#include "engine/audio/MixerAudio.h"
#endif

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// What the backend was asked to do, one line per call.
class RecordingBackend : public AudioBackend {
public:
    // Volumes are left out of the lines, so these tests do not check them. Pitches go through
    // std::to_string and so have six decimals: 1 is written as "1.000000".
    std::vector<std::string> calls;
    void Play(const SoundEffect& sound, float) override { calls.push_back("play " + sound.Name()); }
    void StartLoop(SoundVoice voice, const SoundEffect& sound, float, float pitch) override {
        calls.push_back("loop " + std::to_string(voice) + " " + sound.Name() + " " + std::to_string(pitch));
    }
    void SetLoop(SoundVoice voice, float, float pitch) override {
        calls.push_back("set " + std::to_string(voice) + " " + std::to_string(pitch));
    }
    void StopLoop(SoundVoice voice) override { calls.push_back("stop " + std::to_string(voice)); }
    void SetMuted(bool muted) override { calls.push_back(muted ? "mute" : "unmute"); }
    void SetPaused(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void Prepare(const SoundEffect& sound) override { calls.push_back("prepare " + sound.Name()); }
    void Forget(const SoundEffect&) override { calls.push_back("forget"); }
};

// The names of the "sound" events written.
struct SoundEvents : TraceSink {
    std::vector<std::string> names;
    void WriteEvent(std::string_view event, TraceFields fields) override {
        // Other trace events are skipped, so the tests can count entries of names as sounds
        // traced.
        if (event != "sound") return;
        for (const TraceField& f : fields)
            if (f.name == "name") names.emplace_back(f.text);
    }
};

class AudioService : public ::testing::Test {
protected:
    void SetUp() override { Trace::SetSink(&trace); }
    // The sink is a member of the fixture, so it is taken off before the fixture is destroyed.
    void TearDown() override { Trace::SetSink(nullptr); }
    SoundEvents trace;
};

TEST_F(AudioService, MuteSilencesAtOnceAndNothingPlaysOrIsTracedUntilUnmuted) {
    RecordingBackend backend;
    // Putting a backend on tells it the present mute and pause state first, which gives the
    // leading "unmute" and "resume" in the expected calls.
    Audio::SetBackend(&backend);
    SoundEffect crash;
    Audio::Play(crash);
    Audio::SetMuted(true);
    // Both plays while muted are dropped before the backend and the trace, so three of the five
    // calls in the list are state changes after the two at the start... and only two plays appear.
    Audio::Play(crash);
    Audio::Play(crash);
    Audio::SetMuted(false);
    Audio::Play(crash);
    EXPECT_EQ(trace.names, (std::vector<std::string>{"sound", "sound"}));
    Audio::SetBackend(nullptr);
    EXPECT_EQ(backend.calls,
              (std::vector<std::string>{"unmute", "resume", "play sound", "mute", "unmute", "play sound"}));
}

TEST_F(AudioService, APauseHoldsEverySoundAndDropsNewOnesUntilResumed) {
    RecordingBackend backend;
    Audio::SetBackend(&backend);
    // Drops the "unmute" and "resume" of the line above, so the list below holds only what the
    // test itself causes.
    backend.calls.clear();
    SoundEffect click;
    Audio::Pause();
    Audio::Pause(); // once is enough
    EXPECT_TRUE(Audio::IsPaused());
    // Dropped, not queued: after the resume only the second play shows up, in the calls and in the
    // trace.
    Audio::Play(click);
    Audio::Resume();
    Audio::Play(click);
    Audio::SetBackend(nullptr);
    EXPECT_EQ(trace.names.size(), 1u);
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"pause", "resume", "play sound"}));
}

TEST_F(AudioService, APreparedSoundIsMadeByTheBackendAtOnceOrByEachNewOneWhileTheSoundLasts) {
    auto crash = std::make_shared<SoundEffect>();
    auto gone = std::make_shared<SoundEffect>();
    Audio::Prepare(crash);
    Audio::Prepare(crash); // kept once
    Audio::Prepare(gone);
    Audio::Prepare(nullptr);
    // The service does not keep a prepared sound alive. With its last owner gone, this one is
    // passed over when a backend arrives.
    gone.reset();
    RecordingBackend first;
    Audio::SetBackend(&first);
    auto click = std::make_shared<SoundEffect>();
    Audio::Prepare(click);
    // Every sound here has the same name, so the count is what matters: one prepare for crash as
    // the backend is put on, one for click made at once. A second entry for crash, or one for
    // gone, would make it longer.
    EXPECT_EQ(first.calls, (std::vector<std::string>{"unmute", "resume", "prepare sound", "prepare sound"}));

    RecordingBackend second;
    // The new backend has made nothing yet, so crash and click are both prepared again on it.
    Audio::SetBackend(&second);
    Audio::SetBackend(nullptr);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"unmute", "resume", "prepare sound", "prepare sound"}));
    EXPECT_TRUE(trace.names.empty()); // making a sound ahead plays nothing
}

TEST_F(AudioService, ALoopRunsUntilStoppedSurvivesABackendChangeAndIsSilentButKeptWhileMuted) {
    auto hum = std::make_shared<SoundEffect>();
    hum->loop = true;
    // No backend is on yet. The service still gives out a voice and keeps it as playing, which is
    // how it can be handed to a backend later.
    const SoundVoice voice = Audio::StartLoop(hum, 0.5f, 1.0f);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(Audio::IsPlaying(voice));
    RecordingBackend backend;
    Audio::SetBackend(&backend); // the running voice starts on it
    // The pitch of 100 reaches the backend as 8, so the service limits it before passing it on.
    Audio::SetLoop(voice, 0.5f, 100.0f);
    Audio::SetMuted(true);
    // A loop begun while muted still goes to the backend as voice 2, so it is there to be heard
    // after an unmute.
    const SoundVoice quiet = Audio::StartLoop(hum);
    Audio::StopLoop(voice);
    // Stopping a voice that has ended does nothing: "stop 1" is in the list once.
    Audio::StopLoop(voice);
    EXPECT_FALSE(Audio::IsPlaying(voice));
    EXPECT_TRUE(Audio::IsPlaying(quiet));
    Audio::SetBackend(nullptr); // stops what still runs on it
    EXPECT_EQ(backend.calls,
              (std::vector<std::string>{"unmute", "resume", "loop 1 sound 1.000000", "set 1 8.000000", "mute",
                                        "loop 2 sound 1.000000", "stop 1", "stop 2"}));
    EXPECT_EQ(trace.names.size(), 1u); // the muted voice is not heard, so not traced
    // Voice 0 stands for no voice, which is why the first voice is checked against it above.
    EXPECT_EQ(Audio::StartLoop(nullptr), 0u);
}

#ifdef TA_HAVE_MIXER
TEST_F(AudioService, TheMixerOnTheDummyDriverPlaysOneShotsAndPitchedLoopsAndLetsSoundsGo) {
    // The check on the driver name makes sure that true gave the dummy driver, so the test does
    // not depend on a sound device.
    std::unique_ptr<MixerAudio> mixer = MixerAudio::Open(true);
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(std::string(mixer->DriverName()), "dummy");
    Audio::SetBackend(mixer.get());
    auto hum = std::make_shared<SoundEffect>();
    hum->loop = true;
    hum->wave = "sawtooth";
    hum->frequency = 70.0f;
    {
        SoundEffect click;
        click.sustain = 0.01f;
        Audio::Play(click);
    } // gone while it may still play: the mixer lets go of it first
    auto chime = std::make_shared<SoundEffect>();
    Audio::Prepare(chime); // made ahead, then played and let go as any other
    Audio::Prepare(hum);
    Audio::Play(*chime);
    chime.reset();
    const SoundVoice voice = Audio::StartLoop(hum, 0.3f, 0.7f);
    for (float pitch : {0.7f, 1.0f, 1.4f}) {
        Audio::SetLoop(voice, 0.3f, pitch);
        // Gives the mixer's own thread time to run the voice at each pitch before the next change
        // arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(30)); // the mixer's thread runs the voice
    }
    Audio::Pause();
    Audio::Resume();
    Audio::SetMuted(true);
    Audio::StopLoop(voice);
    // Taken off while mixer still exists, since both it and hum are destroyed at the end of the
    // test.
    Audio::SetBackend(nullptr);
    // One each for click, chime and the hum loop; the two Prepare calls and the pitch changes add
    // none.
    EXPECT_EQ(trace.names.size(), 3u);
}
#endif

} // namespace
} // namespace engine
