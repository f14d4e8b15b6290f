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

constexpr const char* kObjectKeys[] = {"id",       "name",  "active", "layer",     "position",
                                       "rotation", "scale", "parent", "components"};
constexpr const char* kComponentKeys[] = {"type", "id", "enabled", "fields"};

template <std::size_t N> bool IsOneOf(const std::string& key, const char* const (&names)[N]) {
    for (const char* name : names)
        if (key == name) return true;
    return false;
}

struct ObjectEntry {
    const json* data = nullptr;
    GameObject* object = nullptr;
    std::string where; // "object 'Name' (id 3)"
};

constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);

struct ComponentEntry {
    const json* data = nullptr;
    Component* component = nullptr;
    const ComponentType* type = nullptr;
    std::string where; // "object 'Name' (id 3), component 'Type'"
};

// Resolves references by file id and reports every problem with its place.
class SceneReader final : public CatalogueFieldReader {
public:
    SceneReader(const std::string& file, const std::map<std::int64_t, Object*>& ids,
                DefinitionCache& definitions, CatalogueSource& catalogue,
                const PrefetchedDefinitions* prefetched, std::vector<std::string>& referencedKeys)
        : CatalogueFieldReader(definitions, catalogue, prefetched), file_(file), ids_(ids),
          referencedKeys_(referencedKeys) {}

    bool CheckAssetKey(const std::string& key) override {
        if (!CatalogueFieldReader::CheckAssetKey(key)) return false;
        referencedKeys_.push_back(key);
        return true;
    }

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
        static const json kNone;
        const json* node = JsonOf(value);
        const json& reference = node ? *node : kNone;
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
        if (!reference.contains("component")) return target;
        auto* object = dynamic_cast<GameObject*>(target);
        const json& typeName = reference["component"];
        if (!object || !typeName.is_string()) {
            Fail("\"component\" needs the id of an object and a type name");
            return nullptr;
        }
        if (typeName == "Transform") return &object->transform();
        Component* component = ComponentRegistry::Instance().FindOn(*object, typeName.get<std::string>());
        if (!component)
            Fail("object " + std::to_string(id) + " has no component '" + typeName.get<std::string>() + "'");
        return component;
    }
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
    std::unordered_map<const Object*, std::size_t> indexOf;
    for (std::size_t i = 0; i < objects.size(); ++i)
        indexOf.emplace(objects[i].object, i);
    std::vector<std::size_t> parents(objects.size(), kNoParent);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const json& data = *objects[i].data;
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
    enum class Seen : std::uint8_t { No, OnPath, Done };
    std::vector<Seen> seen(objects.size(), Seen::No);
    std::vector<bool> closes(objects.size(), false);
    std::vector<std::size_t> path;
    for (std::size_t start = 0; start < objects.size(); ++start) {
        path.clear();
        std::size_t at = start;
        while (at != kNoParent && seen[at] == Seen::No) {
            seen[at] = Seen::OnPath;
            path.push_back(at);
            at = parents[at];
        }
        if (at != kNoParent && seen[at] == Seen::OnPath) {
            // The path from `at` on is a ring: its latest link in the file is the one refused.
            std::size_t latest = at;
            for (auto it = std::find(path.begin(), path.end(), at); it != path.end(); ++it)
                latest = std::max(latest, *it);
            closes[latest] = true;
        }
        for (std::size_t visited : path)
            seen[visited] = Seen::Done;
    }
    return closes;
}

std::string Quoted(const json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace

bool SceneBuilder::CheckShape(const json& document, const std::string& file, std::string& error) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        error = file + ": expected an object with an \"objects\" array";
        return false;
    }
    return true;
}

