/*
 * Stores a list of teases, with details of their source and some logged lines, in a compressed
 * file and reads it back. The file holds a 64-byte header, then the packed blocks, then a table of
 * contents that the header locates and hashes. Writing fills a temporary file, header last, and
 * renames it to the final path. Reading starts in the constructor, which checks the file's status,
 * the header and the contents in that order; read_teases then relies on the block list and the
 * authors loaded there. Bad input and failed file operations are reported as
 * CatalogueSnapshotError.
 */
#include "client/database/catalogue_snapshot_file.hpp"

#include <lz4.h>
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>

#include "common/system/file_system.hpp"
#include "common/system/processor_budget.hpp"

namespace torvix {

namespace {

constexpr std::array<char, 8> MAGIC{'T', 'O', 'R', 'V', 'I', 'X', 'C', 'S'};
// Its four bytes all differ, so a reader that takes them in the opposite order gets 0x04030201,
// which does not match.
constexpr std::uint32_t BYTE_ORDER_MARK = 0x01020304;
// The fields take 8 bytes of magic, two 4-byte numbers and four 8-byte numbers, 48 in all; the
// 8-byte header hash ends at 56 and zeros fill the rest.
constexpr std::size_t FIXED_HEADER_SIZE = 64;
// The part of the fixed header that its own checksum covers.
constexpr std::size_t HASHED_HEADER_SIZE = 48;
// Teases are packed in blocks of about this many bytes: small enough to keep the buffers of
// reading and writing small, large enough to compress well.
constexpr std::size_t BLOCK_TARGET_SIZE = std::size_t{1} << 20;
constexpr std::size_t MIN_LINE_SIZE = 1 + sizeof(std::uint64_t);
// The four numbers that flush writes for a block: packed size, raw size, tease count and hash, 32
// bytes together.
constexpr std::size_t BLOCK_ENTRY_SIZE = 4 * sizeof(std::uint64_t);
// Fewer bytes than any tease record takes, and more than LZ4 can expand one byte into: bounds
// that keep a table of contents from asking for absurd amounts of memory.
constexpr std::uint64_t MIN_TEASE_RECORD_SIZE = 64;
constexpr std::uint64_t MAX_LZ4_EXPANSION = 256;

[[noreturn]] void fail(const std::error_code& error) { throw CatalogueSnapshotError(error.message()); }

std::uint64_t hash_of(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

void write_all_at(NativeFile& file, std::uint64_t offset, std::string_view bytes) {
    std::error_code error;
    if (!file.write_all_at(offset, bytes, error)) fail(error);
}

// Makes the missing folders of the path, each readable by the user alone.
void make_private_directories(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> missing;
    // Walks upwards until a folder exists, so the deepest missing one comes first: for /a/b/c with
    // only /a present the list is /a/b/c, /a/b. A relative path ends at the empty path instead.
    for (std::filesystem::path step = directory; !step.empty() && !std::filesystem::exists(step);
         step = step.parent_path()) {
        missing.push_back(step);
        // A root is its own parent, so without this a missing root would loop for ever.
        if (step == step.parent_path()) break;
    }
    // In reverse, since a folder can be made only after the one that contains it.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        std::error_code error;
        // Another process may have made the folder since the check above, which is as good as
        // making it here.
        if (!create_private_directory(*it, error) && error != std::errc::file_exists) fail(error);
    }
}

std::string fixed_header(std::uint64_t file_size, std::uint64_t contents_offset, std::string_view contents) {
    std::string header;
    SnapshotByteSink sink(header);
    header.append(MAGIC.data(), MAGIC.size());
    sink.put<std::uint32_t>(CATALOGUE_SNAPSHOT_VERSION);
    sink.put<std::uint32_t>(BYTE_ORDER_MARK);
    sink.put<std::uint64_t>(file_size);
    sink.put<std::uint64_t>(contents_offset);
    sink.put<std::uint64_t>(contents.size());
    sink.put<std::uint64_t>(hash_of(contents));
    // The hash is computed before put appends it, so it covers just the 48 bytes written so far,
    // which is what the reader hashes as HASHED_HEADER_SIZE.
    sink.put<std::uint64_t>(hash_of(header));
    header.resize(FIXED_HEADER_SIZE, '\0');
    return header;
}

// Packs the teases block by block into the file from FIXED_HEADER_SIZE on.
class BlockPacker {
public:
    BlockPacker(NativeFile& file, std::string& table) : file_(file), table_(table) {}

