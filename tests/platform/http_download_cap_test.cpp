// The HTTP client's two answers to a body over its cap: refused, or cut at the cap when the
// caller asked to keep the first bytes; and pictures decoded to the size they are drawn at.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/net/http_client.h"
#include "support/net_frames.h"
#include "support/test_http_server.h"
#include "support/test_images.h"

namespace kk {
namespace {

using test::Reply;

struct DownloadCap : ::testing::Test {
    test::TestHttpServer server;  // declared first: outlives the engine's transfers
    Engine engine;
    test::NetFrames frames{engine, server};

    HttpResponse await(HttpRequest r) {
        frames.runUntil([&] { return r->done; }, 600);
        EXPECT_TRUE(r->done);
        return r->done ? *r->value : HttpResponse{};
    }
};

TEST_F(DownloadCap, ABodyOverTheCapIsRefusedOrCutAtTheCap) {
    const std::string body(100000, 'x');
    for (bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "no length announced" : "length announced");
        Reply reply{200, body};
        reply.chunked = chunked;
        server.set("/big", reply);
        HttpResponse refused = await(engine.http().get(server.url("/big"), 40000));
        EXPECT_FALSE(refused.ok());
        EXPECT_EQ(refused.error, "response larger than 40000 bytes");
        EXPECT_FALSE(refused.truncated);

        HttpResponse cut = await(engine.http().get(server.url("/big"), 40000, /*keepFirst=*/true));
        EXPECT_TRUE(cut.ok()) << cut.error;
        EXPECT_TRUE(cut.truncated);
        EXPECT_EQ(cut.body, body.substr(0, 40000));
    }
    server.set("/small", Reply{200, "short"});
    HttpResponse whole = await(engine.http().get(server.url("/small"), 40000, true));
    EXPECT_TRUE(whole.ok());
    EXPECT_FALSE(whole.truncated);
    EXPECT_EQ(whole.body, "short");
}

TEST_F(DownloadCap, APictureIsShrunkToTheAskedSideKeepingItsProportions) {
    server.set("/wide.png", Reply{200, test::pngImage(400, 200), "image/png"});
    HttpResponse fitted =
        await(engine.http().getImage(server.url("/wide.png"), HttpClient::kImageLimit, 100));
    ASSERT_TRUE(fitted.ok()) << fitted.error;
    ASSERT_TRUE(fitted.image);
    EXPECT_EQ(fitted.image->width, 100);
    EXPECT_EQ(fitted.image->height, 50);
    EXPECT_EQ(fitted.image->rgba.size(), 100u * 50u * 4u);
    HttpResponse whole = await(engine.http().getImage(server.url("/wide.png")));
    ASSERT_TRUE(whole.image);
    EXPECT_EQ(whole.image->width, 400);
}

}  // namespace
}  // namespace kk
