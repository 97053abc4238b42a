#pragma once
// Build settings: content/build.json, with a user's file (--config) laid over it key by key.
// They hold server addresses and keys: never log their values.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/Result.h"

namespace app {

struct BuildSettings {
    nlohmann::json values = nlohmann::json::object();

    std::string Text(const std::string& key, const std::string& fallback) const;

    // Reads the shipped defaults; a missing or malformed file logs an error and leaves the
    // built-in defaults (no servers: the game runs offline).
    static BuildSettings Load(const std::string& contentDir);
    // Lays the user's file over the settings; a failure (unreadable, not one JSON object) leaves
    // them as they were and says why.
    engine::Result<void> Overlay(const std::string& path);
};

}  // namespace app