    // A tease is never split between blocks: the block is flushed after the tease that brings it
    // to the target size, so it may exceed that size by part of one tease. The last flush writes
    // what remains.
    void pack(std::span<const Tease> teases) {
        for (const Tease& tease : teases) {
            SnapshotByteSink sink(raw_);
            encoder_.encode(tease, sink);
            ++block_tease_count_;
            if (raw_.size() >= BLOCK_TARGET_SIZE) flush();
        }
        flush();
    }
    // One encoder serves all the blocks, and its authors are written to the contents after pack
    // has run.
    [[nodiscard]] const TeaseRecordEncoder& encoder() const { return encoder_; }
    [[nodiscard]] std::uint64_t end_offset() const { return offset_; }
    [[nodiscard]] std::uint64_t block_count() const { return block_count_; }

private:
    void flush() {
        // Happens when there are no teases, or when the last tease had just filled a block.
        if (block_tease_count_ == 0) return;
        // LZ4 takes sizes as int and has an upper limit. A block is flushed once it reaches 1 MiB,
        // so only a single enormous tease can bring it past that limit.
        if (raw_.size() > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE)) throw CatalogueSnapshotError("tease too large");
        // With this much room LZ4 cannot fail for want of space in the output.
        packed_.resize(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(raw_.size()))));
        const int packed_size =
            LZ4_compress_default(raw_.data(), packed_.data(), static_cast<int>(raw_.size()), static_cast<int>(packed_.size()));
        if (packed_size <= 0) throw CatalogueSnapshotError("compression failed");
        const std::string_view packed(packed_.data(), static_cast<std::size_t>(packed_size));
        write_all_at(file_, offset_, packed);
        // The order of these four numbers must match read_table_of_contents. The offset is not
        // stored, as the reader gets it by adding up the packed sizes.
        SnapshotByteSink sink(table_);
        sink.put<std::uint64_t>(packed.size());
        sink.put<std::uint64_t>(raw_.size());
        sink.put<std::uint64_t>(block_tease_count_);
        sink.put<std::uint64_t>(hash_of(packed));
        offset_ += packed.size();
        ++block_count_;
        raw_.clear();
        block_tease_count_ = 0;
    }

    NativeFile& file_;
    std::string& table_;
    TeaseRecordEncoder encoder_;
    std::string raw_;
    std::string packed_;
    std::uint64_t block_tease_count_ = 0;
    // Leaves room for the header, which is written last. After pack this is where the contents
    // begin.
    std::uint64_t offset_ = FIXED_HEADER_SIZE;
    std::uint64_t block_count_ = 0;
};

// The blocks are written first because their count and table are known only afterwards. The table
// is gathered in a string of its own, since it has to follow the other contents.
void write_snapshot_body(NativeFile& file, const CatalogueSnapshotContent& content, std::span<const Tease> teases) {
    std::string table;
    BlockPacker packer(file, table);
    packer.pack(teases);

    std::string contents;
    SnapshotByteSink sink(contents);
    sink.put_text(content.source.absolute_path);
    sink.put<std::uint64_t>(content.source.stamp.size);
    sink.put<std::int64_t>(content.source.stamp.modification_time_ns);
    sink.put<std::uint64_t>(content.source.content_hash);
    sink.put<std::uint64_t>(content.list_of_lines.size());
    for (const LoggedLine& line : content.list_of_lines) {
        sink.put<std::uint8_t>(static_cast<std::uint8_t>(line.level));
        sink.put_text(line.text);
    }
    packer.encoder().encode_authors(sink);
    sink.put<std::uint64_t>(teases.size());
    sink.put<std::uint64_t>(packer.block_count());
    contents += table;

    const std::uint64_t contents_offset = packer.end_offset();
    write_all_at(file, contents_offset, contents);
    // The header goes last: until then the file reads as damaged, never as complete.
    write_all_at(file, 0, fixed_header(contents_offset + contents.size(), contents_offset, contents));
}

