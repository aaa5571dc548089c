/*
 * Drives HttpResponse by hand, in the order a transfer delivers its parts: header lines, pieces of
 * body, then the end of the body. The tests check what it makes of the head, when it keeps the
 * body, which progress it reports and where its size limits stop it. No network is involved, so
 * odd heads and exact byte counts are easy to produce.
 */
#include "common/internet/http_response.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/internet/internet_test_recorders.hpp"

namespace torvix {
namespace {

using internet_test::RecordedProgress;

// Lines are given without their ending. An empty string becomes a bare CRLF, the blank line that
// closes a head.
void feed_head(HttpResponse& response, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) response.on_header_line(line + "\r\n");
}

TEST(HttpResponseTest, ReadsStatusReasonAndHeaders) {
    const ScrapeProgressCallback no_callback;
    HttpResponse response(no_callback);
    // Two heads arrive in a row, as when a server sends an interim 100 before its real answer. The
    // second one has to replace the first completely.
    feed_head(response, {"HTTP/1.1 100 Continue", "X-Interim: yes", "", "HTTP/1.1 404 Not Found",
                         "content-type: text/html", "Set-Cookie: a=1", "SET-COOKIE:  b=2 ", "Content-Length: 12", ""});
    EXPECT_TRUE(response.head_complete());
    EXPECT_EQ(response.status(), 404);
    EXPECT_EQ(response.reason(), "Not Found");
    EXPECT_EQ(response.header("Content-Type"), "text/html");
    // Names match in either case, repeated fields are joined with a comma in order of arrival, and
    // the spaces around "b=2" are gone.
    EXPECT_EQ(response.header("set-cookie"), "a=1, b=2");
    EXPECT_EQ(response.header("X-Interim"), std::nullopt) << "the informational head is dropped";
    EXPECT_EQ(response.declared_length(), 12U);
    response.on_body_data("not kept");
    EXPECT_TRUE(response.body().empty()) << "only a successful body is kept";
}

TEST(HttpResponseTest, DeclaredLengthOnlyWhenItParses) {
    struct Case {
        std::vector<std::string> headers;
        std::optional<std::uint64_t> expected;
    };
    // A declared zero differs from no declaration. Two conflicting lengths count as none, rather
    // than the first or last one winning.
    const std::vector<Case> cases = {
        {{"Content-Length: 0"}, 0},
        {{"Content-Length: 2500000"}, 2'500'000},
        {{}, std::nullopt},
        {{"Content-Length: twelve"}, std::nullopt},
        {{"Content-Length: -1"}, std::nullopt},
        {{"Content-Length: 5", "Content-Length: 6"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const ScrapeProgressCallback no_callback;
        HttpResponse response(no_callback);
        std::vector<std::string> head{"HTTP/1.1 200 OK"};
        head.insert(head.end(), c.headers.begin(), c.headers.end());
        // Without this blank line the head would still be open.
        head.emplace_back("");
        feed_head(response, head);
        EXPECT_EQ(response.declared_length(), c.expected) << testing::PrintToString(c.headers);
    }
}

TEST(HttpResponseTest, KeepsTheBodyOfASuccessWithProgress) {
    RecordedProgress recorded;
    const ScrapeProgressCallback callback = recorded.callback();
    HttpResponse response(callback);
    feed_head(response, {"HTTP/1.1 200 OK", "Content-Length: 10", ""});
    response.on_body_data("01234");
    response.on_body_data("56789");
    response.on_header_line("X-Trailer: ignored\r\n");
    response.on_body_end();
    EXPECT_EQ(response.body(), "0123456789");
    EXPECT_EQ(response.header("X-Trailer"), std::nullopt);
    // The first five bytes bring no 50%: small bodies go straight from 0% to 100%. The trailer
    // line adds no event either.
    EXPECT_EQ(recorded.events, (std::vector<std::string>{"Size is 10 bytes", "0%", "100%", "100%"}));
}

TEST(HttpResponseTest, NoProgressWithoutADeclaredLength) {
    RecordedProgress recorded;
    const ScrapeProgressCallback callback = recorded.callback();
    // A length of zero gives nothing to divide by, so it is treated like a missing one for
    // progress. The four bytes of body are kept all the same.
    for (const std::string& length_header : {std::string("Content-Length: 0"), std::string("X-None: 1")}) {
        HttpResponse response(callback);
        feed_head(response, {"HTTP/1.1 200 OK", length_header, ""});
        response.on_body_data("data");
        response.on_body_end();
        EXPECT_EQ(response.body(), "data");
    }
    // Both responses report to the same recorder, so one check after the loop covers the two.
    EXPECT_TRUE(recorded.events.empty());
}

TEST(HttpResponseTest, StopsTakingAHeadOrBodyThatPassesItsLimit) {
    // A body of 100 bytes at most: 100 + 100 / 8 + 4,096 on the wire when gzip-encoded.
    constexpr std::uint64_t LIMIT = 100;
    const std::string too_long = "Response exceeds the size limit of 100 bytes";
    // 100 / 8 is 12 in whole numbers, and 100 + 12 + 4,096 = 4,208.
    const std::string too_long_compressed = "Response exceeds the size limit of 4,208 bytes";
    const std::string long_head = "Response head exceeds the size limit of 262,144 bytes";
    struct Case {
        const char* name;
        std::vector<std::string> head;
        std::vector<std::size_t> body_slices;
        std::optional<std::string> expected_error;
        std::size_t expected_body_size;
    };
    // A declared length over the limit fails before any body arrives, hence the empty slices. In
    // the undeclared case 60 + 40 fills the limit, and the extra byte is refused while the 100
    // stay. A 404 body isn't kept but still counts. The endless head has no blank line: 30,000
    // lines of 22 bytes, CRLF included, are 660,000 bytes, well past 262,144.
    const std::vector<Case> cases = {
        {"declared length at the limit", {"HTTP/1.1 200 OK", "Content-Length: 100", ""}, {60, 40}, std::nullopt, 100},
        {"declared length over the limit", {"HTTP/1.1 200 OK", "Content-Length: 101", ""}, {}, too_long, 0},
        {"undeclared body over the limit", {"HTTP/1.1 200 OK", ""}, {60, 40, 1}, too_long, 100},
        {"compressed body may be longer", {"HTTP/1.1 200 OK", "Content-Encoding: gzip", ""}, {4000, 208},
         std::nullopt, 4208},
        {"compressed body over its bound", {"HTTP/1.1 200 OK", "Content-Encoding: gzip", "Content-Length: 4209", ""},
         {}, too_long_compressed, 0},
        {"error body counts too", {"HTTP/1.1 404 Not Found", ""}, {100, 1}, too_long, 0},
        {"endless head", std::vector<std::string>(30'000, "X-Filler: 0123456789"), {}, long_head, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScrapeProgressCallback no_callback;
        HttpResponse response(no_callback, LIMIT);
        feed_head(response, c.head);
        // Body pieces are passed on without looking at the limit in between, so the last check
        // sees the state after the whole sequence.
        for (const std::size_t slice : c.body_slices) response.on_body_data(std::string(slice, 'b'));
        EXPECT_EQ(response.limit_error(), c.expected_error);
        EXPECT_EQ(response.body().size(), c.expected_body_size);
    }
}

}  // namespace
}  // namespace torvix
