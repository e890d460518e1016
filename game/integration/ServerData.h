#pragma once
// The remote settings document of the ads layer, fetched at launch and copied over part of APIData.
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/Result.h"
#include "engine/json/JsonRecord.h"

namespace quartet {

struct ServerData {
    std::string SingularAPIKey;
    std::string SingularSecretKey;
    // As SingularTime it is compared with a clock second from 0 to 59: 0 registers only in the
    // first second of a minute, 59 in all of them.
    int Time = 0;  // copied into SingularTime
    int SingularAdCount = 0;
    int AdjustTime = 0;
    int AdjustAdCount = 0;
    std::string AdjustId;
    int Sandbox = 0;
    std::string URL;  // copied into shareURL
    int TestingCount = 0;  // copied into TestingAdCount
    int TestingTime = 0;

    // The strings are the document's key names and must match it exactly. A new member needs an
    // entry here as well, or the JSON conversion does not know it.
    static constexpr auto jsonFields() {
        return std::tuple{engine::field("SingularAPIKey", &ServerData::SingularAPIKey),
                          engine::field("SingularSecretKey", &ServerData::SingularSecretKey),
                          engine::field("Time", &ServerData::Time),
                          engine::field("SingularAdCount", &ServerData::SingularAdCount),
                          engine::field("AdjustTime", &ServerData::AdjustTime),
                          engine::field("AdjustAdCount", &ServerData::AdjustAdCount),
                          engine::field("AdjustId", &ServerData::AdjustId),
                          engine::field("Sandbox", &ServerData::Sandbox),
                          engine::field("URL", &ServerData::URL),
                          engine::field("TestingCount", &ServerData::TestingCount),
                          engine::field("TestingTime", &ServerData::TestingTime)};
    }
    // Compares member by member, so a new member is included without any change here.
    friend bool operator==(const ServerData&, const ServerData&) = default;

    /// Reads a settings document: a JSON object holding at least one of the keys above, each of its type
    /// (an error object such as a refusal holds none, and is no document).
    static engine::Result<ServerData> Parse(std::string_view text);
};

}  // namespace quartet
