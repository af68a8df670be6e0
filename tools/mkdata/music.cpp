// Music: every track the game asks for, a few seconds each, encoded with
// libvorbisenc. Looping tracks carry their loop points either in a side file
// in the main pack or in a comment of the track.
#include "tools/mkdata/music.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/util/angles.h"
#include "engine/util/byte_io.h"
#include "tools/mkdata/content.h"

namespace mkdata {
namespace {

// At 22050 frames a second this is half a second, so the loop start (frame 22050) falls on note 2
// and the loop end (frame 88200) on note 8, and the loop holds exactly six whole notes.
constexpr std::uint32_t kNoteFrames = 11025;  // half a second

// FNV-1a over the name's bytes, so a given track name always yields the same seed and the same
// melody on every run.
std::uint32_t NameSeed(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return h;
}

}  // namespace

const std::vector<MusicTrackSpec>& MusicTracks() {
  // Built once on the first call: 15 stage tracks with side files, 9 with loop comments and 7
  // without loops, 31 in all.
  static const std::vector<MusicTrackSpec> tracks = [] {
    std::vector<MusicTrackSpec> t;
    for (int i = 0; i < 15; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "stage%02d", i);
      t.push_back({name, LoopSource::SideFile});
    }
    for (const char* name : {"title", "select", "password", "castle", "eye", "UFO", "boss01", "boss02", "boss08"}) {
      t.push_back({name, LoopSource::Comment});
    }
    for (const char* name : {"op", "get1", "get2", "item1", "item2", "gameover", "end"}) {
      t.push_back({name, LoopSource::None});
    }
    return t;
  }();
  return tracks;
}

std::vector<std::int16_t> RenderTrack(const std::string& name) {
  static const int kScale[] = {0, 2, 4, 5, 7, 9, 11, 12};
  const std::uint32_t seed = NameSeed(name);
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(kTrackFrames) * kMusicChannels);
  const std::uint32_t loopLength = kLoopEndFrame - kLoopStartFrame;
  for (std::uint32_t f = 0; f < kTrackFrames; ++f) {
    // Past the loop end the track repeats its loop's start.
    const std::uint32_t g = f < kLoopEndFrame ? f : f - loopLength;
    const std::uint32_t note = g / kNoteFrames;
    const std::uint32_t within = g % kNoteFrames;
    // Each note index picks its own three bits of the seed; the indices repeat every 8 notes.
    // Example: bits 101 pick kScale[5] = 9 semitones, so hz = 262 * 2^(9/12), about 440 Hz.
    const int degree = kScale[(seed >> (note % 8 * 3)) % 8];
    const double hz = 262.0 * std::pow(2.0, degree / 12.0);
    const double t = static_cast<double>(within) / kMusicRate;
    // A 200-frame linear attack, then a fall to 0.4 at the note's end. Example: within = 100 gives
    // 0.5 * (1 - 0.6 * 100 / 11025), about 0.497.
    const double envelope = std::min(1.0, within / 200.0) * (1.0 - 0.6 * within / kNoteFrames);
    const double melody = std::sin(2.0 * angles::kPi64 * hz * t) * envelope;
    const double bass = std::sin(2.0 * angles::kPi64 * hz * 0.25 * t) * 0.5;
    // The left channel is melody plus half the bass and the right is 0.6 melody plus the bass.
    // Peaks reach at most 1.25 * 7000 = 8750, far inside the int16 range.
    pcm[2 * static_cast<std::size_t>(f)] = static_cast<std::int16_t>(std::lround((melody + bass * 0.5) * 7000.0));
    pcm[2 * static_cast<std::size_t>(f) + 1] = static_cast<std::int16_t>(std::lround((melody * 0.6 + bass) * 7000.0));
  }
  return pcm;
}

