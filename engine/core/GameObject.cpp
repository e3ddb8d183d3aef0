/*
 * Places objects in a tree, wakes and puts them to sleep as the tree changes, finds them by path,
 * and creates components by registered name. Ownership runs downward: a scene owns its roots, and
 * an object owns its children and components. World positions, rotations and scales are worked out
 * from the parent chain on request and not stored. Changes of active state, parent or enabled flag
 * lead to Awake, OnEnable and OnDisable, which run through Runtime::Guarded. These calls may
 * change the tree, so the flags are set before each call and the state is checked again after it.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <typeindex>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

// ---- Transform ----------------------------------------------------------------------------

namespace {
// Positive degrees turn x toward y: (1, 0) turned by 90 gives (0, 1).
Vector2 Rotate(Vector2 v, float degrees) {
  float r = degrees * math::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// Null for a root, and for a transform that no object owns; the methods below then treat local
// values as world values.
Transform* Transform::Parent() const {
  GameObject* p = _owner ? _owner->Parent() : nullptr;
  return p ? &p->transform() : nullptr;
}

Vector3 Transform::Position() const {
  Transform* p = Parent();
  return p ? p->TransformPoint(localPosition) : localPosition;
}

// The parent's transform is undone first, so that Position() gives back `world` unless a scale in
// the chain is near zero.
void Transform::SetPosition(Vector3 world) {
  Transform* p = Parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

float Transform::Rotation() const {
  Transform* p = Parent();
  return p ? p->Rotation() + localRotation : localRotation;
}

// Angles add up along the chain and are not wrapped: under a parent at 30, a world rotation of 90
// is stored as 60.
void Transform::SetRotation(float worldDegrees) {
  Transform* p = Parent();
  localRotation = p ? worldDegrees - p->Rotation() : worldDegrees;
}

// Scales combine without regard to rotation, so a turned child of an unevenly scaled parent is not
// skewed.
Vector3 Transform::LossyScale() const {
  Transform* p = Parent();
  return p ? Vector3::Scale(p->LossyScale(), localScale) : localScale;
}

// Scale, then rotate, then move. With scale 2, rotation 90 and position (5, 0), local (1, 0)
// becomes (2, 0), then (0, 2), then (5, 2). z is only scaled and moved.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 s = LossyScale();
  Vector2 v = Rotate({local.x * s.x, local.y * s.y}, Rotation());
  Vector3 o = Position();
  return {o.x + v.x, o.y + v.y, o.z + local.z * s.z};
}

// TransformPoint's steps undone in reverse order: (5, 2) in the same example becomes (0, 2), then
// (2, 0), then (1, 0).
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 o = Position();
  Vector3 s = LossyScale();
  Vector2 v = Rotate({world.x - o.x, world.y - o.y}, -Rotation());
  // An axis scaled to nearly zero has no inverse; it answers 0 instead of infinity or NaN.
  auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
  return {div(v.x, s.x), div(v.y, s.y), div(world.z - o.z, s.z)};
}

// ---- GameObject ---------------------------------------------------------------------------

GameObject::GameObject(std::string name) : _name(std::move(name)) { _transform._owner = this; }

GameObject::~GameObject() {
  // Children and components go first, while this object still reads as alive to them.
  _children.clear();
  _components.clear();
}

// The parent or scene list takes ownership; the returned pointer only borrows. A child joins its
// parent's scene, while an object without a parent becomes a root of the active scene.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* g = owned.get();
  if (parent) {
    g->_parent = parent;
    g->_scene = parent->_scene;
    parent->_children.push_back(std::move(owned));
  } else {
    Scene& s = SceneManager::ActiveScene();
    g->_scene = &s;
    s._roots.push_back(std::move(owned));
  }
  return g;
}

void GameObject::Destroy(GameObject* object) {
  if (!object || object->_destroying) return;
  // Marked at once, so a second call queues nothing and path lookups skip the object from here on.
  object->_destroying = true;
  Runtime::QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
  if (!component || component->_destroyed) return;
  Runtime::QueueDestroy(component);
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* g = this; g; g = g->_parent)
    if (!g->_activeSelf) return false;
  return true;
}

// The object's own flag is stored even under an inactive parent, but components hear of it only if
// the state in the hierarchy changes.
void GameObject::SetActive(bool active) {
  if (active == _activeSelf) return;
  bool was = ActiveInHierarchy();
  _activeSelf = active;
  bool now = ActiveInHierarchy();
  if (was == now) return;
  if (now) Activate();
  else Deactivate();
}

void GameObject::Activate() {
  // While loading nothing wakes; _awoken stays false, so a later Activate still calls Awake.
  if (Runtime::Loading()) return;
  // Index loops: an Awake may add components or children.
  for (size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    if (c->_destroyed) continue;
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!c->_awoken) {
      // Set before the call, so an Awake that leads back into Activate does not run twice.
      c->_awoken = true;
      if (b) Runtime::Guarded(b, "Awake", [b] { b->Awake(); });
    }
    // Awake may have switched the object off; going on would enable components of an inactive
    // object.
    if (!ActiveInHierarchy()) return;
    if (b && b->_enabled && !b->_enableCalled) {
      b->_enableCalled = true;
      Runtime::Guarded(b, "OnEnable", [b] { b->OnEnable(); });
    }
    if (!ActiveInHierarchy()) return;
  }
  // A child's Awake may move it, or a sibling, out from under us: walk the children as they
  // were, so no sibling is skipped. Children made meanwhile have already woken as they came.
  for (auto& kid : ChildrenNow()) {
    if (!ActiveInHierarchy()) return;
    GameObject* ch = kid.Get();
    // The copied list may be out of date: the child may be gone, moved to another parent or
    // switched off by now.
    if (ch && ch->_parent == this && ch->_activeSelf) ch->Activate();
  }
}

void GameObject::Deactivate() {
  for (size_t i = 0; i < _components.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(_components[i].get());
    // Only behaviours whose OnEnable was called get OnDisable, which keeps the two in pairs.
    if (b && b->_enableCalled) {
      b->_enableCalled = false;
      // Tasks stop before OnDisable, so a task started inside OnDisable is not stopped by this
      // call.
      Runtime::StopTasksOf(b);
      Runtime::Guarded(b, "OnDisable", [b] { b->OnDisable(); });
    }
  }
  for (auto& kid : ChildrenNow()) {
    GameObject* ch = kid.Get();
    if (ch && ch->_parent == this && ch->_activeSelf) ch->Deactivate();
  }
}

// Holds a Ref for each child instead of a raw pointer, because callers run component code between
// one child and the next.
std::vector<Ref<GameObject>> GameObject::ChildrenNow() const {
  std::vector<Ref<GameObject>> kids;
  kids.reserve(_children.size());
  for (auto& ch : _children) kids.emplace_back(ch.get());
  return kids;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Must be set before Awake, which may ask for gameObject(). `raw` stays valid after the move,
  // since only ownership changes hands.
  raw->_gameObject = this;
  _components.push_back(std::move(c));
  auto* b = dynamic_cast<Behaviour*>(raw);
  if (b) Runtime::RegisterBehaviour(b);
  if (!b) {
    raw->_awoken = true;
    return;
  }
  if (Runtime::Loading() || !ActiveInHierarchy()) return;
  b->_awoken = true;
  Runtime::Guarded(b, "Awake", [b] { b->Awake(); });
  // Everything is tested again because Awake may have disabled or destroyed the behaviour,
  // switched the object off, or already led to OnEnable.
  if (b->_enabled && !b->_enableCalled && ActiveInHierarchy() && !b->_destroyed) {
    b->_enableCalled = true;
    Runtime::Guarded(b, "OnEnable", [b] { b->OnEnable(); });
  }
}

Component* GameObject::AddComponentByName(const std::string& typeName) {
  return ComponentRegistry::Create(typeName, *this);
}

namespace {
// The setter is passed in because this free function cannot reach the private _scene; a lambda
// written inside a member function can.
void SetSceneRecursive(GameObject& g, Scene* s, void (*setter)(GameObject&, Scene*)) {
  setter(g, s);
  for (auto& ch : g.Children()) SetSceneRecursive(*ch, s, setter);
}
}  // namespace

// Leaves _parent and _scene as they were, so the caller must put the object in a new list and
// update both. Null if the owner's list does not hold it.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  auto& list = _parent ? _parent->_children : _scene->_roots;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      list.erase(it);
      return owned;
    }
  }
  return nullptr;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
  if (parent == _parent) return;
  for (GameObject* p = parent; p; p = p->_parent)
    if (p == this) return;  // would make a cycle
  // World values and active state are read before the move, while the old parent chain still
  // stands.
  Vector3 worldPos = _transform.Position();
  float worldRot = _transform.Rotation();
  bool was = ActiveInHierarchy();
  // Has to come before _parent changes, because _parent decides which list is searched.
  std::unique_ptr<GameObject> owned = DetachFromOwner();
  if (!owned) return;
  Scene* scene = parent ? parent->_scene : _scene;
  _parent = parent;
  if (parent) parent->_children.push_back(std::move(owned));
  else scene->_roots.push_back(std::move(owned));
  SetSceneRecursive(*this, scene, [](GameObject& g, Scene* s) { g._scene = s; });
  // Position and rotation are kept, but localScale is not adjusted, so the world scale may change
  // with the parent.
  if (keepWorldPosition) {
    _transform.SetPosition(worldPos);
    _transform.SetRotation(worldRot);
  }
  bool now = ActiveInHierarchy();
  if (was != now) {
    if (now) Activate();
    else Deactivate();
  }
}

int GameObject::SiblingIndex() const {
  const auto& list = _parent ? _parent->_children : _scene->_roots;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = _parent ? _parent->_children : _scene->_roots;
  int cur = SiblingIndex();
  if (cur < 0) return;
  // The index is the final place, counted after removal: moving A to 2 in [A, B, C] leaves [B, C],
  // then gives [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == cur) return;
  auto owned = std::move(list[static_cast<size_t>(cur)]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(owned));
}

namespace {
// "Name" or "Name#N" (the N-th sibling of that name, from 1).
std::pair<std::string_view, int> SplitSegment(std::string_view seg) {
  // "Door#2" gives {"Door", 2}. "Door#", "Door#0" and "Door#x" are taken whole as names, with
  // number 1.
  auto hash = seg.rfind('#');
  if (hash != std::string_view::npos && hash + 1 < seg.size()) {
    int n = 0;
    bool digits = true;
    for (char c : seg.substr(hash + 1)) {
      if (c < '0' || c > '9') { digits = false; break; }
      n = n * 10 + (c - '0');
    }
    if (digits && n >= 1) return {seg.substr(0, hash), n};
  }
  return {seg, 1};
}

GameObject* MatchIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view seg,
                    bool includeInactive) {
  auto [name, nth] = SplitSegment(seg);
  int seen = 0;
  for (auto& g : list) {
    if (g->IsDestroying() || g->Name() != name) continue;
    // Inactive siblings count toward N, so switching one off does not renumber the others. If the
    // N-th is itself inactive and not wanted, the answer is null, not the next match.
    if (++seen == nth) return (includeInactive || g->ActiveSelf()) ? g.get() : nullptr;
  }
  return nullptr;
}
}  // namespace

// Inactive children are found too. An empty path answers this object itself.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    cur = MatchIn(cur->_children, seg, true);
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
  std::string seg = _name;
  const auto& list = _parent ? _parent->_children : _scene->_roots;
  int nth = 0;
  for (auto& g : list) {
    if (g->_name == _name) ++nth;
    if (g.get() == this) break;
  }
  // The first of a name gets no number, as SplitSegment assumes 1: the second "Door" under "House"
  // is "House/Door#2".
  if (nth > 1) seg += "#" + std::to_string(nth);
  return _parent ? _parent->Path() + "/" + seg : seg;
}

GameObject* FindByPathImpl(std::string_view path, bool includeInactive);

GameObject* GameObject::Find(std::string_view nameOrPath) {
  // Only text with a "/" is read as a path; otherwise the whole text must equal the name, so "#N"
  // has no special meaning.
  if (nameOrPath.find('/') != std::string_view::npos) return FindByPathImpl(nameOrPath, false);
  GameObject* found = nullptr;
  SceneManager::ForEachObject(
      [&](GameObject& g) {
        if (!found && g.Name() == nameOrPath) found = &g;
      },
      false);
  return found;
}

// Resolves "Root/Child/Leaf" from the roots of the active scene, then of the survivors.
GameObject* FindByPathImpl(std::string_view path, bool includeInactive) {
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // If the root matches but the rest of the path fails, the next scene is still tried.
  for (Scene* s : {&SceneManager::ActiveScene(), &SceneManager::SurvivorScene()}) {
    GameObject* root = MatchIn(s->Roots(), first, includeInactive);
    if (!root) continue;
    GameObject* cur = root;
    std::string_view p = rest;
    while (!p.empty() && cur) {
      auto sl = p.find('/');
      std::string_view seg = p.substr(0, sl);
      p = sl == std::string_view::npos ? std::string_view{} : p.substr(sl + 1);
      cur = MatchIn(cur->Children(), seg, includeInactive);
      if (cur && !includeInactive && !cur->ActiveSelf()) cur = nullptr;
    }
    if (cur) return cur;
  }
  return nullptr;
}

// ---- Components ---------------------------------------------------------------------------

int detail::NextComponentQuerySlot() {
  // Numbers simply count up; ComponentCast remembers answers for slots 0 to 127 and uses plain
  // dynamic_cast beyond them.
  static std::atomic<int> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

namespace {
struct Registration {
  std::type_index type;
  ComponentRegistry::Factory factory;
  ComponentRegistry::DetachedFactory detached;
};
struct Registry {
  std::map<std::string, Registration> byName;
  std::map<std::type_index, std::string> byType;
};
Registry& Reg() {
  // Built on first use, so registering works even during static initialisation, whatever the order
  // of the source files.
  static Registry r;
  return r;
}
}  // namespace

void ComponentRegistry::Register(const std::string& name, std::type_index type, Factory factory,
                                 DetachedFactory detached) {
  auto& r = Reg();
  // A name registered again replaces the earlier entry. operator[] would not compile here, as
  // std::type_index has no default constructor.
  r.byName.insert_or_assign(name, Registration{type, factory, detached});
  r.byType.insert_or_assign(type, name);
}

Component* ComponentRegistry::Create(const std::string& name, GameObject& on) {
  auto& r = Reg();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second.factory(on);
}

std::unique_ptr<Component> ComponentRegistry::CreateDetached(const std::string& name, GameObject& host) {
  auto& r = Reg();
  auto it = r.byName.find(name);
  if (it == r.byName.end()) return nullptr;
  auto c = it->second.detached();
  // The host is only pointed at so that gameObject() works; the component is not added to its list
  // here, and the caller owns it.
  c->_gameObject = &host;
  c->_awoken = true;  // it never wakes; nothing should wake it later either
  return c;
}

bool ComponentRegistry::Has(const std::string& name) { return Reg().byName.count(name) != 0; }

const std::string& ComponentRegistry::NameOf(const Component& c) {
  static const std::string none;
  auto& r = Reg();
  // typeid gives the object's exact class, so an unregistered subclass of a registered type
  // answers "".
  auto it = r.byType.find(std::type_index(typeid(c)));
  return it == r.byType.end() ? none : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Reg().byName) out.push_back(k);
  return out;
}

const std::string& Component::TypeName() const { return ComponentRegistry::NameOf(*this); }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled == _enabled) return;
  _enabled = enabled;
  // The new flag is already stored, so a behaviour that is asleep or inactive takes it up at the
  // next Activate.
  if (!_awoken || _destroyed || !gameObject().ActiveInHierarchy()) return;
  if (enabled && !_enableCalled) {
    _enableCalled = true;
    Runtime::Guarded(this, "OnEnable", [this] { OnEnable(); });
  } else if (!enabled && _enableCalled) {
    _enableCalled = false;
    Runtime::StopTasksOf(this);
    Runtime::Guarded(this, "OnDisable", [this] { OnDisable(); });
  }
}

bool Behaviour::IsActiveAndEnabled() const {
  return _enabled && !_destroyed && gameObject().ActiveInHierarchy();
}

TaskHandle Behaviour::StartTask(Task task) { return Runtime::StartTask(this, std::move(task)); }

void Behaviour::StopTask(TaskHandle& handle) {
  Runtime::StopTask(handle.id);
  // Id 0 means no task, so IsRunning answers false without asking Runtime.
  handle.id = 0;
}

void Behaviour::StopAllTasks() { Runtime::StopTasksOf(this); }

bool TaskHandle::IsRunning() const { return id != 0 && Runtime::TaskRunning(id); }

}  // namespace engine
