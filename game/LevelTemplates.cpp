/*
 * Builds object trees from level definitions and keeps the recently used ones, with a worker
 * thread that reads files and draws pixels ahead. Prefetch queues ids, the worker puts definitions
 * and pictures into parsed_, and Get takes them from there or has Def read the file on the calling
 * thread. The mutex guards recent_, parsed_, queue_, trash_ and the two flags. built_ and retired_
 * belong to the main thread. Dropped entries go back to the worker through trash_, so that it
 * bears the cost of freeing them.
 */
#include "game/LevelTemplates.h"

#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/Numbers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/CairoDraw.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/ShapeRenderer.h"
#include "game/LineDetector.h"

namespace Vorlicket {

using engine::Object;

namespace {

// The local owner ends with this function, so the returned pointer relies on the parent holding
// the child.
Object* Child(Object& parent, std::string name) {
    auto child = Object::Create(std::move(name));
    Object* raw = child.get();
    child->SetParent(&parent, false);
    return raw;
}

using PreparedList = std::vector<std::shared_ptr<const engine::ShapeRaster::Prepared>>;

Object* DirectChild(Object& parent, std::string_view name) {
    for (const auto& child : parent.children())
        if (child->name == name) return child.get();
    return nullptr;
}

// The null returned past the last shape is what ends the closing loop in OfferPicture.
engine::ShapeRenderer* ShapeAt(Object& group, std::size_t index) {
    Object* o = group.GetChild(int(index));
    return o ? o->GetComponent<engine::ShapeRenderer>() : nullptr;
}

// Pixels fit only the transforms and size they were drawn for, so one difference makes the worker
// draw them again.
bool SameView(const PictureView& a, const PictureView& b) {
    return engine::draw::SameAffine(a.worldToPixels, b.worldToPixels) &&
           engine::draw::SameAffine(a.levelToWorld, b.levelToWorld) && a.width == b.width &&
           a.height == b.height;
}

// Everything of a shape's file entry that decides how it looks.
void StyleShape(engine::ShapeRenderer& r, const ShapeDef& s) {
    // Used for the tree's renderers and for the temporary ones in PreparePicture, so pixels made
    // ahead match the shapes they are offered to.
    r.path = s.path;
    r.fill = s.fill;
    r.stroke = s.stroke;
    r.strokeWidth = s.width;
}

// Child i stands for shapes[i]. OfferPicture pairs pixels with shapes by this index, so no other
// child may come between them.
void AddShapes(Object& parent, const std::vector<ShapeDef>& shapes, int baseOrder) {
    for (size_t i = 0; i < shapes.size(); ++i) {
        const ShapeDef& s = shapes[i];
        auto* r = Child(parent, "Shape" + std::to_string(i))->AddComponent<engine::ShapeRenderer>();
        StyleShape(*r, s);
        // The orders come from the file: their sum stays inside int's range.
        r->sortingOrder = engine::SaturatingAdd(baseOrder, s.order);
    }
}

// The zone objects stay at the group's origin; a zone's place goes into the collider's offset or
// its points.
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

// The group names are a contract with OfferPicture, which finds Disappear, Unfinished and Finished
// by them. Disappear has to be created first to be the root's first child.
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
    // With a highest order of 5 in the picture the base is 20, with 25 it is 26.
    AddShapes(*Child(*root, "Disappear"), def.disappear,
              std::max(20, engine::SaturatingAdd(top, 1)));
    Object* unfinished = Child(*root, "Unfinished");
    unfinished->tag = "unfinished";
    AddShapes(*unfinished, def.unfinished, 0);
    Object* finished = Child(*root, "Finished");
    // Finished holds the whole picture by itself. The order, unfinished shapes and then missing
    // ones, must stay the same as in OfferPicture's lists.
    AddShapes(*finished, def.unfinished, 0);
    AddShapes(*finished, def.missing, 0);  // in its own place among the shapes, by order
    checker->ObjFinished = finished;

