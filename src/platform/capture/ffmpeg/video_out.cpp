// The recording module (zorna-recorder.so): the FFmpeg writer of video
// files, loaded by the program when a recording starts. The container and
// codecs follow the file's extension (.mkv FFV1 and FLAC, lossless; .mp4
// H.264 and AAC; .webm VP9 and Opus); frames are 640 × 480 at 50 a second,
// recorded at a whole scale (every pixel a block), sound 48000 Hz 16-bit
// stereo. Its one exported symbol is the entry point
// of platform/capture/video_module.h.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/cpu.h>
#include <libswresample/swresample.h>
}

#include "platform/capture/ffmpeg/video_intra.h"
#include "platform/capture/ffmpeg/yuv.h"
#include "platform/capture/video_module.h"
#include "platform/capture/video_out.h"  // the frame size and rate

namespace zorna::platform {
namespace {

constexpr int kSampleRate = kVideoSampleRate;
constexpr size_t kPixelBytes = sizeof(uint32_t) * kVideoWidth * kVideoHeight;
// Threads of an encoder whose slices they code (FFV1: 16 slices a frame,
// below); its bytes do not depend on how many there are.
constexpr int kSliceThreads = -1;
constexpr int kMaxSliceThreads = 16;
// Threads of the other encoders on the desktop: each of x264's holds
// frames of its own at 1280 × 960 (on 15 cores its own choice of 22 took
// 550 MB more than the program; 6 take 320 MB and keep up with the tour).
constexpr int kMostDesktopThreads = 6;
// Frames waiting for the intra-only encoder: enough for the next frame to be
// made while one is coded.
constexpr size_t kPoolFrames = 3;

struct Codec {
  const char* name;
  // Options for the codec: always, then for the desktop only (where the
  // encoder may use every core and need not give the same bytes twice).
  std::vector<std::pair<const char*, const char*>> options, desktop_options;
  // Threads of an exact file: a fixed number, which gives the same bytes on
  // any machine; or kSliceThreads, one a core, for a codec whose bytes do
  // not depend on their number (slices of their own).
  int exact_threads = 1;
};

struct Format {
  const char* extension;
  const char* muxer;
  std::vector<std::pair<const char*, const char*>> muxer_options;
  int scale;  // the picture's scale unless one is asked for
  Codec video;
  // Every frame a key frame: a frame equal to the one before is the same
  // packet again, and is written without encoding it.
  bool intra_only;
  AVPixelFormat pixels;
  Codec audio;
  int64_t audio_bit_rate;  // 0 for lossless
};

const Format kFormats[] = {
    {".mkv",
     "matroska",
     {},
     1,
     {"ffv1", {{"level", "3"}, {"slices", "16"}, {"slicecrc", "0"}, {"coder", "rice"}}, {}, kSliceThreads},
     true,
     AV_PIX_FMT_0RGB32,
     {"flac", {}, {}},
     0},
    // The index at the front, so that a player starts before the end has
    // arrived.
    {".mp4",
     "mp4",
     {{"movflags", "+faststart"}},
     2,
     {"libx264", {{"preset", "fast"}, {"crf", "16"}}, {}, 4},
     false,
     AV_PIX_FMT_YUV420P,
     {"aac", {}, {}},
     192000},
    {".webm",
     "webm",
     {},
     2,
     {"libvpx-vp9", {{"deadline", "realtime"}, {"cpu-used", "8"}, {"crf", "20"}, {"b", "0"}}, {{"row-mt", "1"}}, 4},
     false,
     AV_PIX_FMT_YUV420P,
     {"libopus", {}, {}},
     128000},
};

static_assert(std::size(kFormats) == std::size(kVideoExtensions), "a format for every extension");

const Format* format_of(const std::string& path) {
  const int k = video_extension_index(path);
  return k < 0 ? nullptr : &kFormats[k];
}

std::string av_message(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

struct Writer {
  AVFormatContext* muxer = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* video_stream = nullptr;
  AVStream* audio_stream = nullptr;
  SwrContext* resampler = nullptr;
  AVAudioFifo* fifo = nullptr;
  AVFrame* picture = nullptr;
  AVPacket* packet = nullptr;
  // An intra-only codec's frames: coded on a thread of their own while the
  // next ones are made; a frame equal to the one before is its packet again.
  std::unique_ptr<IntraEncoder> pool;
  AVPacket* last_packet = nullptr;  // of the last frame written
  std::vector<uint32_t> last_frame;
  int scale = 1;
  int width = kVideoWidth, height = kVideoHeight;  // of the picture recorded
  std::vector<uint32_t> scaled;                     // a frame at the scale
  int64_t video_pts = 0;
  int64_t audio_pts = 0;
  bool header_written = false;
  std::string error;  // the first failure; nothing more is written after it

  ~Writer() {
    pool.reset();
    if (muxer && muxer->pb) avio_closep(&muxer->pb);
    avformat_free_context(muxer);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    swr_free(&resampler);
    if (fifo) av_audio_fifo_free(fifo);
    av_frame_free(&picture);
    av_packet_free(&packet);
    av_packet_free(&last_packet);
  }

  bool fail(const std::string& what, int code = 0) {
    if (error.empty()) error = code ? what + ": " + av_message(code) : what;
    return false;
  }

  // The encoder's context, for the caller to set up before open_codec.
  AVCodecContext* new_codec(const Codec& c, AVCodecContext** out) {
    const AVCodec* codec = avcodec_find_encoder_by_name(c.name);
    if (!codec) return fail(std::string("no encoder ") + c.name), nullptr;
    *out = avcodec_alloc_context3(codec);
    if (!*out) fail("out of memory");
    return *out;
  }

  bool open_codec(const Codec& c, bool exact, AVCodecContext* ctx) {
    if (c.exact_threads == kSliceThreads) {
      ctx->thread_type = FF_THREAD_SLICE;
      ctx->thread_count = std::clamp(av_cpu_count(), 1, kMaxSliceThreads);
    } else {
      ctx->thread_count = exact ? c.exact_threads : std::clamp(av_cpu_count(), 1, kMostDesktopThreads);
    }
    if (exact) ctx->flags |= AV_CODEC_FLAG_BITEXACT;
    if (muxer->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    for (auto [k, v] : c.options) av_dict_set(&options, k, v, 0);
    if (!exact)
      for (auto [k, v] : c.desktop_options) av_dict_set(&options, k, v, 0);
    int r = avcodec_open2(ctx, ctx->codec, &options);
    av_dict_free(&options);
    if (r < 0) return fail(std::string("cannot open encoder ") + c.name, r);
    return true;
  }

  AVStream* add_stream(AVCodecContext* ctx) {
    AVStream* st = avformat_new_stream(muxer, nullptr);
    if (!st) return fail("out of memory"), nullptr;
    if (int r = avcodec_parameters_from_context(st->codecpar, ctx); r < 0) return fail("stream", r), nullptr;
    st->time_base = ctx->time_base;
    return st;
  }

  void set_video(const Format& f, AVCodecContext* c) const {
    c->width = width;
    c->height = height;
    c->time_base = AVRational{1, kVideoRate};
    c->framerate = AVRational{kVideoRate, 1};
    c->gop_size = f.intra_only ? 1 : 5 * kVideoRate;
    c->pix_fmt = f.pixels;
  }

  // The intra-only encoder on a thread of its own, its slices coded by as
  // many threads as there are cores (up to one a slice).
  bool open_pool() {
    pool = std::make_unique<IntraEncoder>();
    std::string why;
    if (!pool->start(video, video->width, video->height, &why)) return fail(why);
    return true;
  }

  bool open_video(const Format& f, bool exact) {
    AVCodecContext* c = new_codec(f.video, &video);
    if (!c) return false;
    set_video(f, c);
    if (f.pixels == AV_PIX_FMT_YUV420P) {
      c->color_range = AVCOL_RANGE_MPEG;
      c->colorspace = AVCOL_SPC_SMPTE170M;
      c->color_primaries = AVCOL_PRI_SMPTE170M;
      c->color_trc = AVCOL_TRC_SMPTE170M;
    }
    if (!open_codec(f.video, exact, c) || !(video_stream = add_stream(c))) return false;
    if (f.intra_only && !open_pool()) return false;
    video_stream->avg_frame_rate = c->framerate;
    picture = av_frame_alloc();
    if (!picture) return fail("out of memory");
    picture->format = c->pix_fmt;
    picture->width = width;
    picture->height = height;
    if (int r = av_frame_get_buffer(picture, 0); r < 0) return fail("frame", r);
    return true;
  }

  bool open_audio(const Format& f, bool exact) {
    AVCodecContext* c = new_codec(f.audio, &audio);
    if (!c) return false;
    // 16-bit samples where the encoder takes them, else its own format.
    c->sample_fmt = c->codec->sample_fmts ? c->codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    for (const AVSampleFormat* s = c->codec->sample_fmts; s && *s != AV_SAMPLE_FMT_NONE; ++s)
      if (*s == AV_SAMPLE_FMT_S16) c->sample_fmt = *s;
    c->sample_rate = kSampleRate;
    c->time_base = AVRational{1, kSampleRate};
    c->bit_rate = f.audio_bit_rate;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (int r = av_channel_layout_copy(&c->ch_layout, &stereo); r < 0) return fail("channels", r);
    if (!open_codec(f.audio, exact, c) || !(audio_stream = add_stream(c))) return false;
    if (int r = swr_alloc_set_opts2(&resampler, &c->ch_layout, c->sample_fmt, kSampleRate, &stereo,
                                    AV_SAMPLE_FMT_S16, kSampleRate, 0, nullptr);
        r < 0 || (r = swr_init(resampler)) < 0)
      return fail("sample conversion", r);
    fifo = av_audio_fifo_alloc(c->sample_fmt, 2, std::max(c->frame_size, 1));
    if (!fifo) return fail("out of memory");
    return true;
  }

  bool open(const std::string& path, bool exact, int picture_scale) {
    const Format* f = format_of(path);
    if (!f) return fail("the name ends in none of .mkv, .mp4, .webm");
    scale = picture_scale > 0 ? picture_scale : f->scale;
    width = kVideoWidth * scale;
    height = kVideoHeight * scale;
    if (scale > 1) scaled.resize(static_cast<size_t>(width) * height);
    // The name is a file's, never an FFmpeg URL ("tcp:", "pipe:"): only the
    // file protocol is allowed, and a colon in the name stays in the name.
    const std::string url = "file:" + path;
    // An .mp4 file is written back into once it is complete: it must be a
    // file that can be sought. Looked at before opening, which would wait
    // for a FIFO's reader.
    struct stat st {};
    const bool seeks_back = std::strcmp(f->muxer, "mp4") == 0;
    if (seeks_back && ::stat(path.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)))
      return fail("an .mp4 file must be one that can be sought, not a pipe or FIFO");
    if (int r = avformat_alloc_output_context2(&muxer, nullptr, f->muxer, url.c_str()); r < 0)
      return fail("muxer", r);
    muxer->protocol_whitelist = av_strdup("file");
    if (!muxer->protocol_whitelist) return fail("out of memory");
    if (exact) muxer->flags |= AVFMT_FLAG_BITEXACT;
    if (!open_video(*f, exact) || !open_audio(*f, exact)) return false;
    packet = av_packet_alloc();
    last_packet = av_packet_alloc();
    if (!packet || !last_packet) return fail("out of memory");
    AVDictionary* io = nullptr;
    av_dict_set(&io, "protocol_whitelist", "file", 0);
    const int opened = avio_open2(&muxer->pb, url.c_str(), AVIO_FLAG_WRITE, nullptr, &io);
    av_dict_free(&io);
    if (opened < 0) return fail("cannot create", opened);
    if (seeks_back && !(muxer->pb->seekable & AVIO_SEEKABLE_NORMAL))
      return fail("an .mp4 file must be one that can be sought, not a pipe or FIFO");
    AVDictionary* options = nullptr;
    for (auto [k, v] : f->muxer_options) av_dict_set(&options, k, v, 0);
    int r = avformat_write_header(muxer, &options);
    av_dict_free(&options);
    if (r < 0) return fail("header", r);
    header_written = true;
    return true;
  }

  // Sends a frame (null: the end) and writes the packets that come out.
  bool encode(AVCodecContext* ctx, AVStream* st, const AVFrame* frame) {
    if (int r = avcodec_send_frame(ctx, frame); r < 0) return fail("encoding", r);
    for (;;) {
      int r = avcodec_receive_packet(ctx, packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return fail("encoding", r);
      av_packet_rescale_ts(packet, ctx->time_base, st->time_base);
      packet->stream_index = st->index;
      if (r = av_interleaved_write_frame(muxer, packet); r < 0) return fail("writing", r);
    }
  }

  // A packet of the pool, kept as the last frame's.
  bool write_video(AVPacket* p) {
    av_packet_rescale_ts(p, video->time_base, video_stream->time_base);
    p->stream_index = video_stream->index;
    av_packet_unref(last_packet);
    if (int r = av_packet_ref(last_packet, p); r < 0) return fail("out of memory", r);
    if (int r = av_interleaved_write_frame(muxer, p); r < 0) return fail("writing", r);
    return true;
  }

  // Writes the pool's packets in the frames' order: with all, every one
  // queued; else those coded already, waiting while the queue is full.
  bool drain(bool all) {
    for (size_t queued; (queued = pool->queued()) > 0;) {
      const bool wait = all || queued >= kPoolFrames;
      AVPacket* p = pool->next(wait);
      if (!p) {
        if (std::string why = pool->error(); !why.empty()) return fail(why);
        if (!wait) return true;
        continue;
      }
      const bool ok = write_video(p);
      av_packet_free(&p);
      if (!ok) return false;
    }
    return true;
  }

  // The last frame's packet again, one frame later.
  bool repeat_packet() {
    if (int r = av_packet_ref(packet, last_packet); r < 0) return fail("out of memory", r);
    packet->pts = packet->dts = av_rescale_q(video_pts++, video->time_base, video_stream->time_base);
    if (int r = av_interleaved_write_frame(muxer, packet); r < 0) return fail("writing", r);
    return true;
  }

  // The frame at the scale: every pixel a block of scale × scale.
  const uint32_t* at_scale(const uint32_t* pixels) {
    if (scale == 1) return pixels;
    uint32_t* out = scaled.data();
    for (int y = 0; y < kVideoHeight; ++y) {
      const uint32_t* row = pixels + static_cast<size_t>(y) * kVideoWidth;
      uint32_t* first = out;
      for (int x = 0; x < kVideoWidth; ++x)
        for (int k = 0; k < scale; ++k) *out++ = row[x];
      for (int k = 1; k < scale; ++k, out += width) std::memcpy(out, first, sizeof(uint32_t) * width);
    }
    return scaled.data();
  }

  bool frame(const uint32_t* pixels) {
    if (!error.empty()) return false;
    if (pool) {
      if (!last_frame.empty() && std::memcmp(last_frame.data(), pixels, kPixelBytes) == 0)
        return drain(true) && repeat_packet();
      last_frame.assign(pixels, pixels + kVideoWidth * kVideoHeight);
      pool->submit(at_scale(pixels), video_pts++);
      return drain(false);
    }
    if (int r = av_frame_make_writable(picture); r < 0) return fail("frame", r);
    if (picture->format == AV_PIX_FMT_YUV420P) {
      to_yuv420(pixels, kVideoWidth, kVideoHeight, scale, picture->data[0], picture->linesize[0], picture->data[1],
                picture->data[2], picture->linesize[1]);
    } else {
      const uint32_t* frame = at_scale(pixels);
      for (int y = 0; y < height; ++y)
        std::memcpy(picture->data[0] + static_cast<ptrdiff_t>(y) * picture->linesize[0],
                    frame + static_cast<size_t>(y) * width, width * sizeof(uint32_t));
    }
    picture->pts = video_pts++;
    return encode(video, video_stream, picture);
  }

  // Encodes one frame of n samples from the queue.
  bool audio_frame(int n) {
    AVFrame* f = av_frame_alloc();
    if (!f) return fail("out of memory");
    f->nb_samples = n;
    f->format = audio->sample_fmt;
    f->sample_rate = kSampleRate;
    bool ok = av_channel_layout_copy(&f->ch_layout, &audio->ch_layout) >= 0 && av_frame_get_buffer(f, 0) >= 0;
    if (ok) {
      av_samples_set_silence(f->data, 0, n, 2, audio->sample_fmt);
      av_audio_fifo_read(fifo, reinterpret_cast<void**>(f->data), n);
      f->pts = audio_pts;
      audio_pts += n;
      ok = encode(audio, audio_stream, f);
    } else {
      fail("out of memory");
    }
    av_frame_free(&f);
    return ok;
  }

  bool sound(const int16_t* frames, int count) {
    if (!error.empty()) return false;
    if (count <= 0) return true;
    uint8_t** converted = nullptr;
    if (int r = av_samples_alloc_array_and_samples(&converted, nullptr, 2, count, audio->sample_fmt, 0); r < 0)
      return fail("out of memory");
    const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(frames)};
    int n = swr_convert(resampler, converted, count, in, count);
    int written = n > 0 ? av_audio_fifo_write(fifo, reinterpret_cast<void**>(converted), n) : n;
    av_freep(&converted[0]);
    av_freep(&converted);
    if (written < n || n < 0) return fail("sample conversion");
    const int size = audio->frame_size > 0 ? audio->frame_size : 4096;
    while (av_audio_fifo_size(fifo) >= size)
      if (!audio_frame(size)) return false;
    return true;
  }

  bool finish() {
    if (!header_written) return false;
    header_written = false;
    if (error.empty()) {
      // The last, shorter frame of sound; filled with silence where the
      // encoder only takes whole frames.
      if (int left = av_audio_fifo_size(fifo); left > 0) {
        bool small = audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
        audio_frame(small || audio->frame_size <= 0 ? left : audio->frame_size);
      }
      if (pool) drain(true);
      encode(audio, audio_stream, nullptr);
      encode(video, video_stream, nullptr);
      if (int r = av_write_trailer(muxer); r < 0) fail("writing", r);
    }
    if (int r = avio_closep(&muxer->pb); r < 0) fail("writing", r);
    return error.empty();
  }
};

void copy_why(const std::string& text, char* why, size_t size) {
  if (why && size > 0) std::snprintf(why, size, "%s", text.c_str());
}

}  // namespace
}  // namespace zorna::platform

struct ZornaVideoWriter final : zorna::platform::Writer {};

namespace {

ZornaVideoWriter* writer_open(const char* path, int exact, int scale, char* why, size_t why_size) {
  av_log_set_level(AV_LOG_ERROR);
  try {
    auto w = std::make_unique<ZornaVideoWriter>();
    if (w->open(path, exact != 0, scale)) return w.release();
    zorna::platform::copy_why(w->error, why, why_size);
  } catch (const std::exception& e) {  // no thread or no memory for the encoders
    zorna::platform::copy_why(e.what(), why, why_size);
  }
  return nullptr;
}

int writer_frame(ZornaVideoWriter* w, const uint32_t* pixels) { return w && w->frame(pixels); }
int writer_audio(ZornaVideoWriter* w, const int16_t* frames, int count) { return w && w->sound(frames, count); }

int writer_finish(ZornaVideoWriter* w, char* why, size_t why_size) {
  std::unique_ptr<ZornaVideoWriter> owned(w);
  if (!w) return 1;
  const bool ok = w->finish();
  if (!ok) zorna::platform::copy_why(w->error, why, why_size);
  return ok;
}

const ZornaVideoModule kModule = {ZORNA_VIDEO_ABI, writer_open, writer_frame, writer_audio, writer_finish};

}  // namespace

extern "C" __attribute__((visibility("default"))) const ZornaVideoModule* zorna_video_module(uint32_t abi) {
  return abi == ZORNA_VIDEO_ABI ? &kModule : nullptr;
}
