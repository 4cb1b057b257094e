#include "tools/standin/seen_log.h"

#include "tools/standin/text_util.h"

namespace olg::standin {
namespace {

// Password fields of the account calls ("password", and "old" of a password change).
Json without_secrets(Json body) {
    if (body.is_object()) {
        body.erase("password");
        body.erase("old");
    }
    return body;
}

}  // namespace

void SeenLog::http(const std::string& method, const std::string& path, const std::string& query,
                   const std::string& body) {
    Json parsed;
    if (!body.empty()) {
        parsed = Json::parse(body, nullptr, false);
        if (parsed.is_discarded()) {
            std::string cut = body.substr(0, kBodyText);
            // A cut may split the last character; up to three bytes make it whole again.
            for (int i = 0; i < 3 && cut.size() < body.size() && utf8_length(cut) < 0; ++i) cut.pop_back();
            parsed = utf8_length(cut) >= 0 ? Json(cut) : Json("<binary>");
        }
    }
    http_.push_back(Json{{"method", method}, {"path", path}, {"query", query}, {"body", without_secrets(parsed)}});
    if (http_.size() > kKeep) http_.pop_front();
}

void SeenLog::ws(const Json& message) {
    ws_.push_back(without_secrets(message));
    if (ws_.size() > kKeep) ws_.pop_front();
}

Json SeenLog::json() const {
    Json http = Json::array();
    for (const Json& e : http_) http.push_back(e);
    Json ws = Json::array();
    for (const Json& e : ws_) ws.push_back(e);
    return Json{{"http", http}, {"ws", ws}};
}

void SeenLog::clear() {
    http_.clear();
    ws_.clear();
}

}  // namespace olg::standin