    // Target point markers are UI images on a canvas laid into the world.
    Object* points = Child(*root, "Points");
    float units = look.markerUnitsPerWorld;
    // The scale and the factor on the positions cancel out: at 100 units per world unit, a target
    // at x 1.5 gets local x 150 and stands at 1.5 again, and a marker 20 units wide covers 0.2.
    // `units` must not be 0.
    points->localScale = {1 / units, 1 / units, 1};
    points->AddComponent<engine::Canvas>()->worldSpace = true;
    for (size_t i = 0; i < def.targets.size(); ++i) {
        Object* p = Child(*points, "Point" + std::to_string(i));
        p->localPosition = {def.targets[i].x * units, def.targets[i].y * units, 0};
        p->size = {20, 20};
        auto* image = p->AddComponent<engine::Image>();
        image->color = look.marker;
        // Half of the marker's side of 20, which rounds the square into a disc.
        image->cornerRadius = 10;
        image->raycastTarget = false;
        image->SetEnabled(false);
        // Points keeps the file's order, which is the way HandHints moves along them.
        checker->Points.emplace_back(p);
    }
    AddZones(*Child(*root, "StartZones"), def.startZones, look.startLayer);
    AddZones(*Child(*root, "NoDrawZones"), def.noDrawZones, Layers::kNoDraw);
    return root;
}

// Work calls this with the mutex released, so it uses only its arguments and local objects.
std::shared_ptr<const PreparedPicture> PreparePicture(const LevelDef& def,
                                                      const PictureView& view) {
    auto picture = std::make_shared<PreparedPicture>();
    picture->view = view;
    auto prepare = [&](const std::vector<ShapeDef>& shapes, auto& out) {
        for (const ShapeDef& s : shapes) {
            engine::ShapeRenderer shape;  // in no world: only its look is read
            StyleShape(shape, s);
            // Every shape's object stands where the level's root does.
            out.push_back(
                shape.Prepare(view.levelToWorld, view.worldToPixels, view.width, view.height));
        }
    };
    prepare(def.disappear, picture->disappear);
    // Drawn once and offered twice: to the shapes under Unfinished and to the first ones under
    // Finished.
    prepare(def.unfinished, picture->unfinished);
    prepare(def.missing, picture->missing);
    return picture;
}

// `shape` runs on from one list to the next: with 3 unfinished and 2 missing shapes, children 0 to
// 2 of Finished take the first list and 3 and 4 the second.
void OfferPicture(Object& level, const PreparedPicture& picture) {
    auto offer = [&](const char* part, std::vector<const PreparedList*> lists) {
        Object* group = DirectChild(level, part);
        if (!group) return;
        std::size_t shape = 0;
        for (const PreparedList* list : lists)
            for (const auto& prepared : *list)
                if (auto* r = ShapeAt(*group, shape++)) r->OfferPrepared(prepared);
        // Shapes past the lists (none offered, or fewer than the tree has) get nothing.
        while (auto* r = ShapeAt(*group, shape++)) r->OfferPrepared(nullptr);
    };
    offer("Disappear", {&picture.disappear});
    offer("Unfinished", {&picture.unfinished});
    offer("Finished", {&picture.unfinished, &picture.missing});
}

// A `kept` of 0 counts as 1, or Keep would drop the very id it was given. The thread starts at
// once, so worker_ must be declared after the members Work uses.
LevelTemplates::LevelTemplates(std::string levelDir, LevelLook look, std::size_t kept)
    : dir_(std::move(levelDir)),
      look_(look),
      capacity_(std::max<std::size_t>(kept, 1)),
      worker_([this] { Work(); }) {}

// Setting the flag under the mutex keeps the worker from missing the wake-up between its test and
// its sleep. A job under way is finished before join returns; queued ones are dropped.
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

// Runs without the mutex, on the worker or in Def. A failure becomes an entry with an error text,
// which is kept like a definition so the file is not read again meanwhile.
LevelTemplates::Entry LevelTemplates::ReadAndParse(int id) const {
    ++filesRead_;
    std::string file = FileOf(id);
    engine::Result<std::string> text = engine::ReadFile(file);
    if (!text) return {nullptr, file + ": there is no such level template", nullptr};
    LevelParse parsed = ParseLevel(*text, file);
    if (!parsed.def) return {nullptr, parsed.error, nullptr};
    if (parsed.def->id != id)
        return {nullptr,
                file + ": id: says " + std::to_string(parsed.def->id) + ", the file name says " +
                    std::to_string(id),
                nullptr};
    return {std::make_shared<const LevelDef>(std::move(*parsed.def)), "", nullptr};
}

// The caller must hold the mutex, since recent_ is shared with the worker.
bool LevelTemplates::Wanted(int id) const {
    return std::find(recent_.begin(), recent_.end(), id) != recent_.end();
}

// Moves the id to the front of recent_ and drops from the back: with room for 3 and 5, 4, 3 in the
// list, keeping 6 drops 3. It locks the mutex itself, so the caller must not hold it.
void LevelTemplates::Keep(int id) {
    std::vector<int> forgotten;
    std::vector<Entry> entries;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        recent_.remove(id);
        recent_.push_front(id);
        while (recent_.size() > capacity_) {
            forgotten.push_back(recent_.back());
            if (auto it = parsed_.find(recent_.back()); it != parsed_.end()) {
                // Moved out instead of destroyed here, so nothing large is freed while the lock is
                // held.
                entries.push_back(std::move(it->second));
                parsed_.erase(it);
            }
            recent_.pop_back();
        }
    }
    if (forgotten.empty()) return;
    // Trees are main-thread objects: they go here. Their pictures' pixels are the entries' to
    // free last, and freeing megabytes is the worker's job, not a frame's.
    for (int gone : forgotten)
        if (auto it = built_.find(gone); it != built_.end()) {
            entries.push_back({nullptr, "", std::move(it->second.offered)});
            built_.erase(it);
        }
    Discard(std::move(entries));
}

