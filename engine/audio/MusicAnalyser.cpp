/*
 * Feeds a clip to the onset detector in mono blocks and turns its result into an analysis or an
 * error. After open, the caller repeats advance until it returns false, then calls finish. read_
 * counts the frames fed; once it reaches the clip's length, advance ends the detector and then
 * measures onsets. A short read sets failed_, which stops advance and makes finish return an
 * error.
 */
#include "engine/audio/MusicAnalyser.h"

#include <algorithm>

#include <fmt/format.h>

namespace quartet::engine {

namespace {

std::string minutesOf(double seconds) {
    // Drops the fraction, so 605.9 seconds reads 10:05.
    const auto whole = static_cast<long>(seconds);
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

}  // namespace

Result<std::unique_ptr<MusicAnalyser>> MusicAnalyser::open(AudioClipPtr clip) {
    // Refusing zero frames here also keeps progress() from dividing by zero.
    if (!clip || clip->frames() == 0) return Error{fmt::format("the music '{}' holds no sound", clip ? clip->name() : "")};
    if (clip->length() > MAX_SECONDS)
        return Error{fmt::format("the music '{}' lasts {}; songs of at most {} are charted", clip->name(), minutesOf(clip->length()),
                                 minutesOf(MAX_SECONDS))};
    std::unique_ptr<AudioStream> stream;
    if (clip->streamed()) {
        stream = clip->openStream();
        if (!stream) return Error{fmt::format("the music '{}' cannot be decoded", clip->name())};
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<MusicAnalyser>(new MusicAnalyser(std::move(clip), std::move(stream)));
}

MusicAnalyser::MusicAnalyser(AudioClipPtr clip, std::unique_ptr<AudioStream> stream)
    : clip_(std::move(clip)), stream_(std::move(stream)), detector_(clip_->frequency()) {}

std::size_t MusicAnalyser::readBlock(std::size_t frames) {
    const auto channels = static_cast<std::size_t>(clip_->channels());
    mono_.resize(frames);
    if (stream_) {
        interleaved_.resize(frames * channels);
        const int got = stream_->read(interleaved_.data(), static_cast<int>(frames));
        // A negative count becomes 0, which advance then treats as a short read.
        frames = static_cast<std::size_t>(std::max(got, 0));
        for (std::size_t f = 0; f < frames; ++f) {
            float sum = 0;
            for (std::size_t c = 0; c < channels; ++c) sum += interleaved_[f * channels + c];
            // Averaging keeps the level within the channels' range: 0.5 and 0.25 give 0.375.
            mono_[f] = sum / static_cast<float>(channels);
        }
    } else {
        for (std::size_t f = 0; f < frames; ++f) {
            float sum = 0;
            for (int c = 0; c < clip_->channels(); ++c) sum += clip_->sample(read_ + f, c);
            mono_[f] = sum / static_cast<float>(channels);
        }
    }
    detector_.feed(std::span<const float>(mono_.data(), frames));
    return frames;
}

bool MusicAnalyser::advance(std::size_t frames) {
    if (failed_) return false;
    if (read_ == clip_->frames()) {
        // One step a call: the end of the sound, then a batch of onsets at a time.
        if (!measuring_) return measuring_ = true, detector_.end(), true;
        return detector_.measure(ONSETS_PER_ADVANCE);
    }
    while (frames > 0 && read_ < clip_->frames()) {
        // For example, 10000 frames are read as 4096, 4096 and 1808, if the clip has that many
        // left.
        const std::size_t want = std::min({frames, BLOCK_FRAMES, clip_->frames() - read_});
        const std::size_t got = readBlock(want);
        // Moved on only after readBlock, which uses read_ as the start of the block in a clip of
        // samples.
        read_ += got;
        frames -= got;
        // A decoder that stops short of the length the data declares has met damaged data.
        if (got < want) return failed_ = true, false;
    }
    return true;
}

double MusicAnalyser::progress() const {
    const double reading = READING_SHARE * static_cast<double>(read_) / static_cast<double>(clip_->frames());
    if (!measuring_) return reading;
    // With 50 of 200 onsets measured the result is 0.9 + 0.1 × 0.25 = 0.925; with none picked the
    // share is 1, avoiding 0 / 0.
    const double measured =
        detector_.picked() > 0 ? static_cast<double>(detector_.measured()) / static_cast<double>(detector_.picked()) : 1.0;
    return READING_SHARE + (1 - READING_SHARE) * measured;
}

Result<MusicAnalysis> MusicAnalyser::finish() {
    if (failed_)
        return Error{fmt::format("the music '{}' cannot be decoded past {:.1f} s of its {:.1f} s", clip_->name(),
                                 static_cast<double>(read_) / clip_->frequency(), clip_->length())};
    MusicAnalysis analysis = detector_.finish();
    // Tested before the empty onset list, so a silent clip is reported as silent even when it also
    // has no onsets.
    if (analysis.peakLevel < SILENT_DB)
        return Error{
            fmt::format("the music '{}' is silent: its loudest sound is {:.0f} dB below full scale", clip_->name(), -analysis.peakLevel)};
    if (analysis.onsets.empty()) return Error{fmt::format("the music '{}' has no note that starts anywhere in it", clip_->name())};
    return analysis;
}

Result<MusicAnalysis> MusicAnalyser::analyse(AudioClipPtr clip) {
    Result<std::unique_ptr<MusicAnalyser>> analyser = open(std::move(clip));
    if (!analyser) return analyser.error();
    // A decoding failure ends this loop too, and finish then returns its error.
    while ((*analyser)->advance(BLOCK_FRAMES)) {}
    return (*analyser)->finish();
}

}  // namespace quartet::engine