// Whether the name is one that write_catalogue_snapshot gives its temporary file.
bool is_snapshot_temporary_name(std::string_view name) {
    // The lengths add up to 8 + 16 + 10 + 6 = 40 characters, as in
    // ".teases-0123456789abcdef.snapshot.aB3xYz". They must agree with the name built in
    // write_catalogue_snapshot, a dot before and after the snapshot's own name and then the unique
    // characters.
    constexpr std::string_view PREFIX = ".teases-";
    constexpr std::string_view MIDDLE = ".snapshot.";
    constexpr std::size_t HASH_DIGITS = 16;
    constexpr std::size_t UNIQUE_CHARACTERS = 6;
    // The exact length is checked first, so the substrings taken below are always in range.
    if (name.size() != PREFIX.size() + HASH_DIGITS + MIDDLE.size() + UNIQUE_CHARACTERS || !name.starts_with(PREFIX)) {
        return false;
    }
    name.remove_prefix(PREFIX.size());
    const auto all_of = [](std::string_view text, auto test) {
        return std::all_of(text.begin(), text.end(), [&](char c) { return test(c); });
    };
    const auto is_hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    const auto is_alphanumeric = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    return all_of(name.substr(0, HASH_DIGITS), is_hex) && name.substr(HASH_DIGITS, MIDDLE.size()) == MIDDLE &&
           all_of(name.substr(HASH_DIGITS + MIDDLE.size()), is_alphanumeric);
}

// Checks the number before the cast, so that a level other than these two never gets into a
// LoggedLine.
LoggedLine::Level decode_level(std::uint8_t raw) {
    if (raw != static_cast<std::uint8_t>(LoggedLine::Level::WARNING) &&
        raw != static_cast<std::uint8_t>(LoggedLine::Level::ERROR)) {
        SnapshotByteSource::throw_damaged();
    }
    return static_cast<LoggedLine::Level>(raw);
}

}  // namespace

void write_catalogue_snapshot(const std::filesystem::path& path, const CatalogueSnapshotContent& content,
                              std::span<const Tease> teases) {
    try {
        make_private_directories(path.parent_path());
    } catch (const std::filesystem::filesystem_error& error) {
        // std::filesystem::exists throws its own type of exception; callers get the one type that
        // other failures here use.
        throw CatalogueSnapshotError(error.code().message());
    }
    // The temporary file lies in the folder of the final one, so the rename stays within one file
    // system and needs no copying.
    std::filesystem::path stem = path.parent_path() / ("." + path.filename().string() + ".");
    std::filesystem::path temporary;
    std::error_code error;
    // Made for the user alone.
    std::optional<NativeFile> file = NativeFile::create_unique(stem, "", temporary, error);
    if (!file) fail(error);
    try {
        write_snapshot_body(*file, content, teases);
        // Closing can report a write that failed late, so it is checked before the file takes its
        // final name.
        if (!file->close(error)) fail(error);
        std::filesystem::rename(temporary, path, error);
        if (error) fail(error);
    } catch (...) {
        // The result of the removal is ignored, so that the caller sees the first failure and not
        // one from tidying up.
        std::filesystem::remove(temporary, error);
        throw;
    }
}

// Returns the reason for refusing the file, or nothing if it may be used. The mask 022 picks the
// write bits of the group and of others: mode 0644 passes, while 0664 leaves 020 and is refused.
std::optional<std::string> try_find_distrust_of_snapshot(const SnapshotFileStatus& status, std::uint32_t user_id) {
    if (!status.is_regular_file) return "not a regular file";
    if (status.owner_id != user_id) return "owned by another user";
    // Whoever may write it may put teases in it that are not the tease file's.
    if ((status.mode & 022) != 0) return "writable by other users";
    return std::nullopt;
}

