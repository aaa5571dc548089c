#pragma once

#include <string>
#include <string_view>

#include "common/internet/url_scraper.hpp"
#include "common/system/platform.hpp"

namespace torvix {

// Reads local files named by file URLs, so that an update directory can be served from disk.
// Only regular files are read, block by block into the sink.
class FilePathScraper final : public IPathScraper {
public:
    ScrapeResult try_scrape_path_into(std::string_view path, IContentSink& sink,
                                      const ScrapeProgressCallback& progress_callback = {},
                                      std::uint64_t max_content_size = MAX_DOCUMENT_SIZE,
                                      const std::stop_token& stop_token = {}) override;
    void close(const ScrapeCloseCallback& close_callback = {}) override;
};

// The local path (UTF-8) that the path of a file URL names on a platform: percent-escapes
// decoded; on Windows a drive letter after the leading slash starts the path and slashes
// become backslashes. Query and fragment are not part of the path.
std::string local_path_of_file_url_path(std::string_view url_path, Platform platform = PLATFORM);

}  // namespace torvix
