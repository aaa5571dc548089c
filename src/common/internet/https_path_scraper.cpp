/*
 * Fetches paths from one HTTPS host through libcurl, keeping a single connection open between
 * requests. A request opens the connection if needed, waits for the throttle, points the handle at
 * objects local to the call and runs the transfer. While it runs, libcurl's callbacks feed
 * HttpResponse, which passes the body on to the sink, and a progress function watches for
 * cancellation and the transfer limits. Afterwards the reasons for stopping are checked from the
 * most specific to the most general, and finish_response turns the rest into a result. The
 * connection is dropped whenever a response may not have been read to its end.
 */
#include "common/internet/https_path_scraper.hpp"

#include <curl/curl.h>

#include <chrono>
#include <exception>
#include <utility>

#include "common/internet/http_response.hpp"
#include "common/internet/response_body_sink.hpp"
#include "common/internet/transfer_watch.hpp"
#include "common/system/platform.hpp"
#include "common/util/number_text.hpp"
#include "common/util/quote.hpp"

namespace torvix {
namespace {

// A function-local static is initialised by the first caller while other threads wait, so scrapers
// may be created from several threads.
void ensure_curl_initialised() {
    // libcurl's global set-up must happen once, before any handle, and is never undone.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

// A count other than the one handed in stops the transfer.
std::size_t on_header_data(char* data, std::size_t size, std::size_t count, void* user_data) {
    auto& response = *static_cast<HttpResponse*>(user_data);
    try {
        response.on_header_line(std::string_view(data, size * count));
    } catch (...) {
        // The exception is stored and rethrown in try_scrape_path_into, once curl_easy_perform has
        // returned.
        response.callback_error = std::current_exception();
        return 0;
    }
    return response.stop_reason() ? 0 : size * count;
}

// Sink writes and progress reports happen inside this call, so an error from either shows up here.
std::size_t on_body_data(char* data, std::size_t size, std::size_t count, void* user_data) {
    auto& response = *static_cast<HttpResponse*>(user_data);
    try {
        response.on_body_data(std::string_view(data, size * count));
    } catch (...) {
        response.callback_error = std::current_exception();
        return 0;
    }
    // libcurl reports the stop as a mere write error; the caller therefore looks at stop_reason
    // before it looks at the code.
    return response.stop_reason() ? 0 : size * count;
}

// What the progress function watches during one transfer.
struct TransferGuard {
    TransferWatch watch;
    // A reference is enough, since the guard lives only as long as the request that was given the
    // token.
    const std::stop_token& stop_token;
    // Tells a cancelled transfer from one that the watch stopped, as both end with the same
    // libcurl code.
    bool is_cancelled = false;
};

// Called often while data moves and about once a second while it does not (connecting
// included); non-zero stops the transfer.
int on_transfer_progress(void* user_data, curl_off_t download_total, curl_off_t download_now,
                         curl_off_t /*upload_total*/, curl_off_t /*upload_now*/) {
    auto& guard = *static_cast<TransferGuard*>(user_data);
    if (guard.stop_token.stop_requested()) {
        guard.is_cancelled = true;
        return 1;
    }
    const auto received = download_now > 0 ? static_cast<std::uint64_t>(download_now) : std::uint64_t{0};
    // libcurl passes 0 while the total size is unknown, which becomes an empty optional here.
    const auto total =
        download_total > 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(download_total)) : std::nullopt;
    // The watch keeps its reason, which try_scrape_path_into reads after the transfer.
    return guard.watch.check(std::chrono::steady_clock::now(), received, total) ? 1 : 0;
}

// The progress function may run only about once a second, so two seconds give it a chance to see
// the deadline first and name it.
constexpr std::chrono::seconds DEADLINE_BACKSTOP_DELAY{2};

void report(const ScrapeProgressCallback& progress_callback, std::string message) {
    if (progress_callback) progress_callback(message, std::nullopt);
}

// "a/b" becomes "/a/b", and an empty path becomes "/".
std::string request_target(std::string_view path) {
    if (path.starts_with('/')) return std::string(path);
    return "/" + std::string(path);
}

}  // namespace

// Cleaning up the handle also closes the connection that it kept for reuse.
void HttpsPathScraper::CurlEasyDeleter::operator()(void* handle) const { curl_easy_cleanup(handle); }

void HttpsPathScraper::CurlListDeleter::operator()(void* list) const {
    curl_slist_free_all(static_cast<curl_slist*>(list));
}

// Nothing is connected yet; the first request does that.
HttpsPathScraper::HttpsPathScraper(std::string host, int port, const UrlScraperOptions& options)
    : host_(std::move(host)), port_(port), options_(options), throttle_(options.throttle_clock) {
    ensure_curl_initialised();
    const std::string user_agent = "User-Agent: Torvix (" + std::string(OPERATING_SYSTEM_IDENTIFIER) + ")";
    curl_slist* headers = nullptr;
    for (const char* header : {"Accept: */*", "Accept-Encoding: gzip", "Connection: keep-alive", user_agent.c_str()}) {
        // On failure curl_slist_append returns null and leaves the old list as it was. Assigning
        // its result straight to headers would lose that list.
        curl_slist* extended = curl_slist_append(headers, header);
        if (extended == nullptr) break;
        headers = extended;
    }
    request_headers_.reset(headers);
}

HttpsPathScraper::~HttpsPathScraper() = default;

std::string HttpsPathScraper::host_port() const { return host_ + ":" + std::to_string(port_); }

// The buffer holds libcurl's detailed text when it wrote one; otherwise the general text for the
// code is used.
std::string HttpsPathScraper::error_text(int code) const {
    if (error_buffer_[0] != '\0') return std::string(error_buffer_.data());
    return curl_easy_strerror(static_cast<CURLcode>(code));
}

// Sets the options that hold for every request on this handle; what changes per request is set in
// try_scrape_path_into. No network traffic happens here, as libcurl connects during the first
// transfer. The result is empty when no handle could be made.
HttpsPathScraper::Connection HttpsPathScraper::open_connection() {
    Connection connection(curl_easy_init());
    CURL* handle = connection.get();
    if (handle == nullptr) return connection;
    const long timeout_seconds = static_cast<long>(options_.network_timeout.count());
    // libcurl keeps this pointer, so the buffer must stay in place as long as the handle does.
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_buffer_.data());
    // Keeps libcurl from using signals for timeouts, which does not suit a program with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are not followed here: finish_response hands their target to the caller.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // The keep-alive request header and the check for "Connection: close" in finish_response
    // belong to HTTP/1.1.
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, while the option before it
    // checks the certificate chain.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (options_.trusted_ca_file) {
        // libcurl copies the text, so the temporary is enough.
        curl_easy_setopt(handle, CURLOPT_CAINFO, options_.trusted_ca_file->string().c_str());
        // Clears any default certificate directory, so that it does not add to the authorities in
        // the given file.
        curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
    }
    // Settings come from the program alone: no proxy from the environment.
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, timeout_seconds);
    // The deadline and the lowest speed are watched by the progress function, which names
    // what was exceeded; libcurl's own deadline, a moment later, only backs it up.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &on_transfer_progress);
    const auto backstop = std::chrono::duration_cast<std::chrono::milliseconds>(options_.transfer_limits.deadline +
                                                                                DEADLINE_BACKSTOP_DELAY);
    // A deadline of 60 seconds gives 62,000 milliseconds here.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(backstop.count()));
    // The body is decoded here, by the rules for the Content-Encoding header, not by libcurl.
    curl_easy_setopt(handle, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    // libcurl does not copy the list, so request_headers_ must outlive the handle's use of it.
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, request_headers_.get());
    // Sends the path as given; libcurl would otherwise resolve "/./" and "/../" in it.
    curl_easy_setopt(handle, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &on_header_data);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &on_body_data);
    return connection;
}

