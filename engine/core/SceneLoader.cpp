// Builds a scene file's objects.
//
// A scene file is {"objects": [...]}, parents before children:
//   {"name": "Gate", "parent": "World", "active": false,
//    "transform": {"position": [x, y], "rotation": deg, "scale": [x, y]},
//    "components": [{"type": "SpriteRenderer", "enabled": false, "sprite": "Art/world/gate"}]}
// Every key but "name" may be left out; a field left out keeps the component's own default.
//
// Prefabs. What several scenes repeat lives once in "Prefabs/NAME.json" (under the assets
// folder), written like a scene whose first object is the one root and whose other objects hang
// under it ("parent": "Explorer/Body"). A scene (or another prefab) places one with an entry
//   {"prefab": "Explorer", "name": "Hero", "parent": "World",
//    "transform": {"position": [3, -1]},
//    "overrides": {"Body/SpriteRenderer": {"sprite": "Art/world/girl"},
//                  "PlayerController2D": {"speed": 4},
//                  "Body/Shadow": {"active": false, "transform": {"scale": [1.2, 1]}}},
//    "components": [{"type": "Hud"}]}
// * "name", "parent", "transform" and "active" are the instance root's; "name" defaults to the
//   prefab root's name, and transform keys left out keep the prefab's.
// * "overrides" keys are paths from the instance root. "PATH/Type" (or "Type" for the root)
//   sets fields (and "enabled") of the first component of that type there; any other "PATH" sets
//   that child's "active" and "transform". A key whose last name is a component type's is a
//   component key, unless all it sets is "active" or "transform" (a child named like a type).
//   A field given replaces the prefab's whole value. Override values are read
//   like the rest of their own file: their paths are scene paths ("World/Hero/Body").
// * "components" adds components to the instance root; objects a scene hangs under an
//   instance's objects are written as ordinary entries ("parent": "World/Hero/Body").
// * Inside a prefab, paths that begin with its root's name mean the instance, wherever it was put
//   and whatever it was called; other paths are scene paths.
// * Prefabs may place prefabs (nested overrides apply inner first, so the scene has the last
//   word). A prefab that places itself, directly or further down, is refused with the chain.
// Faults are logged naming the file and the object, and what can be built still is; a missing
// prefab is logged and its instance left out.
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/io/Resources.h"
#include "engine/text/Utf8.h"

