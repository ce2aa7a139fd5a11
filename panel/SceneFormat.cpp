/*
 * Brings a scene into the one JSON form it is saved in, and refuses scenes it cannot handle with a
 * SceneError that names the place. SceneText prints what NormalisedScene returns; that builds a
 * panel from the scene to check it and to read back size and host items, then passes each element
 * through NormalisedElement, which resolves the class by ElementClassOf. Values equal to the
 * defaults are dropped on the way, so two scenes that differ only in spelled-out defaults give the
 * same elements and host. CheckSceneFormat stands apart: nothing here calls it.
 */
#include <zolt/panel/Scene.h>

#include <nlohmann/json.hpp>
#include <string>

namespace zolt {

void CheckSceneFormat(const Scene& scene) {
    // A scene without "format" passes. The test also has to come first because operator[] on a
    // const Json must not be given a missing key.
    if (!scene.Document.contains("format")) {
        return;
    }
    const Json& format = scene.Document["format"];
    if (!format.is_number_integer() || format.get<std::int64_t>() < 1) {
        throw SceneError(scene.Name + ": format: erwartet eine Formatnummer ab 1");
    }
    if (format.get<std::int64_t>() > kSceneFormat) {
        throw SceneError(
            scene.Name + ": die Szene hat das Format " + format.dump() +
            "; dieses zolt-panel liest Szenen bis zum Format " + std::to_string(kSceneFormat) +
            ". Sie ist mit einer neueren Version geschrieben; bitte mit dieser öffnen.");
    }
}

const ElementClassDescription& ElementClassOf(const Json& element, const ElementRegistry& registry,
                                              const std::string& where) {
    if (!element.is_object()) {
        throw SceneError(where + ": erwartet ein Objekt");
    }
    if (!element.contains("class") || !element["class"].is_string()) {
        throw SceneError(where + ": \"class\" (der Name der Elementklasse) fehlt");
    }
    const std::string className = element["class"].get<std::string>();
    const ElementClassDescription* elementClass = registry.Find(className);
    if (!elementClass) {
        std::string known;
        for (const ElementClassDescription* c : registry.Classes()) {
            known += (known.empty() ? "" : ", ") + c->Name;
        }
        throw SceneError(where + ": unbekannte Elementklasse \"" + className +
                         "\" (bekannt: " + known + ")");
    }
    return *elementClass;
}

Json NormalisedElement(const Json& element, const ElementRegistry& registry,
                       const std::string& where) {
    const ElementClassDescription& elementClass = ElementClassOf(element, registry, where);
    // The element as the scene sets it beside one as its class creates it; the scratch panel
    // owns both and gives them a host to write to.
    Panel scratch;
    const PanelElement fresh = scratch.AddElement(elementClass);
    const PanelElement set = scratch.AddElement(elementClass);
    // Works on a copy, as "class" has to go before the remaining keys are applied as fields.
    Json fields = element;
    fields.erase("class");
    Panel::ApplyFields(set, fields, where);
    Json normalised{{"class", elementClass.Name}};
    for (std::size_t i = 0; i < elementClass.Fields.size(); ++i) {
        const FieldDescription& field = elementClass.Fields[i];
        const FieldValue value = field.Get(*set.Control);
        // The first kGeometryFields fields are written even at their defaults; a later one only
        // when it differs from the fresh element, so a caption set to its default text vanishes.
        if (i < ElementClassDescription::kGeometryFields || value != field.Get(*fresh.Control)) {
            normalised[field.Name] = FieldValueToJson(value, field.Kind);
        }
    }
    return normalised;
}

Json NormalisedScene(const Scene& scene, const ElementRegistry& registry) {
    const Json& doc = scene.Document;
    // Everything but the layout file is checked as a built panel checks it; the layout is
    // only named here.
    Scene checked = scene;
    checked.Document.erase("layout");
    const std::unique_ptr<Panel> built = BuildPanel(checked, registry);

    // Format and size are written even when the document lacks them: the current format number,
    // and the size the built panel ended up with.
    Json normalised{{"format", kSceneFormat}, {"size", {built->Size.cx, built->Size.cy}}};
    if (doc.contains("host")) {
        const Json given = HostState(built->HostWindow());
        const Json fresh = HostState(PanelHost());
        Json host = Json::object();
        for (const auto& [name, value] : given.items()) {
            // Only items that differ from a new PanelHost are kept; if none does, "host" is left
            // out altogether.
            if (value != fresh[name]) {
                host[name] = value;
            }
        }
        if (!host.empty()) {
            normalised["host"] = std::move(host);
        }
    }
    for (const char* key : {"layout", "tables"}) {
        if (doc.contains(key)) {
            normalised[key] = doc[key];
        }
    }
    Json elements = Json::array();
    if (doc.contains("elements")) {
        for (std::size_t i = 0; i < doc["elements"].size(); ++i) {
            elements.push_back(
                NormalisedElement(doc["elements"][i], registry,
                                  scene.Name + ": elements[" + std::to_string(i) + "]"));
        }
    }
    normalised["elements"] = std::move(elements);
    if (doc.contains("actions")) {
        normalised["actions"] = doc["actions"];
    }
    return normalised;
}

std::string SceneText(const Scene& scene, const ElementRegistry& registry) {
    // With dump's default error handling, a string that is not valid UTF-8 throws here instead of
    // being written.
    return NormalisedScene(scene, registry).dump(2) + "\n";
}

} // namespace zolt
