// Writes the scene back as a person writes its file: a field is written only when it differs
// from a fresh component's, a transform only where it moves, and a prefab instance as its
// reference plus what differs from what the prefab makes. What code made at run time (objects
// and components without a file behind them) is left out.
#include <map>
#include <set>

#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"

namespace engine::detail {
namespace {

class SaveVisitor final : public FieldVisitor {
 public:
  explicit SaveVisitor(nlohmann::json& out) : _out(out) {}

 protected:
  // A slot's saved value goes under its field name, so a Component's VisitFields fills the whole
  // object passed in, which must outlive this visitor.
  void Visit(const char* name, FieldSlot& slot) override { _out[name] = slot.Save(); }

 private:
  nlohmann::json& _out;
};

// Reads a prefab's remembered values into a detached component; every object exists by now.
class ImmediateContext final : public FieldContext {
 public:
  // Reads paths by `scope`, so the caller must set that before each load.
  GameObject* FindObject(std::string_view path) override { return ResolvePath(scope, path); }
  // The loader queues these until all objects are built; here the resolver runs at once and its
  // error text is dropped.
  void Defer(std::function<std::string()> resolve) override { resolve(); }
  PathScope scope;
};

class OneFieldLoader final : public FieldVisitor {
 public:
  OneFieldLoader(const ComponentOrigin::Value& v, ImmediateContext& ctx) : _v(v), _ctx(ctx) {}

 protected:
  void Visit(const char* name, FieldSlot& slot) override {
    // VisitFields offers every field, but only the one named in the remembered value is loaded;
    // the rest keep what they had.
    if (_v.field == name) slot.Load(_v.value, _ctx);
  }

 private:
  const ComponentOrigin::Value& _v;
  ImmediateContext& _ctx;
};

// A position or scale as people write them: two numbers when depth is left as it is.
nlohmann::json VectorJson(const Vector3& v, float plainZ) {
  // Scale (2, 2, 1) with plainZ 1 becomes two numbers, and ReadTransform sets depth back to 1 for
  // a pair. Scale (2, 2, 3) needs all three.
  if (v.z == plainZ) return FieldTraits<Vector2>::Save({v.x, v.y});
  return FieldTraits<Vector3>::Save(v);
}

// Compares exactly against the given base and returns an empty object when nothing moved, which
// callers test to leave "transform" out.
nlohmann::json TransformDiff(const Transform& t, const Vector3& position, float rotation,
                             const Vector3& scale) {
  nlohmann::json j = nlohmann::json::object();
  if (!(t.localPosition == position)) j["position"] = VectorJson(t.localPosition, 0);
  if (t.localRotation != rotation) j["rotation"] = FieldTraits<float>::Save(t.localRotation);
  if (!(t.localScale == scale)) j["scale"] = VectorJson(t.localScale, 1);
  return j;
}

// Values are compared and copied whole, as an override replaces a whole value when loaded. With
// now {speed: 4, jump: 2} and base {speed: 3, jump: 2} the result is {speed: 4}. Keys found only
// in `base` are not reported.
nlohmann::json Diff(const nlohmann::json& now, const nlohmann::json& base) {
  nlohmann::json d = nlohmann::json::object();
  for (auto& [k, v] : now.items()) {
    auto it = base.find(k);
    if (it == base.end() || *it != v) d[k] = v;
  }
  return d;
}

class Dumper {
 public:
  nlohmann::json list = nlohmann::json::array();

  void Object(GameObject& g) {
    const auto& origin = SceneFileAccess::Origin(g);
    if (!origin) return;  // made by code, with everything under it
    if (!origin->instance)
      Written(g);
    else if (origin->instance.Get() == &g)
      Instance(g, *origin);
    // Children follow their parent in the list because the loader resolves "parent" against
    // objects already built. Prefab members write no entry of their own, yet the walk goes through
    // them to reach scene objects hung below.
    for (auto& ch : g.Children()) Object(*ch);
  }

 private:
  std::unique_ptr<GameObject> _host = SceneFileAccess::Detached("(fresh)");
  std::map<std::string, nlohmann::json> _fresh;

  static nlohmann::json Fields(Component& c) {
    nlohmann::json j = nlohmann::json::object();
    SaveVisitor sv(j);
    c.VisitFields(sv);
    return j;
  }

  // Saved defaults are kept per type. A type that cannot be created gets an empty object, so Diff
  // then keeps every field.
  const nlohmann::json& Fresh(const std::string& type) {
    auto it = _fresh.find(type);
    if (it != _fresh.end()) return it->second;
    auto c = ComponentRegistry::CreateDetached(type, *_host);
    return _fresh.emplace(type, c ? Fields(*c) : nlohmann::json::object()).first->second;
  }

