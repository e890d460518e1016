/*
 * Mixes the playing voices into a float buffer and moves their positions as it goes. mix() adds
 * each voice through mixVoice(), which reads the clip directly or hands over to mixStretched()
 * when the voice has a TimeStretch; both get their frames from readFrames(), where a streamed
 * voice refills a small decoded window. Control calls and mixing share the voices under one mutex,
 * so new decoders are opened before it is taken and replaced ones are freed after it is released.
 * When no device is heard, followWallClock() runs the same mixing into a scratch buffer, so
 * playback time still moves.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quartet::engine {

namespace {
constexpr std::size_t WINDOW_FRAMES = 2048;  // decoded ahead per streamed voice: a few blocks, 16 KB in stereo
constexpr int SILENT_BLOCK = 1024;           // frames mixed at a time when no device is heard
}  // namespace

void AudioMixer::setOutputFormat(int frequency, int channels) {
    std::lock_guard lock(mutex_);
    // Kept above zero because the mixing steps divide by it. Positions are held in clip frames, so
    // a new format leaves the voices where they are.
    frequency_ = frequency > 0 ? frequency : 48000;
    channels_ = channels == 1 ? 1 : 2;
}

int AudioMixer::outputFrequency() const {
    std::lock_guard lock(mutex_);
    return frequency_;
}

int AudioMixer::outputChannels() const {
    std::lock_guard lock(mutex_);
    return channels_;
}

void AudioMixer::setOutputLatency(double seconds) {
    std::lock_guard lock(mutex_);
    latency_ = std::max(0.0, seconds);
}

double AudioMixer::outputLatency() const {
    std::lock_guard lock(mutex_);
    return latency_;
}

void AudioMixer::setDeviceOpen(bool open) {
    std::lock_guard lock(mutex_);
    deviceOpen_ = open;
    pulled_ = false;
    quietSeconds_ = 0;
    silentFrames_ = 0;
}

bool AudioMixer::deviceHeard() const {
    std::lock_guard lock(mutex_);
    return heard();
}

void AudioMixer::followWallClock(double seconds) {
    std::lock_guard lock(mutex_);
    seconds = std::max(0.0, seconds);
    // mix() sets pulled_; finding it set starts the quiet time again, otherwise the quiet time
    // grows by this step.
    quietSeconds_ = std::exchange(pulled_, false) ? 0.0 : quietSeconds_ + seconds;
    if (heard()) {
        silentFrames_ = 0;
        return;
    }
    // The fraction left over carries to the next call: 16 ms at 44100 Hz is 705.6 frames, so 705
    // are mixed and 0.6 waits.
    silentFrames_ += seconds * frequency_;
    silence_.resize(static_cast<std::size_t>(SILENT_BLOCK * channels_));
    while (silentFrames_ >= 1) {
        const int frames = static_cast<int>(std::min<double>(silentFrames_, SILENT_BLOCK));
        // This is not mix(), because the lock is already held and mix() would mark the device as
        // pulling.
        mixVoices(silence_.data(), frames);
        silentFrames_ -= frames;
    }
}

int AudioMixer::createVoice() {
    std::lock_guard lock(mutex_);
    const int id = nextVoice_++;
    voices_[id];
    return id;
}

void AudioMixer::removeVoice(int voice) {
    Voice removed;  // freed after the lock is released
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) {
        removed = std::move(it->second);
        voices_.erase(it);
    }
}

std::unique_ptr<AudioMixer::Stream> AudioMixer::openStream(const AudioClip& clip, std::size_t frame) {
    if (!clip.streamed()) return nullptr;
    auto s = std::make_unique<Stream>();
    s->decoder = clip.openStream();
    s->window.resize(WINDOW_FRAMES * static_cast<std::size_t>(clip.channels()));
    s->first = frame;
    // A decoder that does not open leaves the stream ended with an empty window. Played from frame
    // 0, its playable length is then 0, and the next mix stops the voice even when it loops.
    s->ended = !s->decoder || (frame > 0 && !s->decoder->seek(frame));
    refill(*s, frame, clip.channels());  // the first window decodes here, not on the audio thread
    return s;
}

void AudioMixer::play(int voice, AudioClipPtr clip, bool loop, float volume) {
    // Opening the decoder and filling its first window takes time, so it is done before the lock,
    // where it cannot hold up the audio thread.
    std::unique_ptr<Stream> stream = clip ? openStream(*clip, 0) : nullptr;
    std::lock_guard lock(mutex_);
    auto& v = voices_[voice];
    // The swaps hand the previous clip and decoder to the locals, freed once the lock is released.
    const bool otherKind = !v.clip || !clip || v.clip->channels() != clip->channels() || v.clip->frequency() != clip->frequency();
    std::swap(v.clip, clip);
    std::swap(v.stream, stream);
    v.position = 0;
    // A stretch is built for one channel count and one rate, so it is kept only for a clip that
    // matches both.
    if (otherKind) v.stretch.reset();
    restartStretch(v);
    v.playing = v.clip != nullptr;
    v.paused = false;
    v.loop = loop;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::pause(int voice) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end() && it->second.playing) it->second.paused = true;
}

void AudioMixer::unpause(int voice) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

void AudioMixer::stop(int voice) {
    std::unique_ptr<Stream> stream;  // freed after the lock is released
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.playing = false;
        it->second.paused = false;
        it->second.position = 0;
        std::swap(it->second.stream, stream);
    }
}

void AudioMixer::setBus(int voice, AudioBus bus) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.bus = bus;
}

void AudioMixer::setSpeed(int voice, float speed) {
    std::unique_ptr<TimeStretch> dropped;  // freed after the lock is released
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    v.speed = std::clamp(speed, MIN_SPEED, MAX_SPEED);
    // At exactly 1 the stretch goes and mixVoice() reads the clip straight from the position. Any
    // other speed restarts the stretch there, even when the speed has not changed.
    if (v.speed == 1) std::swap(dropped, v.stretch);
    else restartStretch(v);
}

// The stretch for the voice's clip, begun again where the voice is; none at speed 1.
void AudioMixer::restartStretch(Voice& v) {
    if (v.speed == 1 || !v.clip) return;
    if (!v.stretch) v.stretch = std::make_unique<TimeStretch>(v.clip->channels(), v.clip->frequency());
    v.stretch->reset(static_cast<std::size_t>(v.position), v.speed);
    v.stretchedBefore = v.stretchedAfter = {0, 0};
    v.stretchedPhase = 2;  // the first output frame takes the first two stretched ones
}

void AudioMixer::setBusVolume(AudioBus bus, float volume) {
    std::lock_guard lock(mutex_);
    busVolumes_[static_cast<std::size_t>(bus)] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::busVolume(AudioBus bus) const {
    std::lock_guard lock(mutex_);
    return busVolumes_[static_cast<std::size_t>(bus)];
}

bool AudioMixer::isPlaying(int voice) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing && !it->second.paused;
}

double AudioMixer::time(int voice) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.clip) return 0;
    return it->second.position / it->second.clip->frequency();
}

double AudioMixer::playbackTime(int voice) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.clip) return 0;
    // The latency is in device seconds and covers latency_ * speed seconds of the clip: at 10 s,
    // with 0.1 s of latency and speed 1.5, the result is 9.85 s.
    return std::max(0.0, it->second.position / it->second.clip->frequency() - latency_ * it->second.speed);
}

void AudioMixer::setTime(int voice, double seconds) {
    AudioClipPtr clip;
    {
        std::lock_guard lock(mutex_);
        auto it = voices_.find(voice);
        if (it == voices_.end() || !it->second.clip) return;
        // This copy keeps the clip alive while the decoder opens without the lock, and lets the
        // second lookup check that the voice still has the same clip.
        clip = it->second.clip;
    }
    const double frame = std::clamp(seconds * clip->frequency(), 0.0, static_cast<double>(clip->frames()));
    // A streamed voice gets a decoder already moved to the new place, swapped in under the lock.
    std::unique_ptr<Stream> stream = openStream(*clip, static_cast<std::size_t>(frame));
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.clip != clip) return;  // another clip started meanwhile
    it->second.position = frame;
    if (stream) std::swap(it->second.stream, stream);
    restartStretch(it->second);
}

void AudioMixer::mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    pulled_ = true;
    mixVoices(out, frames);
}

void AudioMixer::mixVoices(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels_, 0.0f);
    for (auto& [id, v] : voices_)
        if (v.playing && !v.paused && v.clip) mixVoice(v, v.volume * busVolumes_[static_cast<std::size_t>(v.bus)], out, frames);
}

std::size_t AudioMixer::playableFrames(const Voice& v) {
    const AudioClip& clip = *v.clip;
    if (!clip.streamed()) return clip.frames();
    if (!v.stream) return 0;
    // Data that ends before its declared length (a damaged page) ends the clip there.
    return v.stream->ended ? std::min(clip.frames(), v.stream->first + v.stream->count) : clip.frames();
}

void AudioMixer::mixVoice(Voice& v, float gain, float* out, int frames) {
    if (v.stretch) {
        mixStretched(v, gain, out, frames);
        return;
    }
    const AudioClip& clip = *v.clip;
    // Clip frames per output frame: a 44100 Hz clip on a 48000 Hz device moves on by 0.91875 at
    // speed 1.
    const double step = static_cast<double>(clip.frequency()) / frequency_ * v.speed;
    const bool stereoClip = clip.channels() == 2;
    float a[2] = {0, 0};
    float b[2] = {0, 0};
    // f moves only when a frame has been written, so a failed read tries the same output frame
    // again. The length is asked for each time because a read can discover the data's end.
    for (int f = 0; f < frames;) {
        const auto length = static_cast<double>(playableFrames(v));
        if (v.position >= length) {
            if (!v.loop || length <= 0) {
                v.playing = false;
                v.position = length;
                return;
            }
            // The remainder keeps the overshoot, so a loop does not drift: 1000.4 in a clip of
            // 1000 frames becomes 0.4.
            v.position = std::fmod(v.position, length);
        }
        const auto i = static_cast<std::size_t>(v.position);
        if (!readFrames(v, i, a, b)) continue;  // the data ended early; the length above now says where
        // Linear interpolation between neighbouring frames resamples to the device rate.
        const float t = static_cast<float>(v.position - static_cast<double>(i));
        const float left = (a[0] + (b[0] - a[0]) * t) * gain;
        const float right = stereoClip ? (a[1] + (b[1] - a[1]) * t) * gain : left;
        addFrame(out + static_cast<std::ptrdiff_t>(f) * channels_, left, right);
        v.position += step;
        ++f;
    }
}

// A stereo frame onto the device's: as it is on two channels, folded to their mean on one.
void AudioMixer::addFrame(float* frame, float left, float right) const {
    if (channels_ == 2) {
        frame[0] += left;
        frame[1] += right;
    } else {
        frame[0] += (left + right) * 0.5f;
    }
}

// The stretch's output is at the clip's rate; it is resampled to the device's as the clip would be.
void AudioMixer::mixStretched(Voice& v, float gain, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    const double step = static_cast<double>(clip.frequency()) / frequency_;
    const bool stereoClip = clip.channels() == 2;
    for (int f = 0; f < frames; ++f) {
        // Each whole unit of phase takes one stretched frame, which leaves a phase from 0 to under
        // 1 between the two frames held. With a step of 0.91875 the phase goes from 0.91875 to
        // 1.8375, takes one frame and becomes 0.8375.
        for (; v.stretchedPhase >= 1; v.stretchedPhase -= 1) {
            if (nextStretchedFrame(v)) continue;
            v.playing = false;
            v.position = static_cast<double>(playableFrames(v));
            return;
        }
        const auto t = static_cast<float>(v.stretchedPhase);
        const float left = (v.stretchedBefore[0] + (v.stretchedAfter[0] - v.stretchedBefore[0]) * t) * gain;
        const float right = stereoClip ? (v.stretchedBefore[1] + (v.stretchedAfter[1] - v.stretchedBefore[1]) * t) * gain : left;
        addFrame(out + static_cast<std::ptrdiff_t>(f) * channels_, left, right);
        v.stretchedPhase += step;
    }
    const auto length = static_cast<double>(clip.frames());
    // Output frames do not match clip frames one to one here, so the position comes from the
    // stretch's input. In a loop that can pass the clip's length and is folded back.
    const double at = v.stretch->inputPosition();
    v.position = v.loop && length > 0 ? std::fmod(at, length) : std::min(at, length);
}

// Feeds the stretch the clip's frames in order (round again for a loop) until it makes its next frame.
bool AudioMixer::nextStretchedFrame(Voice& v) {
    TimeStretch& s = *v.stretch;
    while (s.wantsInput()) {
        const std::size_t length = playableFrames(v);
        std::size_t i = s.nextInputFrame();
        if (v.loop && length > 0) i %= length;
        float a[2] = {0, 0};
        float b[2] = {0, 0};
        if (i >= length || !readFrames(v, i, a, b)) {
            // With no more input to come, pull() below tells whether the stretch still has a frame
            // to give.
            s.endInput();
            break;
        }
        s.push(a);
    }
    v.stretchedBefore = v.stretchedAfter;
    return s.pull(v.stretchedAfter.data());
}

bool AudioMixer::readFrames(Voice& v, std::size_t i, float* a, float* b) {
    const AudioClip& clip = *v.clip;
    if (clip.streamed()) return readStreamFrames(v, i, a, b);
    // In a loop the last frame's neighbour is the first frame, so the seam is interpolated too;
    // otherwise the last frame is its own neighbour.
    const std::size_t j = i + 1 < clip.frames() ? i + 1 : (v.loop ? 0 : i);
    for (int c = 0; c < clip.channels(); ++c) {
        a[c] = clip.sample(i, c);
        b[c] = clip.sample(j, c);
    }
    return true;
}

bool AudioMixer::readStreamFrames(Voice& v, std::size_t i, float* a, float* b) {
    Stream& s = *v.stream;
    const int channels = v.clip->channels();
    if (i < s.first) {  // a loop went round: the data starts again
        s.count = 0;
        // A successful seek clears ended, so the next round can decode again. A failed one leaves
        // first and count at 0, which makes the playable length 0.
        s.ended = !s.decoder->seek(i);
        s.first = s.ended ? 0 : i;
    }
    // Frame i + 1 is needed as well, so the refill comes one frame early: with frames 0 to 2047
    // held, asking for 2047 refills the window and keeps that frame.
    if (i + 1 >= s.first + s.count && !s.ended) refill(s, i, channels);
    if (i >= s.first + s.count) return false;
    const auto ch = static_cast<std::size_t>(channels);
    const float* from = s.window.data() + (i - s.first) * ch;
    const float* next = i + 1 < s.first + s.count ? from + ch : from;
    for (std::size_t c = 0; c < ch; ++c) {
        a[c] = from[c];
        b[c] = next[c];
    }
    return true;
}

// Makes the window start at frame i and fills it as far as the data goes. i must not lie before
// s.first; readStreamFrames() seeks and empties the window in that case.
void AudioMixer::refill(Stream& s, std::size_t i, int channels) {
    const auto ch = static_cast<std::size_t>(channels);
    const std::size_t capacity = s.window.size() / ch;
    const std::size_t end = s.first + s.count;
    if (i < end) {  // keep the frames from i on
        std::copy(s.window.begin() + static_cast<std::ptrdiff_t>((i - s.first) * ch),
                  s.window.begin() + static_cast<std::ptrdiff_t>(s.count * ch), s.window.begin());
        // With frames 0 to 2047 held and i at 2047, one frame moves to the front and up to 2047
        // are decoded behind it.
        s.count = end - i;
        s.first = i;
    } else {  // decode past the frames before i (a clip faster than the device skips some)
        s.first = end;
        s.count = 0;
        while (s.first < i && !s.ended) {
            // The window is empty here, so it serves as scratch space; asking for at most i -
            // s.first frames keeps the decoder from running past i.
            const int n = s.decoder->read(s.window.data(), static_cast<int>(std::min(capacity, i - s.first)));
            if (n <= 0) s.ended = true;
            else s.first += static_cast<std::size_t>(n);
        }
    }
    // A read may give fewer frames than asked for, so reading goes on until the window is full or
    // a read gives nothing.
    while (s.count < capacity && !s.ended) {
        const int n = s.decoder->read(s.window.data() + s.count * ch, static_cast<int>(capacity - s.count));
        if (n <= 0) s.ended = true;
        else s.count += static_cast<std::size_t>(n);
    }
}

}  // namespace quartet::engine