// The caller's sink receives the body while the transfer runs, so a failed result does not mean
// that nothing was written. Errors thrown by the progress callback during the transfer come out of
// this method after the connection is dropped.
ScrapeResult HttpsPathScraper::try_scrape_path_into(std::string_view path, IContentSink& sink,
                                                    const ScrapeProgressCallback& progress_callback,
                                                    std::uint64_t max_content_size, const std::stop_token& stop_token) {
    // An earlier request's text would otherwise be able to show up in error_text.
    error_buffer_[0] = '\0';
    const auto cancelled = [] { return ScrapeResult::failure(std::string(FETCH_CANCELLED_MESSAGE)); };
    if (!connection_) {
        // Connecting and sending are throttled separately, so a request that opens a connection
        // goes through the delay twice.
        throttle_.apply_throttle_delay(stop_token);
        if (stop_token.stop_requested()) return cancelled();
        report(progress_callback, "Connecting to " + in_quotes(host_port()));
        connection_ = open_connection();
        if (!connection_) return ScrapeResult::failure("Cannot set up a connection to " + in_quotes(host_port()));
    }
    throttle_.apply_throttle_delay(stop_token);
    // A stop during the delay ends the request before anything is sent; an open connection is left
    // as it is.
    if (stop_token.stop_requested()) return cancelled();
    report(progress_callback, "Sending GET request " + in_quotes(path));

    const std::string host_in_url = host_.find(':') == std::string::npos ? host_ : "[" + host_ + "]";
    const std::string url = "https://" + host_in_url + ":" + std::to_string(port_) + request_target(path);
    // The body sink and the response refer to each other, so the link back is made by watch once
    // both exist, before any data arrives. The sink is declared first because it must outlive the
    // response.
    ResponseBodySink body(sink, max_content_size);
    HttpResponse response(progress_callback, max_content_size, &body);
    body.watch(response);
    // The time for the limits starts here, so the throttle delays do not count against them.
    TransferGuard guard{.watch = TransferWatch(options_.transfer_limits, std::chrono::steady_clock::now()),
                        .stop_token = stop_token};
    CURL* handle = connection_.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &response);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &response);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &guard);
    const CURLcode code = curl_easy_perform(handle);
    // The handle outlives this call but the response and the guard do not, so no pointers to them
    // may stay behind.
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, nullptr);
    // Comes before the other checks, since an exception also makes the transfer end with an
    // ordinary libcurl error that would hide it.
    if (response.callback_error) {
        disconnect();
        std::rethrow_exception(response.callback_error);
    }
    // A transfer stopped early leaves the connection in the middle of a response.
    if (guard.is_cancelled) {
        disconnect();
        return cancelled();
    }
    // A limit or sink error has a more exact text than the libcurl code it caused, so it is
    // preferred to finish_response's message.
    const std::optional<std::string>& stop_reason =
        response.stop_reason() ? response.stop_reason() : guard.watch.stop_reason();
    if (stop_reason) {
        disconnect();
        return ScrapeResult::failure(*stop_reason);
    }
    return finish_response(response, body, code, progress_callback);
}

