#pragma once
// The engine's HTTP(S) client. Every GET runs on the build's transport (the network thread; the
// browser's fetch in the browser build); its result comes back as a Task resumed on the main thread in the frame's continuation step, like every asynchronous
// result, so a frame never waits on the network. A request nobody waits for any more (its Task
// dropped, its routine stopped, its awaiting component destroyed) is cancelled at the next frame,
// and everything under way is cancelled when the client ends with its engine. Only http and https
// are spoken, certificates and host names are always checked, and every failure is logged once
// with secrets redacted.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"
#include "engine/core/Task.h"
#include "engine/net/HttpOptions.h"
#include "engine/net/HttpResult.h"
#include "engine/net/HttpSettings.h"
#include "engine/net/SecretRedactor.h"

namespace quartet::engine {

class Log;
class HttpTransport;
class Scheduler;
class Texture;

class HttpClient {
public:
    /// A client whose results reach the main thread through the scheduler and whose failures go to the log.
    HttpClient(Scheduler& mainThread, Log& log, const HttpSettings& settings = {});
    /// Cancels every request under way; none of them is answered.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Overloads rather than default arguments: g++ 12 mishandles a defaulted argument's temporary
    // inside a co_await expression.

    /// A GET of the address; the result tells success, "not modified", a connection error, an HTTP error and a refusal apart.
    Task<HttpResult> get(std::string url, HttpOptions options);
    /// A GET with the default options.
    Task<HttpResult> get(std::string url);
    /// A GET whose 2xx body is the text; any other outcome is an error with the result's message.
    Task<Result<std::string>> getText(std::string url, HttpOptions options);
    /// A text GET with the options for text.
    Task<Result<std::string>> getText(std::string url);
    /// A GET whose 2xx body is decoded as a PNG or JPEG picture.
    Task<Result<std::shared_ptr<const Texture>>> getImage(std::string url, HttpOptions options);
    /// A picture GET with the options for pictures.
    Task<Result<std::shared_ptr<const Texture>>> getImage(std::string url);
    /// A GET whose 2xx body is loaded as an Ogg Vorbis clip, whatever the address's extension.
    Task<Result<AudioClipPtr>> getAudio(std::string url, HttpOptions options);
    /// An audio GET with the options for audio.
    Task<Result<AudioClipPtr>> getAudio(std::string url);

    /// Frame step: cancels the transfers whose results nobody waits for any more.
    void dropAbandoned();
    /// Requests started and neither answered nor cancelled yet.
    std::size_t inFlight() const;

private:
    // A request as the main thread sees it; shared with the work posted when its answer comes.
    struct Pending {
        std::function<bool()> wanted;
        std::function<void(HttpResult)> deliver;
        bool answered = false;
        bool cancelled = false;
    };

    template <class T>
    Task<T> request(std::string url, HttpOptions options, std::function<T(HttpResult)> finish);
    void begin(std::string url, HttpOptions options, std::shared_ptr<Pending> pending);
    std::function<void(std::size_t, std::size_t)> progressOnMainThread(std::shared_ptr<Pending> pending,
                                                                       std::function<void(std::size_t, std::size_t)> report);

    Scheduler& mainThread_;
    Log& log_;
    SecretRedactor redactor_;
    std::unordered_map<std::uint64_t, std::shared_ptr<Pending>> pending_;
    std::uint64_t nextId_ = 0;
    std::unique_ptr<HttpTransport> network_;
};

}  // namespace quartet::engine
