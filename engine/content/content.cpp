/*
 * Turns JSON files under the content folder into shared templates, scenes and filled records, and
 * reports each problem with its place in the file. Content::load is the common path for assets: it
 * looks in the cache, guards against cycles and deep nesting, resolves the path and runs the
 * loader for the type. The template loader uses TemplateBuilder, which creates objects and reads
 * plain field values first, then wires references once the whole tree exists. Templates inside
 * templates go back through Content::load, so they share its cache and limits. Scenes are built
 * the same way, one builder for each root object.
 */
#include "engine/content/content.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/json_fields.h"
#include "engine/content/template.h"
#include "engine/core/object.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

std::shared_ptr<const void> loadAsset(Content& content, std::type_index type, std::string_view path,
                                      std::string& error) {
    return content.load(type, path, error);
}

// An empty function comes back in two situations: with `error` untouched when the asset is to be
// loaded right away, and with `error` set when the path does not resolve. Resolving here reports a
// wrong path early, even though the file's contents are read later.
std::function<std::shared_ptr<const void>()> deferAsset(Content& content, std::type_index type,
                                                        std::string_view path, std::string& error) {
    // A content check loads everything at once, so that every problem is found.
    if (content.checking() || !content.loadsOnFirstUse(type)) return {};
    if (!content.resolve(path, error)) return {};
    // The path is copied because the view may not outlive this call, while the store is held by
    // reference. By the time this runs nobody is waiting for an error text, so a failure goes to
    // the log and the caller gets null.
    return [&content, type, rel = std::string(path)]() -> std::shared_ptr<const void> {
        std::string why;
        auto asset = content.load(type, rel, why);
        if (!asset) content.log().error(why);
        return asset;
    };
}

namespace {

// Limits that keep a hostile or broken file from exhausting the stack or the memory; the
// shipped content stays far below them (17 levels of JSON, 7 of objects, under 100 objects
// a template).
constexpr std::size_t kMaxJsonDepth = 128;
constexpr std::size_t kMaxObjectDepth = 64;      // levels of objects in one expanded tree
// Compared with the number of loads in progress, whatever their type: 32 files may be open inside
// one another and the 33rd is refused.
constexpr std::size_t kMaxTemplateNesting = 32;  // templates inside templates
constexpr std::size_t kMaxObjects = 65536;       // objects one template or scene expands to
constexpr std::uintmax_t kMaxJsonBytes = 64u << 20;

// The deepest nesting of lists and objects in a JSON text, counted up to `limit` + 1.
std::size_t jsonDepth(const std::string& text, std::size_t limit) {
    // Works on the raw text, so the depth is known before a document is built from it. Brackets
    // inside strings do not count: {"a": "[["} has depth 1.
    std::size_t depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
            // One level past the limit is enough for the caller to refuse the file, so the rest
            // need not be scanned.
            if (deepest > limit) break;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // The depth is unsigned, so a stray closing bracket must not take it below zero. Such
            // text gets through here and is refused by the parser.
            --depth;
        }
    }
    return deepest;
}