std::vector<std::uint8_t> EncodeVorbis(std::span<const std::int16_t> pcm, int channels, int rate,
                                       const std::vector<std::string>& comments, float quality) {
  std::vector<std::uint8_t> out;
  if (channels < 1 || channels > 2 || rate <= 0) return out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // Only vi exists at this point, so it is the only thing to clear.
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "mkdata");
  for (const std::string& c : comments) vorbis_comment_add(&vc, c.c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // The serial comes from the sample count, masked to a non-negative int, so the same input always
  // encodes to the same bytes.
  ogg_stream_init(&os, static_cast<int>(NameSeed(std::to_string(pcm.size())) & 0x7FFFFFFF));
  auto putPage = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, headerComment, headerCode;
  // The flush forces the three header packets onto pages of their own, ahead of any audio page, as
  // the Ogg mapping of Vorbis expects.
  vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &headerComment);
  ogg_stream_packetin(&os, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) putPage(page);
  const std::size_t frames = pcm.size() / static_cast<std::size_t>(channels);
  std::size_t done = 0;
  bool eos = false;
  while (!eos) {
    // Feeds up to 1024 frames per pass. Once every frame is in, n is 0 and wrote(0) marks the end
    // of the stream. The drain below then emits the page flagged end-of-stream, which stops the
    // outer loop.
    const std::size_t n = std::min<std::size_t>(1024, frames - done);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i) {
        for (int c = 0; c < channels; ++c) {
          // De-interleaves the samples and scales them to [-1, 1); for example, 16384 becomes 0.5.
          buffer[c][i] =
              static_cast<float>(pcm[(done + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)]) /
              32768.0f;
        }
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      // With a null packet, the packets come out through the bitrate manager's flush below
      // instead.
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) {
          putPage(page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

std::vector<std::uint8_t> EncodeLoopSideFile(std::uint32_t cueSample, std::uint32_t lengthSamples) {
  constexpr std::size_t kFileBytes = 128;
  ByteWriter out(kFileBytes);
  out.Text("RIFF");
  out.U32(120);
  out.Text("WAVE");
  // cue chunk: size, point count, then the first point: name, position, ...
  out.Text("cue ");
  // 28 bytes: the point count plus one 24-byte point. The point holds id 1, its position, chunk id
  // "data", and a zero chunk start, block start and sample offset.
  out.U32(28);
  out.U32(1);
  out.U32(1);
  out.U32(cueSample);
  out.Text("data");
  out.Zeros(12);
  // LIST chunk of associated data: labelled text with the region's length.
  out.Text("LIST");
  // 72 is every byte from "adtl" to the end of the file, so the zero padding counts as part of
  // this list.
  out.U32(72);
  out.Text("adtl");
  out.Text("ltxt");
  // The 20-byte ltxt body is cue id 1, the length, the purpose "rgn ", and eight bytes (country,
  // language, dialect, code page) that the padding fills with zeros.
  out.U32(20);
  out.U32(1);
  out.U32(lengthSamples);
  out.Text("rgn ");
  // 80 bytes are written by now, so 48 zeros bring the file to 128.
  out.Zeros(kFileBytes - out.size());
  return out.Take();
}

std::string LoopComment(std::uint32_t startMs, std::uint32_t endMs) {
  auto time = [](std::uint32_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", ms / 3600000u, ms / 60000u % 60u, ms / 1000u % 60u,
                  ms % 1000u);
    return std::string(text);
  };
  return "COMMENT=Region " + time(startMs) + " " + time(endMs);
}

void AddMusic(ContentSet& set) {
  // 22050 * 1000 / 22050 = 1000 ms and 88200 * 1000 / 22050 = 4000 ms, giving the comment "Region
  // 00:00:01.000 00:00:04.000".
  const std::uint32_t startMs = kLoopStartFrame * 1000u / kMusicRate;
  const std::uint32_t endMs = kLoopEndFrame * 1000u / kMusicRate;
  for (const MusicTrackSpec& track : MusicTracks()) {
    const std::string path = "data/bgm/" + track.name + ".ogg";
    std::vector<std::string> comments;
    if (track.loop == LoopSource::Comment) comments.push_back(LoopComment(startMs, endMs));
    set.Add(path, EncodeVorbis(RenderTrack(track.name), kMusicChannels, kMusicRate, comments), Pack::Music);
    // The audio goes to the music pack, but its side file goes to the main pack; it marks a loop
    // of 66150 samples starting at sample 22050.
    if (track.loop == LoopSource::SideFile) {
      set.Add("data/bgm/" + track.name + ".sfl", EncodeLoopSideFile(kLoopStartFrame, kLoopEndFrame - kLoopStartFrame),
              Pack::Main);
    }
  }
}

}  // namespace mkdata
