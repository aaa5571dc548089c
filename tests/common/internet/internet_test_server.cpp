#include "common/internet/internet_test_server.hpp"

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "common/util/file_io.hpp"

namespace torvix::internet_test {
namespace {

namespace fs = std::filesystem;

void run_openssl(const std::vector<std::string>& arguments, const fs::path& directory) {
    std::vector<std::string> command{"openssl"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const fs::path log_file = directory / "openssl.log";
    if (run_program(command, log_file) != 0) {
        throw std::runtime_error("openssl " + arguments.front() + " failed: " + try_read_file(log_file).value_or(""));
    }
}

// A self-signed authority with an elliptic-curve key (quick to make).
void make_authority(const fs::path& key_file, const fs::path& certificate_file, const std::string& name,
                    const fs::path& directory) {
    run_openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                 key_file.string(), "-out", certificate_file.string(), "-days", "2", "-subj", "/CN=" + name},
                directory);
}

}  // namespace

TestCertificates::TestCertificates(const fs::path& directory)
    : authority_file(directory / "authority.pem"),
      other_authority_file(directory / "other-authority.pem"),
      server_certificate_file(directory / "server.pem"),
      server_key_file(directory / "server.key") {
    make_authority(directory / "authority.key", authority_file, "Torvix Test Authority", directory);
    make_authority(directory / "other-authority.key", other_authority_file, "Torvix Other Authority", directory);
    const fs::path request_file = directory / "server.csr";
    run_openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                 server_key_file.string(), "-out", request_file.string(), "-subj", "/CN=127.0.0.1"},
                directory);
    const fs::path extensions_file = directory / "server.ext";
    std::ofstream(extensions_file) << "subjectAltName=IP:127.0.0.1\n"
                                      "basicConstraints=CA:FALSE\n"
                                      "keyUsage=digitalSignature\n"
                                      "extendedKeyUsage=serverAuth\n";
    run_openssl({"x509", "-req", "-in", request_file.string(), "-CA", authority_file.string(), "-CAkey",
                 (directory / "authority.key").string(), "-CAcreateserial", "-out", server_certificate_file.string(),
                 "-days", "2", "-extfile", extensions_file.string()},
                directory);
}

InternetTestServer::InternetTestServer() : certificates_(directory_.path()) {
    const fs::path script = fs::path(TORVIX_TEST_DATA_DIR) / "internet" / "https_test_server.py";
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "python3", script.string(), certificates_.server_certificate_file.string(),
        certificates_.server_key_file.string()},
        directory_.path() / "server.log");
    const auto line = process_->read_line(std::chrono::seconds(20));
    if (!line || line->empty() || line->find_first_not_of("0123456789") != std::string::npos) {
        throw std::runtime_error("the HTTPS test server did not start: " + line.value_or("no output") + " " +
                                 try_read_file(directory_.path() / "server.log").value_or(""));
    }
    port_ = std::stoi(*line);
}

InternetTestServer::~InternetTestServer() = default;

std::string InternetTestServer::host_port() const { return "127.0.0.1:" + std::to_string(port_); }

std::string InternetTestServer::url(std::string_view path) const { return "https://" + host_port() + std::string(path); }

}  // namespace torvix::internet_test
