/*
 * Fetches a URL by splitting it, finding or making the fetcher kept for its scheme and authority,
 * and handing that fetcher the rest. The string variant wraps the sink variant, which loops over
 * redirects and calls try_scrape_once for each request; a fetcher is created there on first use.
 * Rejected URLs and refused redirects come back as failed results, not exceptions. Fetchers stay
 * in the map until close, so later fetches from the same place reuse them.
 */
#include "common/internet/url_scraper_pool.hpp"

#include "common/internet/file_path_scraper.hpp"
#include "common/internet/https_path_scraper.hpp"
#include "common/internet/split_url.hpp"
#include "common/util/quote.hpp"

namespace torvix {
namespace {

constexpr int HTTPS_DEFAULT_PORT = 443;

// A redirect must not lead a secure fetch to another kind of source, such as a local file.
// A target without a scheme is left to fail as unsupported.
std::optional<std::string> refusal_of_redirection(std::string_view from_url, std::string_view to_url) {
    // Only a start from https is restricted: https to file is refused, https to https passes, and
    // a start from file is not checked here.
    const std::string from_scheme = split_url(from_url).scheme;
    const std::string to_scheme = split_url(to_url).scheme;
    if (from_scheme == "https" && !to_scheme.empty() && to_scheme != from_scheme) {
        return "Refusing redirection from " + in_quotes(from_scheme) + " to " + in_quotes(to_scheme);
    }
    return std::nullopt;
}

}  // namespace

UrlScraperPool::UrlScraperPool(UrlScraperOptions options, ScrapeCloseCallback close_callback,
                               std::stop_token stop_token)
    : options_(std::move(options)), close_callback_(std::move(close_callback)), stop_token_(std::move(stop_token)) {}

UrlScraperPool::~UrlScraperPool() {
    try {
        // After an earlier explicit close the map is empty, so this call then has nothing to
        // close.
        close(close_callback_);
    } catch (...) {
        // A failing close callback must not end the program while the scope unwinds; the
        // fetchers themselves still disconnect as they are destroyed.
    }
}

ScrapeResult UrlScraperPool::try_scrape_url(std::string_view url, const ScrapeProgressCallback& progress_callback,
                                            std::optional<std::uint64_t> max_content_size) {
    StringContentSink sink;
    ScrapeResult result = try_scrape_url_into(url, sink, progress_callback, max_content_size);
    // The text is taken only on success; whatever a failed fetch left in the sink is dropped with
    // it.
    if (result.succeeded()) result.content = sink.take();
    return result;
}

ScrapeResult UrlScraperPool::try_scrape_url_into(std::string_view url, IContentSink& sink,
                                                 const ScrapeProgressCallback& progress_callback,
                                                 std::optional<std::uint64_t> max_content_size) {
    // A limit given by the caller replaces the default even when it is larger or zero; only an
    // absent one falls back.
    const std::uint64_t size_limit = max_content_size.value_or(options_.max_document_size);
    std::string current_url(url);
    // The loop counts requests, not redirects followed: with a limit of 2 it fetches the original
    // URL and one target, and if that target redirects too, the fetch ends in the failure below.
    for (int redirection_count = 0; redirection_count < MAXIMUM_REDIRECTIONS; ++redirection_count) {
        // Tested before each request, so a stop that arrives between two of them prevents the
        // second.
        if (stop_token_.stop_requested()) return ScrapeResult::failure(std::string(FETCH_CANCELLED_MESSAGE));
        // Only a successful response writes to the sink, so a redirect leaves it as it was.
        ScrapeResult result = try_scrape_once(current_url, sink, progress_callback, size_limit);
        // A failure without a target is final and goes back unchanged; only a failure that names a
        // target continues the loop.
        if (result.succeeded() || !result.redirection_url) return result;
        if (progress_callback) progress_callback(result.error_message, std::nullopt);
        // Each target is compared with the URL that led to it, so this must run before current_url
        // is overwritten.
        if (auto refusal = refusal_of_redirection(current_url, *result.redirection_url)) {
            return ScrapeResult::failure(std::move(*refusal));
        }
        current_url = std::move(*result.redirection_url);
    }
    return ScrapeResult::failure("Maximum redirections of " + std::to_string(MAXIMUM_REDIRECTIONS) + " reached");
}

ScrapeResult UrlScraperPool::try_scrape_once(std::string_view url, IContentSink& sink,
                                             const ScrapeProgressCallback& progress_callback,
                                             std::uint64_t max_content_size) {
    const SplitUrl parts = split_url(url);
    // The path is not part of the key, so URLs that differ only after the authority share one
    // fetcher.
    FetcherKey key{parts.scheme, parts.authority};
    std::unique_ptr<IPathScraper>* path_scraper = map_of_path_scrapers_.try_get(key);
    if (path_scraper == nullptr) {
        std::string error;
        auto created = try_create_path_scraper(parts, error);
        // Nothing is stored for a rejected URL, so the same URL is examined afresh next time.
        if (!created) return ScrapeResult::failure(std::move(error));
        map_of_path_scrapers_.set(key, std::move(created));
        // Ownership has moved into the map, so the pointer has to be looked up there again.
        path_scraper = map_of_path_scrapers_.try_get(key);
    }
    return (*path_scraper)->try_scrape_path_into(parts.rest, sink, progress_callback, max_content_size, stop_token_);
}

std::unique_ptr<IPathScraper> UrlScraperPool::try_create_path_scraper(const SplitUrl& parts, std::string& error) const {
    if (parts.scheme == "https") {
        if (!parts.hostname) {
            error = "URL has no hostname";
            return nullptr;
        }
        int port = HTTPS_DEFAULT_PORT;
        // A malformed port fails the URL instead of falling back to 443.
        if (parts.port_text) {
            std::string detail;
            const auto parsed = try_parse_port(*parts.port_text, &detail);
            if (!parsed) {
                error = "URL has invalid port number: " + detail;
                return nullptr;
            }
            port = *parsed;
        }
        return std::make_unique<HttpsPathScraper>(*parts.hostname, port, options_);
    }
    if (parts.scheme == "file") {
        // The first fault found is the one reported: with both a hostname and a bad port, the
        // message names the hostname.
        if (parts.hostname) {
            error = "URL has a redundant hostname";
        } else if (parts.port_text && !try_parse_port(*parts.port_text)) {
            error = "URL has an invalid and redundant port";
        } else if (parts.port_text) {
            error = "URL has a redundant port";
        } else if (parts.path().empty()) {
            error = "URL has no path";
        } else {
            return std::make_unique<FilePathScraper>();
        }
        return nullptr;
    }
    error = "Unsupported URL scheme " + in_quotes(parts.scheme);
    return nullptr;
}

void UrlScraperPool::close(const ScrapeCloseCallback& close_callback) {
    // Every fetcher is closed before any is destroyed. The pool stays usable afterwards, as the
    // next fetch simply makes a new fetcher.
    for (auto& [key, path_scraper] : map_of_path_scrapers_) path_scraper->close(close_callback);
    map_of_path_scrapers_.clear();
}

}  // namespace torvix
