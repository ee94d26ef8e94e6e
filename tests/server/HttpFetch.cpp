/*
 * Runs one blocking libcurl transfer per call and sorts the result into numbered outcomes. The
 * callbacks fill the body and header map while the transfer runs, then the curl code, status and
 * time are read from the handle before it is released. The classifiers look at the transport
 * result first and the body second; neither reads the HTTP status, so a 404 that arrives whole is
 * judged by its body alone.
 */
#include "tests/server/HttpFetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "platform/foundation/Json.h"

namespace server::testing {
namespace {

// libcurl may deliver a body in several pieces, so each is appended; returning a count other than
// the one received would abort the transfer.
std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

std::size_t collectHeader(char* data, std::size_t size, std::size_t count, void* target) {
    std::string line(data, size * count);
    // The status line and the closing blank line have no colon and are skipped; a repeated header
    // keeps its last value.
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        // For "ETag: x\r\n" this leaves "x"; a value of only line-end characters becomes empty,
        // because npos + 1 wraps to 0.
        value.erase(value.find_last_not_of("\r\n") + 1);
        (*static_cast<std::map<std::string, std::string>*>(target))[name] = value;
    }
    return size * count;
}

int transportClass(const Fetched& answer) {
    if (answer.curlCode == CURLE_OPERATION_TIMEDOUT) return 5;
    return answer.curlCode != CURLE_OK ? 2 : 0;
}

bool startsWithHtml(const std::string& body) { return body.size() >= 6 && body.compare(0, 6, "<html>") == 0; }

}  // namespace

Fetched fetch(const std::string& url, const FetchOptions& options) {
    Fetched answer;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Seconds become whole milliseconds, so 0.5 gives 500; a result of 0 means no limit to
    // libcurl.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout * 1000));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.headers);
    if (!options.range.empty()) curl_easy_setopt(curl, CURLOPT_RANGE, options.range.c_str());
    curl_slist* headers = nullptr;
    if (!options.ifRange.empty()) headers = curl_slist_append(headers, ("If-Range: " + options.ifRange).c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps only the pointer, so the form text must outlive the transfer.
    if (!options.postForm.empty()) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, options.postForm.c_str());
    answer.curlCode = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME, &answer.seconds);
    curl_easy_cleanup(curl);
    // The handle refers to this list without owning it, so it is freed last; a null list is fine.
    curl_slist_free_all(headers);
    return answer;
}

platform::Value jsonOf(const Fetched& answer) {
    auto parsed = platform::json::parse(answer.body);
    return parsed ? *parsed : platform::Value();
}

int classifySigned(const Fetched& answer) {
    if (int transport = transportClass(answer)) return transport;
    if (startsWithHtml(answer.body)) return 3;
    auto parsed = platform::json::parse(answer.body);
    if (parsed && parsed->isDictionary()) {
        const platform::Value& num = (*parsed)["num"];
        if (!(num.isNumber() || num.isText())) return 4;
    }
    return 0;
}

int classifyPlain(const Fetched& answer) {
    if (int transport = transportClass(answer)) return transport;
    if (startsWithHtml(answer.body)) return 3;
    auto parsed = platform::json::parse(answer.body);
    if (!parsed || !parsed->isDictionary()) return 0;
    // An absent key passes, but a present one must equal 1: {"errorcode": 0} gives 3, while {"ok":
    // 1, "totalCount": 0} gets past here and gives 4.
    for (const char* key : {"errorcode", "ok"}) {
        const platform::Value& value = (*parsed)[key];
        if (!value.isNil() && value.integerValue() != 1) return 3;
    }
    const platform::Value& total = (*parsed)["totalCount"];
    if (!total.isNil() && total.integerValue() == 0) return 4;
    return 0;
}

}  // namespace server::testing
