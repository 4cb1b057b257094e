/*
 * Runs HTTP requests side by side on one libcurl multi handle, without a thread of its own. start
 * checks a request, builds a Transfer and hands it to curl; poll then moves the transfers forward,
 * reports progress and delivers results, so nothing advances unless poll is called. The Transfer
 * and the caller's handle share one completion, through which answers, refusals and cancellations
 * alike arrive. Transfers in the map leave it through finish, except at destruction, which cancels
 * whatever is left.
 */
#include "engine/net/http_client.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include <curl/curl.h>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/text.h"

namespace olg {
namespace {

CURLM* as_multi(void* multi) { return static_cast<CURLM*>(multi); }

bool valid_method(const std::string_view method) {
    // Capital letters only, 1 to 16 of them: "get" and "M-SEARCH" are both refused.
    if (method.empty() || method.size() > 16) return false;
    for (const char c : method) {
        if (c < 'A' || c > 'Z') return false;
    }
    return true;
}

// "Name: value" with a token name and no line breaks, so a line can never split into two headers.
bool valid_header_line(const std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    for (const char c : line) {
        // A NUL counts too, because the line goes to curl as a C string and would be cut short
        // there.
        if (c == '\r' || c == '\n' || c == '\0') return false;
    }
    return true;
}

bool has_header(const std::vector<std::string>& lines, const std::string_view name) {
    return std::any_of(lines.begin(), lines.end(), [name](const std::string_view line) {
        // The colon test keeps "Accept-Language: en" from passing as "Accept", and the size test
        // keeps that index in range.
        return line.size() > name.size() && line[name.size()] == ':' && equals_nocase(line.substr(0, name.size()), name);
    });
}

HttpResult failure(std::string error) {
    HttpResult r;
    r.error = std::move(error);
    return r;
}

}  // namespace

// One request in flight. curl holds raw pointers to this object, its body and its error buffer, so
// it must stay at one address until the easy handle is gone, and that handle must be off the multi
// handle before this is destroyed.
struct HttpClient::Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* header_list = nullptr;
    HttpRequest request;  // owns the body curl sends from
    HttpResult result;
    std::shared_ptr<Completion<HttpResult>> done;
    std::FILE* file = nullptr;
    bool over_cap = false;
    bool write_failed = false;
    // Byte count last given to on_progress; -1 lets the first poll report even 0 bytes.
    std::int64_t reported = -1;
    char error_text[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (file) std::fclose(file);
        // The easy handle goes before the header list, which curl does not copy.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(header_list);
    }

    static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t length = size * count;
        std::string_view line(data, length);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        if (line.starts_with("HTTP/")) {
            t->result.headers.clear();  // a new answer head: keep only the final answer's lines
        } else if (!line.empty()) {
            t->result.headers.emplace_back(line);
        }
        return length;
    }

    static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t length = size * count;
        // Checked before the chunk is kept: with a cap of 10 and 8 bytes received, 2 more fit, but
        // a chunk of 3 is dropped whole. The count covers downloads to a file as well.
        if (static_cast<std::uint64_t>(t->result.body_bytes) + length > t->request.max_body_bytes) {
            t->over_cap = true;
            return 0;  // fails the transfer
        }
        if (t->file) {
            if (std::fwrite(data, 1, length, t->file) != length) {
                t->write_failed = true;
                return 0;
            }
        } else {
            t->result.body.insert(t->result.body.end(), data, data + length);
        }
        t->result.body_bytes += static_cast<std::int64_t>(length);
        return length;
    }
};

HttpClient::HttpClient() {
    static std::once_flag global_init;
    // curl's global setup is shared by the whole process, so it runs once however many clients
    // exist.
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (!multi_) log_error("http: curl_multi_init failed");
}

HttpClient::~HttpClient() {
    stop_polling();
    // Emptying the member first means a cancel() made while results are being completed finds
    // nothing to finish twice.
    auto transfers = std::move(transfers_);
    transfers_.clear();
    for (auto& [id, t] : transfers) {
        curl_multi_remove_handle(as_multi(multi_), t->easy);
        t->done->complete(failure("cancelled"));
    }
    // Easy handles must be cleaned up before the multi handle.
    transfers.clear();
    if (multi_) curl_multi_cleanup(as_multi(multi_));
}