std::vector<GameObject*> SceneBuilder::Build(const json& document, const std::string& file, Scene& scene,
                                             bool singleRoot) {
    std::map<std::int64_t, Object*> ids;
    referencedKeys_.clear();
    SceneReader reader(file, ids, definitions_, catalogue_, prefetched_, referencedKeys_);
    std::vector<ObjectEntry> objects;
    std::vector<ComponentEntry> components;

    auto claimId = [&](const json& entry, Object* target, const std::string& where) {
        if (!entry.contains("id") || entry["id"].is_null()) return;
        const json& id = entry["id"];
        if (!id.is_number_integer()) {
            reader.Report(where, "\"id\" must be a whole number; ignored");
            return;
        }
        if (!ids.emplace(id.get<std::int64_t>(), target).second)
            reader.Report(where, "id " + std::to_string(id.get<std::int64_t>()) + " is used twice; ignored");
    };

    // Pass 1: every object and component, so references can point anywhere in the file.
    const json& list = document["objects"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        if (!entry.is_object()) {
            reader.Report("entry " + std::to_string(i), "an object entry must be a JSON object; skipped");
            continue;
        }
        std::string name = "GameObject";
        bool badName = entry.contains("name") && !entry["name"].is_string();
        if (entry.contains("name") && entry["name"].is_string()) name = entry["name"].get<std::string>();
        std::string where = "object '" + name + "'";
        if (entry.contains("id") && entry["id"].is_number_integer())
            where += " (id " + std::to_string(entry["id"].get<std::int64_t>()) + ")";
        else
            where += " (entry " + std::to_string(i) + ")";
        if (badName) reader.Report(where + ", field 'name'", "expected a string; skipped");
        for (const auto& [key, value] : entry.items())
            if (!IsOneOf(key, kObjectKeys)) reader.Report(where, "unknown key '" + key + "'; skipped");

        GameObject& object = world_.CreateGameObjectIn(scene, name);
        objects.push_back({&entry, &object, where});
        claimId(entry, &object, where);

        if (!entry.contains("components")) continue;
        const json& list = entry["components"];
        if (!list.is_array()) {
            reader.Report(where + ", field 'components'", "expected an array; skipped");
            continue;
        }
        for (std::size_t c = 0; c < list.size(); ++c) {
            const json& data = list[c];
            std::string at = where + ", component " + std::to_string(c);
            if (!data.is_object() || !data.contains("type") || !data["type"].is_string()) {
                reader.Report(at, "a component needs a \"type\" string; skipped");
                continue;
            }
            std::string typeName = data["type"].get<std::string>();
            at = where + ", component '" + typeName + "'";
            const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
            if (!type) {
                reader.Report(at, "unknown component type; skipped");
                continue;
            }
            if (!type->create) {
                reader.Report(at, "this type cannot be created from data; skipped");
                continue;
            }
            for (const auto& [key, value] : data.items())
                if (!IsOneOf(key, kComponentKeys)) reader.Report(at, "unknown key '" + key + "'; skipped");
            Component& component = object.AddComponent(type->create(), type->hooks);
            components.push_back({&data, &component, type, at});
            claimId(data, &component, at);
            if (data.contains("enabled")) {
                auto* behaviour = dynamic_cast<Behaviour*>(&component);
                if (!data["enabled"].is_boolean())
                    reader.Report(at + ", field 'enabled'", "expected true or false; skipped");
                else if (!behaviour)
                    reader.Report(at + ", field 'enabled'", "this component cannot be switched off; skipped");
                else
                    behaviour->SetEnabled(data["enabled"].get<bool>());
            }
        }
    }

    // Pass 2: hierarchy, placement, layer and active flag.
    std::vector<bool> closesRing = RingClosingParents(objects, ids);
    for (std::size_t index = 0; index < objects.size(); ++index) {
        ObjectEntry& entry = objects[index];
        const json& data = *entry.data;
        GameObject& object = *entry.object;
        if (data.contains("parent") && !data["parent"].is_null()) {
            reader.At(entry.where + ", field 'parent'");
            const json& parent = data["parent"];
            GameObject* parentObject = nullptr;
            if (!parent.is_number_integer()) {
                reader.Fail("expected the id of an object");
            } else if (auto it = ids.find(parent.get<std::int64_t>()); it == ids.end()) {
                reader.Fail("dangling reference: nothing in the file has id " + Quoted(parent) +
                            "; left at the root");
            } else if (!(parentObject = dynamic_cast<GameObject*>(it->second))) {
                reader.Fail("id " + Quoted(parent) + " is a component, not an object");
            } else if (closesRing[index]) {
                reader.Fail("parenting to " + Quoted(parent) + " would make a cycle; left at the root");
                parentObject = nullptr;
            }
            if (parentObject) object.transform().SetParent(&parentObject->transform(), false);
        }
        auto readPlacement = [&](const char* key, auto value, auto apply) {
            if (!data.contains(key)) return;
            reader.At(entry.where + ", field '" + key + "'");
            if (FieldTraits<decltype(value)>::Read(value, JsonFieldValue(data[key]), reader)) apply(value);
        };
        Transform& t = object.transform();
        readPlacement("position", Vec3(0.0f), [&](const Vec3& v) { t.SetLocalPosition(v); });
        readPlacement("rotation", Quat(1.0f, 0.0f, 0.0f, 0.0f),
                      [&](const Quat& q) { t.SetLocalRotation(q); });
        readPlacement("scale", Vec3(1.0f), [&](const Vec3& v) { t.SetLocalScale(v); });
        if (data.contains("layer")) {
            reader.At(entry.where + ", field 'layer'");
            const json& layer = data["layer"];
            if (!layer.is_number_integer())
                reader.Fail("expected a whole number");
            else if (layer.get<std::int64_t>() < 0 || layer.get<std::int64_t>() > 31)
                reader.Fail("a layer is 0 to 31");
            else
                object.SetLayer(layer.get<int>());
        }
        if (data.contains("active")) {
            reader.At(entry.where + ", field 'active'");
            if (!data["active"].is_boolean())
                reader.Fail("expected true or false");
            else
                object.SetActive(data["active"].get<bool>());
        }
    }

    // Pass 3: component fields, through the registry.
    for (ComponentEntry& entry : components) {
        const json& data = *entry.data;
        if (!data.contains("fields")) continue;
        const json& fields = data["fields"];
        if (!fields.is_object()) {
            reader.Report(entry.where + ", field 'fields'", "expected an object of fields; skipped");
            continue;
        }
        for (const auto& [name, value] : fields.items()) {
            reader.At(entry.where + ", field '" + name + "'");
            const FieldInfo* field = entry.type->FindField(name);
            if (!field) {
                reader.Fail("unknown field");
                continue;
            }
            if (!field->read(*entry.component, JsonFieldValue(value), reader) && !reader.Failed())
                reader.Fail("bad value");
        }
    }

    std::vector<GameObject*> roots;
    for (ObjectEntry& entry : objects) {
        GameObject& object = *entry.object;
        if (object.transform().Parent()) continue;
        if (singleRoot && !roots.empty()) {
            reader.Report(entry.where, "a template has one root object; this one is skipped");
            world_.Destroy(object);
            continue;
        }
        roots.push_back(&object);
    }
    return roots;
}

} // namespace engine
