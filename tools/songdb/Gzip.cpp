/*
 * Compresses a whole text in memory with a single deflate() call, giving either a complete gzip
 * stream or nothing.
 */
#include "tools/songdb/Gzip.h"

#include <zlib.h>

namespace quartet::songdb {

namespace {

constexpr int GZIP_WINDOW_BITS = 15 + 16;  // the largest window, with a gzip header
constexpr int GZIP_MEMORY_LEVEL = 8;

}  // namespace

std::optional<std::string> Gzip::compress(std::string_view text) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, GZIP_WINDOW_BITS, GZIP_MEMORY_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // deflateBound() gives the most the output can need with these settings, so one Z_FINISH call
    // has room to end the stream and no loop is needed.
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const bool finished = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(stream.total_out);
    // Freed before the result is looked at, so both ways out release zlib's state.
    deflateEnd(&stream);
    if (!finished) return std::nullopt;
    return out;
}

}  // namespace quartet::songdb
