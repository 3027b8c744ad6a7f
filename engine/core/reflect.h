#pragma once
// Declared fields. Every component and configuration record lists its fields by name in
// reflect(FieldVisitor&); content loading, template copies (reference remapping) and the
// scenario runner's field reads all go through that one list. Write CP_FIELD(v, member) for a
// field named after its member; engine::field(v, "name", member) where content names it
// otherwise. (How a behaviour is registered: engine/core/types.h.)
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Component;
class Content;
class FieldVisitor;

// A reference to a scene object or to a component of some type.
class RefSlot {
  public:
    virtual ~RefSlot() = default;
    virtual bool isComponent() const = 0;
    virtual std::type_index type() const = 0;  // component type, or GameObject
    virtual GameObject* object() const = 0;    // target object (a component's owner)
    virtual Component* component() const = 0;  // null for object references
    // Point at `o` (object reference) or at o's first component of the slot's type.
    virtual bool assign(GameObject* o) = 0;
    // Point at `c` if it is of the slot's type.
    virtual bool assignComponent(Component* c) = 0;
};

// A shared reference to a loaded asset (a template, a clip, a sprite) by content path.
class AssetSlot {
  public:
    virtual ~AssetSlot() = default;
    virtual std::type_index type() const = 0;
    virtual const std::string& path() const = 0;
    // Load `path` through `content`; on failure `error` says why.
    virtual bool load(Content& content, std::string_view path, std::string& error) = 0;
};

class RecordSlot {
  public:
    virtual ~RecordSlot() = default;
    virtual void reflect(FieldVisitor& v) = 0;
};

class ListSlot {
  public:
    virtual ~ListSlot() = default;
    virtual std::size_t size() const = 0;
    virtual void resize(std::size_t n) = 0;
    virtual void element(FieldVisitor& v, std::size_t i) = 0;
};

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void visit(std::string_view name, bool& v) = 0;
    virtual void visit(std::string_view name, int& v) = 0;
    virtual void visit(std::string_view name, float& v) = 0;
    virtual void visit(std::string_view name, std::string& v) = 0;
    virtual void visit(std::string_view name, Vec2& v) = 0;
    virtual void visit(std::string_view name, Vec3& v) = 0;
    virtual void visit(std::string_view name, Vec4& v) = 0;
    virtual void visit(std::string_view name, RefSlot& v) = 0;
    virtual void visit(std::string_view name, AssetSlot& v) = 0;
    virtual void visit(std::string_view name, RecordSlot& v) = 0;
    virtual void visit(std::string_view name, ListSlot& v) = 0;
};

// A shared, immutable asset by content path. Empty when not set. Some kinds (templates) load on
// first use: the field holds the path, checked to name a file, and the first get() (or test
// for truth) parses it; copies share that one load.
template <class T>
class Asset {
  public:
    using Loader = std::function<std::shared_ptr<const void>()>;
    Asset() = default;
    Asset(std::shared_ptr<const T> p, std::string path) : ptr_(std::move(p)), path_(std::move(path)) {}
    static Asset onFirstUse(Loader load, std::string path) {
        Asset a;
        a.pending_ = std::make_shared<Pending>();
        a.pending_->load = std::move(load);
        a.path_ = std::move(path);
        return a;
    }
    const T* get() const { return shared().get(); }
    const T* operator->() const { return get(); }
    const T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    const std::string& path() const { return path_; }
    const std::shared_ptr<const T>& shared() const {
        if (pending_) {
            if (pending_->load) {
                pending_->ptr = std::static_pointer_cast<const T>(pending_->load());
                pending_->load = nullptr;  // loaded or failed: either way only once
            }
            ptr_ = pending_->ptr;
            pending_.reset();
        }
        return ptr_;
    }
    // Still waiting for its first use.
    bool pending() const { return pending_ && pending_->load; }
    friend bool operator==(const Asset& a, const Asset& b) { return a.shared() == b.shared(); }

  private:
    struct Pending {
        Loader load;
        std::shared_ptr<const T> ptr;
    };
    mutable std::shared_ptr<const T> ptr_;
    mutable std::shared_ptr<Pending> pending_;
    std::string path_;
};

// Loads any asset type through the content store (defined in content.cpp).
std::shared_ptr<const void> loadAsset(Content& content, std::type_index type, std::string_view path,
                                      std::string& error);
// For kinds that load on first use (and while content is not being checked): a loader of
// `path`, after checking that it names a file. Empty (with `error` clear) for other kinds;
// empty with `error` set when the path names nothing.
std::function<std::shared_ptr<const void>()> deferAsset(Content& content, std::type_index type,
                                                        std::string_view path, std::string& error);

