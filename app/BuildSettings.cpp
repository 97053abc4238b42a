#include "app/BuildSettings.h"

#include <fstream>
#include <sstream>

#include "engine/log/Log.h"

namespace app {

namespace {
// Parses a JSON object from a file; returns an error text or "".
std::string ReadObject(const std::string& path, nlohmann::json& out) {
    std::ifstream in(path);
    if (!in) return "cannot read '" + path + "'";
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) return "'" + path + "' is not valid JSON";
    if (!parsed.is_object()) return "'" + path + "' must hold one JSON object";
    out = std::move(parsed);
    return "";
}
}  // namespace

std::string BuildSettings::Text(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : fallback;
}

BuildSettings BuildSettings::Load(const std::string& contentDir) {
    BuildSettings s;
    if (std::string err = ReadObject(contentDir + "/build.json", s.values); !err.empty())
        engine::log::Error("Build settings: {}; using the built-in defaults", err);
    return s;
}

std::string BuildSettings::Overlay(const std::string& path) {
    nlohmann::json user;
    if (std::string err = ReadObject(path, user); !err.empty()) return err;
    for (auto& [key, value] : user.items()) values[key] = value;
    engine::log::Info("Build settings: {} value(s) from '{}'", user.size(), path);
    return "";
}

}  // namespace app
