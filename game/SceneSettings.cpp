#include "game/SceneSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/log/Log.h"

namespace Vorlicket {

using nlohmann::json;

namespace {
std::optional<json> ReadJson(const std::string& file) {
    engine::Result<std::string> text = engine::ReadFile(file);
    if (!text) {
        engine::log::Error("{}: cannot be read; using the defaults", file);
        return std::nullopt;
    }
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::log::Error("{}: is not one JSON object; using the defaults", file);
        return std::nullopt;
    }
    return j;
}

template <class T>
void Read(const json& j, const std::string& file, const char* key, T& field, bool (*valid)(T)) {
    if (!j.contains(key)) return;
    const json& v = j[key];
    bool typed = std::is_integral_v<T> ? v.is_number_integer() : v.is_number();
    if (!typed || !valid(v.get<T>())) {
        engine::log::Error("{}: {}: is not a valid value; using {}", file, key, field);
        return;
    }
    field = v.get<T>();
}
}  // namespace

SceneSettings LoadSceneSettings(const std::string& contentDir) {
    SceneSettings s;
    std::string file = contentDir + "/settings.json";
    auto j = ReadJson(file);
    if (!j) return s;
    // No higher than the catalogue maps: every playable level has a picture and a grid cell.
    Read<int>(*j, file, "playableMaximum", s.playableMaximum,
              [](int v) { return v >= 1 && v <= kLastMappedLevel; });
    Read<int>(*j, file, "startLayer", s.startLayer, [](int v) {
        return engine::LayerBit(v) != 0 && v != Layers::kStroke && v != Layers::kNoDraw;
    });
    Read<float>(*j, file, "penOffset", s.penOffset, [](float v) { return v >= 0 && v < 2; });
    Read<float>(*j, file, "winStarDuration", s.winStarDuration, [](float v) { return v > 0; });
    Read<int>(*j, file, "firstLevelLoad", s.firstLevelLoad, [](int v) { return v >= 1; });
    Read<int>(*j, file, "tapCode", s.tapCode, [](int v) { return v >= 1 && v <= 50; });
    return s;
}

LevelCatalogue LoadCatalogue(const std::string& contentDir) {
    LevelCatalogue c;
    std::string file = contentDir + "/catalogue.json";
    std::vector<int>* lists[] = {&c.indexRandom,    &c.lstRdType1,        &c.lstRdType2,
                                 &c.listSLevelTeam, &c.listSquuidGame,    &c.listSuperLevelTeam,
                                 &c.listSuperHero,  &c.listCuteLevelTeam, &c.listCute};
    const char* names[] = {"indexRandom",    "lstRdType1",        "lstRdType2",
                           "listSLevelTeam", "listSquuidGame",    "listSuperLevelTeam",
                           "listSuperHero",  "listCuteLevelTeam", "listCute"};
    auto fallback = [&] {
        LevelCatalogue f;
        for (auto* list : {&f.indexRandom, &f.lstRdType1, &f.lstRdType2, &f.listSquuidGame,
                           &f.listSuperHero, &f.listCute})
            list->assign(kBandSize, kFallbackTemplate);
        return f;
    };
    auto j = ReadJson(file);
    if (!j) return fallback();
    for (size_t i = 0; i < std::size(names); ++i) {
        if (!j->contains(names[i])) continue;
        const json& list = (*j)[names[i]];
        bool ok = list.is_array();
        for (size_t k = 0; ok && k < list.size(); ++k)
            ok = list[k].is_number_integer() && list[k].get<int>() >= 1;
        if (!ok) {
            engine::log::Error("{}: {}: must be a list of template ids; the catalogue is not used",
                               file, names[i]);
            return fallback();
        }
        *lists[i] = list.get<std::vector<int>>();
    }
    return c;
}

}  // namespace Vorlicket
