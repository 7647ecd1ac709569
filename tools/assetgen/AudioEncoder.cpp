/*
 * Encodes float sample buffers into complete sound files in memory and then stores them. write()
 * picks the encoder by extension; each encoder builds a byte vector and passes it to save(), which
 * puts it in place through a temporary file. Encoders that fail return before save(), so an
 * earlier file at that path is left as it was. WAV and MP3 share one conversion to 16-bit samples,
 * while Vorbis takes the floats directly.
 */
#include "AudioEncoder.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace assetgen {

namespace fs = std::filesystem;

bool AudioEncoder::write(const std::string& path, const AudioBuffer& audio) {
    // The extension includes the dot and is compared with case, so "a.WAV" is refused.
    std::string ext = fs::path(path).extension().string();
    if (ext == ".wav") return writeWav(path, audio);
    if (ext == ".ogg") return writeOgg(path, audio);
    if (ext == ".mp3") return writeMp3(path, audio);
    std::fprintf(stderr, "assetgen: %s: unknown sound format '%s'\n", path.c_str(), ext.c_str());
    return false;
}

bool AudioEncoder::save(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The temporary file sits beside the target, so the rename stays on one file system and
    // replaces the old file in one step.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Also catches a failure to create the directory, whose own error code is not looked at.
        if (!out) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    // The block above has closed the stream, so the whole content is handed over before the
    // rename.
    ec.clear();
    fs::rename(tmp, path, ec);
    return !ec;
}

namespace {

// Scaling by 32767 on both sides keeps the range symmetric: -1 gives -32767, 0.5 gives 16384.
// Louder samples are clamped and cannot wrap around.
int16_t toPcm(float v) { return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)); }

void put32(std::vector<unsigned char>& b, uint32_t v) {
    // Lowest byte first, as WAV requires on any host: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 255);
}
void put16(std::vector<unsigned char>& b, uint16_t v) {
    b.push_back(v & 255);
    b.push_back(v >> 8);
}

}  // namespace

bool AudioEncoder::writeWav(const std::string& path, const AudioBuffer& a) {
    std::vector<unsigned char> b;
    uint32_t dataBytes = uint32_t(a.samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes of the 44-byte header. One second of mono at
    // 44100 Hz has 88200 data bytes, so 88236 goes here.
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);
    put16(b, uint16_t(a.channels));
    put32(b, uint32_t(a.rate));
    // Bytes per second; the next field is the bytes of one frame, with two per channel.
    put32(b, uint32_t(a.rate * a.channels * 2));
    put16(b, uint16_t(a.channels * 2));
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    for (float s : a.samples) put16(b, uint16_t(toPcm(s)));
    return save(path, b);
}

bool AudioEncoder::writeOgg(const std::string& path, const AudioBuffer& a) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, a.channels, a.rate, a.channels > 1 ? 0.4f : 0.3f) != 0) {
        // Nothing but vi exists yet, so it alone is released.
        vorbis_info_clear(&vi);
        std::fprintf(stderr, "assetgen: %s: the Vorbis encoder refused the format\n", path.c_str());
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x5a657374);  // a fixed serial number keeps the bytes repeatable
    std::vector<unsigned char> bytes;
    auto takePages = [&](bool flush) {
        ogg_page og;
        // pageout yields a page once enough packets have gathered; flush also forces out a partly
        // filled one.
        while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            bytes.insert(bytes.end(), og.header, og.header + og.header_len);
            bytes.insert(bytes.end(), og.body, og.body + og.body_len);
        }
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Vorbis needs its audio to begin on a fresh page, so the three header packets are flushed
    // first.
    takePages(true);
    const size_t chunk = 4096;
    size_t frames = a.frames();
    for (size_t pos = 0;; pos += chunk) {
        // Past the end n becomes 0. 10000 frames go in as 4096, 4096, 1808 and then 0; an empty
        // buffer goes straight to 0.
        size_t n = pos < frames ? std::min(chunk, frames - pos) : 0;
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < a.channels; ++c) buf[c][i] = a.samples[(pos + i) * a.channels + c];
        }
        // Writing 0 frames tells the encoder the stream has ended. The loop below still has to run
        // after it to collect the last packets, so the break comes only afterwards.
        vorbis_analysis_wrote(&vd, int(n));
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // No packet is passed because packets are fetched from the bitrate manager below.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                takePages(false);
            }
        }
        if (n == 0) break;
    }
    takePages(true);
    // Released in reverse order of dependence: the block uses vd, and vd uses vi, which therefore
    // goes last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return save(path, bytes);
}

bool AudioEncoder::writeMp3(const std::string& path, const AudioBuffer& a) {
    lame_global_flags* gf = lame_init();
    lame_set_num_channels(gf, a.channels);
    lame_set_in_samplerate(gf, a.rate);
    // Given explicitly, since LAME may otherwise choose a lower rate and resample.
    lame_set_out_samplerate(gf, a.rate);
    lame_set_mode(gf, a.channels > 1 ? JOINT_STEREO : MONO);
    lame_set_brate(gf, a.channels > 1 ? 128 : 96);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);  // the Info tag carries the encoder delay and padding
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        std::fprintf(stderr, "assetgen: %s: the MP3 encoder refused the format\n", path.c_str());
        return false;
    }
    size_t frames = a.frames();
    std::vector<short> left(frames), right(frames);
    for (size_t i = 0; i < frames; ++i) {
        left[i] = toPcm(a.samples[i * a.channels]);
        // For mono, channels - 1 is 0, so both sides get the same sample.
        right[i] = toPcm(a.samples[i * a.channels + (a.channels - 1)]);
    }
    // 1.25 bytes per frame plus 7200 is LAME's worst case for one encode call; the rest leaves
    // room for the flush. 1000 frames give 24834 bytes.
    std::vector<unsigned char> bytes(frames * 5 / 4 + 7200 + 16384);
    int used = lame_encode_buffer(gf, left.data(), right.data(), int(frames), bytes.data(), int(bytes.size()));
    int tail = used >= 0 ? lame_encode_flush(gf, bytes.data() + used, int(bytes.size() - used)) : -1;
    if (used < 0 || tail < 0) {
        lame_close(gf);
        std::fprintf(stderr, "assetgen: %s: MP3 encoding failed\n", path.c_str());
        return false;
    }
    bytes.resize(size_t(used + tail));
    // The first frame was left free for the tag, which is only known now.
    unsigned char tag[4096];
    // Must follow the flush, when the totals are final, and precede lame_close, which frees them.
    size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= bytes.size()) std::copy(tag, tag + tagSize, bytes.begin());
    lame_close(gf);
    return save(path, bytes);
}

}  // namespace assetgen
