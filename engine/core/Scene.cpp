/*
 * Builds scenes from JSON, replaces the active one and writes it back out. Load only notes a name;
 * ProcessPendingLoad picks it up at the end of the frame and goes through LoadNow to LoadFromJson,
 * which destroys the old roots, instantiates the new objects and announces the scene. Instantiate
 * creates objects and fills their fields, then resolves references, and only then lets anything
 * awake. Mistakes in the data are logged with the place they were found, and loading goes on with
 * the rest. A second scene holds the trees that outlive a load.
 */
#include "engine/core/Scene.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Resources.h"

namespace engine {

GameObject* FindByPathImpl(std::string_view path, bool includeInactive);

namespace {
struct SceneState {
  std::unique_ptr<Scene> active = std::make_unique<Scene>("");
  std::unique_ptr<Scene> survivors = std::make_unique<Scene>("DontDestroyOnLoad");
  // Empty while no load waits. ValidSceneName refuses empty names, so the two cases cannot be
  // confused.
  std::string pending;
  Event<const std::string&> loaded;
};
SceneState& S() {
  static SceneState s;
  return s;
}

// Allows 1 to 64 letters, digits, '_' and '-'. Without slashes or dots a name cannot lead out of
// the Scenes folder: "Level-2" passes, "../Level" does not.
bool ValidSceneName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  // The cast to unsigned char is needed because isalnum is undefined for negative values, which
  // plain char may hold.
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// Whether `j` holds lists or objects more than `levels` deep. Stops at that depth: a scene may
// nest a value as deep as its file is long, and each level costs the walk a call.
bool NestedDeeperThan(const nlohmann::json& j, int levels) {
  // For [[1]] the answer is false with levels 2 and true with levels 1. An empty list counts as a
  // level too.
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
  // Invalid UTF-8 is replaced, as dump would otherwise throw while an error is being reported.
  std::string s = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (s.size() <= 200) return s;
  // Steps back while the byte at the cut continues a UTF-8 character: if a three-byte character
  // starts at byte 199, the cut moves from 200 to 199 and leaves it out whole.
  size_t cut = 200;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  return s.substr(0, cut) + "...";
}

// Reads one component's fields from its JSON entry and reports what does not fit.
class LoadVisitor final : public FieldVisitor {
 public:
  // Keeps references to the entry and the context, so both must outlive the visitor.
  LoadVisitor(const nlohmann::json& entry, FieldContext& ctx, std::string where)
      : _entry(entry), _ctx(ctx), _where(std::move(where)) {}
  // Every field the component offers, whether or not the JSON sets it. Instantiate uses it to
  // report keys that match no field.
  std::set<std::string> seen;

 protected:
  void Visit(const char* name, FieldSlot& slot) override {
    seen.insert(name);
    auto it = _entry.find(name);
    // A field missing from the JSON keeps the value the component was created with.
    if (it == _entry.end()) return;
    if (!slot.Load(*it, _ctx))
      Log::Error(_where + "." + name + ": value of the wrong kind: " + Shown(*it));
  }

 private:
  const nlohmann::json& _entry;
  FieldContext& _ctx;
  std::string _where;
};

class SaveVisitor final : public FieldVisitor {
 public:
  explicit SaveVisitor(nlohmann::json& out) : _out(out) {}

 protected:
  void Visit(const char* name, FieldSlot& slot) override { _out[name] = slot.Save(); }

