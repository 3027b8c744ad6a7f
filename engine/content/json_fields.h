#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/reflect.h"

namespace engine {

class Content;

// Reads declared fields from a JSON object. Runs in two passes over a template: values first
// (everything but references), then references, once every object of the template exists.
class JsonFieldReader final : public FieldVisitor {
  public:
    enum class Pass { Values, References };
    using Resolver = std::function<GameObject*(std::string_view path)>;

    JsonFieldReader(const nlohmann::json& node, bool element, Pass pass, Content& content, Resolver resolver,
                    std::string where, std::vector<std::string>& errors);

    void visit(std::string_view name, bool& v) override;
    void visit(std::string_view name, int& v) override;
    void visit(std::string_view name, float& v) override;
    void visit(std::string_view name, std::string& v) override;
    void visit(std::string_view name, Vec2& v) override;
    void visit(std::string_view name, Vec3& v) override;
    void visit(std::string_view name, Vec4& v) override;
    void visit(std::string_view name, RefSlot& v) override;
    void visit(std::string_view name, AssetSlot& v) override;
    void visit(std::string_view name, RecordSlot& v) override;
    void visit(std::string_view name, ListSlot& v) override;

    // Report keys of the object that name no declared field.
    void reportUnknown();

  private:
    const nlohmann::json* take(std::string_view name);
    std::string at(std::string_view name) const;
    void fail(std::string_view name, const std::string& what);
    template <int N, class V>
    void readVec(std::string_view name, V& v);

    const nlohmann::json& node_;
    bool element_;
    Pass pass_;
    Content& content_;
    Resolver resolver_;
    std::string where_;
    std::vector<std::string>& errors_;
    std::set<std::string, std::less<>> used_;
};

}  // namespace engine
