# Fetching by URL: HTTPS with pacing and gzip decoding, and local file URLs.
torvix_component(internet
  SOURCES
    common/internet/throttle.cpp
    common/internet/split_url.cpp
    common/internet/gzip_decompression.cpp
    common/internet/download_progress.cpp
    common/internet/http_response.cpp
    common/internet/response_body_sink.cpp
    common/internet/https_path_scraper.cpp
    common/internet/file_path_scraper.cpp
    common/internet/url_scraper_pool.cpp
    common/internet/url_scraper_factory.cpp
    common/internet/transfer_watch.cpp
    common/internet/address_policy.cpp
  LINKS torvix_foundation PkgConfig::CURL ZLIB::ZLIB)

torvix_tests(internet POSIX_ONLY
  SOURCES
    common/internet/internet_test_server.cpp
    common/internet/throttle_test.cpp
    common/internet/url_scraper_pool_test.cpp
    common/internet/file_path_scraper_test.cpp
    common/internet/split_url_test.cpp
    common/internet/gzip_decompression_test.cpp
    common/internet/download_progress_test.cpp
    common/internet/http_response_test.cpp
    common/internet/transfer_watch_test.cpp
    common/internet/address_policy_test.cpp
  POSIX_SOURCES
    common/internet/internet_test_process.cpp
    common/internet/https_path_scraper_test.cpp
    common/internet/fetch_limits_test.cpp
  LINKS torvix_internet)
