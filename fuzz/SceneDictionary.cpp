// Writes the libFuzzer dictionary for fuzz_scene from the code's own tables, so that it names
// what the panel tool reads today: the scene's keys, the actions, the layout tables and their
// fields, the element classes with their fields, and every key and text of the state a run
// gives back (host items, menus and their captions). Usage: zolt-scene-dictionary FILE

#include <zolt/layout/Tables.h>
#include <zolt/panel/Panel.h>
#include <zolt/panel/Scene.h>
#include <zolt/panel/Script.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <string>

namespace {

using namespace zolt;

void Collect(const Json& value, std::set<std::string>& words) {
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            words.insert(key);
            Collect(member, words);
        }
    } else if (value.is_array()) {
        for (const Json& item : value) {
            Collect(item, words);
        }
    } else if (value.is_string()) {
        words.insert(value.get<std::string>());
    }
}

// What one element of each class shows after its menus have been opened.
Json StateOfEveryClass() {
    Json elements = Json::array();
    Json actions = Json::array();
    for (const ElementClassDescription* c : StandardElements().Classes()) {
        for (const MenuDescription& menu : c->Menus) {
            actions.push_back(Json{{"popup", Json::array({elements.size(), menu.Name})}});
        }
        elements.push_back(Json{{"class", c->Name}});
    }
    Scene scene{"dictionary", {}, Json{{"elements", elements}, {"actions", actions}}};
    const auto panel = BuildPanel(scene, StandardElements());
    try {
        return RunScript(scene, *panel, nullptr);
    } catch (const SceneError&) {
        // A menu that does not open this way still leaves the classes and their fields.
        scene.Document.erase("actions");
        return RunScript(scene, *panel, nullptr);
    }
}

// A dictionary entry: the word as a JSON string, quotes included, escaped as libFuzzer reads it.
std::string Entry(const std::string& word) {
    const std::string json = Json(word).dump();
    std::string entry = "\"";
    for (const unsigned char c : json) {
        if (c == '"' || c == '\\') {
            entry += '\\';
            entry += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            entry += hex;
        } else {
            entry += static_cast<char>(c);
        }
    }
    return entry + "\"";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zolt-scene-dictionary FILE\n";
        return 2;
    }
    std::set<std::string> words(std::begin(kSceneKeys), std::end(kSceneKeys));
    words.insert("class");
    const std::string help = ScriptActionsHelp();
    const std::regex quoted("\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), quoted);
         it != std::sregex_iterator(); ++it) {
        words.insert((*it)[1].str());
    }
    for (const TableInfo& table : kTables1009) {
        words.insert(table.Name);
        for (const FieldInfo& field : table.Record.Fields) {
            words.insert(field.Name);
        }
    }
    for (const ElementClassDescription* c : StandardElements().Classes()) {
        words.insert(c->Name);
        for (const FieldDescription& field : c->Fields) {
            words.insert(field.Name);
        }
    }
    Collect(StateOfEveryClass(), words);

    std::ofstream out(argv[1]);
    for (const std::string& word : words) {
        if (!word.empty() && word.size() <= 40) {
            out << Entry(word) << "\n";
        }
    }
    out.close();
    if (!out) {
        std::cerr << "zolt-scene-dictionary: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
