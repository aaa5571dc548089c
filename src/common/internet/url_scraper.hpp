#pragma once

#include <memory>
#include <string_view>

#include "common/internet/scrape_result.hpp"

namespace torvix {

// Fetches whole URLs.
class IUrlScraper {
public:
    virtual ~IUrlScraper() = default;

    virtual ScrapeResult try_scrape_url(std::string_view url,
                                        const ScrapeProgressCallback& progress_callback = {}) = 0;
    virtual void close(const ScrapeCloseCallback& close_callback = {}) = 0;
};

// Fetches from one scheme and authority; takes the rest of a URL after its authority.
class IPathScraper {
public:
    virtual ~IPathScraper() = default;

    virtual ScrapeResult try_scrape_path(std::string_view path,
                                         const ScrapeProgressCallback& progress_callback = {}) = 0;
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