// Only lists the files; nothing is removed here. A folder that cannot be opened gives an empty
// list, and an error on the way ends the search with what was found so far.
std::vector<std::filesystem::path> find_stale_snapshot_temporaries(const std::filesystem::path& directory,
                                                                   std::chrono::seconds minimum_age) {
    std::vector<std::filesystem::path> list_of_stale;
    const auto now = std::chrono::system_clock::now();
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        if (!is_snapshot_temporary_name(it->path().filename().string())) continue;
        std::error_code status_error;
        const std::optional<FileStatus> status = file_status(it->path(), false, status_error);
        if (!status || status->kind != FileKind::REGULAR) continue;
        // A folder shared with others may hold their files too: only the user's own go.
        if (status->owner_id != current_user_id()) continue;
        const auto changed = std::chrono::system_clock::time_point{std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::nanoseconds{status->modification_time_ns})};
        // A recent file may belong to a writer still at work. With a minimum age of 3600 seconds,
        // a file changed 600 seconds ago is left out.
        if (now - changed < minimum_age) continue;
        list_of_stale.push_back(it->path());
    }
    return list_of_stale;
}

CatalogueSnapshotReader::CatalogueSnapshotReader(const std::filesystem::path& path)
    : CatalogueSnapshotReader(path, current_user_id()) {}

CatalogueSnapshotReader::CatalogueSnapshotReader(const std::filesystem::path& path, std::uint32_t user_id)
    // Non-blocking, so that opening a FIFO put in its place returns at once instead of waiting
    // for a writer; the checks below then refuse it.
{
    std::error_code error;
    std::optional<NativeFile> file = NativeFile::open(path, FileOpening::READ, error);
    if (!file) throw CatalogueSnapshotError(error == std::errc::no_such_file_or_directory ? "not found" : error.message());
    // Asks the open file and not the path, so the answer concerns the very file that is read
    // below, even if the path is given to another one meanwhile.
    const std::optional<FileStatus> status = file->status(error);
    if (!status) fail(error);
    // Must come before read_table_of_contents, which reads through file_.
    file_ = std::move(*file);
    const SnapshotFileStatus file_status{status->kind == FileKind::REGULAR, status->owner_id, status->mode};
    if (const auto distrust = try_find_distrust_of_snapshot(file_status, user_id)) throw CatalogueSnapshotError(*distrust);
    read_table_of_contents(status->size);
}

CatalogueSnapshotReader::~CatalogueSnapshotReader() = default;

// A read may give fewer bytes than asked for, so it goes on with the rest: if 60 of 100 bytes
// arrive, the next read asks for 40 at an offset 60 higher. Getting none means that the file ended
// too early.
void CatalogueSnapshotReader::read_at(std::uint64_t offset, char* data, std::size_t count) const {
    while (count > 0) {
        std::error_code error;
        const std::optional<std::size_t> got = file_.read_at(offset, data, count, error);
        if (!got) fail(error);
        if (*got == 0) throw CatalogueSnapshotError("cut short");
        data += *got;
        count -= *got;
        offset += *got;
    }
}