 private:
  nlohmann::json& _out;
};

class LoaderContext final : public FieldContext {
 public:
  GameObject* FindObject(std::string_view path) override { return FindByPathImpl(path, true); }
  void Defer(std::function<std::string()> resolve) override {
    // `where` is copied now, because it will name a later component by the time the resolver runs.
    deferred.push_back({where, std::move(resolve)});
  }
  std::string where;  // "<file>: object 'A/B', Type.field" of the field being read
  std::vector<std::pair<std::string, std::function<std::string()>>> deferred;
};

// Writes the same three keys that ReadTransform understands, so a dump can be loaded again.
nlohmann::json TransformJson(const Transform& t) {
  return {{"position", FieldTraits<Vector3>::Save(t.localPosition)},
          {"rotation", FieldTraits<float>::Save(t.localRotation)},
          {"scale", FieldTraits<Vector3>::Save(t.localScale)}};
}

// Fills in only what is given: absent keys leave the transform as it was, and a bad one is logged
// without stopping the others.
void ReadTransform(const nlohmann::json& j, Transform& t, FieldContext& ctx, const std::string& where) {
  if (!j.is_object()) {
    Log::Error(where + ": transform must be an object");
    return;
  }
  for (auto& [k, v] : j.items()) {
    bool ok = true;
    if (k == "position") ok = FieldTraits<Vector3>::Load(v, t.localPosition, ctx);
    else if (k == "rotation") ok = FieldTraits<float>::Load(v, t.localRotation, ctx);
    else if (k == "scale") ok = FieldTraits<Vector3>::Load(v, t.localScale, ctx);
    else Log::Error(where + ": unknown transform field '" + k + "'");
    if (!ok) Log::Error(where + ": transform " + k + " has a value of the wrong kind");
  }
}

// Writes the tree as a flat list, parent before children. Instantiate looks a parent up when it
// meets the child, so this order is what makes the list loadable.
void DumpObject(GameObject& g, nlohmann::json& list) {
  nlohmann::json o;
  o["name"] = g.Name();
  if (g.Parent()) o["parent"] = g.Parent()->Path();
  o["active"] = g.ActiveSelf();
  o["transform"] = TransformJson(g.transform());
  auto comps = nlohmann::json::array();
  for (auto& c : g.Components()) {
    const std::string& type = c->TypeName();
    if (type.empty()) continue;  // made in code by a type scenes cannot name
    nlohmann::json cj;
    cj["type"] = type;
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) cj["enabled"] = b->enabled();
    SaveVisitor sv(cj);
    c->VisitFields(sv);
    comps.push_back(std::move(cj));
  }
  o["components"] = std::move(comps);
  list.push_back(std::move(o));
  for (auto& ch : g.Children()) DumpObject(*ch, list);
}

// Destroys every root of a scene. An OnDestroy may make new roots there (the scene is still the
// active one while it goes); they go too, so nothing of the old scene outlives it unannounced.
void DestroyRoots(std::vector<std::unique_ptr<GameObject>>& roots) {
  for (int round = 0; round < 8 && !roots.empty(); ++round) {
    // Works from weak handles, since DestroyNow takes the root out of `roots` and an OnDestroy may
    // take others with it.
    std::vector<Ref<GameObject>> now;
    for (auto& r : roots) now.emplace_back(r.get());
    for (auto& r : now)
      if (GameObject* g = r.Get()) Runtime::DestroyNow(g);
  }
}

// An object that is being destroyed hides its whole subtree, and so does an inactive one unless
// includeInactive is set.
void ForEachIn(GameObject& g, const std::function<void(GameObject&)>& fn, bool includeInactive) {
  if (g.IsDestroying()) return;
  if (!includeInactive && !g.ActiveSelf()) return;
  fn(g);
  // By index with the size read again, so `fn` may add children during the walk.
  for (size_t i = 0; i < g.Children().size(); ++i) ForEachIn(*g.Children()[i], fn, includeInactive);
}
}  // namespace

bool SceneManager::CanLoad(std::string_view name) {
  if (!ValidSceneName(name)) return false;
  return Resources::Find("Scenes/" + std::string(name), {".json"}).has_value();
}

// The current scene stays until the end of the frame. If several loads are asked for before then,
// the last valid one wins; a refused name leaves an earlier request in place.
void SceneManager::Load(std::string name) {
  if (!CanLoad(name)) {
    Log::Error("[Engine] Scene '" + name + "' cannot be loaded");
    return;
  }
  S().pending = std::move(name);
}

bool SceneManager::LoadPending() { return !S().pending.empty(); }
const std::string& SceneManager::PendingName() { return S().pending; }

