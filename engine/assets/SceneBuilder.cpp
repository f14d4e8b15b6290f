/*
 * Turns the "objects" array of a parsed document into live objects and components, in passes that
 * depend on their order. The first pass creates everything and fills a map from file id to object
 * or component; the next links parents and sets placement; the third reads component fields, whose
 * references are looked up in that finished map. One reader is shared by the passes: it is told
 * the current place before a value is read, so a failure deep inside a field still names where it
 * happened. Bad data is reported and skipped, and the objects without a parent at the end are
 * returned as roots.
 */
#include "engine/assets/SceneBuilder.h"

#include "engine/assets/CatalogueFieldReader.h"
#include "engine/assets/JsonFieldValue.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace engine {

namespace {

using nlohmann::json;

// The keys the passes below read from an object entry. A new key must be added here too, or it is
// reported as unknown even though a pass reads it.
constexpr const char* kObjectKeys[] = {"id",       "name",  "active", "layer",     "position",
                                       "rotation", "scale", "parent", "components"};
// The same kind of list for a component entry. Names inside "fields" are not checked against it
// but looked up in the component's type.
constexpr const char* kComponentKeys[] = {"type", "id", "enabled", "fields"};

template <std::size_t N> bool IsOneOf(const std::string& key, const char* const (&names)[N]) {
    for (const char* name : names)
        if (key == name) return true;
    return false;
}

// Links a created object to the JSON it came from, for the later passes. The data pointer leads
// into the caller's document, which must stay alive and unchanged until the build ends.
struct ObjectEntry {
    const json* data = nullptr;
    GameObject* object = nullptr;
    std::string where; // "object 'Name' (id 3)"
};

// The largest std::size_t, which no index into the object list can reach.
constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);

// Like ObjectEntry, for a component. The type is kept so that the field pass needs no second
// registry lookup.
struct ComponentEntry {
    const json* data = nullptr;
    Component* component = nullptr;
    const ComponentType* type = nullptr;
    std::string where; // "object 'Name' (id 3), component 'Type'"
};

// Resolves references by file id and reports every problem with its place.
class SceneReader final : public CatalogueFieldReader {
public:
    // The id map and the key list are held by reference. The map is still empty at this point and
    // fills during the first pass, so references can be resolved only after that pass.
    SceneReader(const std::string& file, const std::map<std::int64_t, Object*>& ids,
                DefinitionCache& definitions, CatalogueSource& catalogue,
                const PrefetchedDefinitions* prefetched, std::vector<std::string>& referencedKeys)
        : CatalogueFieldReader(definitions, catalogue, prefetched), file_(file), ids_(ids),
          referencedKeys_(referencedKeys) {}

    // A key is recorded only once the base class accepts it, so a refused key does not reach the
    // list. Two fields naming the same key add it twice.
    bool CheckAssetKey(const std::string& key) override {
        if (!CatalogueFieldReader::CheckAssetKey(key)) return false;
        referencedKeys_.push_back(key);
        return true;
    }

    // Call this before each value is read. It sets the place that Fail reports and clears the
    // failure flag, so Failed() speaks of that value alone.
    void At(std::string where) {
        where_ = std::move(where);
        failed_ = false;
    }
    bool Failed() const { return failed_; }

    // One error line: file, place, reason.
    void Report(const std::string& where, const std::string& why) {
        failed_ = true;
        Log::Error("{}: {}: {}", file_, where, why);
    }

