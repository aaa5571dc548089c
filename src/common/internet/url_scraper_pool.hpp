#pragma once

#include <memory>
#include <string>
#include <utility>

#include "common/internet/url_scraper.hpp"
#include "common/internet/url_scraper_options.hpp"
#include "common/util/insertion_ordered_map.hpp"

namespace torvix {

struct SplitUrl;

// One activity's fetching: keeps a fetcher per (scheme, authority), follows one redirect per
// fetch, and closes every fetcher when it is destroyed. A stop requested through its stop token
// ends the fetch in progress and fails every later one.
class UrlScraperPool final : public IUrlScraperPool, public IUrlScraper {
public:
    static constexpr int MAXIMUM_REDIRECTIONS = 2;

    explicit UrlScraperPool(UrlScraperOptions options = {}, ScrapeCloseCallback close_callback = {},
                            std::stop_token stop_token = {});
    ~UrlScraperPool() override;
    UrlScraperPool(const UrlScraperPool&) = delete;
    UrlScraperPool& operator=(const UrlScraperPool&) = delete;

    IUrlScraper& scraper() override { return *this; }

    ScrapeResult try_scrape_url(std::string_view url, const ScrapeProgressCallback& progress_callback = {},
                                std::optional<std::uint64_t> max_content_size = std::nullopt) override;
    ScrapeResult try_scrape_url_into(std::string_view url, IContentSink& sink,
                                     const ScrapeProgressCallback& progress_callback = {},
                                     std::optional<std::uint64_t> max_content_size = std::nullopt) override;
    // Closes every fetcher, then forgets them all.
    void close(const ScrapeCloseCallback& close_callback = {}) override;

private:
    using FetcherKey = std::pair<std::string, std::string>;

    ScrapeResult try_scrape_once(std::string_view url, IContentSink& sink,
                                 const ScrapeProgressCallback& progress_callback, std::uint64_t max_content_size);
    // A new fetcher for the URL's scheme and authority, or nothing with the reason in `error`.
    std::unique_ptr<IPathScraper> try_create_path_scraper(const SplitUrl& parts, std::string& error) const;

    UrlScraperOptions options_;
    ScrapeCloseCallback close_callback_;
    std::stop_token stop_token_;
    InsertionOrderedMap<FetcherKey, std::unique_ptr<IPathScraper>> map_of_path_scrapers_;
};

}  // namespace torvix