void SceneManager::ProcessPendingLoad() {
  if (S().pending.empty()) return;
  std::string name = std::move(S().pending);
  // Cleared before loading, so a Load requested by the old scene's OnDestroy or by the new objects
  // is kept for the next frame. The explicit clear is needed because a moved-from string has no
  // guaranteed content.
  S().pending.clear();
  LoadNow(name);
}

bool SceneManager::LoadNow(const std::string& name) {
  const std::string label = "Scenes/" + name + ".json";
  if (!ValidSceneName(name)) {
    Log::Error("[Engine] Scene '" + name + "' cannot be loaded");
    return false;
  }
  // The file is read and parsed before the old scene is touched, so a missing or unreadable one
  // leaves the game where it was.
  auto text = Resources::LoadText("Scenes/" + name);
  if (!text) {
    Log::Error("[Engine] Missing scene " + label);
    return false;
  }
  // The arguments mean no callback, no exceptions (bad text gives a discarded value) and comments
  // allowed.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("[Engine] " + label + ": not a readable scene file");
    return false;
  }
  LoadFromJson(doc, name, label);
  return true;
}

// Takes the ordinary path with an empty object list, so the old scene is destroyed and SceneLoaded
// still fires.
void SceneManager::LoadEmpty(const std::string& name) {
  LoadFromJson(nlohmann::json::object({{"objects", nlohmann::json::array()}}), name, name);
}

void SceneManager::LoadFromJson(const nlohmann::json& scene, const std::string& name,
                                const std::string& fileLabel) {
  auto& s = S();
  // The old scene goes first, so the new one's objects never meet the old ones.
  DestroyRoots(s.active->_roots);
  s.active = std::make_unique<Scene>(name);
  Instantiate(scene, fileLabel);
  // Comes after Instantiate has activated the objects. It also fires when the document had no
  // usable object list.
  s.loaded.Invoke(name);
}

void SceneManager::Instantiate(const nlohmann::json& scene, const std::string& fileLabel) {
  const std::string file = "[Engine] " + fileLabel;
  auto objects = scene.find("objects");
  if (objects == scene.end() || !objects->is_array()) {
    Log::Error(file + ": no \"objects\" list");
    return;
  }
  LoaderContext ctx;
  std::vector<GameObject*> created;
  // Holds back every Awake until EndLoading. The early return above comes before it, so the two
  // calls stay paired.
  Runtime::BeginLoading();
  for (const auto& o : *objects) {
    if (!o.is_object()) {
      Log::Error(file + ": an object entry is not an object");
      continue;
    }
    // Read by hand: json::value() throws on a name of another kind, which would end the load.
    std::string name = "GameObject";
    if (auto n = o.find("name"); n != o.end()) {
      if (n->is_string()) name = n->get<std::string>();
      else Log::Error(file + ": an object's name must be a text, not a " + n->type_name());
    }
    GameObject* parent = nullptr;
    if (auto p = o.find("parent"); p != o.end() && p->is_string() && !p->get<std::string>().empty()) {
      // Only finds objects that already exist, so a parent must be listed before its children. If
      // the path is broken, the object is still created, as a root.
      parent = FindByPathImpl(p->get<std::string>(), true);
      if (!parent)
        Log::Error(file + ": object '" + name + "': broken parent reference '" + p->get<std::string>() + "'");
    }
    GameObject* g = GameObject::Create(name, parent);
    created.push_back(g);
    const std::string where = file + ": object '" + g->Path() + "'";
    if (auto a = o.find("active"); a != o.end()) {
      // Written straight to the flag, since activation is left to EndLoading.
      if (a->is_boolean()) g->_activeSelf = a->get<bool>();
      else Log::Error(where + ": active must be true or false");
    }
    if (auto t = o.find("transform"); t != o.end()) ReadTransform(*t, g->transform(), ctx, where);
    for (auto& [k, v] : o.items()) {
      if (k != "name" && k != "parent" && k != "active" && k != "transform" && k != "components")
        Log::Error(where + ": unknown key '" + k + "'");
    }
    auto comps = o.find("components");
    if (comps == o.end()) continue;
    if (!comps->is_array()) {
      Log::Error(where + ": components must be a list");
      continue;
    }
    for (const auto& c : *comps) {
      std::string type;
      if (auto t = c.find("type"); t != c.end() && t->is_string())
        type = t->get<std::string>();
      Component* comp = type.empty() ? nullptr : ComponentRegistry::Create(type, *g);
      if (!comp) {
        Log::Error(where + ": unknown component type '" + type + "'");
        continue;
      }
      const std::string cwhere = where + ", " + type;
      // Set before the fields are read, because Defer stamps it on each reference.
      ctx.where = cwhere;
      LoadVisitor lv(c, ctx, cwhere);
      comp->VisitFields(lv);
      // Goes over the JSON keys once the fields are read, to catch misspelt ones that the visitor
      // would never ask for.
      for (auto& [k, v] : c.items()) {
        if (k == "type") continue;
        if (k == "enabled") {
          auto* b = dynamic_cast<Behaviour*>(comp);
          if (b && v.is_boolean()) b->_enabled = v.get<bool>();
          else Log::Error(cwhere + ".enabled: must be true or false on a behaviour");
          continue;
        }
        if (!lv.seen.count(k)) Log::Error(cwhere + ": unknown field '" + k + "'");
      }
    }
  }
  // References are resolved once every object exists, so they may point forward.
  for (auto& [where, resolve] : ctx.deferred) {
    std::string err;
    try {
      err = resolve();
    } catch (const std::exception& e) {
      // Turned into an error line, so one bad reference stops neither the others nor EndLoading.
      err = e.what();
    }
    if (!err.empty()) Log::Error(where + ": " + err);
  }
  // Last, so that an Awake finds its references already resolved.
  Runtime::EndLoading(created);
}