    // References are written {"ref": id}; {"ref": id, "component": "Type"} names a component of that object.
    Object* ResolveObject(const FieldValue& value) override {
        // Stands in when the value carries no JSON node. A null is not an object, so the shape
        // test below refuses it and the pointer needs no separate branch.
        static const json kNone;
        const json* node = JsonOf(value);
        const json& reference = node ? *node : kNone;
        // The tests run from left to right: looking up "ref" on a const object is valid only once
        // contains has confirmed the key.
        if (!reference.is_object() || !reference.contains("ref") || !reference["ref"].is_number_integer()) {
            Fail("a reference is written {\"ref\": id}");
            return nullptr;
        }
        std::int64_t id = reference["ref"].get<std::int64_t>();
        auto it = ids_.find(id);
        if (it == ids_.end()) {
            Fail("dangling reference: nothing in the file has id " + std::to_string(id));
            return nullptr;
        }
        Object* target = it->second;
        // Without "component" the result is whatever claimed the id, object or component alike.
        // {"ref": 3} gives a component if a component has id 3.
        if (!reference.contains("component")) return target;
        // The cast gives null when the id belongs to a component, so "component" can be combined
        // only with the id of an object.
        auto* object = dynamic_cast<GameObject*>(target);
        const json& typeName = reference["component"];
        if (!object || !typeName.is_string()) {
            Fail("\"component\" needs the id of an object and a type name");
            return nullptr;
        }
        // The transform is reached through the object's own accessor, so its name is answered
        // before the registry is asked.
        if (typeName == "Transform") return &object->transform();
        Component* component = ComponentRegistry::Instance().FindOn(*object, typeName.get<std::string>());
        if (!component)
            Fail("object " + std::to_string(id) + " has no component '" + typeName.get<std::string>() + "'");
        return component;
    }
    // For problems with the value last announced through At. Report is for callers that pass the
    // place themselves, and it leaves where_ unchanged.
    void Fail(const std::string& why) override { Report(where_, why + "; skipped"); }

private:
    const std::string& file_;
    const std::map<std::int64_t, Object*>& ids_;
    std::vector<std::string>& referencedKeys_;
    std::string where_;
    bool failed_ = false;
};

// The object a valid "parent" names, as an index into `objects`; npos for none.
std::vector<std::size_t> ParentIndexes(const std::vector<ObjectEntry>& objects,
                                       const std::map<std::int64_t, Object*>& ids) {
    // Holds objects only. A parent id claimed by a component is therefore not found here and
    // counts as no parent.
    std::unordered_map<const Object*, std::size_t> indexOf;
    for (std::size_t i = 0; i < objects.size(); ++i)
        indexOf.emplace(objects[i].object, i);
    std::vector<std::size_t> parents(objects.size(), kNoParent);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const json& data = *objects[i].data;
        // Bad parents are passed over silently, because SetParent examines the same values later
        // and reports them there.
        if (!data.contains("parent") || !data["parent"].is_number_integer()) continue;
        auto it = ids.find(data["parent"].get<std::int64_t>());
        if (it == ids.end()) continue;
        if (auto found = indexOf.find(it->second); found != indexOf.end()) parents[i] = found->second;
    }
    return parents;
}

// Parents are set in file order, and a link that would close a ring is refused, which leaves its
// object at the root. Each object names one parent, so each ring of links is refused exactly once,
// at its link latest in the file: the earlier ones find the ring still open. Found here in one walk
// over the links instead of a walk up from every parent, which took time growing with the square of
// a chain's depth.
std::vector<bool> RingClosingParents(const std::vector<ObjectEntry>& objects,
                                     const std::map<std::int64_t, Object*>& ids) {
    std::vector<std::size_t> parents = ParentIndexes(objects, ids);
    // OnPath marks objects of the walk in progress, Done those of finished walks. Without the
    // difference, running into an older walk would look like a ring.
    enum class Seen : std::uint8_t { No, OnPath, Done };
    std::vector<Seen> seen(objects.size(), Seen::No);
    std::vector<bool> closes(objects.size(), false);
    std::vector<std::size_t> path;
    for (std::size_t start = 0; start < objects.size(); ++start) {
        path.clear();
        std::size_t at = start;
        // Climbs until there is no parent or an object already seen. An object is entered once
        // over all walks, which keeps the total time linear.
        while (at != kNoParent && seen[at] == Seen::No) {
            seen[at] = Seen::OnPath;
            path.push_back(at);
            at = parents[at];
        }
        // Stopping at a Done object means this walk joined an earlier one, whose ring, if it had
        // one, is already marked.
        if (at != kNoParent && seen[at] == Seen::OnPath) {
            // The path from `at` on is a ring: its latest link in the file is the one refused.
            std::size_t latest = at;
            // The search skips the tail that only leads into the ring. If entry 0 has parent 1, 1
            // has parent 2 and 2 has parent 1, the path is 0, 1, 2 and the walk stops at 1; the
            // ring is 1 and 2, so link 2 is refused. An object that is its own parent is a ring of
            // one.
            for (auto it = std::find(path.begin(), path.end(), at); it != path.end(); ++it)
                latest = std::max(latest, *it);
            closes[latest] = true;
        }
        for (std::size_t visited : path)
            seen[visited] = Seen::Done;
    }
    return closes;
}