// Handles transfers that neither the caller, a limit nor the sink stopped. The code still matters
// after a complete head, because the body may have failed later: it decides whether the connection
// can be kept.
ScrapeResult HttpsPathScraper::finish_response(HttpResponse& response, ResponseBodySink& body, int code,
                                               const ScrapeProgressCallback& progress_callback) {
    // Without a full head there is no status to report, only libcurl's reason, such as a failed
    // connection.
    if (!response.head_complete()) {
        std::string message = error_text(code);
        disconnect();
        return ScrapeResult::failure(std::move(message));
    }
    const std::string status_text = std::to_string(response.status()) + " " + response.reason();
    if (response.status() != 200 && response.status() != 301 && response.status() != 302) {
        std::string message = "Request failed with response: " + status_text;
        // When the error body was read to its end the connection stays open for the next request;
        // otherwise it is in an unknown state.
        if (code != CURLE_OK) {
            message += " and " + error_text(code);
            disconnect();
        }
        return ScrapeResult::failure(std::move(message));
    }
    if (response.status() != 200) {
        // The body of the redirect was drained, so the connection stays usable when it arrived.
        if (code != CURLE_OK) disconnect();
        // Only 301 and 302 get this far. The location is passed on unresolved, both in the message
        // and as a separate value, for the caller to follow.
        const auto location = response.header("Location");
        if (!location) {
            return ScrapeResult::failure("Redirection response: " + status_text + ": without location URL");
        }
        return ScrapeResult::failure("Redirection response: " + status_text + ": to " + in_quotes(*location), *location);
    }

    if (code == CURLE_OK) {
        // Only a body that arrived in full finishes the progress; a partial one skips this.
        response.on_body_end();
    } else if (code == CURLE_PARTIAL_FILE) {
        // A body cut short is kept as far as it came; the checks of its users decide.
        report(progress_callback, "Received partial " + with_thousands_commas(response.body_size()) + " bytes");
        disconnect();
    } else {
        std::string message = error_text(code);
        disconnect();
        return ScrapeResult::failure(std::move(message));
    }
    const auto content_type = response.header("Content-Type");
    const auto content_encoding = response.header("Content-Encoding");
    report(progress_callback, "Received " + with_thousands_commas(response.body_size()) + " bytes of type " +
                                  in_quotes(content_type.value_or("unspecified")) + " encoded as " +
                                  in_quotes(content_encoding.value_or("unspecified")));
    // A missing header is an empty optional, which does not equal "close", so the connection is
    // then kept.
    if (response.header("Connection") == "close") {
        report(progress_callback, "Disconnecting from " + in_quotes(host_port()) + " at request of server");
        disconnect();
    }
    // The end of the body is known only now, so an error found there fails the request despite its
    // status of 200.
    if (auto error = body.try_finish()) return ScrapeResult::failure(std::move(*error));
    if (const auto decompressed = body.decompressed_size()) {
        report(progress_callback, "Decompressed data is " + with_thousands_commas(*decompressed) + " bytes");
    }
    // The content went to the sink, so the result itself carries none.
    return ScrapeResult::success({});
}

// With no connection open, the callback is not called either.
void HttpsPathScraper::close(const ScrapeCloseCallback& close_callback) {
    if (!connection_) return;
    if (close_callback) close_callback("Disconnecting from " + in_quotes(host_port()));
    disconnect();
}

}  // namespace torvix