// Checks run from cheap to costly: size before reading, depth before parsing. On failure `error`
// starts with the content path and `out` must not be used.
bool readJsonFile(const fs::path& file, const std::string& rel, json& out, std::string& error) {
    std::error_code ec;
    // On failure file_size returns the largest possible value and sets `ec`. Testing `ec` too lets
    // a file without a readable size go on to the open below, which gives the fitting message.
    if (fs::file_size(file, ec) > kMaxJsonBytes && !ec) {
        error = rel + ": larger than " + std::to_string(kMaxJsonBytes >> 20) + " MB";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = rel + ": cannot be read";
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    if (jsonDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        error = rel + ": nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
        return false;
    }
    try {
        out = json::parse(text);
    } catch (const json::exception& e) {
        // Syntax errors name the line and column; a number out of range names the number.
        error = rel + ": " + e.what();
        return false;
    }
    return true;
}

// A component whose references still have to be read. Both pointers are borrowed: the component
// belongs to an object the builder holds, and `fields` points into the parsed document, which must
// therefore stay alive and unchanged until resolveReferences() has run.
struct PendingRefs {
    Component* component;
    const json* fields;
    std::string where;
};

// Builds prototype objects of one template from its JSON.
class TemplateBuilder {
  public:
    // `count`: objects made so far for the template or scene being built (shared by the
    // roots of a scene).
    TemplateBuilder(Content& content, std::string rel, std::vector<std::string>& errors, std::size_t& count)
        : content_(content), rel_(std::move(rel)), errors_(errors), count_(&count) {}

    // `depth`: the level of this object in the expanded tree, 1 for the root.
    std::shared_ptr<GameObject> build(const json& node, const std::string& where, GameObject* parent,
                                      const std::string& defaultName, std::size_t depth = 1) {
        // Null is returned when no object could be made for this node. Other mistakes are added to
        // the error list and building goes on, so one load can report many of them; the caller
        // then refuses the result because the list is not empty.
        if (!node.is_object()) {
            errors_.push_back(where + ": expected an object");
            return nullptr;
        }
        // The root is level 1, so level 64 is still built and level 65 is refused before it can
        // recurse further.
        if (depth > kMaxObjectDepth) {
            errors_.push_back(where + ": objects nested more than " + std::to_string(kMaxObjectDepth) +
                              " levels deep");
            return nullptr;
        }
        static const char* kKeys[] = {"name",  "tag",        "active",   "static",   "position", "rotation",
                                      "scale", "components", "children", "template", "overrides"};
        // Keys starting with "//" are accepted as notes in the file. Other unknown keys are
        // errors, so a misspelt field does not pass unnoticed.
        for (auto& [k, _] : node.items())
            if (k.rfind("//", 0) != 0 && std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* s) {
                                             return k == s;
                                         }) == std::end(kKeys))
                errors_.push_back(where + ": unknown key \"" + k + "\"");

        std::shared_ptr<GameObject> obj;
        if (node.contains("template")) {
            // The copy's root takes the place of this node's object, so it sits at the same depth.
            // The keys read below then change that root, and those left out keep what the template
            // gave it, its name included; `defaultName` plays no part.
            obj = instanceOf(node["template"], where + ".template", depth);
            if (!obj) return nullptr;
        } else {
            if (!room(1, where)) return nullptr;
            obj = std::make_shared<GameObject>(defaultName);
            objects_.push_back(obj);
        }
        if (parent) obj->setParent(parent, false);
        // Runs before the children are built, so the outermost object becomes the root and nested
        // calls leave it alone.
        if (!root_) root_ = obj.get();

        // These three readers share one rule: a missing key changes nothing, a value of the wrong
        // kind is listed as an error, and `apply` runs just for a valid one.
        auto text = [&](const char* key, auto apply) {
            if (!node.contains(key)) return;
            if (!node[key].is_string())
                errors_.push_back(where + "." + key + ": expected a text");
            else
                apply(node[key].get<std::string>());
        };
        auto flag = [&](const char* key, auto apply) {
            if (!node.contains(key)) return;
            if (!node[key].is_boolean())
                errors_.push_back(where + "." + key + ": expected true or false");
            else
                apply(node[key].get<bool>());
        };
        auto vec3 = [&](const char* key, auto apply) {
            if (!node.contains(key)) return;
            const json& v = node[key];
            // The size is tested before the elements, because indexing a const JSON list past its
            // end is undefined behaviour.
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
                !v[2].is_number()) {
                errors_.push_back(where + "." + key + ": expected a list of 3 numbers");
                return;
            }
            apply(Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()));
        };
        text("name", [&](std::string s) { obj->setName(std::move(s)); });
        text("tag", [&](std::string s) { obj->setTag(std::move(s)); });
        flag("active", [&](bool b) { obj->setActive(b); });
        flag("static", [&](bool b) { obj->setStatic(b); });
        vec3("position", [&](Vec3 v) { obj->transform().setLocalPosition(v); });
        vec3("rotation", [&](Vec3 v) { obj->transform().setLocalEulerAngles(v); });
        vec3("scale", [&](Vec3 v) { obj->transform().setLocalScale(v); });

        if (node.contains("components")) {
            const json& comps = node["components"];
            if (!comps.is_array()) {
                errors_.push_back(where + ".components: expected a list");
            } else {
                for (std::size_t i = 0; i < comps.size(); ++i)
                    addComponent(*obj, comps[i], where + ".components[" + std::to_string(i) + "]");
            }
        }
        if (node.contains("children")) {
            const json& kids = node["children"];
            if (!kids.is_array()) {
                errors_.push_back(where + ".children: expected a list");
            } else {
                // Once the object limit is hit no further sibling can be built, so the loop ends
                // instead of walking the rest of a possibly huge list.
                for (std::size_t i = 0; i < kids.size() && !full_; ++i)
                    build(kids[i], where + ".children[" + std::to_string(i) + "]", obj.get(), "GameObject",
                          depth + 1);
            }
        }
        // Comes last, when the copy has its template's values and this node's own components and
        // children, so an override has the final word on a field's value.
        if (node.contains("overrides")) {
            if (!node.contains("template"))
                errors_.push_back(where + ".overrides: only a copy of a template has fields to override");
            else
                applyOverrides(*obj, node["overrides"], where + ".overrides");
        }
        return obj;
    }

    // Second pass over the same JSON fields, now with a way to turn paths into objects. It must
    // wait until the whole tree is built, since a reference may name an object that comes later in
    // the file.
    void resolveReferences() {
        // Holds pointers into `pending_`, which stay valid because nothing is added to that list
        // any more.
        std::vector<const PendingRefs*> resolved;
        for (auto& p : pending_) {
            // A component counts as resolved when its reading added no error; comparing list sizes
            // shows this without a result from reflect().
            const std::size_t before = errors_.size();
            JsonFieldReader reader(
                *p.fields, false, JsonFieldReader::Pass::References, content_,
                [this](std::string_view path) { return resolvePath(path); }, p.where, errors_);
            p.component->reflect(reader);
            if (errors_.size() == before) resolved.push_back(&p);
        }
        if (!content_.checking()) return;
        // Once every reference is in place, what a component checks of itself (a control, its
        // bindings); one whose references failed has been refused already.
        for (const PendingRefs* p : resolved) {
            // The registry entry is found by the component's dynamic type, since `component` is a
            // pointer to the base class.
            const TypeRegistry::Entry* e = content_.types().byType(typeid(*p->component));
            if (e && e->check) e->check(*p->component, ContentCheck{content_.types(), p->where, errors_});
        }
    }

    bool full() const { return full_; }

    // Root A with children B and D, where B has a child C, gives A, B, C, D. The list shares
    // ownership, so the objects outlive the builder. It is empty if no root was made.
    std::vector<std::shared_ptr<GameObject>> takeObjects() {
        // Root first, depth-first, as instantiation expects.
        std::vector<std::shared_ptr<GameObject>> ordered;
        if (!root_) return ordered;
        std::vector<GameObject*> flat;
        std::function<void(GameObject*)> walk = [&](GameObject* o) {
            flat.push_back(o);
            for (auto* c : o->children()) walk(c);
        };
        walk(root_);
        for (auto* o : flat) ordered.push_back(o->sharedSelf());
        return ordered;
    }

  private:
    GameObject* resolvePath(std::string_view path) {
        // Paths start at the root of the template being built, whichever component holds the
        // reference. A leading slash is optional: "/Panel/Title" and "Panel/Title" name the same
        // object.
        if (path == "." || path == "/") return root_;
        if (!path.empty() && path.front() == '/') path.remove_prefix(1);
        return root_ ? root_->findChild(path) : nullptr;
    }

    // Whether `more` objects still fit; says so once when they do not.
    bool room(std::size_t more, const std::string& where) {
        // After the first refusal later calls fail silently, because the error is already listed.
        if (full_) return false;
        // Counts before the objects are made. With 65530 so far, a template of 6 just fits, while
        // one of 7 is refused as a whole and leaves the count as it was.
        if (*count_ + more <= kMaxObjects) {
            *count_ += more;
            return true;
        }
        full_ = true;
        errors_.push_back(where + ": expands to more than " + std::to_string(kMaxObjects) + " objects");
        return false;
    }

    // Gets the shared template through the store, so a file used many times is parsed once and a
    // template that contains itself is refused there. The prototype is left alone; what the caller
    // changes is a copy.
    std::shared_ptr<GameObject> instanceOf(const json& ref, const std::string& where, std::size_t depth) {
        if (!ref.is_string()) {
            errors_.push_back(where + ": expected a content path");
            return nullptr;
        }
        std::string error;
        auto t = content_.loadTemplate(ref.get<std::string>(), error);
        if (!t) {
            errors_.push_back(where + ": " + error);
            return nullptr;
        }
        // The copy's root takes the level of the node it replaces, hence the minus one. At depth
        // 60 a template of 5 levels reaches 64 and fits; at depth 61 it would reach 65.
        if (depth - 1 + t->depth() > kMaxObjectDepth) {
            errors_.push_back(where + ": objects nested more than " + std::to_string(kMaxObjectDepth) +
                              " levels deep");
            return nullptr;
        }
        // Room is claimed for the whole template before anything is copied, so a refusal costs no
        // memory.
        if (!room(t->objectCount(), where)) return nullptr;
        auto copies = GameObject::copyTree(t->root(), content_.types(), content_.log());
        // The builder has to own the copies until takeObjects(); the caller gets a plain pointer
        // to the copy's root, which must come first in the list.
        for (auto& c : copies) objects_.push_back(c);
        return copies.front();
    }

    // {"object": "path/in/the/copy", "type": NAME, "fields": {...}}: sets fields of the first
    // component of that type on an object of a template's copy (the copy's root without
    // "object"). The fields are read as this template's own, so a reference may name any object
    // of it: a copy is wired to the screen that holds it without its file knowing that screen.
    void applyOverrides(GameObject& copy, const json& list, const std::string& where) {
        if (!list.is_array()) {
            errors_.push_back(where + ": expected a list");
            return;
        }
        // A faulty entry is listed and skipped, and the remaining entries are still applied.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& entry = list[i];
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string() ||
                !entry.contains("fields") || !entry["fields"].is_object()) {
                errors_.push_back(at + R"(: expected {"object": PATH, "type": NAME, "fields": {...}})");
                continue;
            }
            for (auto& [k, _] : entry.items())
                if (k != "object" && k != "type" && k != "fields" && k.rfind("//", 0) != 0)
                    errors_.push_back(at + ": unknown key \"" + k + "\"");
            // Without "object" the override goes to the copy's root; a path is searched from that
            // root, not from the root of the template being built.
            GameObject* target = &copy;
            if (entry.contains("object")) {
                if (!entry["object"].is_string()) {
                    errors_.push_back(at + ".object: expected a path");
                    continue;
                }
                const std::string path = entry["object"].get<std::string>();
                target = path == "." ? &copy : copy.findChild(path);
                if (!target) {
                    errors_.push_back(at + ".object: the copy has no \"" + path + "\"");
                    continue;
                }
            }
            const std::string type = entry["type"].get<std::string>();
            Component* c = componentOf(*target, type);
            if (!c) {
                errors_.push_back(at + ": \"" + target->name() + "\" has no " + type);
                continue;
            }
            const std::string place = at + " (" + type + ")";
            const json& fields = entry["fields"];
            // This pass has no path resolver: plain values are set now, on top of those the
            // template gave. References wait in `pending_` and are then searched from the outer
            // template's root.
            JsonFieldReader reader(fields, false, JsonFieldReader::Pass::Values, content_, nullptr, place,
                                   errors_);
            c->reflect(reader);
            reader.reportUnknown();
            pending_.push_back({c, &fields, place});
        }
    }

    // Needs an exact match of the dynamic type, so a component of a derived type is not taken for
    // its base. Null means either an unknown type name or an object without such a component; the
    // caller reports both the same way.
    Component* componentOf(GameObject& obj, const std::string& type) const {
        const TypeRegistry::Entry* e = content_.types().byName(type);
        if (!e) return nullptr;
        for (const auto& c : obj.components()) {
            const Component& comp = *c;
            if (std::type_index(typeid(comp)) == e->type) return c.get();
        }
        return nullptr;
    }

    // An entry without a known type adds nothing. With a known type the component is added even if
    // its other keys are wrong, so overrides that look for it do not raise misleading errors of
    // their own.
    void addComponent(GameObject& obj, const json& entry, const std::string& where) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            errors_.push_back(where + ": expected {\"type\": NAME, \"fields\": {...}}");
            return;
        }
        const std::string type = entry["type"].get<std::string>();
        const TypeRegistry::Entry* e = content_.types().byName(type);
        if (!e) {
            errors_.push_back(where + ": unknown component type \"" + type + "\"");
            return;
        }
        for (auto& [k, _] : entry.items())
            if (k != "type" && k != "fields" && k != "enabled" && k.rfind("//", 0) != 0)
                errors_.push_back(where + ": unknown key \"" + k + "\"");
        auto c = e->make();
        if (entry.contains("enabled")) {
            if (entry["enabled"].is_boolean())
                c->setEnabled(entry["enabled"].get<bool>());
            else
                errors_.push_back(where + ".enabled: expected true or false");
        }
        const std::string at = where + " (" + type + ")";
        if (entry.contains("fields")) {
            const json& fields = entry["fields"];
            if (!fields.is_object()) {
                errors_.push_back(at + ".fields: expected an object");
            } else {
                // Reads plain values and lists field names the component does not know. Unknown
                // names are reported in this pass alone, so they do not show up twice when the
                // references are read.
                JsonFieldReader reader(fields, false, JsonFieldReader::Pass::Values, content_, nullptr, at,
                                       errors_);
                c->reflect(reader);
                reader.reportUnknown();
                pending_.push_back({c.get(), &fields, at});
            }
        }
        // Hands the component to its object, which keeps it alive for the raw pointer just queued
        // in `pending_`.
        obj.addComponent(c);
    }

    Content& content_;
    std::string rel_;
    // Belongs to the caller and is shared by the builders of a scene, so problems from several
    // roots end up in one list.
    std::vector<std::string>& errors_;
    std::vector<std::shared_ptr<GameObject>> objects_;  // keeps prototypes alive while building
    // The first object built; reference paths and takeObjects() start from it. It is kept alive by
    // `objects_`.
    GameObject* root_ = nullptr;
    std::vector<PendingRefs> pending_;
    std::size_t* count_;
    // Set when the object limit is exceeded and not cleared again; loadScene() reads it to stop
    // early.
    bool full_ = false;
};

