#include "app/BuildSettings.h"

#include "engine/core/Files.h"
#include "engine/log/Log.h"

namespace app {

namespace {
// The JSON object in a file.
engine::Result<nlohmann::json> ReadObject(const std::string& path) {
    engine::Result<std::string> text = engine::ReadFile(path);
    if (!text) return engine::Fail(text.error());
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) return engine::Fail("'" + path + "' is not valid JSON");
    if (!parsed.is_object()) return engine::Fail("'" + path + "' must hold one JSON object");
    return parsed;
}
}  // namespace

std::string BuildSettings::Text(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : fallback;
}

BuildSettings BuildSettings::Load(const std::string& contentDir) {
    BuildSettings s;
    if (auto shipped = ReadObject(contentDir + "/build.json"))
        s.values = std::move(shipped).value();
    else
        engine::log::Error("Build settings: {}; using the built-in defaults", shipped.error());
    return s;
}

engine::Result<void> BuildSettings::Overlay(const std::string& path) {
    engine::Result<nlohmann::json> user = ReadObject(path);
    if (!user) return engine::Fail(user.error());
    for (auto& [key, value] : user->items()) values[key] = value;
    engine::log::Info("Build settings: {} value(s) from '{}'", user->size(), path);
    return engine::Done();
}

}  // namespace app
