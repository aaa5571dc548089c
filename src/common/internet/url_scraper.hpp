#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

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
    virtual void close(const ScrapeCloseCallback& close_callback = {}) = 0;
};

// Fetches from one scheme and authority; takes the rest of a URL after its authority. Content
// larger than `max_content_size` bytes fails the fetch.
class IPathScraper {
public:
    virtual ~IPathScraper() = default;

    virtual ScrapeResult try_scrape_path(std::string_view path, const ScrapeProgressCallback& progress_callback = {},
                                         std::uint64_t max_content_size = MAX_DOCUMENT_SIZE) = 0;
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
};

}  // namespace torvix
