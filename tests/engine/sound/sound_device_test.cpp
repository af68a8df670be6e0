/*
 * Exercises the global g_SoundDevice on the headless backend: repeated Init and Release cycles,
 * when a listener is obtained, what the live primary buffer and listener counters show, and how
 * start-up through harness::Harness reacts to an injected failure. Tests that arm a failure clear
 * it again with plat::ClearFaults at the end. Tests that call plat::Init end with plat::Shutdown,
 * so each test leaves the platform as it found it.
 */
#include <gtest/gtest.h>

#include "engine/sound/sound_buffer.h"
#include "engine/sound/sound_device.h"
#include "platform/backend.h"
#include "platform/fault_injection.h"
#include "platform/message_box.h"
#include "tests/support/harness.h"
#include "tests/support/test_app.h"

namespace {

TEST(SoundDevice, OpensAgainAfterReleaseAndKeepsAListenerOnlyWhenAsked) {
  ASSERT_TRUE(plat::Init(plat::Backend::Headless));
  // Flags 0, 1, 0: the third pass shows that a device reopened after Release drops the listener
  // again when it is not asked for.
  for (std::uint32_t flags : {0u, 1u, 0u}) {
    ASSERT_TRUE(g_SoundDevice.Init(plat::WindowToken{true}, flags));
    EXPECT_TRUE(g_SoundDevice.HasDevice());
    EXPECT_EQ(g_SoundDevice.HasListener(), flags == 1u);
    g_SoundDevice.Release();
    EXPECT_FALSE(g_SoundDevice.HasDevice());
    // Release must close the platform's audio too, not only clear the device.
    EXPECT_FALSE(plat::AudioIsOpen());
  }
  // Without a device no buffer can be made, and the buffer says so.
  plat::ClearRecordedMessageBoxes();
  CSoundBuffer buffer;
  // The loop ended with Release, so there is no device: creation fails and records exactly one
  // message box.
  EXPECT_FALSE(buffer.CreateFromData(nullptr, 1000, plat::WaveFormat{1, 1, 22050, 44100, 2, 16, 0}));
  ASSERT_EQ(plat::RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(plat::RecordedMessageBoxes()[0].text, "テンポラリバッファの生成に失敗");
  plat::Shutdown();
}

TEST(SoundDevice, ADeviceThatCannotBeCreatedStopsStartUpWithItsMessage) {
  // Start-up must fail at sound init and show two boxes in order: the device's own text with its
  // caption, then the general start-up failure text.
  plat::ArmFault(plat::Fault::InitSound);
  harness::Harness h;
  EXPECT_FALSE(h.Start());
  const auto& boxes = plat::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "DirectSoundオブジェクトの作成に失敗");
  EXPECT_EQ(boxes[0].caption, "DSound-Error");
  EXPECT_EQ(boxes[1].text, "初期化失敗");
  h.Stop();
  plat::ClearFaults();
}

TEST(SoundDevice, WithoutASoundCardTheGameStartsAndRunsSilent) {
  // Losing the audio output is not an error: start-up succeeds with no box, output falls back to
  // silent, and 30 steps still run.
  plat::ArmFault(plat::Fault::AudioOutput);
  harness::SceneLog log;
  harness::StartOptions options;
  options.app = new harness::TestApp(log);
  harness::Harness h;
  ASSERT_TRUE(h.Start(options));
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
  EXPECT_EQ(plat::CurrentAudioOutput(), plat::AudioOutputKind::Silent);
  EXPECT_TRUE(h.Step(30));
  h.Stop();
  // Stop closes audio even when the output was silent.
  EXPECT_FALSE(plat::AudioIsOpen());
  plat::ClearFaults();
}

}  // namespace

namespace {

TEST(SoundDevice, SoundFlagBitZeroObtainsTheListenerFromThePrimaryBufferAndReleaseFreesBoth) {
  ASSERT_TRUE(plat::Init(plat::Backend::Headless));
  ASSERT_TRUE(g_SoundDevice.Init(plat::WindowToken{true}, 0u));
  EXPECT_EQ(g_SoundDevice.Listener(), nullptr);
  EXPECT_EQ(plat::LivePrimaryBuffers(), 1u);
  EXPECT_EQ(plat::LiveAudioListeners(), 0u);

  // Init is called a second time without Release; the primary buffer count staying at 1 shows the
  // first buffer was released, and the extra bit 2 changes nothing.
  ASSERT_TRUE(g_SoundDevice.Init(plat::WindowToken{true}, 1u | 2u));  // only bit 0 counts
  plat::AudioListener* listener = g_SoundDevice.Listener();
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(plat::LivePrimaryBuffers(), 1u);  // the earlier Init released its own
  EXPECT_EQ(plat::LiveAudioListeners(), 1u);
  EXPECT_EQ(listener->SetPosition(1.0f, 2.0f, 3.0f), plat::kAudioOk);
  float x = 0.0f, y = 0.0f, z = 0.0f;
  // Reading the position back shows SetPosition stored x and z as given.
  listener->GetPosition(x, y, z);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(z, 3.0f);

  g_SoundDevice.Release();
  EXPECT_EQ(plat::LiveAudioListeners(), 0u);
  EXPECT_EQ(plat::LivePrimaryBuffers(), 0u);
  EXPECT_FALSE(plat::AudioIsOpen());
  // A second Release finds nothing left, and the counters stay at zero.
  g_SoundDevice.Release();  // again: nothing left to release
  EXPECT_EQ(plat::LivePrimaryBuffers(), 0u);
  plat::Shutdown();
}

TEST(SoundDevice, PrimaryBuffersHandOutAListenerOnlyWith3DControl) {
  ASSERT_TRUE(plat::Init(plat::Backend::Headless));
  // Before OpenAudio there is no output, so creation returns null even with 3D control asked for.
  EXPECT_EQ(plat::CreatePrimaryBuffer(true), nullptr);  // no output yet
  ASSERT_TRUE(plat::OpenAudio());
  auto plain = plat::CreatePrimaryBuffer(false);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetListener(), nullptr);
  // Only the buffer made with 3D control hands out a listener; the plain one above returned null.
  auto with3D = plat::CreatePrimaryBuffer(true);
  ASSERT_NE(with3D, nullptr);
  auto listener = with3D->GetListener();
  ASSERT_NE(listener, nullptr);
  // The listener keeps what it came from: releasing the primary buffer
  // first leaves it usable.
  with3D.reset();
  EXPECT_EQ(listener->SetPosition(4.0f, 5.0f, 6.0f), plat::kAudioOk);
  listener.reset();
  plain.reset();
  plat::CloseAudio();
  plat::Shutdown();
}

TEST(SoundDevice, APrimaryBufferThatCannotBeMadeStopsStartUpWithItsMessage) {
  // Same two-box pattern as a device failure, and after Stop no primary buffer may be left alive
  // and audio must be closed.
  plat::ArmFault(plat::Fault::PrimaryBuffer);
  harness::Harness h;
  EXPECT_FALSE(h.Start());
  const auto& boxes = plat::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "プライマリサウンドバッファの生成に失敗");
  EXPECT_EQ(boxes[0].caption, "DSound-Error");
  EXPECT_EQ(boxes[1].text, "初期化失敗");
  h.Stop();
  EXPECT_FALSE(plat::AudioIsOpen());
  EXPECT_EQ(plat::LivePrimaryBuffers(), 0u);
  plat::ClearFaults();
}

}  // namespace