namespace detail {

template <class T>
class RefSlotFor final : public RefSlot {
  public:
    explicit RefSlotFor(Ref<T>& r) : r_(r) {}
    bool isComponent() const override { return !std::is_same_v<T, GameObject>; }
    std::type_index type() const override { return typeid(T); }
    GameObject* object() const override;
    Component* component() const override;
    bool assign(GameObject* o) override;
    bool assignComponent(Component* c) override;

  private:
    Ref<T>& r_;
};

template <class T>
class AssetSlotFor final : public AssetSlot {
  public:
    explicit AssetSlotFor(Asset<T>& a) : a_(a) {}
    std::type_index type() const override { return typeid(T); }
    const std::string& path() const override { return a_.path(); }
    bool load(Content& content, std::string_view path, std::string& error) override {
        if (path.empty()) {
            a_ = {};
            return true;
        }
        if (auto later = deferAsset(content, typeid(T), path, error)) {
            a_ = Asset<T>::onFirstUse(std::move(later), std::string(path));
            return true;
        }
        if (!error.empty()) return false;
        auto p = loadAsset(content, typeid(T), path, error);
        if (!p) return false;
        a_ = Asset<T>(std::static_pointer_cast<const T>(p), std::string(path));
        return true;
    }

  private:
    Asset<T>& a_;
};

template <class R>
class RecordSlotFor final : public RecordSlot {
  public:
    explicit RecordSlotFor(R& r) : r_(r) {}
    void reflect(FieldVisitor& v) override { r_.reflect(v); }

  private:
    R& r_;
};

template <class E>
class ListSlotFor final : public ListSlot {
  public:
    explicit ListSlotFor(std::vector<E>& l) : l_(l) {}
    std::size_t size() const override { return l_.size(); }
    void resize(std::size_t n) override { l_.resize(n); }
    void element(FieldVisitor& v, std::size_t i) override;

  private:
    std::vector<E>& l_;
};

template <class T>
concept Record = requires(T t, FieldVisitor& v) { t.reflect(v); };

}  // namespace detail

// field(v, "name", member): declare one field. Supports bool, int, float, std::string, Vec2/3/4,
// enums (as int), Ref<T>, Asset<T>, records with reflect(), and std::vector of any of these.
inline void field(FieldVisitor& v, std::string_view n, bool& x) {
    v.visit(n, x);
}
inline void field(FieldVisitor& v, std::string_view n, int& x) {
    v.visit(n, x);
}
inline void field(FieldVisitor& v, std::string_view n, float& x) {
    v.visit(n, x);
}
inline void field(FieldVisitor& v, std::string_view n, std::string& x) {
    v.visit(n, x);
}
inline void field(FieldVisitor& v, std::string_view n, Vec2& x) {
    v.visit(n, x);
}
inline void field(FieldVisitor& v, std::string_view n, Vec3& x) {
    v.visit(n, x);
}
inline void field(FieldVisitor& v, std::string_view n, Vec4& x) {
    v.visit(n, x);
}
template <class E>
    requires std::is_enum_v<E>
void field(FieldVisitor& v, std::string_view n, E& x) {
    int i = static_cast<int>(x);
    v.visit(n, i);
    x = static_cast<E>(i);
}
template <class T>
void field(FieldVisitor& v, std::string_view n, Ref<T>& x) {
    detail::RefSlotFor<T> slot(x);
    v.visit(n, slot);
}
template <class T>
void field(FieldVisitor& v, std::string_view n, Asset<T>& x) {
    detail::AssetSlotFor<T> slot(x);
    v.visit(n, slot);
}
template <detail::Record R>
void field(FieldVisitor& v, std::string_view n, R& x) {
    detail::RecordSlotFor<R> slot(x);
    v.visit(n, slot);
}
template <class E>
void field(FieldVisitor& v, std::string_view n, std::vector<E>& x) {
    detail::ListSlotFor<E> slot(x);
    v.visit(n, slot);
}

// The content name of a member: its identifier without a trailing underscore ("far_": "far").
constexpr std::string_view fieldName(std::string_view member) {
    if (!member.empty() && member.back() == '_') member.remove_suffix(1);
    return member;
}

template <class E>
void detail::ListSlotFor<E>::element(FieldVisitor& v, std::size_t i) {
    field(v, std::string_view{}, l_[i]);
}

}  // namespace engine

// Declares one field named after its member: CP_FIELD(v, onClick) is CP_FIELD(v, onClick).
#define CP_FIELD(v, member) ::engine::field(v, ::engine::fieldName(#member), member)
