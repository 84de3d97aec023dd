// The audio device through exec: opening, requests it refuses, the virtual
// clock it plays on, aborts, and the end of the run.
#include <gtest/gtest.h>

#include "platform/ahi.h"
#include "platform/clock.h"
#include "platform/base/fault.h"
#include "support/audio_fixture.h"

namespace zorna::test {
namespace {

// The calling process's own connection, as the program opens it.
struct Connection {
  // Members are initialised in the order they are declared, so port must stay above request, which
  // is created with it.
  MsgPort* port = CreateMsgPort();
  AHIRequest* request = CreateIORequest<AHIRequest>(port);
  std::vector<int16_t> samples;
  int8_t error;
  explicit Connection(uint32_t unit = 0) { error = OpenDevice("ahi.device", unit, request, 0); }
  ~Connection() {
    // Only a device that opened is closed, and the request goes before the port it was created
    // with.
    if (error == 0) CloseDevice(request);
    DeleteIORequest(request);
    DeleteMsgPort(port);
  }
  // A write of frames 16-bit mono frames at rate.
  void write(size_t frames, uint32_t rate) {
    // Only fills in the request; the caller sends it. io_Data points into samples, so the
    // connection must outlive the playing, and another write during it could move the data.
    samples.assign(frames, 1000);
    request->io_Command = CMD_WRITE;
    request->io_Data = samples.data();
    // The length is in bytes, two for each mono frame: 4800 frames give 9600.
    request->io_Length = static_cast<uint32_t>(2 * frames);
    request->ahir_Type = AHIST_M16S;
    request->ahir_Frequency = rate;
  }
};

TEST(AudioDevice, OpensUnitZeroForAudioRequests) {
  AudioSession session(kAudioFormats[0]);
  // The temporary lives to the end of its statement, so each connection is closed before the next
  // one opens.
  EXPECT_EQ(Connection(0).error, 0);
  EXPECT_EQ(Connection(1).error, IOERR_OPENFAIL);
  MsgPort* port = CreateMsgPort();
  IOStdReq* plain = CreateIORequest<IOStdReq>(port);
  EXPECT_EQ(OpenDevice("ahi.device", 0, plain, 0), IOERR_OPENFAIL);
  DeleteIORequest(plain);
  DeleteMsgPort(port);
  // Unit 0 opened above, so this refusal comes from the fault.
  platform::parse_faults("ahi-device", nullptr);
  EXPECT_EQ(Connection(0).error, IOERR_OPENFAIL);
}

TEST(AudioDevice, RefusedRequestsCompleteAtOnce) {
  struct Case {
    const char* what;
    // Changes one field of an otherwise valid request, so the result can be put down to that
    // field.
    void (*spoil)(AHIRequest*);
    int8_t error;
  };
  const Case cases[] = {
      {"unknown command", [](AHIRequest* r) { r->io_Command = 99; }, IOERR_NOCMD},
      {"unknown sample type", [](AHIRequest* r) { r->ahir_Type = 7; }, AHIE_BADSAMPLETYPE},
      {"no frequency", [](AHIRequest* r) { r->ahir_Frequency = 0; }, AHIE_UNKNOWN},
      {"length without data", [](AHIRequest* r) { r->io_Data = nullptr; }, IOERR_BADLENGTH},
      {"nothing to play", [](AHIRequest* r) { r->io_Length = 0; }, 0},
  };
  AudioSession session(kAudioFormats[0]);
  for (const Case& c : cases) {
    Connection ahi;
    ahi.write(1000, 22050);
    c.spoil(ahi.request);
    SendIO(ahi.request);
    // No Delay has run since SendIO, so the request must be complete without the clock moving.
    EXPECT_TRUE(CheckIO(ahi.request)) << c.what;
    EXPECT_EQ(WaitIO(ahi.request), c.error) << c.what;
  }
}

TEST(AudioDevice, PlaysInStepWithTheClock) {
  // 4800 frames at 48000 Hz are five ticks of output.
  AudioSession session(kAudioFormats[0]);
  Connection ahi;
  ahi.write(4800, 48000);
  SendIO(ahi.request);
  // A tick is 960 frames, so four ticks play 3840 of the 4800 and the fifth finishes them.
  Delay(4);
  EXPECT_FALSE(CheckIO(ahi.request));
  Delay(1);
  EXPECT_TRUE(CheckIO(ahi.request));
  EXPECT_EQ(WaitIO(ahi.request), 0);
  EXPECT_EQ(ahi.request->io_Actual, 9600u);
  Delay(5);
  const std::vector<int16_t> out = session.finish();
  // Ten ticks have passed (4 + 1 + 5), each giving 960 stereo frames; the last five must be
  // silent.
  ASSERT_EQ(out.size(), 2u * 10 * 960);
  EXPECT_EQ(sounding_frames(out), 4800u);
  EXPECT_EQ(out[0], 1000);
}

TEST(AudioDevice, AbortAndTheEndOfTheRunCompleteWhatPlays) {
  AudioSession session(kAudioFormats[0]);
  Connection aborted, cut_off;
  // Each request lasts fifty ticks, so both are still playing after the two below.
  aborted.write(48000, 48000);
  cut_off.write(48000, 48000);
  SendIO(aborted.request);
  SendIO(cut_off.request);
  Delay(2);
  AbortIO(aborted.request);
  EXPECT_EQ(WaitIO(aborted.request), IOERR_ABORTED);
  // Counts the bytes played before the abort: two ticks of 960 frames at two bytes, 3840.
  EXPECT_EQ(aborted.request->io_Actual, 2u * 2 * 960);
  AbortIO(aborted.request);  // no longer in flight: nothing happens
  // Aborting one request leaves the other in flight; only finish() below completes it, also as
  // aborted.
  EXPECT_FALSE(CheckIO(cut_off.request));
  session.finish();
  EXPECT_TRUE(CheckIO(cut_off.request));
  EXPECT_EQ(WaitIO(cut_off.request), IOERR_ABORTED);
}

}  // namespace
}  // namespace zorna::test
