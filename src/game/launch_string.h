// LaunchString: the keys of "--hash=", written like a web page's hash.
//
// Keys that open the string begin with "#" and take their value up to the first "&" ("#s=",
// "#m=", "#p=", "#c=dummy", "#d=", "#u="); "&r=1" and "&calm=1" count anywhere; "q=" and "gr="
// directly after "#" or "&" count anywhere (first occurrence); "&s=" takes the rest of the string,
// URI-decoded as a URI component ("+" stays a plus), as a JSON object (not at the very start).
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace olg::game {

struct LaunchString {
    enum class Start { none, scene, monster, plant, dummy, door };

    Start start = Start::none;
    std::string scene;     // "#s=": a scene id
    std::string land;      // "#m=", "#p=": the land name before ":"
    int index = -1;        // "#m=", "#p=": the index after ":"
    std::string door;      // "#d="
    std::string ui;        // "#u=", only at the very start
    bool reports = false;  // "&r=1"
    bool calm = false;     // "&calm=1"
    std::optional<int> quality;  // "q=" 0..2
    std::optional<int> graphics; // "gr=" 0..1
    nlohmann::json selection = nlohmann::json::object();  // "&s="

    static LaunchString parse(const std::string& text);
    static std::string uri_decode(std::string_view text);
};

}  // namespace olg::game