std::string joinErrors(const std::vector<std::string>& errors) {
    std::string out;
    for (std::size_t i = 0; i < errors.size(); ++i) {
        if (i) out += "\n";
        out += errors[i];
    }
    return out;
}

}  // namespace

Content::Content(std::string root, TypeRegistry& types, Log& log)
    : root_(std::move(root)), types_(types), log_(log) {
    addLoader(typeid(Template),
              [](Content& c, const fs::path& file, const std::string& rel,
                 std::string& error) -> std::shared_ptr<const void> {
                  // The document has to live until resolveReferences() is done, because the
                  // pending entries point into it.
                  json j;
                  if (!readJsonFile(file, rel, j, error)) return nullptr;
                  std::vector<std::string> errors;
                  std::size_t count = 0;
                  TemplateBuilder b(c, rel, errors, count);
                  // The root is named after the file unless "name" says otherwise:
                  // "templates/door.json" gives "door".
                  auto top = b.build(j, rel, nullptr, fs::path(rel).stem().string());
                  if (top) b.resolveReferences();
                  // One error anywhere refuses the whole template, so a half-built tree does not
                  // reach the cache.
                  if (!errors.empty() || !top) {
                      error = joinErrors(errors);
                      return nullptr;
                  }
                  return std::make_shared<const Template>(rel, b.takeObjects());
              });
    // Most templates a configuration names are needed by a level or a later screen only.
    loadOnFirstUse(typeid(Template));
}

