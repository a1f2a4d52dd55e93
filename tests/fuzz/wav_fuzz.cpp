// Fuzzes the WAV reader over whatever bytes a sound folder may hold: the input is written
// to a file and read back through the host's file calls (the stand-in's), first chunk by
// chunk, then as a whole clip.
//
// The contract under test: every chunk walk ends, and a load answers 0 with sample data no
// larger than the file (which the caller then frees), 1, or an error result; never a hang,
// a read past what the file holds, a huge allocation or a leak.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <string>

#include "audio/EngineSound.h"
#include "platform/Host.h"

namespace {

const std::string& ClipPath() {
    static const std::string path =
        "/tmp/addon-wav-fuzz-" + std::to_string(static_cast<long>(getpid())) + ".wav";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (std::FILE* file = std::fopen(ClipPath().c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return 0;
    }
    host::FileHandle file = host::CreateFileA(ClipPath().c_str(), host::kGenericRead,
                                              host::kFileShareRead, host::kOpenExisting);
    if (file != host::InvalidFileHandle()) {
        for (const std::uint32_t id : {kChunkRiff, kChunkFmt, kChunkData}) {
            const ChunkLocation found = FindChunk(file, id);
            // A chunk's declared size is only what its header says; where its data starts,
            // though, the walk has read up to.
            if (found.result == 0 && found.offset > size) {
                __builtin_trap();
            }
        }
        host::CloseHandle(file);
    }
    host::AudioBuffer buffer{};
    WaveFormatRecord format{};
    if (LoadWav(ClipPath(), buffer, format) == 0) {
        if (buffer.audioBytes > size) {
            __builtin_trap();
        }
        host::FreeAudioData(buffer.audioData);
    }
    return 0;
}
