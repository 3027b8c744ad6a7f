#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/types.h"

namespace engine {

class Template;
struct SceneData;

// The content folder: templates, scenes, records and assets, by content-relative path.
// Paths that leave the folder are refused. Loaded assets are cached and shared.
class Content {
  public:
    // Loads one asset type from a resolved file; returns null with `error` set on failure.
    using Loader = std::function<std::shared_ptr<const void>(Content&, const std::filesystem::path& file,
                                                             const std::string& relPath, std::string& error)>;

    Content(std::string root, TypeRegistry& types, Log& log);
    ~Content();

    const std::string& root() const { return root_; }
    bool available() const { return !root_.empty(); }
    TypeRegistry& types() { return types_; }
    Log& log() { return log_; }

    // The file of a content-relative path; nullopt (with `error`) when the path is absolute,
    // leaves the folder, or names nothing.
    std::optional<std::filesystem::path> resolve(std::string_view relPath, std::string& error) const;

    void addLoader(std::type_index type, Loader loader) { loaders_[type] = std::move(loader); }
    // Asset fields of this kind hold their path and load it when first used (outside a check);
    // the store must outlive the records holding them.
    void loadOnFirstUse(std::type_index type) { deferred_.insert(type); }
    bool loadsOnFirstUse(std::type_index type) const { return deferred_.count(type) > 0; }
    std::shared_ptr<const void> load(std::type_index type, std::string_view relPath, std::string& error);
    std::shared_ptr<const Template> loadTemplate(std::string_view relPath, std::string& error);
    template <class T>
    std::shared_ptr<const T> loadAs(std::string_view relPath, std::string& error) {
        return std::static_pointer_cast<const T>(load(typeid(T), relPath, error));
    }

    // Fill a record from a JSON file (fields by name, as in templates). Errors are listed.
    bool loadRecord(std::string_view relPath, RecordSlot& record, std::vector<std::string>& errors);
    template <class R>
    bool loadRecord(std::string_view relPath, R& record, std::vector<std::string>& errors) {
        detail::RecordSlotFor<R> slot(record);
        return loadRecord(relPath, static_cast<RecordSlot&>(slot), errors);
    }

    // Scenes from "scenes/build.json": {"build": [paths by build index], "additive": [paths]}.
    // Failures go to the engine log; the forms with `error` say what failed instead.
    std::shared_ptr<const SceneData> sceneByIndex(int buildIndex);
    std::shared_ptr<const SceneData> sceneByName(std::string_view name);
    std::shared_ptr<const SceneData> sceneByIndex(int buildIndex, std::string& error);
    std::shared_ptr<const SceneData> sceneByName(std::string_view name, std::string& error);

    // Loads every template, scene and record under the folder; returns every problem found,
    // the registry's own included. From then on, components loaded also check themselves
    // (controls their bindings), which a running game leaves to the moment they are used.
    std::vector<std::string> checkAll();
    bool checking() const { return checking_; }

  private:
    struct SceneList {
        std::vector<std::string> build;
        std::vector<std::string> additive;
    };
    std::shared_ptr<const SceneData> loadScene(std::string_view relPath, std::string& error);
    bool loadSceneList(std::string& error);

    std::string root_;
    TypeRegistry& types_;
    Log& log_;
    std::map<std::type_index, Loader> loaders_;
    std::set<std::type_index> deferred_;
    std::map<std::string, std::shared_ptr<const void>, std::less<>> cache_;
    std::map<std::string, std::string, std::less<>> failed_;  // key -> the error it gave
    bool nestingHit_ = false;  // a load below the current one hit the nesting limit
    std::map<std::string, std::shared_ptr<const SceneData>, std::less<>> scenes_;
    std::vector<std::string> loading_;  // paths being loaded, to refuse cycles
    std::optional<SceneList> sceneList_;
    bool checking_ = false;
};

}  // namespace engine