Content::~Content() = default;

// Checks the path as written first, then where it leads on disk. Both are needed: the first
// catches absolute paths and "..", the second catches links.
std::optional<fs::path> Content::resolve(std::string_view relPath, std::string& error) const {
    const std::string rel(relPath);
    if (root_.empty()) {
        error = rel + ": no content folder";
        return std::nullopt;
    }
    fs::path p(rel);
    if (rel.empty() || p.is_absolute()) {
        error = "\"" + rel + "\": a content path must be relative to the content folder";
        return std::nullopt;
    }
    // Refuses ".." even where the path would end up inside the folder, as in "a/../b.json".
    for (const auto& part : p)
        if (part == "..") {
            error = "\"" + rel + "\": a content path may not leave the content folder";
            return std::nullopt;
        }
    std::error_code ec;
    // weakly_canonical follows links and also accepts a path whose last parts do not exist, so a
    // missing file gets the "no such file" message below.
    const fs::path base = fs::weakly_canonical(root_, ec);
    const fs::path full = fs::weakly_canonical(base / p, ec);
    // A link inside the folder may still point out of it.
    auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    // The folder contains the file when every part of `base` was matched. Comparing parts rather
    // than characters matters: /data/content2/a starts with the text /data/content but is not
    // inside it.
    if (ec || b != base.end()) {
        error = "\"" + rel + "\": a content path may not leave the content folder";
        return std::nullopt;
    }
    // Folders and other special files are refused too, so loaders are given regular files.
    if (!fs::is_regular_file(full, ec)) {
        error = "\"" + rel + "\": no such file in the content folder";
        return std::nullopt;
    }
    return full;
}