void CatalogueSnapshotReader::read_table_of_contents(std::uint64_t file_size) {
    if (file_size < FIXED_HEADER_SIZE) throw CatalogueSnapshotError(file_size == 0 ? "empty" : "cut short");
    std::string header(FIXED_HEADER_SIZE, '\0');
    read_at(0, header.data(), header.size());
    if (std::memcmp(header.data(), MAGIC.data(), MAGIC.size()) != 0) {
        throw CatalogueSnapshotError("not a catalogue snapshot");
    }
    SnapshotByteSource fields(std::string_view(header).substr(MAGIC.size()));
    const auto version = fields.get<std::uint32_t>();
    // Checked before the hash and the other fields, whose places may differ in another version, so
    // that such a file is reported by its version and not as damaged.
    if (version != CATALOGUE_SNAPSHOT_VERSION) {
        throw CatalogueSnapshotError("format version " + std::to_string(version) + " is not " +
                                     std::to_string(CATALOGUE_SNAPSHOT_VERSION));
    }
    const auto byte_order = fields.get<std::uint32_t>();
    const auto expected_size = fields.get<std::uint64_t>();
    const auto contents_offset = fields.get<std::uint64_t>();
    const auto contents_size = fields.get<std::uint64_t>();
    const auto contents_hash = fields.get<std::uint64_t>();
    const auto header_hash = fields.get<std::uint64_t>();
    // The sizes and offsets read above are not used until the header's hash has been found to
    // match.
    if (byte_order != BYTE_ORDER_MARK || header_hash != hash_of(std::string_view(header).substr(0, HASHED_HEADER_SIZE))) {
        throw CatalogueSnapshotError("damaged");
    }
    if (file_size < expected_size) throw CatalogueSnapshotError("cut short");
    // The contents must reach exactly from their offset to the end of the file: with a size of
    // 1000 and an offset of 900 they take 100 bytes. The offset is compared with the size first,
    // so the subtraction cannot wrap around.
    if (file_size > expected_size || contents_offset < FIXED_HEADER_SIZE || contents_offset > file_size ||
        contents_size != file_size - contents_offset) {
        throw CatalogueSnapshotError("damaged");
    }

    // The size allocated here is at most that of the file, by the check above.
    std::string contents(static_cast<std::size_t>(contents_size), '\0');
    read_at(contents_offset, contents.data(), contents.size());
    if (hash_of(contents) != contents_hash) throw CatalogueSnapshotError("damaged");

    // The reads from here on must follow the order in which write_snapshot_body puts the fields.
    SnapshotByteSource source(contents);
    content_.source.absolute_path = source.get_text();
    content_.source.stamp.size = source.get<std::uint64_t>();
    content_.source.stamp.modification_time_ns = source.get<std::int64_t>();
    content_.source.content_hash = source.get<std::uint64_t>();
    content_.list_of_lines.resize(source.get_count(MIN_LINE_SIZE));
    for (LoggedLine& line : content_.list_of_lines) {
        line.level = decode_level(source.get<std::uint8_t>());
        line.text = source.get_text();
    }
    // The authors are loaded here, before any block is decoded with the same decoder in
    // read_block.
    decoder_.decode_authors(source);
    tease_count_ = source.get<std::uint64_t>();
    list_of_blocks_.resize(source.get_count(BLOCK_ENTRY_SIZE));
    std::uint64_t offset = FIXED_HEADER_SIZE;
    std::uint64_t teases_in_blocks = 0;
    // Blocks lie end to end from byte 64: if the first takes 500 bytes, the second begins at 564.
    for (Block& block : list_of_blocks_) {
        block.offset = offset;
        block.packed_size = source.get<std::uint64_t>();
        block.raw_size = source.get<std::uint64_t>();
        block.tease_count = source.get<std::uint64_t>();
        block.hash = source.get<std::uint64_t>();
        // The first test keeps offset from passing contents_offset, so the subtraction cannot wrap
        // around. The limit on the packed size comes before the product, which therefore fits in
        // 64 bits. A packed size of 1000 allows at most 256000 raw bytes and so at most 4000
        // teases.
        if (block.packed_size > contents_offset - offset || block.packed_size > LZ4_MAX_INPUT_SIZE ||
            block.raw_size > LZ4_MAX_INPUT_SIZE || block.raw_size > block.packed_size * MAX_LZ4_EXPANSION ||
            block.tease_count > block.raw_size / MIN_TEASE_RECORD_SIZE) {
            SnapshotByteSource::throw_damaged();
        }
        offset += block.packed_size;
        teases_in_blocks += block.tease_count;
    }
    // No bytes may be left over in the contents or between the last block and the contents, and
    // the blocks must add up to the stated total, for which read_teases reserves memory.
    if (!source.at_end() || offset != contents_offset || teases_in_blocks != tease_count_) {
        SnapshotByteSource::throw_damaged();
    }
}

