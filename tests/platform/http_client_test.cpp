// The HTTP client against a real server on 127.0.0.1: delivery in the frame loop, redirects and
// schemes, size caps, timeouts, pictures.
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/engine.h"
#include "support/hostile_pictures.h"
#include "support/net_frames.h"
#include "support/test_http_server.h"
#include "support/test_images.h"

namespace kk {
namespace {

using test::NetFrames;
using test::Reply;
using test::TestHttpServer;

struct HttpFixture : ::testing::Test {
    TestHttpServer server;  // declared first: outlives the engine's transfers
    Engine engine;
    // Uses both members above, so it must be declared after them. It is also the first of the
    // three to be destroyed.
    NetFrames frames{engine, server};

    // Sends one request and runs frames until its result is handed over, giving up at a limit of
    // 600. Each call waits for its own result, so requests made through it don't overlap. Pictures
    // use the text cap too unless the caller passes another.
    HttpResponse fetch(const std::string& target, bool image = false,
                       size_t cap = HttpClient::kTextLimit) {
        HttpRequest r = image ? engine.http().getImage(server.url(target), cap)
                              : engine.http().get(server.url(target), cap);
        frames.runUntil([&] { return r->done; }, 600);
        EXPECT_TRUE(r->done) << target;
        // The value is read only once the request is done. Otherwise a blank response goes back,
        // and the caller's own checks fail without touching a missing result.
        return r->done ? *r->value : HttpResponse{};
    }
};

TEST_F(HttpFixture, ResultsArriveOnlyThroughTheFrameLoop) {
    server.set("/a", Reply{200, "hello"});
    HttpRequest r = engine.http().get(server.url("/a"));
    ASSERT_TRUE(frames.settle());
    EXPECT_FALSE(r->done) << "finished on the worker, handed over only in a frame";
    // The observer is called as a phase begins. Not done at the start of phase 4 but done at the
    // start of phase 5 means that the result is handed over within phase 4, where routines waiting
    // for it can go on in the same frame.
    engine.phaseObserver = [&](int phase) {
        if (phase == 4) {
            EXPECT_FALSE(r->done);
        }
        if (phase == 5) {
            EXPECT_TRUE(r->done);
        }
    };
    engine.runFrames(1);
    ASSERT_TRUE(r->done);
    EXPECT_TRUE(r->value->ok());
    EXPECT_EQ(r->value->body, "hello");
}

TEST_F(HttpFixture, StatusBodyAndCaps) {
    server.set("/err", Reply{500, "boom"});
    // One byte over the cap, the smallest body that must be refused.
    server.set("/big", Reply{200, std::string(HttpClient::kTextLimit + 1, 'x')});
    Reply bigChunked{200, std::string(HttpClient::kTextLimit + 1, 'x')};
    // A chunked reply doesn't announce its total length, so the cap has to be kept by counting
    // what arrives and not by looking at a header.
    bigChunked.chunked = true;
    server.set("/bigchunked", bigChunked);
    server.set("/exact", Reply{200, std::string(HttpClient::kTextLimit, 'y')});

    HttpResponse err = fetch("/err");
    // An error status is still a completed transfer: transferred says that a reply came, and ok()
    // also judges the status.
    EXPECT_TRUE(err.transferred);
    EXPECT_EQ(err.status, 500);
    EXPECT_FALSE(err.ok());

    HttpResponse missing = fetch("/nothing-here");
    EXPECT_EQ(missing.status, 404);

    for (const char* target : {"/big", "/bigchunked"}) {
        HttpResponse big = fetch(target);
        EXPECT_FALSE(big.transferred) << target;
        EXPECT_NE(big.error.find("larger than"), std::string::npos) << target << ": " << big.error;
        // A body over the cap is dropped whole, so a caller can't take a cut-off text for a
        // complete one.
        EXPECT_TRUE(big.body.empty()) << target;
    }
    HttpResponse exact = fetch("/exact");
    EXPECT_TRUE(exact.ok());
    // A body of exactly the limit passes, so the cap is the largest size allowed and not the first
    // one refused.
    EXPECT_EQ(exact.body.size(), HttpClient::kTextLimit);
}

TEST_F(HttpFixture, AsksForNoCompressedEncoding) {
    server.set("/a", Reply{200, "x"});
    fetch("/a");
    auto reqs = server.requests();
    // Asserted because the next lines read element 0.
    ASSERT_EQ(reqs.size(), 1u);
    // The client refuses compressed replies, as a later test shows, so it must not invite them
    // with its own request headers.
    EXPECT_EQ(reqs[0].head.find("Accept-Encoding"), std::string::npos) << reqs[0].head;
    EXPECT_EQ(reqs[0].head.find("TE:"), std::string::npos) << reqs[0].head;
}

TEST_F(HttpFixture, FollowsAtMostFiveRedirectsAndOnlyToHttp) {
    // Builds the chain r0 to r6, six hops long. One link is replaced below by an absolute address
    // with status 301, which counts as a hop like the others.
    for (int i = 0; i < 6; ++i)
        server.set("/r" + std::to_string(i), test::redirectTo("/r" + std::to_string(i + 1)));
    server.set("/r6", Reply{200, "end"});
    server.set("/r1", test::redirectTo(server.url("/r2"), 301));  // absolute addresses too
    server.set("/five", test::redirectTo("/r2"));  // r2..r6: 5 hops including this one

    HttpResponse five = fetch("/five");
    EXPECT_TRUE(five.ok()) << five.error;
    EXPECT_EQ(five.body, "end");

    // From /r0 the end is six hops away, one more than allowed, though the same /r6 was reached
    // from /five with five.
    HttpResponse six = fetch("/r0");
    EXPECT_FALSE(six.transferred);
    EXPECT_NE(six.error.find("redirect"), std::string::npos) << six.error;

    for (const char* to :
         {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "dict://127.0.0.1/"}) {
        server.set("/away", test::redirectTo(to));
        HttpResponse r = fetch("/away");
        EXPECT_FALSE(r.transferred) << to;
        EXPECT_NE(r.error.find("only http and https"), std::string::npos) << to << ": " << r.error;
    }
}

// Each way a server can answer badly has its own error, never that of a refused address.
TEST_F(HttpFixture, BrokenAndCompressedRepliesEachGetTheirOwnError) {
    // The length is given because the literal contains zero bytes: without it the string would end
    // at the first of them.
    const std::string emptyGzip("\x1f\x8b\x08\0\0\0\0\0\0\x03\x03\0\0\0\0\0\0\0\0\0", 20);
    auto encoded = [](std::string encoding, std::string body) {
        Reply r{200, std::move(body), "application/json"};
        r.headers.push_back({"Content-Encoding", std::move(encoding)});
        return r;
    };
    const std::string noStatus = "the server's reply has no valid HTTP status line";
    struct Case {
        const char* what;
        Reply reply;
        std::string error;  // the start of the error; empty: a good reply
    };
    const std::vector<Case> cases = {
        {"no status line", test::rawReply("garbage\r\n\r\n"), noStatus},
        {"status that is not a number", test::rawReply("HTTP/1.1 abc Broken\r\n\r\n"), noStatus},
        {"status of four digits", test::rawReply("HTTP/1.1 2000 X\r\nContent-Length: 0\r\n\r\n"),
         noStatus},
        {"unknown HTTP version", test::rawReply("HTTP/9.9 200 OK\r\nContent-Length: 0\r\n\r\n"),
         noStatus},
        {"gzip of nothing", encoded("gzip", emptyGzip),
         "compressed reply (Content-Encoding: \"gzip\")"},
        {"empty brotli", encoded("br", ""), "compressed reply (Content-Encoding: \"br\")"},
        {"identity", encoded("identity", "[]"), ""},
        {"redirect to ftp", test::redirectTo("ftp://127.0.0.1/x"),
         "refused redirect address (only http and https)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same path is overwritten for each case, so nothing but the reply differs between
        // them.
        server.set("/bad", c.reply);
        // Pictures fail the same way (the good reply is no picture, so only as text).
        for (bool image : c.error.empty() ? std::vector{false} : std::vector{false, true}) {
            HttpResponse r = fetch("/bad", image);
            // A case that lists no error must succeed, and one that lists an error must fail. The
            // same test decides whether a body may be present two lines below.
            EXPECT_EQ(r.ok(), c.error.empty()) << r.error;
            EXPECT_TRUE(r.error.starts_with(c.error)) << r.error;
            EXPECT_TRUE(r.body.empty() || c.error.empty());
            EXPECT_FALSE(r.image);
        }
    }
}

TEST_F(HttpFixture, RefusedAddressesAreDoneAtOnceWithoutTraffic) {
    for (const char* url :
         {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "javascript:alert(1)", "http://",
          "http://127.0.0.1/a b", "http://127.0.0.1/\n", "market://details?id=x"}) {
        HttpRequest r = engine.http().get(url);
        // No frame has run since the call, so get() itself has to finish a refused request.
        // Callers must be ready for a request that is already done when they receive it.
        ASSERT_TRUE(r->done) << url;
        EXPECT_FALSE(r->value->transferred) << url;
        EXPECT_NE(r->value->error.find("refused"), std::string::npos) << url;
    }
    // The scheme is compared without regard to case.
    EXPECT_TRUE(HttpClient::allowedUrl("HTTPS://Example.com/x"));
    EXPECT_EQ(engine.http().inFlight(), 0);
    // Several of the addresses name this machine, so an empty list on the server's side and
    // nothing in flight show that the refusal came before any connection.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpFixture, SlowServerHitsTheTimeout) {
    Reply slow{200, "late"};
    // Far longer than the 0.4 s limit set below, so a client that waited for the server could not
    // meet the 5 s bound at the end.
    slow.delaySeconds = 20;
    server.set("/slow", slow);
    engine.http().timeouts.totalSeconds = 0.4;
    // Real time is measured here, since the transfer's timeout has to run out on the real clock,
    // not on the engine's frames.
    const auto t0 = std::chrono::steady_clock::now();
    HttpResponse r = fetch("/slow");
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_FALSE(r.transferred);
    // The first letter is left out so that "Timeout" and "timeout" both match.
    EXPECT_NE(r.error.find("imeout"), std::string::npos) << r.error;
    EXPECT_LT(took, 5.0);
}

TEST_F(HttpFixture, ImagesAreDecodedOnlyFromPngOrJpegWithinTheCaps) {
    server.set("/ok.png", Reply{200, test::pngImage(40, 20), "image/png"});
    server.set("/ok.jpg",
               Reply{200, test::encodedImage(test::Encoding::Jpeg, 24, 12), "image/jpeg"});
    // The header claims a PNG but the bytes are text. The refusal must come from looking at the
    // content, not from trusting the declared type.
    server.set("/text.png", Reply{200, "<html>nope</html>", "image/png"});
    server.set("/huge.png", Reply{200, test::noisyPng(600, 600), "image/png"});  // > 1 MiB
    // Few bytes but 4096 pixels wide, so it passes the byte cap and must be stopped by the limit
    // of 2048 on a side.
    server.set("/wide.png", Reply{200, test::pngImage(4096, 2), "image/png"});
    server.set("/gone.png", Reply{404, "", "text/plain"});

    HttpResponse png = fetch("/ok.png", true, HttpClient::kImageLimit);
    ASSERT_TRUE(png.ok()) << png.error;
    ASSERT_TRUE(png.image);
    EXPECT_EQ(png.image->width, 40);
    EXPECT_EQ(png.image->height, 20);
    // For a picture the response carries the decoded image alone, and the raw bytes are not passed
    // on.
    EXPECT_TRUE(png.body.empty());
    HttpResponse jpg = fetch("/ok.jpg", true, HttpClient::kImageLimit);
    ASSERT_TRUE(jpg.image) << jpg.error;
    EXPECT_EQ(jpg.image->width, 24);

    struct Case {
        const char* target;
        const char* errorPart;
    } refused[] = {
        {"/text.png", "not a PNG or JPEG"},
        {"/huge.png", "larger than 1048576 bytes"},
        {"/wide.png", "larger than 2048 on a side"},
    };
    for (auto& c : refused) {
        HttpResponse r = fetch(c.target, true, HttpClient::kImageLimit);
        EXPECT_FALSE(r.ok()) << c.target;
        EXPECT_FALSE(r.image) << c.target;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.target << ": " << r.error;
    }
    HttpResponse gone = fetch("/gone.png", true);
    EXPECT_EQ(gone.status, 404);
    EXPECT_FALSE(gone.image);
}

// Pictures whose chunks lie (the kind that once held the worker for good) are refused with their
// reason, and the requests after them are served.
TEST_F(HttpFixture, HostilePicturesAreRefusedAndTheRequestsAfterThemServed) {
    server.set("/gama.png", Reply{200, test::pngWithLyingChunk("gAMA"), "image/png"});
    server.set("/text.png", Reply{200, test::pngWithLyingChunk("tEXt"), "image/png"});
    server.set("/cut.jpg",
               Reply{200, test::withJpegLength(test::sampleJpeg(), 0xC0, 0xFFFF), "image/jpeg"});
    server.set("/ok.png", Reply{200, test::pngImage(8, 8), "image/png"});
    server.set("/hit", Reply{200, "ok"});
    // All five are asked for before any frame runs, the three bad pictures first, so a decoder
    // stuck on one of them would keep the last two from finishing within the limit.
    HttpRequest gama = engine.http().getImage(server.url("/gama.png"));
    HttpRequest text = engine.http().getImage(server.url("/text.png"));
    HttpRequest cut = engine.http().getImage(server.url("/cut.jpg"));
    HttpRequest next = engine.http().getImage(server.url("/ok.png"));
    HttpRequest hit = engine.http().get(server.url("/hit"));
    ASSERT_TRUE(frames.runUntil(
        [&] { return gama->done && text->done && cut->done && next->done && hit->done; }, 600));
    EXPECT_NE(gama->value->error.find("chunk \"gAMA\" claims 2147483632 bytes"), std::string::npos)
        << gama->value->error;
    EXPECT_NE(text->value->error.find("chunk \"tEXt\" claims 2147483632 bytes"), std::string::npos)
        << text->value->error;
    // 65535 is the 0xFFFF written into the JPEG's length field above, and FFC0 is the marker it
    // was written for.
    EXPECT_NE(cut->value->error.find("marker FFC0 claims 65535 bytes"), std::string::npos)
        << cut->value->error;
    for (const HttpRequest& r : {gama, text, cut}) EXPECT_FALSE(r->value->image);
    EXPECT_TRUE(next->value->image) << next->value->error;
    EXPECT_EQ(hit->value->body, "ok");

    // A picture still decoding at its time limit is abandoned and refused.
    engine.http().timeouts.decodeSeconds = 0;
    // The same picture was decoded a moment ago, so the time limit of zero is the one reason left
    // for refusing it.
    HttpResponse late = fetch("/ok.png", true, HttpClient::kImageLimit);
    EXPECT_FALSE(late.image);
    EXPECT_EQ(late.error, "decoding ran past its time limit");
}

// A routine awaiting a request resumes with its result; one whose owner went away is dropped
// and the late result is harmless.
TEST_F(HttpFixture, RoutinesAwaitRequestsAndOwnersMayLeaveFirst) {
    Reply held{200, "late"};
    held.hold = true;
    server.set("/held", held);
    server.set("/now", Reply{200, "now"});
    struct Waiter : Component {
        std::string url;
        std::string got;
        Routine Fetch() {
            HttpRequest r = engine().http().get(url);
            HttpResponse res = co_await awaitResult(r);
            // Writes into the component that owns the routine. If the routine went on after its
            // owner was destroyed, this would write to freed memory, so it has to be dropped
            // together with the owner.
            got = res.body;
        }
    };
    SceneNode& a = engine.createNode("a");
    auto& quick = a.addComponent<Waiter>();
    quick.url = server.url("/now");
    quick.startRoutine(quick.Fetch());
    SceneNode& b = engine.createNode("b");
    auto& leaving = b.addComponent<Waiter>();
    leaving.url = server.url("/held");
    leaving.startRoutine(leaving.Fetch());

    ASSERT_TRUE(frames.runUntil([&] { return !quick.got.empty(); }, 120));
    EXPECT_EQ(quick.got, "now");
    // Waits until the request has really reached the server, so that the owner goes away in the
    // middle of a transfer and not before it began.
    ASSERT_TRUE(frames.runUntil([&] { return server.held() == 1; }, 600));
    engine.destroy(b);
    // The destroy is deferred, so this frame carries it out. The reply must not be released
    // earlier, or the result could still find its owner alive.
    frames.run(1);
    server.release("/held");
    frames.run(3);
    // The request must leave the in-flight count even though nobody is waiting for it any more.
    EXPECT_EQ(engine.http().inFlight(), 0);
}

TEST(HttpClientLifetime, EngineEndsPromptlyWithATransferInFlight) {
    // Declared outside the block below, so the server is still there, holding its reply, while the
    // engine is torn down.
    TestHttpServer server;
    Reply held{200, "never"};
    held.hold = true;
    server.set("/held", held);
    const auto t0 = std::chrono::steady_clock::now();
    {
        Engine engine;
        HttpRequest r = engine.http().get(server.url("/held"));
        NetFrames frames(engine, server);
        ASSERT_TRUE(frames.runUntil([&] { return server.held() == 1; }, 600));
    }
    // The reply is never released, so the engine's destructor has to abandon the transfer. Waiting
    // for it to finish would go past this bound.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 5.0);
}

}  // namespace
}  // namespace kk
