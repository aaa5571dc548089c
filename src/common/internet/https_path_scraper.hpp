#pragma once

#include <array>
#include <memory>
#include <string>

#include "common/internet/throttle.hpp"
#include "common/internet/url_scraper.hpp"
#include "common/internet/url_scraper_options.hpp"

namespace torvix {

class HttpResponse;
class ResponseBodySink;

// Fetches over HTTPS from one host and port, keeping the connection open between fetches.
// Redirects are reported, not followed, so that the caller decides about each target. Every
// fetch ends at its size limit, its deadline, a stretch below the lowest speed, a pace that
// cannot meet the deadline or a requested stop, each with its own line.
class HttpsPathScraper final : public IPathScraper {
public:
    HttpsPathScraper(std::string host, int port, const UrlScraperOptions& options);
    ~HttpsPathScraper() override;
    HttpsPathScraper(const HttpsPathScraper&) = delete;
    HttpsPathScraper& operator=(const HttpsPathScraper&) = delete;

    ScrapeResult try_scrape_path_into(std::string_view path, IContentSink& sink,
                                      const ScrapeProgressCallback& progress_callback = {},
                                      std::uint64_t max_content_size = MAX_DOCUMENT_SIZE,
                                      const std::stop_token& stop_token = {}) override;
    void close(const ScrapeCloseCallback& close_callback = {}) override;

    [[nodiscard]] bool is_connected() const { return connection_ != nullptr; }

private:
    struct CurlEasyDeleter {
        void operator()(void* handle) const;
    };
    struct CurlListDeleter {
        void operator()(void* list) const;
    };
    using Connection = std::unique_ptr<void, CurlEasyDeleter>;

    [[nodiscard]] Connection open_connection();
    [[nodiscard]] std::string host_port() const;
    [[nodiscard]] std::string error_text(int code) const;
    ScrapeResult finish_response(HttpResponse& response, ResponseBodySink& body, int code,
                                 const ScrapeProgressCallback& progress_callback);
    void disconnect() { connection_.reset(); }

    std::string host_;
    int port_;
    UrlScraperOptions options_;
    Throttle throttle_;
    std::unique_ptr<void, CurlListDeleter> request_headers_;
    Connection connection_;
    // libcurl writes the detail of its last failure here.
    std::array<char, 256> error_buffer_{};
};

}  // namespace torvix
