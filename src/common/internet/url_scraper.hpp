#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>
#include <utility>

#include "common/internet/content_sink.hpp"
#include "common/internet/scrape_result.hpp"

namespace torvix {

// Largest content of a fetch that names no size of its own (the update documents): far above
// any real document, yet small enough that a document which never ends cannot take the memory.
inline constexpr std::uint64_t MAX_DOCUMENT_SIZE = std::uint64_t{8} << 20;

// Fetches whole URLs. Content larger than `max_content_size` bytes (the pool's document limit
// when none is given) fails the fetch as soon as it shows, compressed or decompressed.
class IUrlScraper {
public:
    virtual ~IUrlScraper() = default;

    virtual ScrapeResult try_scrape_url(std::string_view url, const ScrapeProgressCallback& progress_callback = {},
                                        std::optional<std::uint64_t> max_content_size = std::nullopt) = 0;
    // The same, handing the content to `sink` as it arrives; the result's content stays empty.
    // This default holds the whole content first; the program's pool streams it.
    virtual ScrapeResult try_scrape_url_into(std::string_view url, IContentSink& sink,
                                             const ScrapeProgressCallback& progress_callback = {},
                                             std::optional<std::uint64_t> max_content_size = std::nullopt) {
        ScrapeResult result = try_scrape_url(url, progress_callback, max_content_size);
        if (!result.succeeded()) return result;
        if (auto error = sink.try_write(result.content)) return ScrapeResult::failure(std::move(*error));
        return ScrapeResult::success({});
    }
    virtual void close(const ScrapeCloseCallback& close_callback = {}) = 0;
};

// Fetches from one scheme and authority; takes the rest of a URL after its authority. Content
// larger than `max_content_size` bytes fails the fetch, and so does a stop requested through
// `stop_token`, soon after it is requested (with FETCH_CANCELLED_MESSAGE).
class IPathScraper {
public:
    virtual ~IPathScraper() = default;

    // Hands the content to `sink` as it arrives; the result's content stays empty.
    virtual ScrapeResult try_scrape_path_into(std::string_view path, IContentSink& sink,
                                              const ScrapeProgressCallback& progress_callback = {},
                                              std::uint64_t max_content_size = MAX_DOCUMENT_SIZE,
                                              const std::stop_token& stop_token = {}) = 0;
    // The whole content in the result.
    ScrapeResult try_scrape_path(std::string_view path, const ScrapeProgressCallback& progress_callback = {},
                                 std::uint64_t max_content_size = MAX_DOCUMENT_SIZE,
                                 const std::stop_token& stop_token = {}) {
        StringContentSink sink;
        ScrapeResult result = try_scrape_path_into(path, sink, progress_callback, max_content_size, stop_token);
        if (result.succeeded()) result.content = sink.take();
        return result;
    }
    virtual void close(const ScrapeCloseCallback& close_callback = {}) = 0;
};

// A scope of fetching: it yields a scraper, and when it is destroyed (normally or while an
// error unwinds) it closes every fetcher that it created.
class IUrlScraperPool {
public:
    virtual ~IUrlScraperPool() = default;

    virtual IUrlScraper& scraper() = 0;
};

class IUrlScraperFactory {
public:
    virtual ~IUrlScraperFactory() = default;

    [[nodiscard]] virtual std::unique_ptr<IUrlScraperPool> new_pool(ScrapeCloseCallback close_callback = {}) const = 0;
    // A pool whose fetches end soon after a stop is requested through `stop_token`, each with
    // FETCH_CANCELLED_MESSAGE. This default cannot stop a fetch and gives an ordinary pool.
    [[nodiscard]] virtual std::unique_ptr<IUrlScraperPool> new_stoppable_pool(ScrapeCloseCallback close_callback,
                                                                              std::stop_token stop_token) const {
        static_cast<void>(stop_token);
        return new_pool(std::move(close_callback));
    }
};

}  // namespace torvix
