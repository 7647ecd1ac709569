/*
 * Carries out one blocking GET on a fresh libcurl easy handle and sorts the result into an
 * HttpResponse. While curl_easy_perform runs, libcurl calls back into writeBody, which gathers the
 * body under the cap, and checkStop, which asks the caller whether to give up. Both work on the
 * one Transfer on get's stack, which must therefore outlive the perform call.
 */
#include "engine/net/HttpTransfer.h"

#include <curl/curl.h>

#include "engine/base/ApplicationInfo.h"
#include "engine/base/Log.h"

namespace ze {

namespace {

struct Transfer {
    std::string body;
    size_t maxBody = 0;
    bool overflow = false;
    const std::function<bool()>* stopping = nullptr;
};

size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // Checked before appending, so the body cannot pass the cap: with a cap of 100 and 90 bytes
    // held, a chunk of 10 is taken and one of 11 is refused.
    if (transfer->body.size() + bytes > transfer->maxBody) {
        transfer->overflow = true;
        return 0;  // aborts the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

int checkStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<Transfer*>(user);
    // Any non-zero value makes libcurl abort, and get then reports a failure.
    return (*transfer->stopping)() ? 1 : 0;
}

}  // namespace

HttpResponse HttpTransfer::get(const std::string& url, const Limits& limits, const std::function<bool()>& stopping)
{
    HttpResponse response;
    // A function-local static runs the global set-up once; a failed set-up is remembered for later
    // calls.
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!curlReady) {
        response.error = "libcurl could not be initialised";
        return response;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "libcurl could not start a transfer";
        return response;
    }
    Transfer transfer;
    transfer.maxBody = limits.maxBody;
    transfer.stopping = &stopping;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalMs);
    // Refuses a body whose announced length is too large; writeBody covers lengths not known
    // beforehand.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBody));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkStop);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // libcurl calls checkStop only while NOPROGRESS is 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, ApplicationInfo::displayName().c_str());

    CURLcode code = curl_easy_perform(curl);
    // Must come before the cleanup, which frees the handle.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.responseCode);
    curl_easy_cleanup(curl);

    // Tested first because an abort by writeBody arrives as a general write error, which would
    // hide the reason.
    if (transfer.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = tooLarge(limits.maxBody);
    } else if (code != CURLE_OK) {
        response.error = errorText[0] ? errorText : curl_easy_strerror(code);
        if (code == CURLE_OPERATION_TIMEDOUT)
            response.error = "timed out: " + response.error;
    } else {
        response.body = std::move(transfer.body);
        response.succeeded = response.responseCode >= 200 && response.responseCode < 300;
        if (!response.succeeded)
            response.error = "HTTP status " + std::to_string(response.responseCode);
    }
    return response;
}

}  // namespace ze
