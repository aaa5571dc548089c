/*
 * Supplies what the catalogue tests share: compressed inputs, a scratch directory for each test
 * and a progress display that records instead of showing. A test usually compresses a text with
 * one of the two encoders, writes the bytes through the directory object and gives the path and
 * the display to the code it checks. The display's three printers append to one string, so the
 * order of normal, warning and error lines is kept. The lines() method then cuts that string up
 * with the durations masked, which makes logs of different runs comparable.
 */
#pragma once

#include <lzma.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "client/view/progress_display.hpp"
#include "common/output/print/printer.hpp"

namespace torvix::testing {

// xz with one block, or with many small blocks (as a multi-threaded encoder writes them).
inline std::string catalogue_xz(std::string_view data, std::uint64_t block_size = 0) {
    lzma_stream stream = LZMA_STREAM_INIT;
    lzma_mt options{};
    options.threads = 1;
    // Zero leaves the block size to liblzma; a value such as 16 starts a new block after every 16
    // bytes of input.
    options.block_size = block_size;
    options.preset = 1;
    options.check = LZMA_CHECK_CRC64;
    if (lzma_stream_encoder_mt(&stream, &options) != LZMA_OK) throw std::runtime_error("xz encoder");
    // The single lzma_code call below gets no second buffer, so the whole result must fit here:
    // 1000 bytes of input get 1000 + 500 + 4096 = 5596 bytes. If the room runs out, the code is
    // not LZMA_STREAM_END and the function throws.
    std::string out(data.size() + data.size() / 2 + 4096, '\0');
    stream.next_in = reinterpret_cast<const std::uint8_t*>(data.data());
    stream.avail_in = data.size();
    stream.next_out = reinterpret_cast<std::uint8_t*>(out.data());
    stream.avail_out = out.size();
    const lzma_ret code = lzma_code(&stream, LZMA_FINISH);
    // avail_out is what was left unused, so the difference is the length written.
    out.resize(out.size() - stream.avail_out);
    // Released before the code is checked, so that a failed encoding frees the encoder too.
    lzma_end(&stream);
    if (code != LZMA_STREAM_END) throw std::runtime_error("xz encoding");
    return out;
}

// The legacy LZMA-alone container.
inline std::string catalogue_lzma_alone(std::string_view data) {
    lzma_options_lzma options;
    // Fills in all the options, which is why the struct needs no initialiser.
    lzma_lzma_preset(&options, 1);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK) throw std::runtime_error("lzma encoder");
    std::string out(data.size() + data.size() / 2 + 4096, '\0');
    stream.next_in = reinterpret_cast<const std::uint8_t*>(data.data());
    stream.avail_in = data.size();
    stream.next_out = reinterpret_cast<std::uint8_t*>(out.data());
    stream.avail_out = out.size();
    const lzma_ret code = lzma_code(&stream, LZMA_FINISH);
    out.resize(out.size() - stream.avail_out);
    lzma_end(&stream);
    if (code != LZMA_STREAM_END) throw std::runtime_error("lzma encoding");
    return out;
}

// A directory of its own for one test, removed afterwards.
class CatalogueTempDir {
public:
    CatalogueTempDir() {
        static std::atomic<int> counter{0};
        // The process id keeps parallel test processes apart, the counter the directories within
        // one process.
        path_ = std::filesystem::temp_directory_path() /
                ("torvix-catalogue-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // An earlier process with the same id may have left its directory behind.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~CatalogueTempDir() {
        // The overload with an error code reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the directory while the other object still uses it.
    CatalogueTempDir(const CatalogueTempDir&) = delete;
    CatalogueTempDir& operator=(const CatalogueTempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // The stream is closed when the function returns, so the bytes have left its buffer before the
    // caller opens the path.
    std::filesystem::path write(const std::string& name, std::string_view bytes) const {
        const auto file = path_ / name;
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    std::filesystem::path path_;
};

// Writes into a log shared with other printers; lines of this printer start with a mark.
class CatalogueLogPrinter : public IPrinter {
public:
    // Only a reference to the log is kept, so the string must outlive the printer.
    CatalogueLogPrinter(std::string& log, std::string line_mark) : log_(log), line_mark_(std::move(line_mark)) {}

    void write(std::string_view text) override {
        if (text.empty()) return;
        // Looks at the shared log rather than at this printer's own last text, so a line begun by
        // another printer gets no second mark. Line breaks inside the text add none either: "a\nb"
        // becomes "Error: a\nb".
        if (log_.empty() || log_.back() == '\n') log_ += line_mark_;
        log_ += text;
    }
    void writeln(std::string_view text) override {
        write(text);
        // Needed when write() left the log at a line start, as with an empty text: the line then
        // still carries its mark.
        if (log_.empty() || log_.back() == '\n') log_ += line_mark_;
        log_ += '\n';
    }
    [[nodiscard]] bool is_on_new_line() const override { return log_.empty() || log_.back() == '\n'; }

private:
    std::string& log_;
    std::string line_mark_;
};

// A progress display whose normal and error lines go into one log, with the percentages it saw.
class CatalogueFakeProgressDisplay : public IProgressDisplay {
public:
    void set_subtitle_text(std::string_view) override {}
    void set_action_text(std::string_view) override {}
    void set_activity_category(std::string_view text) override { category = text; }
    void set_activity_text(std::string_view text) override { activities.emplace_back(text); }
    void set_progress_percentage(int percentage) override { percentages.push_back(percentage); }
    IPrinter& normal_printer() override { return normal_; }
    IPrinter& warning_printer() override { return warning_; }
    IPrinter& error_printer() override { return error_; }
    void prompt_on_exit(bool) override {}
    void print_warning_and_prompt_on_exit(std::string_view) override {}
    void print_fatal_and_prompt_on_exit(std::string_view) override {}
    void enter_scope() override {}
    void leave_scope() override {}

    PercentageSlice whole_slice() {
        // The callback holds a pointer to this display, which must therefore outlive the slice.
        return PercentageSlice(0, 100, [this](int percentage) { set_progress_percentage(percentage); });
    }

    // The log's lines with every duration replaced by "T".
    [[nodiscard]] std::vector<std::string> lines() const {
        // Matches exactly three decimals before the "s": "12.345s" becomes "T", while "1.2s"
        // stays.
        static const std::regex duration{"[0-9]+\\.[0-9]{3}s"};
        std::vector<std::string> result;
        std::istringstream in(std::regex_replace(log, duration, "T"));
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

    std::string log;
    std::string category;
    std::vector<std::string> activities;
    std::vector<int> percentages;

private:
    // The printers refer to the log member above, so all three see where the last line ended.
    CatalogueLogPrinter normal_{log, ""};
    CatalogueLogPrinter warning_{log, "Warning: "};
    CatalogueLogPrinter error_{log, "Error: "};
};

}  // namespace torvix::testing
