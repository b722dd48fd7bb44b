// A minimal libvorbisenc encoder for test tones.
#include "tests/engine/sound/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <numbers>
#include <algorithm>
#include <fstream>

namespace soundtest {

// Synthesises a sine in memory, runs it through the Vorbis encoder and appends the resulting Ogg
// pages to one string, which writeFile can then put on disk. The stages are chained: samples enter
// the dsp state, which yields blocks, then packets, and the stream turns packets into pages. The
// three header packets must enter the stream before any audio, and the loop runs until a page
// carries the end-of-stream mark. Settings the encoder rejects give an empty string.
std::string encodeTone(const Tone& tone) {
    std::string out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, tone.channels, tone.sampleRate, 0.4f) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 12345);

    ogg_page og;
    auto writePage = [&] {
        out.append(reinterpret_cast<const char*>(og.header), static_cast<size_t>(og.header_len));
        out.append(reinterpret_cast<const char*>(og.body), static_cast<size_t>(og.body_len));
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &og) != 0) writePage();

    const long total = std::lround(tone.seconds * tone.sampleRate);
    long done = 0;
    bool eos = false;
    while (!eos) {
        // One second at 44100 gives 43 full blocks and a last one of 68 samples. After that n is
        // 0, and the other branch ends the input.
        const long n = std::min<long>(1024, total - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                // Time comes from the absolute sample index, so the phase runs on unbroken from
                // block to block.
                const double t = static_cast<double>(done + i) / tone.sampleRate;
                const float s = static_cast<float>(tone.amplitude * std::sin(2 * std::numbers::pi * tone.frequency * t));
                for (int c = 0; c < tone.channels; ++c) buffer[c][i] = s;
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    writePage();
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    // The block goes before the dsp state it was made from, and vi goes last because the dsp state
    // refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

}  // namespace soundtest
