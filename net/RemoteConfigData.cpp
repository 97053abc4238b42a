/*
 * Converts the configuration record to and from JSON text; unusable text fails the whole read,
 * while a bad member costs only its own value and a warning.
 */
#include "net/RemoteConfigData.h"

#include "engine/log/Log.h"
#include "net/JsonText.h"

engine::Result<RemoteConfigData> ParseRemoteConfigData(const std::string& text) {
    TzNetWork::Dictionary object;
    try {
        object = TzNetWork::Dictionary::parse(text);
    } catch (const TzNetWork::Dictionary::exception& error) {
        // A syntax error, and also a number beyond a double's range (an out_of_range error).
        return engine::Fail(std::string("the remote configuration is not JSON: ") + error.what());
    }
    // Valid JSON that is no object, such as [] or 3, parses without an exception and must be
    // stopped here.
    if (!object.is_object()) return engine::Fail("the remote configuration is not a JSON object");
    RemoteConfigData record;
    for (const TzNetWork::JsonProblem& problem : TzNetWork::ReadJson(object, record))
        engine::log::Warning("Remote configuration: member \"{}\" {}; it keeps its default",
                             problem.member, problem.why);
    return record;
}

std::string ToJsonText(const RemoteConfigData& record) {
    return TzNetWork::JsonText(record);
}
