#pragma once
// Where level templates come from: content/Level/level<ID>.json, read and parsed on a
// background thread ahead of need, turned into template object trees on the main thread and
// kept for the rest of the run.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Object.h"
#include "game/Layers.h"
#include "game/LevelDef.h"

namespace Vorlicket {

struct LevelLook {
    int startLayer = Layers::kStartDefault;                     // collision layer of start zones
    engine::Color marker = engine::Color::Rgb(0xe4572e, 0.9f);  // target point markers
    float markerUnitsPerWorld = 100;                            // layout units per world unit
};

// Builds a level template's object tree (detached: never woken until instantiated).
std::shared_ptr<engine::Object> BuildLevelTemplate(const LevelDef& def, const LevelLook& look);

class LevelTemplates {
public:
    // `levelDir` holds the level<ID>.json files.
    LevelTemplates(std::string levelDir, LevelLook look = {});
    ~LevelTemplates();
    LevelTemplates(const LevelTemplates&) = delete;
    LevelTemplates& operator=(const LevelTemplates&) = delete;

    // The template of `id`, or nullptr with `error` naming the file and the field. Reads the
    // file now if no prefetch got to it first.
    const engine::Object* Get(int id, std::string& error);
    // The parsed file of `id` (shared with the loader), or nullptr with `error` as for Get.
    std::shared_ptr<const LevelDef> Def(int id, std::string& error);
    // Reads and parses these templates in the background.
    void Prefetch(const std::vector<int>& ids);
    // Blocks until the background thread has done everything asked of it (tests, benchmarks).
    void WaitForReadAhead();
    std::string FileOf(int id) const;

private:
    struct Entry {
        std::shared_ptr<const LevelDef> def;
        std::string error;
    };
    Entry ReadAndParse(int id) const;
    void Work();

    std::string dir_;
    LevelLook look_;
    std::map<int, std::shared_ptr<engine::Object>> built_;  // main thread only

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool busy_ = false;  // the worker is reading one
    std::map<int, Entry> parsed_;
    std::vector<int> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace Vorlicket
