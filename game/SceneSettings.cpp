/*
 * Loads the scene settings and the level catalogue from JSON, falling back to defaults when
 * something is wrong. Both loaders go through ReadJson, which yields nothing unless the file holds
 * one object. Settings fail field by field, each checked by Read on its own, while the catalogue
 * is taken whole or replaced by a fallback.
 */
#include "game/SceneSettings.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <type_traits>

#include "engine/core/Files.h"
#include "engine/core/Numbers.h"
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
    // The false argument turns off exceptions, so malformed text comes back as a discarded value
    // and is caught by the check below.
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::log::Error("{}: is not one JSON object; using the defaults", file);
        return std::nullopt;
    }
    return j;
}

// `key` when it is a number of T's kind in lo..hi that `valid` (if any) accepts; otherwise a log
// line says why and `field` keeps its value.
template <class T>
void Read(const json& j, const std::string& file, const char* key, T& field,
          std::type_identity_t<T> lo, std::type_identity_t<T> hi,
          bool (*valid)(std::type_identity_t<T>) = nullptr) {
    // An absent key is no error: the field keeps its default and nothing is logged.
    if (!j.contains(key)) return;
    engine::Result<T> v = [&] {
        if constexpr (std::is_integral_v<T>)
            return engine::WholeNumberFromJson(j[key], lo, hi);
        else
            return engine::NumberFromJson(j[key], lo, hi);
    }();
    if (!v) {
        engine::log::Error("{}: {}: {}; using {}", file, key, v.error(), field);
        return;
    }
    // Runs after the range check, so valid only sees values within lo..hi and can express what an
    // inclusive range cannot.
    if (valid && !valid(*v)) {
        engine::log::Error("{}: {}: is not a valid value; using {}", file, key, field);
        return;
    }
    field = *v;
}
}  // namespace

SceneSettings LoadSceneSettings(const std::string& contentDir) {
    SceneSettings s;
    std::string file = contentDir + "/settings.json";
    auto j = ReadJson(file);
    if (!j) return s;
    // No higher than the catalogue maps: every playable level has a picture and a grid cell.
    Read(*j, file, "playableMaximum", s.playableMaximum, 1, kLastMappedLevel);
    Read(*j, file, "startLayer", s.startLayer, 0, 31, [](int v) {
        return engine::LayerBit(v) != 0 && v != Layers::kStroke && v != Layers::kNoDraw;
    });
    // The range includes its upper end, so the extra check shuts it out: 1.99 is accepted and 2
    // keeps the default.
    Read(*j, file, "penOffset", s.penOffset, 0.0f, 2.0f, [](float v) { return v < 2; });
    // Zero is refused because the glide divides by its duration.
    Read(*j, file, "winStarDuration", s.winStarDuration, 0.0f, kMostWinStarSeconds,
         [](float v) { return v > 0; });
    Read(*j, file, "firstLevelLoad", s.firstLevelLoad, 1, std::numeric_limits<int>::max());
    Read(*j, file, "tapCode", s.tapCode, 1, 50);
    return s;
}

LevelCatalogue LoadCatalogue(const std::string& contentDir) {
    LevelCatalogue c;
    std::string file = contentDir + "/catalogue.json";
    // Paired with names by index, so both arrays must keep the same order and length.
    std::vector<int>* lists[] = {&c.indexRandom,    &c.lstRdType1,        &c.lstRdType2,
                                 &c.listSLevelTeam, &c.listSquuidGame,    &c.listSuperLevelTeam,
                                 &c.listSuperHero,  &c.listCuteLevelTeam, &c.listCute};
    const char* names[] = {"indexRandom",    "lstRdType1",        "lstRdType2",
                           "listSLevelTeam", "listSquuidGame",    "listSuperLevelTeam",
                           "listSuperHero",  "listCuteLevelTeam", "listCute"};
    auto fallback = [&] {
        LevelCatalogue f;
        // The three team lists are not filled here and keep whatever a new LevelCatalogue gives
        // them.
        for (auto* list : {&f.indexRandom, &f.lstRdType1, &f.lstRdType2, &f.listSquuidGame,
                           &f.listSuperHero, &f.listCute})
            list->assign(kBandSize, kFallbackTemplate);
        return f;
    };
    auto j = ReadJson(file);
    if (!j) return fallback();
    for (size_t i = 0; i < std::size(names); ++i) {
        // A list left out of the file keeps its default without a log line, and the other lists
        // are still used.
        if (!j->contains(names[i])) continue;
        const json& list = (*j)[names[i]];
        if (!list.is_array()) {
            engine::log::Error("{}: {}: must be a list of template ids; the catalogue is not used",
                               file, names[i]);
            // Returns a fresh catalogue, so lists already read into c are dropped too and good and
            // bad data never mix.
            return fallback();
        }
        std::vector<int> ids;
        for (size_t k = 0; k < list.size(); ++k) {
            // Ids start at 1, so a 0, a negative number or a fraction rejects the whole catalogue,
            // with the log giving the list and index.
            engine::Result<int> id =
                engine::WholeNumberFromJson(list[k], 1, std::numeric_limits<int>::max());
            if (!id) {
                engine::log::Error("{}: {}[{}]: {}; the catalogue is not used", file, names[i], k,
                                   id.error());
                return fallback();
            }
            ids.push_back(*id);
        }
        *lists[i] = std::move(ids);
    }
    return c;
}

}  // namespace Vorlicket