// Covers the active scene only; trees kept across loads are left out, as are roots on their way to
// destruction.
nlohmann::json SceneManager::Dump() {
  auto list = nlohmann::json::array();
  for (auto& r : S().active->_roots)
    if (!r->IsDestroying()) DumpObject(*r, list);
  return nlohmann::json{{"objects", std::move(list)}};
}

const std::string& SceneManager::ActiveSceneName() { return S().active->Name(); }
Scene& SceneManager::ActiveScene() { return *S().active; }
Scene& SceneManager::SurvivorScene() { return *S().survivors; }
Event<const std::string&>& SceneManager::SceneLoaded() { return S().loaded; }

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  while (object->Parent()) object = object->Parent();  // only whole trees survive
  auto& s = S();
  if (object->_scene == s.survivors.get()) return;
  auto& roots = object->_scene->_roots;
  for (auto it = roots.begin(); it != roots.end(); ++it) {
    if (it->get() != object) continue;
    // Ownership is taken before the erase, which would otherwise free the tree.
    auto owned = std::move(*it);
    roots.erase(it);
    // The whole tree has to change scene, as each object stores its own scene pointer.
    std::function<void(GameObject&)> set = [&](GameObject& g) {
      g._scene = s.survivors.get();
      for (auto& ch : g._children) set(*ch);
    };
    set(*owned);
    s.survivors->_roots.push_back(std::move(owned));
    return;
  }
}

// Visits the active scene first, then the survivors. `fn` may add roots, but must not replace the
// active scene directly, as that frees the Scene being walked.
void SceneManager::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) {
  auto& s = S();
  for (Scene* sc : {s.active.get(), s.survivors.get()})
    for (size_t i = 0; i < sc->_roots.size(); ++i) ForEachIn(*sc->_roots[i], fn, includeInactive);
}

void SceneManager::UnloadAll() {
  auto& s = S();
  // A load still waiting would otherwise run inside EndFrame below and build a scene that is
  // then thrown away unannounced.
  s.pending.clear();
  for (Scene* sc : {s.active.get(), s.survivors.get()}) DestroyRoots(sc->_roots);
  s.pending.clear();  // asked for by an OnDestroy just now
  // Frees what was still queued for destruction and drops the finished tasks. With no load pending
  // it builds nothing new.
  Runtime::EndFrame();
  s.active = std::make_unique<Scene>("");
  s.pending.clear();
}

}  // namespace engine
