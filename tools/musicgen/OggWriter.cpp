// libvorbisenc encoding with a fixed stream serial, so the same audio gives the same file.
#include "tools/musicgen/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstring>

namespace musicgen {

// Encodes the whole stereo buffer to disk in one call. The three Vorbis header packets go out
// first, then the samples pass through the encoder in chunks, and finished packets are gathered
// into Ogg pages that are written as they fill. The two lambdas share the encoder state and the ok
// flag: drain moves packets into the stream, flush moves pages into the file.
bool OggWriter::write(const StereoBuffer& audio, int sampleRate, double quality, const std::string& title,
                      const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "musicgen: cannot write %s\n", path.c_str());
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, sampleRate, static_cast<float>(quality)) != 0) {
        std::fprintf(stderr, "musicgen: the encoder refused its settings\n");
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x51b10);
    // A short write only clears this flag; encoding runs on, and the failure is reported once the
    // file is closed.
    bool ok = true;
    auto flush = [&](bool all) {
        ogg_page og;
        // ogg_stream_flush forces out a page even when it is part full; ogg_stream_pageout waits
        // until enough data has gathered.
        while (all ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            if (std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), f) != static_cast<size_t>(og.header_len) ||
                std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), f) != static_cast<size_t>(og.body_len)) {
                ok = false;
            }
        }
    };
    {
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
        ogg_stream_packetin(&os, &header);
        ogg_stream_packetin(&os, &comments);
        ogg_stream_packetin(&os, &codebooks);
        // Vorbis audio must begin on a fresh page, so the headers are forced out here.
        flush(true);
    }
    // The left channel sets the length, so the right must hold at least as many samples.
    const size_t total = audio.left.size();
    const size_t chunk = 4096;
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                flush(false);
            }
        }
    };
    for (size_t pos = 0; pos < total; pos += chunk) {
        const size_t n = std::min(chunk, total - pos);
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        std::memcpy(buf[0], audio.left.data() + pos, n * sizeof(float));
        std::memcpy(buf[1], audio.right.data() + pos, n * sizeof(float));
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // Zero samples marks the end of the stream. The drain after it collects the last blocks, and
    // the flush writes the final short page.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    flush(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Buffered bytes may reach the disk only at fclose, so its result counts too.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "musicgen: writing %s failed\n", path.c_str());
    return ok;
}

}  // namespace musicgen