// Null means failure, with the reason in `error`. What the loader itself reports may be
// remembered; a missing loader, a cycle, too deep nesting or a path that does not resolve is found
// again on each call.
std::shared_ptr<const void> Content::load(std::type_index type, std::string_view relPath,
                                          std::string& error) {
    // The type is part of the key, so one file can be loaded as two kinds of asset. The path is
    // used as spelled: "a.json" and "./a.json" are separate entries.
    const std::string key = std::string(type.name()) + "|" + std::string(relPath);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // A file that failed fails again the same way: a broken template used a thousand times
    // costs one load.
    if (auto it = failed_.find(key); it != failed_.end()) {
        error = it->second;
        return nullptr;
    }
    auto loader = loaders_.find(type);
    if (loader == loaders_.end()) {
        error = std::string(relPath) + ": no loader for this kind of asset";
        return nullptr;
    }
    // A key still being loaded is not in the cache yet, so without this test a template that
    // contains itself would start loading again and again until the nesting limit stopped it.
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
        error = std::string(relPath) + ": refers to itself";
        return nullptr;
    }
    if (loading_.size() >= kMaxTemplateNesting) {
        error = std::string(relPath) + ": nested inside more than " + std::to_string(kMaxTemplateNesting) +
                " other files";
        nestingHit_ = true;
        return nullptr;
    }
    auto file = resolve(relPath, error);
    if (!file) return nullptr;
    // Cleared so that, after the loader returns, the flag tells about loads below this one and not
    // about an earlier sibling.
    const bool hitBefore = nestingHit_;
    nestingHit_ = false;
    loading_.push_back(key);
    auto asset = loader->second(*this, *file, std::string(relPath), error);
    loading_.pop_back();
    // Take a chain of 40 templates: loading the first fails when the 33rd is refused, and none of
    // the files above it is marked as failed. Loading the 20th directly later needs 21 levels and
    // can succeed, which a remembered failure would prevent.
    if (asset)
        cache_[key] = asset;
    else if (!nestingHit_)  // too deep from here may still load from nearer the top
        failed_[key] = error;
    // Passes a hit on to the enclosing load, which must not remember its failure either, and
    // brings back what was known before this one.
    nestingHit_ = nestingHit_ || hitBefore;
    return asset;
}

