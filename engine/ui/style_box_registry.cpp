/*
 * Looks up the factory for a record's kind in one shared map and lets it build the box. A kind has
 * to be added before a record naming it reaches create(), which otherwise logs an error and
 * returns null.
 */
#include "engine/ui/style_box_registry.h"

#include <map>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/style_box_empty.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/style_box_line.h"
#include "engine/ui/style_box_texture.h"

namespace olg {

namespace {

// Filled with the built-in kinds on the first call, so an add() from another file's static
// initialiser finds it ready. std::less<> lets lookups take a string_view without making a string.
std::map<std::string, StyleBoxRegistry::Factory, std::less<>>& factories() {
    static std::map<std::string, StyleBoxRegistry::Factory, std::less<>> map = {
        {std::string(StyleBoxFlat::kind_name), [](const nlohmann::json& j) { return StyleBoxFlat::from_json(j); }},
        {std::string(StyleBoxTexture::kind_name), [](const nlohmann::json& j) { return StyleBoxTexture::from_json(j); }},
        {std::string(StyleBoxEmpty::kind_name), [](const nlohmann::json& j) { return StyleBoxEmpty::from_json(j); }},
        {std::string(StyleBoxLine::kind_name), [](const nlohmann::json& j) { return StyleBoxLine::from_json(j); }},
    };
    return map;
}

}  // namespace

void StyleBoxRegistry::add(std::string kind, Factory factory) {
    if (kind.empty() || !factory) {
        log_error("style box registry: a kind needs a name and a factory");
        return;
    }
    // Assignment replaces an existing entry, built-in kinds included; boxes already made keep
    // their type.
    factories()[std::move(kind)] = std::move(factory);
}

bool StyleBoxRegistry::has(const std::string_view kind) { return factories().contains(kind); }

std::vector<std::string> StyleBoxRegistry::kinds() {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, factory] : factories()) out.push_back(name);
    return out;
}

std::shared_ptr<StyleBox> StyleBoxRegistry::create(const nlohmann::json& record) {
    if (!record.is_object()) {
        log_error("style box: a box must be an object");
        return nullptr;
    }
    const std::string kind = str(record, "kind", StyleBoxFlat::kind_name);
    const auto it = factories().find(kind);
    if (it == factories().end()) {
        log_error(fmt::format("style box: unknown kind \"{}\"", kind));
        return nullptr;
    }
    // A null from the factory is passed on without a log here.
    return it->second(record);
}

}  // namespace olg
