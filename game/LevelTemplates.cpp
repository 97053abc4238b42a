#include "game/LevelTemplates.h"

#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/Numbers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/ShapeRenderer.h"
#include "game/LineDetector.h"

namespace Vorlicket {

using engine::Object;

namespace {

Object* Child(Object& parent, std::string name) {
    auto child = Object::Create(std::move(name));
    Object* raw = child.get();
    child->SetParent(&parent, false);
    return raw;
}

void AddShapes(Object& parent, const std::vector<ShapeDef>& shapes, int baseOrder) {
    for (size_t i = 0; i < shapes.size(); ++i) {
        const ShapeDef& s = shapes[i];
        auto* r = Child(parent, "Shape" + std::to_string(i))->AddComponent<engine::ShapeRenderer>();
        r->path = s.path;
        r->fill = s.fill;
        r->stroke = s.stroke;
        r->strokeWidth = s.width;
        // The orders come from the file: their sum stays inside int's range.
        r->sortingOrder = engine::SaturatingAdd(baseOrder, s.order);
    }
}

void AddZones(Object& parent, const std::vector<ZoneDef>& zones, int layer) {
    parent.layer = layer;
    for (size_t i = 0; i < zones.size(); ++i) {
        const ZoneDef& z = zones[i];
        Object* o = Child(parent, "Zone" + std::to_string(i));
        o->layer = layer;
        switch (z.kind) {
            case ZoneDef::Kind::Box: {
                auto* c = o->AddComponent<engine::BoxCollider>();
                c->size = z.size;
                c->offset = z.centre;
                break;
            }
            case ZoneDef::Kind::Circle: {
                auto* c = o->AddComponent<engine::CircleCollider>();
                c->radius = z.radius;
                c->offset = z.centre;
                break;
            }
            case ZoneDef::Kind::Polygon:
                o->AddComponent<engine::PolygonCollider>()->SetPoints(z.points);
                break;
        }
    }
}

}  // namespace

std::shared_ptr<Object> BuildLevelTemplate(const LevelDef& def, const LevelLook& look) {
    auto root = Object::Create("level" + std::to_string(def.id));
    root->size = {6, 6};
    auto* checker = root->AddComponent<LineDetector>();
    checker->_Curtotal = def.required;
    checker->_linecount = def.maxVertices;
    checker->curEdgCount = def.maxCrossings;
    checker->_Radius = def.hitRadius;

    // The checker's first child is what disappears on a solve: the marks where the missing part
    // meets the picture, drawn over every shape of the picture so none hides them.
    int top = 0;
    for (const auto* shapes : {&def.unfinished, &def.missing})
        for (const ShapeDef& s : *shapes) top = std::max(top, s.order);
    AddShapes(*Child(*root, "Disappear"), def.disappear,
              std::max(20, engine::SaturatingAdd(top, 1)));
    Object* unfinished = Child(*root, "Unfinished");
    unfinished->tag = "unfinished";
    AddShapes(*unfinished, def.unfinished, 0);
    Object* finished = Child(*root, "Finished");
    AddShapes(*finished, def.unfinished, 0);
    AddShapes(*finished, def.missing, 0);  // in its own place among the shapes, by order
    checker->ObjFinished = finished;

    // Target point markers are UI images on a canvas laid into the world.
    Object* points = Child(*root, "Points");
    float units = look.markerUnitsPerWorld;
    points->localScale = {1 / units, 1 / units, 1};
    points->AddComponent<engine::Canvas>()->worldSpace = true;
    for (size_t i = 0; i < def.targets.size(); ++i) {
        Object* p = Child(*points, "Point" + std::to_string(i));
        p->localPosition = {def.targets[i].x * units, def.targets[i].y * units, 0};
        p->size = {20, 20};
        auto* image = p->AddComponent<engine::Image>();
        image->color = look.marker;
        image->cornerRadius = 10;
        image->raycastTarget = false;
        image->SetEnabled(false);
        checker->Points.emplace_back(p);
    }
    AddZones(*Child(*root, "StartZones"), def.startZones, look.startLayer);
    AddZones(*Child(*root, "NoDrawZones"), def.noDrawZones, Layers::kNoDraw);
    return root;
}

LevelTemplates::LevelTemplates(std::string levelDir, LevelLook look)
    : dir_(std::move(levelDir)), look_(look), worker_([this] { Work(); }) {}

LevelTemplates::~LevelTemplates() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

std::string LevelTemplates::FileOf(int id) const {
    return dir_ + "/level" + std::to_string(id) + ".json";
}

LevelTemplates::Entry LevelTemplates::ReadAndParse(int id) const {
    std::string file = FileOf(id);
    engine::Result<std::string> text = engine::ReadFile(file);
    if (!text) return {nullptr, file + ": there is no such level template"};
    LevelParse parsed = ParseLevel(*text, file);
    if (!parsed.def) return {nullptr, parsed.error};
    if (parsed.def->id != id)
        return {nullptr, file + ": id: says " + std::to_string(parsed.def->id) +
                             ", the file name says " + std::to_string(id)};
    return {std::make_shared<const LevelDef>(std::move(*parsed.def)), ""};
}

void LevelTemplates::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        int id = queue_.back();
        queue_.pop_back();
        if (parsed_.count(id)) continue;
        busy_ = true;
        lock.unlock();
        Entry entry = ReadAndParse(id);
        lock.lock();
        busy_ = false;
        parsed_.emplace(id, std::move(entry));
        if (queue_.empty()) idle_.notify_all();
    }
}

void LevelTemplates::WaitForReadAhead() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [&] { return stopping_ || (queue_.empty() && !busy_); });
}

void LevelTemplates::Prefetch(const std::vector<int>& ids) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            if (!parsed_.count(*it) && !built_.count(*it)) queue_.push_back(*it);
    }
    wake_.notify_one();
}

std::shared_ptr<const LevelDef> LevelTemplates::Def(int id, std::string& error) {
    Entry entry;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = parsed_.find(id); it != parsed_.end()) entry = it->second;
    }
    if (!entry.def && entry.error.empty()) {
        entry = ReadAndParse(id);
        std::lock_guard<std::mutex> lock(mutex_);
        parsed_.emplace(id, entry);
    }
    if (!entry.def) error = entry.error;
    return entry.def;
}

const Object* LevelTemplates::Get(int id, std::string& error) {
    if (auto it = built_.find(id); it != built_.end()) return it->second.get();
    auto def = Def(id, error);
    if (!def) return nullptr;
    auto tree = BuildLevelTemplate(*def, look_);
    const Object* raw = tree.get();
    built_.emplace(id, std::move(tree));
    return raw;
}

}  // namespace Vorlicket
