#pragma once
// Where level templates come from: content/Level/level<ID>.json, read and parsed on a
// background thread ahead of need, with the picture's pixels drawn there too for the screen the
// game shows, turned into template object trees on the main thread, and kept in a small cache
// of the levels used last.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/ShapeRaster.h"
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

// The frame a level's picture is drawn into, as the game shows it now.
struct PictureView {
    engine::Affine worldToPixels;  // the main camera's
    engine::Affine levelToWorld;   // where a level's root object stands in the world
    int width = 1, height = 1;     // the frame, pixels
};

// A level picture's pixels made ahead of time for one view, shape by shape in the order of the
// level file's lists (the finished picture draws the unfinished shapes' pixels, then missing's).
struct PreparedPicture {
    PictureView view;
    std::vector<std::shared_ptr<const engine::ShapeRaster::Prepared>> disappear, unfinished,
        missing;
};
std::shared_ptr<const PreparedPicture> PreparePicture(const LevelDef& def, const PictureView& view);
// Offers those pixels to the shapes of a tree BuildLevelTemplate made from the same level (an
// empty picture takes back what was offered).
void OfferPicture(engine::Object& level, const PreparedPicture& picture);

class LevelTemplates {
public:
    static constexpr std::size_t kKeptLevels = 6;  // the shown level, the next, a few recent

    // `levelDir` holds the level<ID>.json files; at most `kept` levels stay in memory.
    LevelTemplates(std::string levelDir, LevelLook look = {}, std::size_t kept = kKeptLevels);
    ~LevelTemplates();
    LevelTemplates(const LevelTemplates&) = delete;
    LevelTemplates& operator=(const LevelTemplates&) = delete;

    // The template of `id`, or nullptr with `error` naming the file and the field. Reads the
    // file now if no prefetch got to it first. Transient: valid until the next call here.
    const engine::Object* Get(int id, std::string& error);
    // The parsed file of `id` (shared with the loader), or nullptr with `error` as for Get.
    std::shared_ptr<const LevelDef> Def(int id, std::string& error);
    // Reads and parses these templates in the background and, given the view the game shows,
    // draws their pictures' pixels for it there too.
    void Prefetch(const std::vector<int>& ids, std::optional<PictureView> view = std::nullopt);
    // Blocks until the background thread has done everything asked of it (tests, benchmarks).
    void WaitForReadAhead();
    std::string FileOf(int id) const;

    // Levels held in memory now, parsed or built; never more than the cache's size once a call
    // here returns.
    std::size_t KeptCount();
    std::size_t FilesRead() const { return filesRead_; }  // level files read so far

    // The calls above come from one thread (the game's main thread).

private:
    struct Entry {
        std::shared_ptr<const LevelDef> def;
        std::string error;
        std::shared_ptr<const PreparedPicture> picture;
    };
    struct Built {
        std::shared_ptr<engine::Object> tree;
        std::shared_ptr<const PreparedPicture> offered;
    };
    struct Job {
        int id = 0;
        std::optional<PictureView> view;
    };
    Entry ReadAndParse(int id) const;
    void Work();
    // Marks `id` as used last and forgets the levels used longest ago beyond the cache's size.
    void Keep(int id);
    bool Wanted(int id) const;                 // with mutex_ held
    void Discard(std::vector<Entry> entries);  // the worker frees them

    std::string dir_;
    LevelLook look_;
    std::size_t capacity_;
    std::map<int, Built> built_;  // main thread only
    // Pictures taken back from their template at the last switch (main thread only).
    std::vector<std::shared_ptr<const PreparedPicture>> retired_;
    mutable std::atomic<std::size_t> filesRead_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool busy_ = false;  // the worker is reading one
    std::map<int, Entry> parsed_;
    std::list<int> recent_;  // the levels kept, used last first; changed on the main thread
    std::vector<Job> queue_;
    std::vector<Entry> trash_;  // forgotten levels whose pixels the worker frees
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace Vorlicket
