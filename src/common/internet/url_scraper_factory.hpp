#pragma once

#include <memory>

#include "common/internet/url_scraper.hpp"
#include "common/internet/url_scraper_options.hpp"

namespace torvix {

// Makes pools whose fetchers follow the given options (the program's defaults unless a test
// changes them).
class UrlScraperFactory final : public IUrlScraperFactory {
public:
    explicit UrlScraperFactory(UrlScraperOptions options = {});

    [[nodiscard]] std::unique_ptr<IUrlScraperPool> new_pool(ScrapeCloseCallback close_callback = {}) const override;
    [[nodiscard]] std::unique_ptr<IUrlScraperPool> new_stoppable_pool(ScrapeCloseCallback close_callback,
                                                                      std::stop_token stop_token) const override;

private:
    UrlScraperOptions options_;
};

}  // namespace torvix
