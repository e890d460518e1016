#pragma once
// How one GET is made: its limits (connect time-out, stall time-out, size cap) and an optional
// entity tag for a conditional request. Each kind of download has its own defaults, sized for
// what it fetches: a catalogue of every chart, a song icon, a song's audio.
#include <cstddef>
#include <string>

namespace quartet::engine {

struct HttpOptions {
    /// Milliseconds to wait for the connection (TLS handshake included) before giving up.
    long connectTimeoutMs = 10'000;
    /// Seconds the transfer may go on below one byte a second before it counts as stalled.
    long stallSeconds = 15;
    /// The most body bytes accepted; a longer answer is refused as it arrives.
    std::size_t maxBytes = 16u << 20;
    /// An entity tag from an earlier answer: the server may answer "not modified" instead of the body.
    std::string ifNoneMatch;

    /// Defaults for text documents such as the catalogue, which carries every chart.
    static HttpOptions text() { return {10'000, 15, 64u << 20, {}}; }
    /// Defaults for pictures such as song icons.
    static HttpOptions image() { return {10'000, 10, 8u << 20, {}}; }
    /// Defaults for Ogg Vorbis song audio.
    static HttpOptions audio() { return {10'000, 15, 32u << 20, {}}; }
};

}  // namespace quartet::engine
