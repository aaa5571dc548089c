/*
 * Gives every pool its own copy of the stored options, so pools from one factory share settings
 * but no fetchers. A pool made without a stop token gets an empty one, on which a stop can never
 * be requested.
 */
#include "common/internet/url_scraper_factory.hpp"

#include <utility>

#include "common/internet/url_scraper_pool.hpp"

namespace torvix {

UrlScraperFactory::UrlScraperFactory(UrlScraperOptions options) : options_(std::move(options)) {}

std::unique_ptr<IUrlScraperPool> UrlScraperFactory::new_pool(ScrapeCloseCallback close_callback) const {
    return std::make_unique<UrlScraperPool>(options_, std::move(close_callback));
}

std::unique_ptr<IUrlScraperPool> UrlScraperFactory::new_stoppable_pool(ScrapeCloseCallback close_callback,
                                                                       std::stop_token stop_token) const {
    return std::make_unique<UrlScraperPool>(options_, std::move(close_callback), std::move(stop_token));
}

}  // namespace torvix