void LevelTemplates::Discard(std::vector<Entry> entries) {
    if (entries.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Entry& entry : entries) trash_.push_back(std::move(entry));
    }
    wake_.notify_one();
}

std::size_t LevelTemplates::KeptCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t count = parsed_.size();
    // An id that has both a parsed entry and a tree counts once.
    for (const auto& [id, built] : built_)
        if (!parsed_.count(id)) ++count;
    return count;
}

// Holds the lock except while it frees, reads or draws, so the main thread does not wait for
// those. busy_ marks these stretches.
void LevelTemplates::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty() || !trash_.empty(); });
        if (stopping_) return;
        if (!trash_.empty()) {
            std::vector<Entry> trash;
            trash.swap(trash_);
            busy_ = true;
            lock.unlock();
            trash.clear();
            lock.lock();
            busy_ = false;
            idle_.notify_all();
            continue;
        }
        // Takes the newest request first, as it is the likeliest to be needed next.
        Job job = queue_.back();
        queue_.pop_back();
        Entry entry;
        // A copy: its shared pointers keep the definition alive if Keep drops the entry while the
        // lock is open.
        if (auto it = parsed_.find(job.id); it != parsed_.end()) entry = it->second;
        // A stored error counts as read, so a broken file is not tried again for each job. A job
        // without a view asks for no pixels and counts as drawn.
        bool read = entry.def || !entry.error.empty();
        bool drawn = !job.view || (entry.picture && SameView(entry.picture->view, *job.view));
        if ((read && drawn) || !Wanted(job.id)) {
            if (queue_.empty()) idle_.notify_all();
            continue;
        }
        busy_ = true;
        lock.unlock();
        if (!read) entry = ReadAndParse(job.id);
        if (entry.def && job.view && !drawn) entry.picture = PreparePicture(*entry.def, *job.view);
        lock.lock();
        busy_ = false;
        // A level forgotten meanwhile stays forgotten.
        if (Wanted(job.id)) {
            Entry& kept = parsed_[job.id];
            // Def may have stored its own parse while the lock was open; the first one stored
            // stays.
            if (!kept.def && kept.error.empty()) {
                kept.def = entry.def;
                kept.error = entry.error;
            }
            // Compares pointers: a picture is kept only beside the very definition it was drawn
            // from.
            if (entry.picture && kept.def == entry.def) kept.picture = entry.picture;
        }
        if (queue_.empty()) idle_.notify_all();
    }
}

