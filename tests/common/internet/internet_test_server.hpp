#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/internet/internet_test_process.hpp"

namespace torvix::internet_test {

// Certificates made for one test with the openssl tool: an authority that signs the server's
// certificate for 127.0.0.1, and a second authority that signed nothing of the server's.
class TestCertificates {
public:
    explicit TestCertificates(const std::filesystem::path& directory);

    std::filesystem::path authority_file;
    std::filesystem::path other_authority_file;
    std::filesystem::path server_certificate_file;
    std::filesystem::path server_key_file;
};

// The HTTPS test server (tests/data/internet/https_test_server.py) running on loopback for
// the life of this object.
class InternetTestServer {
public:
    InternetTestServer();
    ~InternetTestServer();
    InternetTestServer(const InternetTestServer&) = delete;
    InternetTestServer& operator=(const InternetTestServer&) = delete;

    [[nodiscard]] int port() const { return port_; }
    // "127.0.0.1:{port}"
    [[nodiscard]] std::string host_port() const;
    // The server's URL of a path such as "/text?x=1".
    [[nodiscard]] std::string url(std::string_view path) const;
    [[nodiscard]] const TestCertificates& certificates() const { return certificates_; }
    [[nodiscard]] const std::filesystem::path& directory() const { return directory_.path(); }

private:
    TemporaryDirectory directory_;
    TestCertificates certificates_;
    std::unique_ptr<ChildProcess> process_;
    int port_ = 0;
};

}  // namespace torvix::internet_test
