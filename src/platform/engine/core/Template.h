#pragma once
// Named object factories that Instantiate builds from.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

/// Builds the template's components and children onto a fresh root object.
using TemplateBuilder = std::function<void(GameObject& root)>;

struct Template {
    std::string name;
    TemplateBuilder build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

class World;

/// Builds a whole scene's objects into a world.
using SceneBuilder = std::function<void(World& world)>;

class SceneRegistry {
public:
    void Register(std::string name, SceneBuilder build);
    /// Empty when unknown.
    SceneBuilder Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return scenes.find(name) != scenes.end(); }

private:
    std::map<std::string, SceneBuilder, std::less<>> scenes;
};

class TemplateRegistry {
public:
    /// Registers or replaces a template under its name.
    void Register(std::string name, TemplateBuilder build);
    /// Adds `more` after the template's own building (scene content dressing a template made
    /// elsewhere); false, and nothing registered, when the name is unknown.
    bool Extend(std::string_view name, TemplateBuilder more);
    /// The template of a name; an empty template when unknown.
    Template Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return templates.find(name) != templates.end(); }

private:
    std::map<std::string, Template, std::less<>> templates;
};

}  // namespace engine