// Gives a string without its JSON quotes and any other value as JSON text, for use in messages.
std::string Quoted(const json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// One document's build, pass by pass: what was made so far, the ids it claimed, and the reader that
// reports each problem with its place.
class DocumentBuild {
public:
    DocumentBuild(World& world, Scene& scene, const std::string& file, DefinitionCache& definitions,
                  CatalogueSource& catalogue, const PrefetchedDefinitions* prefetched,
                  std::vector<std::string>& referencedKeys)
        : world_(world), scene_(scene),
          reader_(file, ids_, definitions, catalogue, prefetched, referencedKeys) {}

    // Pass 1: every object and component, so references can point anywhere in the file.
    void CreateObjects(const json& list) {
        // File order decides which of two equal ids wins and the order in which roots are
        // returned.
        for (std::size_t i = 0; i < list.size(); ++i)
            CreateObject(list[i], i);
    }

    // Pass 2: hierarchy, placement, layer and active flag.
    void PlaceObjects() {
        // Worked out from the JSON before any link is made, since it needs the complete id map.
        // Its indexes are those of objects_, not of the file's array, which may hold skipped
        // entries as well.
        std::vector<bool> closesRing = RingClosingParents(objects_, ids_);
        for (std::size_t index = 0; index < objects_.size(); ++index) {
            const ObjectEntry& entry = objects_[index];
            SetParent(entry, closesRing[index]);
            ReadPlacement(entry);
            ReadLayerAndActive(entry);
        }
    }

    // Pass 3: component fields, through the registry.
    void ReadComponentFields() {
        // Runs last so that a field can refer to an object or component created later in the file
        // than its own.
        for (const ComponentEntry& entry : components_)
            ReadFields(entry);
    }

    // The objects left at the root, in file order. With singleRoot (a template) the roots after the
    // first are reported and destroyed.
    std::vector<GameObject*> Roots(bool singleRoot) {
        std::vector<GameObject*> roots;
        for (const ObjectEntry& entry : objects_) {
            GameObject& object = *entry.object;
            // An object whose parent link was refused has no parent either, so it counts as a
            // root. In a template that means it is destroyed, unless it is the first root.
            if (object.transform().Parent()) continue;
            if (singleRoot && !roots.empty()) {
                reader_.Report(entry.where, "a template has one root object; this one is skipped");
                world_.Destroy(object);
                continue;
            }
            roots.push_back(&object);
        }
        return roots;
    }

private:
    // Creates one object and its components. Only an entry that is not a JSON object is given up
    // entirely; other problems cost just the key or component concerned.
    void CreateObject(const json& entry, std::size_t index) {
        if (!entry.is_object()) {
            reader_.Report("entry " + std::to_string(index),
                           "an object entry must be a JSON object; skipped");
            return;
        }
        std::string name = "GameObject";
        // Remembered rather than reported at once, so that the message can carry the full place,
        // which is put together below.
        bool badName = entry.contains("name") && !entry["name"].is_string();
        if (entry.contains("name") && entry["name"].is_string()) name = entry["name"].get<std::string>();
        // Gives "object 'Door' (id 3)" when there is a whole-number id, or "object 'GameObject'
        // (entry 4)" for the fifth entry with neither name nor id.
        std::string where = "object '" + name + "'";
        if (entry.contains("id") && entry["id"].is_number_integer())
            where += " (id " + std::to_string(entry["id"].get<std::int64_t>()) + ")";
        else
            where += " (entry " + std::to_string(index) + ")";
        if (badName) reader_.Report(where + ", field 'name'", "expected a string; skipped");
        for (const auto& [key, value] : entry.items())
            if (!IsOneOf(key, kObjectKeys)) reader_.Report(where, "unknown key '" + key + "'; skipped");

        GameObject& object = world_.CreateGameObjectIn(scene_, name);
        objects_.push_back({&entry, &object, where});
        // Claimed before the components are made, so if one of them repeats the object's id, the
        // object keeps it.
        ClaimId(entry, &object, where);

        if (!entry.contains("components")) return;
        const json& list = entry["components"];
        if (!list.is_array()) {
            reader_.Report(where + ", field 'components'", "expected an array; skipped");
            return;
        }
        for (std::size_t c = 0; c < list.size(); ++c)
            CreateComponent(object, list[c], where, c);
    }

    void CreateComponent(GameObject& object, const json& data, const std::string& objectWhere,
                         std::size_t index) {
        // Names the component by index until its type is known to be a string; after that the type
        // name takes its place in messages.
        std::string where = objectWhere + ", component " + std::to_string(index);
        if (!data.is_object() || !data.contains("type") || !data["type"].is_string()) {
            reader_.Report(where, "a component needs a \"type\" string; skipped");
            return;
        }
        std::string typeName = data["type"].get<std::string>();
        where = objectWhere + ", component '" + typeName + "'";
        const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
        if (!type) {
            reader_.Report(where, "unknown component type; skipped");
            return;
        }
        // A type can be registered without a create function. Calling an empty one is avoided by
        // skipping the component here.
        if (!type->create) {
            reader_.Report(where, "this type cannot be created from data; skipped");
            return;
        }
        // Checked only after the type is accepted, so a component that is skipped gives one error
        // line and not a further one for each odd key.
        for (const auto& [key, value] : data.items())
            if (!IsOneOf(key, kComponentKeys)) reader_.Report(where, "unknown key '" + key + "'; skipped");
        Component& component = object.AddComponent(type->create(), type->hooks);
        components_.push_back({&data, &component, type, where});
        ClaimId(data, &component, where);
        if (data.contains("enabled")) {
            // Only a Behaviour has an enabled switch, so for other components the cast gives null
            // and the key is reported. The value's type is tested first, so a non-boolean gets
            // that message in either case.
            auto* behaviour = dynamic_cast<Behaviour*>(&component);
            if (!data["enabled"].is_boolean())
                reader_.Report(where + ", field 'enabled'", "expected true or false; skipped");
            else if (!behaviour)
                reader_.Report(where + ", field 'enabled'", "this component cannot be switched off; skipped");
            else
                behaviour->SetEnabled(data["enabled"].get<bool>());
        }
    }

    // Enters an id in the map that objects and components share, so a component with id 3 clashes
    // with an object with id 3. A null id is treated as a missing one, without a report.
    void ClaimId(const json& entry, Object* target, const std::string& where) {
        if (!entry.contains("id") || entry["id"].is_null()) return;
        const json& id = entry["id"];
        if (!id.is_number_integer()) {
            reader_.Report(where, "\"id\" must be a whole number; ignored");
            return;
        }
        // emplace leaves an existing entry alone: the first claimant keeps the id. The second is
        // still built, but references to that id lead to the first.
        if (!ids_.emplace(id.get<std::int64_t>(), target).second)
            reader_.Report(where, "id " + std::to_string(id.get<std::int64_t>()) + " is used twice; ignored");
    }

    // Links one object to its parent, or reports why not and leaves it at the root. A missing or
    // null parent simply means a root.
    void SetParent(const ObjectEntry& entry, bool closesRing) {
        const json& data = *entry.data;
        if (!data.contains("parent") || data["parent"].is_null()) return;
        reader_.At(entry.where + ", field 'parent'");
        const json& parent = data["parent"];
        // Stays null unless the id leads to an object, so the link at the end is made only for a
        // parent that passed the tests.
        GameObject* parentObject = nullptr;
        if (!parent.is_number_integer()) {
            reader_.Fail("expected the id of an object");
        } else if (auto it = ids_.find(parent.get<std::int64_t>()); it == ids_.end()) {
            reader_.Fail("dangling reference: nothing in the file has id " + Quoted(parent) +
                         "; left at the root");
        } else if (!(parentObject = dynamic_cast<GameObject*>(it->second))) {
            reader_.Fail("id " + Quoted(parent) + " is a component, not an object");
        } else if (closesRing) {
            // The cast in the condition above has already filled parentObject, so it must be
            // cleared here or the ring would be closed after all.
            reader_.Fail("parenting to " + Quoted(parent) + " would make a cycle; left at the root");
            parentObject = nullptr;
        }
        if (parentObject) entry.object->transform().SetParent(&parentObject->transform(), false);
    }

    // Position, rotation and scale, each kept as it was when its value is bad.
    void ReadPlacement(const ObjectEntry& entry) {
        const json& data = *entry.data;
        // The type of the starting value selects the FieldTraits that reads the JSON. The setter
        // runs only when the read succeeds, so a bad or absent key leaves the transform untouched.
        auto readOne = [&](const char* key, auto value, auto apply) {
            if (!data.contains(key)) return;
            reader_.At(entry.where + ", field '" + key + "'");
            if (FieldTraits<decltype(value)>::Read(value, JsonFieldValue(data[key]), reader_)) apply(value);
        };
        Transform& t = entry.object->transform();
        readOne("position", Vec3(0.0f), [&](const Vec3& v) { t.SetLocalPosition(v); });
        readOne("rotation", Quat(1.0f, 0.0f, 0.0f, 0.0f), [&](const Quat& q) { t.SetLocalRotation(q); });
        readOne("scale", Vec3(1.0f), [&](const Vec3& v) { t.SetLocalScale(v); });
    }

    void ReadLayerAndActive(const ObjectEntry& entry) {
        const json& data = *entry.data;
        GameObject& object = *entry.object;
        if (data.contains("layer")) {
            reader_.At(entry.where + ", field 'layer'");
            const json& layer = data["layer"];
            // The range is tested on the 64-bit value before it is narrowed to int. 31 is accepted
            // and 32 refused, and 4294967296 is refused too instead of wrapping to 0.
            if (!layer.is_number_integer())
                reader_.Fail("expected a whole number");
            else if (layer.get<std::int64_t>() < 0 || layer.get<std::int64_t>() > 31)
                reader_.Fail("a layer is 0 to 31");
            else
                object.SetLayer(layer.get<int>());
        }
        if (data.contains("active")) {
            reader_.At(entry.where + ", field 'active'");
            if (!data["active"].is_boolean())
                reader_.Fail("expected true or false");
            else
                object.SetActive(data["active"].get<bool>());
        }
    }

    void ReadFields(const ComponentEntry& entry) {
        const json& data = *entry.data;
        if (!data.contains("fields")) return;
        const json& fields = data["fields"];
        if (!fields.is_object()) {
            reader_.Report(entry.where + ", field 'fields'", "expected an object of fields; skipped");
            return;
        }
        for (const auto& [name, value] : fields.items()) {
            // Set anew for each field, which also clears a failure left by the previous one.
            reader_.At(entry.where + ", field '" + name + "'");
            const FieldInfo* field = entry.type->FindField(name);
            if (!field) {
                reader_.Fail("unknown field");
                continue;
            }
            // A reader that has already reported a precise reason has set the failure flag, so the
            // general message appears only when the read failed without one.
            if (!field->read(*entry.component, JsonFieldValue(value), reader_) && !reader_.Failed())
                reader_.Fail("bad value");
        }
    }

    World& world_;
    Scene& scene_;
    // Declared before reader_, which refers to it: members are built in this order and destroyed
    // in reverse, so the map outlives its reader.
    std::map<std::int64_t, Object*> ids_;
    SceneReader reader_;
    std::vector<ObjectEntry> objects_;
    std::vector<ComponentEntry> components_;
};

} // namespace

// Call this before Build, which takes "objects" from a const document without testing that it
// exists. The error text is written only when the result is false.
bool SceneBuilder::CheckShape(const json& document, const std::string& file, std::string& error) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        error = file + ": expected an object with an \"objects\" array";
        return false;
    }
    return true;
}

std::vector<GameObject*> SceneBuilder::Build(const json& document, const std::string& file, Scene& scene,
                                             bool singleRoot) {
    // The list belongs to the builder, not to one build, so without this the keys of an earlier
    // document would still be in it.
    referencedKeys_.clear();
    // Holds the id map and entry lists for this call only, so ids from one document cannot be seen
    // by the next. The key list is passed in and outlives it.
    DocumentBuild build(world_, scene, file, definitions_, catalogue_, prefetched_, referencedKeys_);
    build.CreateObjects(document["objects"]);
    build.PlaceObjects();
    build.ReadComponentFields();
    return build.Roots(singleRoot);
}

} // namespace engine