namespace engine {

using detail::ComponentOrigin;
using detail::ObjectOrigin;
using detail::PathScope;
using detail::SceneFileAccess;

namespace detail {
GameObject* ResolvePath(const PathScope& scope, std::string_view path) {
  const std::string& root = scope.rootName;
  if (!root.empty() && path.substr(0, root.size()) == root) {
    std::string_view rest = path.substr(root.size());
    GameObject* r = scope.root.Get();
    if (rest.empty()) return r;
    if (rest[0] == '/') return r ? r->FindChild(rest.substr(1)) : nullptr;
  }
  return FindByPathImpl(path, true);
}
}  // namespace detail

namespace {
constexpr int kMaxPrefabDepth = 16;

// Whether `j` holds lists or objects more than `levels` deep. Stops at that depth: a scene may
// nest a value as deep as its file is long, and each level costs the walk a call.
bool NestedDeeperThan(const nlohmann::json& j, int levels) {
  if (!j.is_structured()) return false;
  if (levels == 0) return true;
  for (const auto& e : j)
    if (NestedDeeperThan(e, levels - 1)) return true;
  return false;
}

// A value as an error line shows it. Writing out JSON recurses once per level, so a deeply
// nested value is named by its kind alone, and a long one is cut short.
std::string Shown(const nlohmann::json& j) {
  if (NestedDeeperThan(j, 32)) return std::string("(a deeply nested ") + j.type_name() + ")";
  std::string s = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (s.size() <= 200) return s;
  return s.substr(0, utf8::FitBytes(s, 200)) + "...";  // whole characters
}

bool ValidPrefabName(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  bool segmentStart = true;
  for (char c : name) {
    if (c == '/') {
      if (segmentStart) return false;  // no empty names, no leading slash
      segmentStart = true;
      continue;
    }
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    segmentStart = false;
  }
  return !segmentStart;
}

const nlohmann::json* Member(const nlohmann::json& o, const char* key) {
  if (!o.is_object()) return nullptr;
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

// A text member, or `fallback` (logged when the member is there but no text).
std::string TextMember(const nlohmann::json& o, const char* key, std::string fallback,
                       const std::string& where) {
  const nlohmann::json* v = Member(o, key);
  if (!v) return fallback;
  if (v->is_string()) return v->get<std::string>();
  Log::Error(where + ": " + key + " must be a text, not a " + v->type_name());
  return fallback;
}

struct Deferred {
  std::string where;
  PathScope scope;
  std::function<std::string()> resolve;
};

class LoaderContext final : public FieldContext {
 public:
  GameObject* FindObject(std::string_view path) override {
    return detail::ResolvePath(scope, path);
  }
  void Defer(std::function<std::string()> resolve) override {
    deferred.push_back({where, scope, std::move(resolve)});
  }
  std::string where;  // "<file>: object 'A/B', Type.field" of the field being read
  PathScope scope;    // how the paths of the file being read read
  std::vector<Deferred> deferred;
};

// One place that gives a component's fields: its own entry, or an override of it.
struct Source {
  const nlohmann::json* entry;
  PathScope scope;
  std::string where;  // "<file>: object 'A/B', Type"
  bool base;          // the prefab's own word rather than the scene file's
};

// Reads one component's fields; the last source that gives a field wins.
class LoadVisitor final : public FieldVisitor {
 public:
  LoadVisitor(const std::vector<Source>& sources, LoaderContext& ctx, ComponentOrigin* origin)
      : _sources(sources), _ctx(ctx), _origin(origin) {}
  std::set<std::string> seen;

 protected:
  void Visit(const char* name, FieldSlot& slot) override {
    seen.insert(name);
    const Source* winner = nullptr;
    const nlohmann::json* value = nullptr;
    const Source* base = nullptr;
    const nlohmann::json* baseValue = nullptr;
    for (const auto& s : _sources) {
      auto it = s.entry->find(name);
      if (it == s.entry->end()) continue;
      winner = &s;
      value = &*it;
      if (s.base) base = &s, baseValue = &*it;
    }
    if (_origin && base) _origin->values.push_back({name, *baseValue, base->scope});
    if (!winner) return;
    _ctx.where = winner->where;
    _ctx.scope = winner->scope;
    if (!slot.Load(*value, _ctx))
      Log::Error(winner->where + "." + name + ": value of the wrong kind: " + Shown(*value));
  }

 private:
  const std::vector<Source>& _sources;
  LoaderContext& _ctx;
  ComponentOrigin* _origin;
};

void ReadTransform(const nlohmann::json& j, Transform& t, FieldContext& ctx,
                   const std::string& where) {
  if (!j.is_object()) {
    Log::Error(where + ": transform must be an object");
    return;
  }
  for (auto& [k, v] : j.items()) {
    bool ok = true;
    if (k == "position")
      ok = FieldTraits<Vector3>::Load(v, t.localPosition, ctx);
    else if (k == "rotation")
      ok = FieldTraits<float>::Load(v, t.localRotation, ctx);
    else if (k == "scale") {
      // [x, y] leaves depth unscaled, as a scale of 0 there would flatten what it holds.
      ok = FieldTraits<Vector3>::Load(v, t.localScale, ctx);
      if (ok && v.size() == 2) t.localScale.z = 1;
    } else
      Log::Error(where + ": unknown transform field '" + k + "'");
    if (!ok) Log::Error(where + ": transform " + k + " has a value of the wrong kind");
  }
}

// Applies "active" and "transform" of an entry; other keys are the caller's to check.
void ReadPlacement(const nlohmann::json& o, GameObject& g, LoaderContext& ctx,
                   const std::string& where) {
  if (const nlohmann::json* a = Member(o, "active")) {
    if (a->is_boolean())
      SceneFileAccess::SetActiveSelf(g, a->get<bool>());
    else
      Log::Error(where + ": active must be true or false");
  }
  if (const nlohmann::json* t = Member(o, "transform"))
    ReadTransform(*t, g.transform(), ctx, where);
}

void CheckKeys(const nlohmann::json& o, std::initializer_list<const char*> allowed,
               const std::string& where) {
  for (auto& [k, v] : o.items()) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || k == a;
    if (!ok) Log::Error(where + ": unknown key '" + k + "'");
  }
}

// The path of `g` below `base` ("" for base itself), or false when g is not under it.
bool RelativePath(const GameObject& base, const GameObject& g, std::string& out) {
  if (&base == &g) {
    out.clear();
    return true;
  }
  const std::string b = base.Path(), p = g.Path();
  if (p.size() <= b.size() + 1 || p.compare(0, b.size(), b) != 0 || p[b.size()] != '/')
    return false;
  out = p.substr(b.size() + 1);
  return true;
}

bool IsUnder(const GameObject* g, const GameObject* root) {
  for (; g; g = g->Parent())
    if (g == root) return true;
  return false;
}

// Whether an override key addresses a component ("Body/SpriteRenderer") rather than an object.
bool IsComponentKey(std::string_view key) {
  auto slash = key.rfind('/');
  std::string_view last = slash == std::string_view::npos ? key : key.substr(slash + 1);
  return ComponentRegistry::Has(std::string(last));
}

// Whether the override at `key` only places an object ("active", "transform"): a child may be
// named like a component type ("Bulb/Glow"), and such an entry is meant for the child.
bool PlacementOnly(const nlohmann::json* overrides, const std::string& key) {
  if (!overrides) return false;
  auto it = overrides->find(key);
  if (it == overrides->end() || !it->is_object() || it->empty()) return false;
  for (auto& [k, v] : it->items())
    if (k != "active" && k != "transform") return false;
  return true;
}

// The overrides one instance entry brings, against the instance root it built.
struct Layer {
  const nlohmann::json* head = nullptr;       // the instance entry
  const nlohmann::json* overrides = nullptr;  // its "overrides", when an object
  PathScope scope;                            // how paths of the file that wrote it read
  std::string file;                           // "[Engine] Scenes/S.json"
  bool sceneLevel = false;                    // written by the scene file itself
  GameObject* parent = nullptr;               // where the instance goes
  GameObject* base = nullptr;                 // the instance root, once built
  std::set<std::string> used;