void LevelTemplates::WaitForReadAhead() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough, because the last job leaves it before its work is done; busy_
    // covers that time.
    idle_.wait(lock, [&] { return stopping_ || (queue_.empty() && trash_.empty() && !busy_); });
}

void LevelTemplates::Prefetch(const std::vector<int>& ids, std::optional<PictureView> view) {
    // Has to come before queueing, as the worker skips ids that are not in recent_. With more ids
    // than there is room for, the first ones drop out again.
    for (int id : ids) Keep(id);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Pushed in reverse because the worker takes from the back: for {7, 8} the queue ends in
        // 8, 7 and level 7 is done first.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) queue_.push_back({*it, view});
    }
    wake_.notify_one();
}

std::shared_ptr<const LevelDef> LevelTemplates::Def(int id, std::string& error) {
    Keep(id);
    Entry entry;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = parsed_.find(id); it != parsed_.end()) entry = it->second;
    }
    if (!entry.def && entry.error.empty()) {
        // The worker has not got to this id yet, so the file is read here, unlocked. Both may
        // parse it at once; taking `kept` afterwards makes them share the one stored first.
        entry = ReadAndParse(id);
        std::lock_guard<std::mutex> lock(mutex_);
        Entry& kept = parsed_[id];
        if (!kept.def && kept.error.empty()) {
            kept.def = entry.def;
            kept.error = entry.error;
        }
        entry = kept;
    }
    if (!entry.def) error = entry.error;
    return entry.def;
}

// Returns the template tree itself, which this object owns; the pointer holds until enough other
// ids are used for Keep to drop this one.
const Object* LevelTemplates::Get(int id, std::string& error) {
    auto def = Def(id, error);  // keeps `id` as the level used last
    auto found = built_.find(id);
    if (found == built_.end()) {
        if (!def) return nullptr;
        found = built_.emplace(id, Built{BuildLevelTemplate(*def, look_), nullptr}).first;
    }
    std::shared_ptr<const PreparedPicture> picture;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = parsed_.find(id); it != parsed_.end()) {
            // Pixels are drawn ahead for one switch: from here the tree and its copy hold them.
            picture = std::move(it->second.picture);
            it->second.picture.reset();
        }
    }
    // Only the template shown last keeps pixels made ahead; the copy on screen shares them.
    // Pictures taken back one switch ago have lost their copy on screen since: the worker
    // frees them, not a frame.
    std::vector<Entry> retired;
    for (auto& old : retired_) retired.push_back({nullptr, "", std::move(old)});
    retired_.clear();
    Discard(std::move(retired));
    for (auto& [other, built] : built_)
        if (other != id && built.offered) {
            // An empty picture makes OfferPicture hand null to the shapes in the three groups. The
            // pixels then wait in retired_ until the next call, since the copy on screen may still
            // share them.
            OfferPicture(*built.tree, PreparedPicture{});
            retired_.push_back(std::move(built.offered));
            built.offered.reset();
        }
    Built& built = found->second;
    // When nothing new was drawn ahead, the tree keeps what it was offered before, if anything.
    if (picture) {
        OfferPicture(*built.tree, *picture);
        built.offered = std::move(picture);
    }
    return built.tree.get();
}

}  // namespace Vorlicket