HttpHandle HttpClient::start(HttpRequest request) {
    HttpHandle handle{next_id_++, std::make_shared<Completion<HttpResult>>()};
    // A refusal still completes the handle's result, so callers see one kind of failure and never
    // wait for a request that did not start.
    const auto refuse = [&handle](std::string why) {
        logf_error("http: request not started: {}", why);
        handle.result->complete(failure(std::move(why)));
        return handle;
    };
    if (!multi_) return refuse("no curl");
    if (!valid_method(request.method)) return refuse("bad method");
    for (const std::string& line : request.headers) {
        if (!valid_header_line(line)) return refuse("bad header line");
    }

    auto t = std::make_unique<Transfer>();
    t->id = handle.id;
    t->done = handle.result;
    t->easy = curl_easy_init();
    if (!t->easy) return refuse("curl_easy_init failed");
    if (!request.download_path.empty()) {
        t->file = std::fopen(request.download_path.c_str(), "wb");
        if (!t->file) return refuse("cannot open the download file");
    }

    for (const std::string& line : request.headers) t->header_list = curl_slist_append(t->header_list, line.c_str());
    // Headers curl would add on its own unless told not to; an empty value removes them.
    t->header_list = curl_slist_append(t->header_list, "Expect:");
    if (!has_header(request.headers, "Accept")) t->header_list = curl_slist_append(t->header_list, "Accept:");
    // A POST takes the body path even with an empty body.
    const bool sends_body = !request.body.empty() || request.method == "POST";
    if (sends_body && !has_header(request.headers, "Content-Type")) {
        t->header_list = curl_slist_append(t->header_list, "Content-Type:");
    }

    // curl does not copy the POST body, so the request moves to its final home before any pointer
    // into it is handed over. The header checks above read the request and must stay ahead of this
    // move.
    t->request = std::move(request);
    const HttpRequest& r = t->request;
    CURL* const e = t->easy;
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed: a 3xx answer reaches the caller as it is.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->header_list);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error_text);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    if (r.timeout_s > 0) {
        // Rounded up and kept at 1 or more, because 0 would mean no limit to curl: 0.0004 s
        // becomes 1 ms. The upper bound fits a 32-bit long.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::clamp(std::ceil(r.timeout_s * 1000.0), 1.0, 1e9)));
    }
    if (!r.ca_file.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, r.ca_file.c_str());

    if (r.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (sends_body) {
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        // POSTFIELDS alone makes the request a POST; a PUT or PATCH with a body needs its name put
        // back.
        if (r.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    } else if (r.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }

    // On failure the Transfer is still owned here and frees its handle, header list and file on
    // return.
    if (curl_multi_add_handle(as_multi(multi_), e) != CURLM_OK) return refuse("curl_multi_add_handle failed");
    transfers_.emplace(handle.id, std::move(t));
    return handle;
}

Task<HttpResult> HttpClient::fetch(HttpRequest request) {
    // The handle lives in the coroutine, so destroying the task drops its share of the result and
    // poll ends the transfer.
    const HttpHandle handle = start(std::move(request));
    HttpResult result = co_await *handle.result;
    co_return result;
}

void HttpClient::cancel(const std::uint64_t id) {
    if (transfers_.contains(id)) finish(id, failure("cancelled"));
}

void HttpClient::finish(const std::uint64_t id, HttpResult result) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    // Out of the map before completing, so a nested cancel() of the same id does nothing. The
    // local pointer keeps the Transfer alive until curl has let go of it.
    transfers_.erase(it);
    curl_multi_remove_handle(as_multi(multi_), t->easy);
    t->done->complete(std::move(result));
}

void HttpClient::poll() {
    if (!multi_) return;
    // A result nobody holds any more (its task was destroyed) is not worth finishing.
    std::vector<std::uint64_t> abandoned;
    for (const auto& [id, t] : transfers_) {
        // A count of 1 means only the Transfer holds the result, so dropping a handle gives up its
        // request. Ids are gathered first because finish erases from the map being walked.
        if (t->done.use_count() == 1) abandoned.push_back(id);
    }
    for (const std::uint64_t id : abandoned) finish(id, failure("abandoned"));

    int running = 0;
    curl_multi_perform(as_multi(multi_), &running);

    // Progress is reported outside curl's callbacks, so a callback may start or cancel requests.
    struct Progress {
        std::function<void(std::int64_t, std::int64_t)> report;
        std::int64_t received, total;
    };
    std::vector<Progress> progress;
    for (const auto& [id, t] : transfers_) {
        if (!t->request.on_progress || t->result.body_bytes == t->reported) continue;
        t->reported = t->result.body_bytes;
        curl_off_t total = -1;
        curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        // The callback is copied, since an earlier one may cancel this transfer and destroy it.
        // total stays -1 when the length is unknown.
        progress.push_back({t->request.on_progress, t->result.body_bytes, static_cast<std::int64_t>(total)});
    }
    for (const Progress& p : progress) p.report(p.received, p.total);

    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(as_multi(multi_), &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        char* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        Transfer* const t = reinterpret_cast<Transfer*>(priv);
        if (t == nullptr || !transfers_.contains(t->id)) continue;
        HttpResult result = std::move(t->result);
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        result.status = static_cast<int>(status);
        // Read before finish, as removing the handle from curl invalidates msg.
        const CURLcode code = msg->data.result;
        bool file_ok = true;
        if (t->file) {
            // Closing flushes buffered data, so a full disk may show only here. Clearing the
            // pointer stops the destructor from closing it again.
            file_ok = std::fclose(t->file) == 0;
            t->file = nullptr;
        }
        // completed speaks of the transfer, not the status: a 404 received in full counts. Below,
        // the flags are tested before curl's own text, which would only tell of a write error.
        if (code == CURLE_OK && file_ok) {
            result.completed = true;
        } else if (t->over_cap) {
            result.too_large = true;
            result.error = fmt::format("answer body over {} bytes", t->request.max_body_bytes);
        } else if (t->write_failed || !file_ok) {
            result.error = "cannot write the download file";
        } else {
            result.error = t->error_text[0] ? t->error_text : curl_easy_strerror(code);
        }
        finish(t->id, std::move(result));
    }
}

void HttpClient::poll_with(SceneTree& tree) {
    // Drops an earlier hook first, so a client is polled by one tree at most. The hook captures
    // this and the tree is kept as a bare pointer, so the tree must outlive the polling.
    stop_polling();
    polled_by_ = &tree;
    poll_hook_ = tree.add_poll_hook([this] { poll(); });
}

void HttpClient::stop_polling() {
    if (polled_by_) polled_by_->remove_poll_hook(poll_hook_);
    polled_by_ = nullptr;
    poll_hook_ = 0;
}

void HttpClient::wait(const int timeout_ms) {
    // Sleeps until there is socket activity or the time is up; it delivers nothing, so poll must
    // follow.
    if (multi_) curl_multi_poll(as_multi(multi_), nullptr, 0, timeout_ms, nullptr);
}

}  // namespace olg