// Uses the caller's buffers so that their memory can serve again for the next block. Two threads
// must not pass the same ones.
std::vector<Tease> CatalogueSnapshotReader::read_block(const Block& block, BlockBuffers& buffers) const {
    std::string& packed = buffers.packed;
    std::string& raw = buffers.raw;
    packed.resize(static_cast<std::size_t>(block.packed_size));
    read_at(block.offset, packed.data(), packed.size());
    if (hash_of(packed) != block.hash) SnapshotByteSource::throw_damaged();
    raw.resize(static_cast<std::size_t>(block.raw_size));
    const int unpacked = LZ4_decompress_safe(packed.data(), raw.data(), static_cast<int>(packed.size()),
                                             static_cast<int>(raw.size()));
    // A negative result means malformed input; a smaller size than the table states is refused
    // too, as the rest of raw would not be block data.
    if (unpacked < 0 || static_cast<std::uint64_t>(unpacked) != block.raw_size) SnapshotByteSource::throw_damaged();
    SnapshotByteSource source(raw);
    std::vector<Tease> teases;
    teases.reserve(static_cast<std::size_t>(block.tease_count));
    for (std::uint64_t n = 0; n < block.tease_count; ++n) teases.push_back(decoder_.decode(source));
    if (!source.at_end()) SnapshotByteSource::throw_damaged();
    return teases;
}

std::vector<Tease> CatalogueSnapshotReader::read_teases(const std::function<void(int)>& progress) {
    const std::size_t block_count = list_of_blocks_.size();
    // One slot for each block: a thread fills just the slots of the blocks it took, so no lock is
    // needed, and the order of the teases does not depend on which thread finishes first.
    std::vector<std::vector<Tease>> teases_of_block(block_count);
    std::atomic<std::size_t> next_block{0};
    std::atomic<std::size_t> blocks_done{0};
    std::atomic<bool> failed{false};
    std::mutex error_mutex;
    std::exception_ptr first_error;
    // Used by the calling thread alone, so it need not be atomic. It starts at -1 so that 0
    // percent is reported too: the first of 300 blocks gives 100 / 300 = 0.
    int reported = -1;
    // Blocks are taken in turn by whichever thread is free; only the calling thread tells the
    // progress, as the display may be touched by it alone.
    const auto read_blocks = [&](bool is_caller) {
        BlockBuffers buffers;
        try {
            // The atomic increment gives a block to one thread only. After a failure in either
            // thread no further block is started.
            for (std::size_t i; !failed && (i = next_block++) < block_count;) {
                teases_of_block[i] = read_block(list_of_blocks_[i], buffers);
                const std::size_t done = ++blocks_done;
                // The helper's blocks still count: they show up in the percentage the next time
                // the calling thread finishes one.
                if (!is_caller) continue;
                if (const int percentage = static_cast<int>(done * 100 / block_count); percentage != reported) {
                    progress(percentage);
                    reported = percentage;
                }
            }
        } catch (...) {
            const std::lock_guard lock(error_mutex);
            // Keeps the first error for the calling thread to rethrow. An exception that left the
            // helper's function would end the program.
            if (!first_error) first_error = std::current_exception();
            failed = true;
        }
    };
    {
        // Its destructor joins the thread at the end of this scope, so the error and the slots can
        // be read afterwards without a lock.
        std::jthread helper;
        if (block_count > 1 && usable_processor_count() > 1) {
            try {
                helper = std::jthread(read_blocks, false);
            } catch (const std::system_error&) {
                // No second thread to be had: the calling thread reads every block.
            }
        }
        read_blocks(true);
    }
    if (first_error) std::rethrow_exception(first_error);
    // The helper may have finished last, or there may be no blocks at all, in which case the loop
    // never divides by their number.
    if (reported != 100) progress(100);

    std::vector<Tease> teases;
    teases.reserve(static_cast<std::size_t>(tease_count_));
    for (std::vector<Tease>& block_teases : teases_of_block) {
        std::move(block_teases.begin(), block_teases.end(), std::back_inserter(teases));
        // Frees the emptied vector at once instead of keeping all of them until the end.
        block_teases = {};
    }
    return teases;
}

}  // namespace torvix