std::shared_ptr<const Template> Content::loadTemplate(std::string_view relPath, std::string& error) {
    return loadAs<Template>(relPath, error);
}

// Reads the file again on each call, with no caching. On failure the record may already be partly
// filled, so the caller should not use it.
bool Content::loadRecord(std::string_view relPath, RecordSlot& record, std::vector<std::string>& errors) {
    std::string error;
    auto file = resolve(relPath, error);
    json j;
    if (!file || !readJsonFile(*file, std::string(relPath), j, error)) {
        errors.push_back(error);
        return false;
    }
    // The list may hold errors from earlier calls; the result tells whether this call added any.
    const std::size_t before = errors.size();
    // A record has no object tree around it, so there is no path resolver and no second pass for
    // references.
    JsonFieldReader values(j, false, JsonFieldReader::Pass::Values, *this, nullptr, std::string(relPath),
                           errors);
    record.reflect(values);
    values.reportUnknown();
    return errors.size() == before;
}

// Read once and kept. The list is filled in a local first, so a failure leaves `sceneList_` unset
// and the next call tries the file again. A missing key just means an empty list.
bool Content::loadSceneList(std::string& error) {
    if (sceneList_) return true;
    auto file = resolve("scenes/build.json", error);
    json j;
    if (!file || !readJsonFile(*file, "scenes/build.json", j, error)) return false;
    SceneList list;
    for (const char* key : {"build", "additive"}) {
        if (!j.contains(key)) continue;
        if (!j[key].is_array()) {
            error = std::string("scenes/build.json.") + key + ": expected a list of paths";
            return false;
        }
        for (auto& e : j[key]) {
            if (!e.is_string()) {
                error = std::string("scenes/build.json.") + key + ": expected a list of paths";
                return false;
            }
            (std::string(key) == "build" ? list.build : list.additive).push_back(e.get<std::string>());
        }
    }
    sceneList_ = std::move(list);
    return true;
}