  // Rebuilds what the prefabs gave this component: a fresh one, with the remembered values loaded
  // over it. Each value brings its own scope, since the same path can mean different objects in
  // different files.
  nlohmann::json Base(Component& c, const ComponentOrigin& origin) {
    auto fresh = ComponentRegistry::CreateDetached(c.TypeName(), *_host);
    if (!fresh) return nlohmann::json::object();
    ImmediateContext ctx;
    for (const auto& v : origin.values) {
      ctx.scope = v.scope;
      OneFieldLoader one(v, ctx);
      fresh->VisitFields(one);
    }
    return Fields(*fresh);
  }

  static bool Enabled(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    // Components that are not behaviours count as enabled, so no "enabled" key is written for
    // them.
    return !b || b->enabled();
  }

  // The components the file wrote on `g` itself (not a prefab's, not code's).
  nlohmann::json OwnComponents(GameObject& g) {
    auto comps = nlohmann::json::array();
    for (auto& c : g.Components()) {
      const auto& origin = SceneFileAccess::Origin(*c);
      if (!origin || origin->member || c->TypeName().empty()) continue;
      nlohmann::json cj = {{"type", c->TypeName()}};
      if (!Enabled(*c)) cj["enabled"] = false;
      cj.update(Diff(Fields(*c), Fresh(c->TypeName())));
      comps.push_back(std::move(cj));
    }
    return comps;
  }

  void Written(GameObject& g) {
    nlohmann::json o = {{"name", g.Name()}};
    if (g.Parent()) o["parent"] = g.Parent()->Path();
    if (!g.ActiveSelf()) o["active"] = false;
    auto t = TransformDiff(g.transform(), {0, 0, 0}, 0, {1, 1, 1});
    if (!t.empty()) o["transform"] = std::move(t);
    auto comps = OwnComponents(g);
    if (!comps.empty()) o["components"] = std::move(comps);
    list.push_back(std::move(o));
  }

  void Instance(GameObject& g, const ObjectOrigin& origin) {
    nlohmann::json o = {{"prefab", origin.prefab}};
    if (g.Name() != origin.name) o["name"] = g.Name();
    if (g.Parent()) o["parent"] = g.Parent()->Path();
    // Written in both directions, since a prefab may itself be inactive and the scene may switch
    // it on.
    if (g.ActiveSelf() != origin.active) o["active"] = g.ActiveSelf();
    auto t = TransformDiff(g.transform(), origin.position, origin.rotation, origin.scale);
    if (!t.empty()) o["transform"] = std::move(t);
    nlohmann::json overrides = nlohmann::json::object();
    Overrides(g, g, "", overrides);
    if (!overrides.empty()) o["overrides"] = std::move(overrides);
    auto comps = OwnComponents(g);
    if (!comps.empty()) o["components"] = std::move(comps);
    list.push_back(std::move(o));
  }

  // What the instance's own objects say that their prefabs do not.
  void Overrides(GameObject& root, GameObject& m, const std::string& rel, nlohmann::json& out) {
    const auto& origin = SceneFileAccess::Origin(m);
    // Stops at objects hung here by the scene, by code or by another instance; Object deals with
    // those.
    if (!origin || origin->instance.Get() != &root) return;
    // The root's own placement already stands in the instance entry.
    if (!rel.empty()) {
      nlohmann::json placed = nlohmann::json::object();
      if (m.ActiveSelf() != origin->active) placed["active"] = m.ActiveSelf();
      auto t = TransformDiff(m.transform(), origin->position, origin->rotation, origin->scale);
      if (!t.empty()) placed["transform"] = std::move(t);
      if (!placed.empty()) out[rel] = std::move(placed);
    }
    std::set<std::string> typesSeen;
    for (auto& c : m.Components()) {
      const auto& co = SceneFileAccess::Origin(*c);
      const std::string& type = c->TypeName();
      // An override key reaches only the first component of a type, so later ones are passed over.
      if (type.empty() || !typesSeen.insert(type).second || !co || !co->member) continue;
      nlohmann::json d = Diff(Fields(*c), Base(*c, *co));
      if (Enabled(*c) != co->enabled) d["enabled"] = Enabled(*c);
      // On the root the key is "Hud"; on child "Body" it is "Body/Shadow".
      if (!d.empty()) out[rel.empty() ? type : rel + "/" + type] = std::move(d);
    }
    for (auto& ch : m.Children()) {
      // For root "World/Hero" (10 characters), "World/Hero/Body" is cut at 11, past the slash,
      // leaving "Body".
      std::string childRel = ch->Path().substr(root.Path().size() + 1);
      Overrides(root, *ch, childRel, out);
    }
  }
};

}  // namespace

nlohmann::json DumpScene(const Scene& scene) {
  Dumper d;
  for (auto& r : scene.Roots())
    if (!r->IsDestroying()) d.Object(*r);
  return nlohmann::json{{"objects", std::move(d.list)}};
}

}  // namespace engine::detail