  // The override entry for `key`, marked used; null when there is none.
  const nlohmann::json* Find(const std::string& key) {
    if (!overrides) return nullptr;
    auto it = overrides->find(key);
    if (it == overrides->end()) return nullptr;
    used.insert(key);
    return &*it;
  }
};

struct Session {
  LoaderContext ctx;
  std::vector<GameObject*> created;
  std::map<std::string, nlohmann::json> prefabs;  // each file read once per load
  std::vector<std::string> chain;                 // the prefabs being built, outermost first
};

// One file's objects being built.
struct Frame {
  std::string file;  // "[Engine] Prefabs/Explorer.json"
  PathScope scope;
  bool prefab = false;
  std::vector<Layer*> layers;   // the overrides that reach this file's objects, innermost first
  GameObject* outer = nullptr;  // the instance root the scene file wrote, when inside one
  GameObject* root = nullptr;   // a prefab's root, once built
  GameObject* Instance() const { return !prefab ? nullptr : outer ? outer : root; }
};

// Where an entry of `f` hangs by its "parent", read as `f`'s paths read (null: a root). False
// when the entry is to be left out: a prefab's objects hang under its root, and an object whose
// parent is broken would land outside the instance.
bool EntryParent(const nlohmann::json& o, const Frame& f, const std::string& where,
                 GameObject*& parent) {
  parent = nullptr;
  const nlohmann::json* p = Member(o, "parent");
  if (!p || !p->is_string() || p->get<std::string>().empty()) {
    if (!f.prefab) return true;
    Log::Error(where + ": a prefab has one root; this object needs a parent inside it");
    return false;
  }
  const std::string path = p->get<std::string>();
  parent = detail::ResolvePath(f.scope, path);
  if (!parent) {
    Log::Error(where + ": broken parent reference '" + path + "'");
    return !f.prefab;
  }
  if (f.prefab && !IsUnder(parent, f.root)) {
    Log::Error(where + ": a prefab's objects hang under its root, not under '" + path + "'");
    return false;
  }
  return true;
}

void LoadObjects(const nlohmann::json& objects, Frame& f, Session& s);

// Creates one component list's components on `g`, each with the overrides that reach it.
void LoadComponents(GameObject& g, const nlohmann::json& list, const Source& own, bool member,
                    const std::vector<Layer*>& layers, std::set<std::string>& typesSeen,
                    Session& s) {
  const std::string where = own.where;
  if (!list.is_array()) {
    Log::Error(where + ": components must be a list");
    return;
  }
  for (const auto& c : list) {
    std::string type;
    if (const nlohmann::json* t = Member(c, "type"); t && t->is_string())
      type = t->get<std::string>();
    Component* comp = type.empty() ? nullptr : ComponentRegistry::Create(type, g);
    if (!comp) {
      Log::Error(where + ": unknown component type '" + type + "'");
      continue;
    }
    std::vector<Source> sources{{&c, own.scope, where + ", " + type, own.base}};
    if (typesSeen.insert(type).second) {
      for (Layer* l : layers) {
        std::string rel;
        if (!l->base || !RelativePath(*l->base, g, rel)) continue;
        if (const nlohmann::json* o = l->Find(rel.empty() ? type : rel + "/" + type)) {
          if (!o->is_object()) {
            Log::Error(l->file + ": object '" + l->base->Path() + "': override '" +
                       (rel.empty() ? type : rel + "/" + type) + "' must be an object");
            continue;
          }
          sources.push_back(
              {o, l->scope, l->file + ": object '" + g.Path() + "', " + type, !l->sceneLevel});
        }
      }
    }
    auto origin = std::make_shared<ComponentOrigin>();
    origin->member = member;
    LoadVisitor lv(sources, s.ctx, member ? origin.get() : nullptr);
    comp->VisitFields(lv);
    auto* behaviour = dynamic_cast<Behaviour*>(comp);
    for (size_t i = 0; i < sources.size(); ++i) {
      const Source& src = sources[i];
      for (auto& [k, v] : src.entry->items()) {
        if (k == "type" && i == 0) continue;
        if (k == "enabled") {
          if (behaviour && v.is_boolean()) {
            SceneFileAccess::SetEnabled(*behaviour, v.get<bool>());
            if (src.base) origin->enabled = v.get<bool>();
          } else {
            Log::Error(src.where + ".enabled: must be true or false on a behaviour");
          }
          continue;
        }
        if (!lv.seen.count(k)) Log::Error(src.where + ": unknown field '" + k + "'");
      }
    }
    SceneFileAccess::Origin(*comp) = std::move(origin);
  }
}

// Places one prefab instance written in `f` (under `codeParent` when code asks for one).
void LoadInstance(const nlohmann::json& o, Frame& f, Session& s, GameObject* codeParent = nullptr) {
  const nlohmann::json& ref = o["prefab"];
  std::string label = TextMember(o, "name", ref.is_string() ? ref.get<std::string>() : "", f.file);
  const std::string where = f.file + ": object '" + label + "'";
  if (!ref.is_string() || !ValidPrefabName(ref.get<std::string>())) {
    Log::Error(where + ": prefab must name a file of Prefabs/, not " + Shown(ref));
    return;
  }
  const std::string name = ref.get<std::string>();
  const std::string file = "Prefabs/" + name + ".json";
  for (size_t i = 0; i < s.chain.size(); ++i) {
    if (s.chain[i] != name) continue;
    std::string loop;
    for (size_t j = i; j < s.chain.size(); ++j) loop += s.chain[j] + " > ";
    Log::Error(where + ": prefab '" + name + "' places itself (" + loop + name + "); left out");
    return;
  }
  if (static_cast<int>(s.chain.size()) >= kMaxPrefabDepth) {
    Log::Error(where + ": prefabs nested deeper than " + std::to_string(kMaxPrefabDepth) +
               "; left out");
    return;
  }
  // Read once per load; a missing or unreadable one is told at every instance it leaves out.
  auto cached = s.prefabs.find(name);
  if (cached == s.prefabs.end()) {
    auto text = Resources::LoadText("Prefabs/" + name);
    if (!text) {
      Log::Error(where + ": missing prefab " + file + "; left out");
      return;
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false, true);
    const nlohmann::json* objects = doc.is_discarded() ? nullptr : Member(doc, "objects");
    if (!objects || !objects->is_array() || objects->empty() || !(*objects)[0].is_object() ||
        Member((*objects)[0], "prefab")) {
      Log::Error(where + ": " + file +
                 " is not a readable prefab (a list of objects whose first is its root); left out");
      return;
    }
    cached = s.prefabs.emplace(name, std::move(doc)).first;
  }
  const nlohmann::json& doc = cached->second;

  Layer layer;
  layer.head = &o;
  layer.scope = f.scope;
  layer.file = f.file;
  layer.sceneLevel = !f.prefab;
  if (const nlohmann::json* ov = Member(o, "overrides")) {
    if (ov->is_object())
      layer.overrides = ov;
    else
      Log::Error(where + ": overrides must be an object keyed by path");
  }
  if (codeParent)
    layer.parent = codeParent;
  else if (!EntryParent(o, f, where, layer.parent))
    return;
  CheckKeys(o, {"prefab", "name", "parent", "active", "transform", "overrides", "components"},
            where);

  Frame inner;
  inner.file = "[Engine] " + file;
  inner.scope.rootName = TextMember(doc["objects"][0], "name", "GameObject", inner.file);
  inner.prefab = true;
  inner.layers.push_back(&layer);
  inner.layers.insert(inner.layers.end(), f.layers.begin(), f.layers.end());
  inner.outer = f.Instance();
  s.chain.push_back(name);
  LoadObjects(doc["objects"], inner, s);
  s.chain.pop_back();
  if (!layer.base) return;
  if (layer.overrides)
    for (auto& [key, v] : layer.overrides->items())
      if (!layer.used.count(key))
        Log::Error(f.file + ": object '" + layer.base->Path() + "': override '" + key +
                   "' matches nothing in prefab '" + name + "'");
}

void LoadObjects(const nlohmann::json& objects, Frame& f, Session& s) {
  for (const auto& o : objects) {
    if (!o.is_object()) {
      Log::Error(f.file + ": an object entry is not an object");
      continue;
    }
    if (Member(o, "prefab")) {
      LoadInstance(o, f, s);
      continue;
    }
    // Read by hand: json::value() throws on a name of another kind, which would end the load.
    std::string name = "GameObject";
    if (const nlohmann::json* n = Member(o, "name")) {
      if (n->is_string())
        name = n->get<std::string>();
      else
        Log::Error(f.file + ": an object's name must be a text, not a " + n->type_name());
    }
    const bool isRoot = f.prefab && !f.root;
    Layer* head = isRoot ? f.layers.front() : nullptr;
    GameObject* parent = nullptr;
    const std::string ownName = name;
    if (head) {
      if (Member(o, "parent"))
        Log::Error(f.file + ": object '" + name +
                   "': a prefab's root has no parent (the scene places it)");
      name = TextMember(*head->head, "name", name, head->file);
      parent = head->parent;
    } else if (!EntryParent(o, f, f.file + ": object '" + name + "'", parent)) {
      continue;
    }
    GameObject* g = GameObject::Create(name, parent);
    s.created.push_back(g);
    if (isRoot) {
      f.root = g;
      f.scope.root = g;
      head->base = g;
    }
    const std::string where = f.file + ": object '" + g->Path() + "'";
    CheckKeys(o, {"name", "parent", "active", "transform", "components"}, where);
    s.ctx.scope = f.scope;
    ReadPlacement(o, *g, s.ctx, where);

    // Then what the instance entries and overrides above say of the object, inner first; what
    // the prefabs make of it is remembered before the scene file's word.
    auto origin = std::make_shared<ObjectOrigin>();
    origin->instance = f.Instance();
    auto remember = [&] {
      origin->name = g->Name();
      origin->active = g->ActiveSelf();
      origin->position = g->transform().localPosition;
      origin->rotation = g->transform().localRotation;
      origin->scale = g->transform().localScale;
    };
    bool remembered = false;
    for (Layer* l : f.layers) {
      if (l->sceneLevel && !remembered) remember(), remembered = true;
      std::string rel;
      if (!l->base || !RelativePath(*l->base, *g, rel)) continue;
      s.ctx.scope = l->scope;
      if (rel.empty()) {
        ReadPlacement(*l->head, *g, s.ctx, l->file + ": object '" + g->Path() + "'");
      } else if (!IsComponentKey(rel) || PlacementOnly(l->overrides, rel)) {
        if (const nlohmann::json* ov = l->Find(rel)) {
          const std::string owhere = l->file + ": object '" + g->Path() + "'";
          if (!ov->is_object()) {
            Log::Error(owhere + ": override '" + rel + "' must be an object");
            continue;
          }
          CheckKeys(*ov, {"active", "transform"}, owhere + ": override '" + rel + "'");
          ReadPlacement(*ov, *g, s.ctx, owhere);
        }
      }
    }
    if (!remembered) remember();
    if (head && head->sceneLevel) origin->name = ownName;
    if (isRoot && !f.outer) origin->prefab = s.chain.back();
    SceneFileAccess::Origin(*g) = origin;

    std::set<std::string> typesSeen;
    const bool member = f.prefab;
    if (const nlohmann::json* comps = Member(o, "components"))
      LoadComponents(*g, *comps, {nullptr, f.scope, where, true}, member, f.layers, typesSeen, s);
    if (head) {
      if (const nlohmann::json* comps = Member(*head->head, "components")) {
        std::vector<Layer*> outer(f.layers.begin() + 1, f.layers.end());
        LoadComponents(
            *g, *comps,
            {nullptr, head->scope, head->file + ": object '" + g->Path() + "'", !head->sceneLevel},
            !head->sceneLevel, outer, typesSeen, s);
      }
    }
  }
}

// References are resolved once every object exists, so they may point forward.
void ResolveReferences(Session& s) {
  for (auto& d : s.ctx.deferred) {
    s.ctx.scope = d.scope;
    std::string err;
    try {
      err = d.resolve();
    } catch (const std::exception& e) {
      err = e.what();
    }
    if (!err.empty()) Log::Error(d.where + ": " + err);
  }
}

}  // namespace

void SceneManager::Instantiate(const nlohmann::json& scene, const std::string& fileLabel) {
  auto objects = scene.find("objects");
  if (objects == scene.end() || !objects->is_array()) {
    Log::Error("[Engine] " + fileLabel + ": no \"objects\" list");
    return;
  }
  Session s;
  Frame f;
  f.file = "[Engine] " + fileLabel;
  Runtime::BeginLoading();
  LoadObjects(*objects, f, s);
  ResolveReferences(s);
  Runtime::EndLoading(s.created);
}

GameObject* SceneManager::InstantiatePrefab(const std::string& name, GameObject* parent) {
  if (!ValidPrefabName(name) || !Resources::Find("Prefabs/" + name, {".json"})) {
    Log::Error("[Engine] Missing prefab Prefabs/" + name + ".json");
    return nullptr;
  }
  Session s;
  Frame f;
  f.file = "[Engine] (code)";
  nlohmann::json entry = {{"prefab", name}};
  Runtime::BeginLoading();
  LoadInstance(entry, f, s, parent);
  ResolveReferences(s);
  // Made by code: a dump of the scene leaves it out.
  for (GameObject* g : s.created) {
    SceneFileAccess::Origin(*g) = nullptr;
    for (auto& c : g->Components()) SceneFileAccess::Origin(*c) = nullptr;
  }
  GameObject* root = s.created.empty() ? nullptr : s.created.front();
  Runtime::EndLoading(s.created);
  return root;
}

}  // namespace engine