// Scenes are cached by path when they load without errors. A failed one is not remembered and is
// read again on the next call.
std::shared_ptr<const SceneData> Content::loadScene(std::string_view relPath, std::string& error) {
    if (auto it = scenes_.find(relPath); it != scenes_.end()) return it->second;
    auto file = resolve(relPath, error);
    json j;
    if (!file || !readJsonFile(*file, std::string(relPath), j, error)) return nullptr;
    const std::string rel(relPath);
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("objects") ||
        !j["objects"].is_array()) {
        error = rel + ": expected {\"name\": TEXT, \"objects\": [...]}";
        return nullptr;
    }
    auto scene = std::make_shared<SceneData>();
    scene->name = j["name"].get<std::string>();
    scene->path = rel;
    std::vector<std::string> errors;
    // Shared by the builders below, so the object limit holds for the scene as a whole, not for
    // each root.
    std::size_t count = 0;
    const json& objs = j["objects"];
    for (std::size_t i = 0; i < objs.size(); ++i) {
        // With a builder for each root, a reference can name objects under its own root but not
        // those of another root in the scene.
        TemplateBuilder b(*this, rel, errors, count);
        auto root = b.build(objs[i], rel + ".objects[" + std::to_string(i) + "]", nullptr, "GameObject");
        // The limit error is already listed and refuses the scene, so wiring the references of
        // this root would be wasted work.
        if (b.full()) break;
        if (!root) continue;
        b.resolveReferences();
        scene->roots.push_back(std::make_shared<const Template>(rel, b.takeObjects()));
    }
    if (!errors.empty()) {
        error = joinErrors(errors);
        return nullptr;
    }
    scenes_[rel] = scene;
    return scene;
}

