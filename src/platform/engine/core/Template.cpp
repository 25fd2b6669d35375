/*
 * Keeps builder functions by name in two maps, from which World::Instantiate and scene loading
 * fetch copies.
 */
#include "Template.h"

namespace engine {

void TemplateRegistry::Register(std::string name, TemplateBuilder build) {
    Template t{name, std::move(build)};
    templates.insert_or_assign(std::move(name), std::move(t));
}

bool TemplateRegistry::Extend(std::string_view name, TemplateBuilder more) {
    const auto it = templates.find(name);
    if (it == templates.end() || !more) return false;
    // The old builder moves into the new one, so repeated calls nest: extended with B and then C,
    // the root is built by the original, B and C in that order.
    it->second.build = [first = std::move(it->second.build), then = std::move(more)](GameObject& root) {
        first(root);
        then(root);
    };
    return true;
}

Template TemplateRegistry::Find(std::string_view name) const {
    const auto it = templates.find(name);
    return it == templates.end() ? Template{} : it->second;
}

void SceneRegistry::Register(std::string name, SceneBuilder build) {
    scenes.insert_or_assign(std::move(name), std::move(build));
}

SceneBuilder SceneRegistry::Find(std::string_view name) const {
    const auto it = scenes.find(name);
    return it == scenes.end() ? SceneBuilder{} : it->second;
}

}  // namespace engine