std::shared_ptr<const SceneData> Content::sceneByIndex(int buildIndex, std::string& error) {
    if (!loadSceneList(error)) return nullptr;
    // The range is tested while the index is still signed; a negative one cast to size_t would
    // become a huge number.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneList_->build.size())) {
        error = "scenes/build.json: no scene with build index " + std::to_string(buildIndex) +
                " (the build list has " + std::to_string(sceneList_->build.size()) + ")";
        return nullptr;
    }
    return loadScene(sceneList_->build[static_cast<std::size_t>(buildIndex)], error);
}

// The name is stored inside the scene file, so scenes are loaded in list order, build list first,
// until one matches; if two share a name, the earlier one wins.
std::shared_ptr<const SceneData> Content::sceneByName(std::string_view name, std::string& error) {
    if (!loadSceneList(error)) return nullptr;
    for (const auto* list : {&sceneList_->build, &sceneList_->additive})
        for (const auto& path : *list) {
            // A scene that fails to load is passed over. Its message can remain in `error` even
            // when a later scene matches, so callers must test the returned pointer, not the text.
            auto s = loadScene(path, error);
            if (s && s->name == name) return s;
        }
    error = "scenes/build.json: no scene named \"" + std::string(name) + "\"";
    return nullptr;
}

std::shared_ptr<const SceneData> Content::sceneByIndex(int buildIndex) {
    std::string error;
    auto s = sceneByIndex(buildIndex, error);
    if (!s) log_.error(error);
    return s;
}

std::shared_ptr<const SceneData> Content::sceneByName(std::string_view name) {
    std::string error;
    auto s = sceneByName(name, error);
    if (!s) log_.error(error);
    return s;
}

// Gathers problems instead of stopping at the first. Call it before other content is loaded: what
// is already cached comes back from the cache without being checked again.
std::vector<std::string> Content::checkAll() {
    std::vector<std::string> problems = types_.problems();
    if (root_.empty()) return {"no content folder"};
    // Must be set before the first load, because deferAsset() and resolveReferences() look at it
    // to load nested assets at once and to run the components' own checks.
    checking_ = true;
    std::error_code ec;
    const fs::path templates = fs::path(root_) / "templates";
    if (fs::is_directory(templates, ec)) {
        std::vector<std::string> files;
        // Forward slashes and paths relative to the root give the same cache keys as references
        // written that way in content files, so a template is not loaded twice.
        for (auto& entry : fs::recursive_directory_iterator(templates, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                files.push_back(fs::relative(entry.path(), root_).generic_string());
        // Directory order is unspecified; sorting keeps the report in the same order from run to
        // run.
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            std::string error;
            if (!loadTemplate(f, error)) problems.push_back(error);
        }
    }
    std::string error;
    if (!loadSceneList(error)) {
        problems.push_back(error);
    } else {
        if (sceneList_->build.empty())
            problems.push_back(
                "scenes/build.json: the build list is empty; the game starts with build index 0");
        // Covers the scenes named in the two lists; a scene file that neither list names is not
        // loaded here.
        for (const auto* list : {&sceneList_->build, &sceneList_->additive})
            for (const auto& path : *list)
                if (!loadScene(path, error)) problems.push_back(error);
    }
    return problems;  // still checking: what the caller loads next is checked the same way
}

}  // namespace engine
