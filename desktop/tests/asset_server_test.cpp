#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/asset_server.hpp"
#include "core/assets.hpp"
#include "core/content_type.hpp"
#include "temp_folder.hpp"
#include "test_context.hpp"

using namespace korvane;

namespace {

// Goes through the same URI parser as the parser tests, so a route test also covers the way path
// and query are split before routing.
SchemeResponse get(const HostContext& context, const std::string& uri) {
    return handleSchemeRequest(context, schemeRequestFromUri(uri));
}

// Escapes everything outside letters, digits, dot, hyphen and underscore, slashes included: "/a b"
// becomes "%2Fa%20b". A space never becomes a plus here, so table rows that need a plus or
// lower-case hex digits spell them out by hand.
std::string encode(const std::string& text) {
    std::string out;
    // The bytes are read as unsigned because isalnum is undefined for negative values, and because
    // a sign-extended byte would print more than two hex digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            // Four bytes hold exactly the percent sign, two hex digits and the terminating null.
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
}

}  // namespace

// The extension is whatever follows the last dot of the whole string, compared without regard to
// case. In "dir.js/file" that is "js/file", which matches nothing and falls back to the
// octet-stream type. Without a dot the whole string is looked up, so "js" counts as JavaScript
// while "noextension" does not match.
TEST(ContentTypes, FollowTheLastDotAnywhereInThePath) {
    struct Case {
        const char* path;
        const char* type;
    };
    const Case cases[] = {
        {"a.js", "text/javascript; charset=utf-8"},   {"a.CSS", "text/css; charset=utf-8"},
        {"x/index.html", "text/html; charset=utf-8"}, {"DATA.JSON", "application/json"},
        {"m/qap.svg", "image/svg+xml"},               {"i.png", "image/png"},
        {"i.jpg", "image/jpeg"},                      {"i.JPEG", "image/jpeg"},
        {"i.gif", "image/gif"},                       {"i.webp", "image/webp"},
        {"codicon.ttf", "font/ttf"},                  {"f.woff2", "font/woff2"},
        {"noextension", "application/octet-stream"},  {"dir.js/file", "application/octet-stream"},
        {"archive.tar.gz", "application/octet-stream"}, {"js", "text/javascript; charset=utf-8"},
    };
    for (const auto& c : cases) EXPECT_EQ(contentTypeFor(c.path), c.type) << c.path;
}

// A URI without a path gets "/", and a missing query stays distinguishable from one that is
// present. The fragment is dropped. A double slash at the start is kept in the path, so ignoring
// extra slashes is left to the routing.
TEST(SchemeRequests, SplitPathQueryAndFragment) {
    auto r = schemeRequestFromUri("qap://qap.localhost");
    EXPECT_EQ(r.path, "/");
    EXPECT_FALSE(r.query);
    r = schemeRequestFromUri("qap://qap.localhost//workbench.js?a=1&b#frag");
    EXPECT_EQ(r.path, "//workbench.js");
    EXPECT_EQ(r.query, "a=1&b");
    r = schemeRequestFromUri("qap://qap.localhost?x");
    EXPECT_EQ(r.path, "/");
    EXPECT_EQ(r.query, "x");
}

// Leading slashes and the query do not affect which asset is found, and an empty path means
// index.html. Beyond that the name must match byte for byte.
TEST(Routing, ServesAssetsExactlyByPath) {
    auto context = makeContext("/nonexistent/storage", std::make_shared<ScriptLog>());
    const Asset* index = findAsset("index.html");
    // The loop below dereferences index, so the test has to stop here if the asset is missing.
    ASSERT_NE(index, nullptr);

    for (const char* uri : {"qap://qap.localhost/", "qap://qap.localhost", "qap://qap.localhost/index.html",
                            "qap://qap.localhost///index.html", "qap://qap.localhost/index.html?x=1"}) {
        const auto response = get(*context, uri);
        EXPECT_EQ(response.status, 200) << uri;
        EXPECT_EQ(response.contentType, "text/html; charset=utf-8");
        EXPECT_EQ(response.body(), index->bytes);
        // Equal text would also pass for a copy; equal data pointers show that the body refers to
        // the table's own memory.
        EXPECT_EQ(response.body().data(), index->bytes.data()) << "assets are served without a copy";
    }
    const auto script = get(*context, "qap://qap.localhost//workbench.js");
    EXPECT_EQ(script.status, 200);
    EXPECT_EQ(script.contentType, "text/javascript; charset=utf-8");

    // Near misses: wrong case, a shortened name, a folder that only has files below it, and a path
    // with dot segments. None of them is corrected to a neighbouring asset.
    for (const char* uri : {"qap://qap.localhost/Index.html", "qap://qap.localhost/index.htm",
                            "qap://qap.localhost/media", "qap://qap.localhost/../index.html/x"}) {
        const auto response = get(*context, uri);
        EXPECT_EQ(response.status, 404) << uri;
        EXPECT_EQ(response.contentType, "text/plain");
        EXPECT_EQ(response.body(), "Not found");
    }
}

// Adding, removing or renaming an asset has to be matched here. Only the table's paths are sorted,
// so its own order is free, but the expected list must itself be written in byte order.
TEST(Routing, TheTableHoldsTheServedFiles) {
    std::vector<std::string_view> paths;
    for (const Asset& asset : assetTable()) paths.push_back(asset.path);
    std::sort(paths.begin(), paths.end());
    const std::vector<std::string_view> expected{
        "codicon.css",          "codicon.ttf",          "dist/app-security-webview.js",
        "dist/board-webview.js", "dist/doc-webview.js",  "dist/elk-worker.js",
        "dist/feedback-webview.js",
        "dist/flow-webview.js", "dist/page-webview.js", "dist/security-webview.js",
        "dist/verify-webview.js", "dist/webview.css",   "dist/webview.js",
        "index.html",           "media/icon.png",       "media/qap.svg",
        "theme.css",            "workbench.css",        "workbench.js"};
    EXPECT_EQ(paths, expected);
}

// Each table entry stores its own content type, separate from the mapping by extension; this keeps
// the two from drifting apart.
TEST(Routing, EveryTableEntryUsesTheExtensionMapping) {
    for (const Asset& asset : assetTable()) EXPECT_EQ(asset.contentType, contentTypeFor(asset.path)) << asset.path;
}

// The script is one assignment on a single line, built from the host's record instead of the asset
// table. The prefix also fixes platform as the first member.
TEST(Routing, EnvScriptHoldsTheRecord) {
    auto context = makeContext("/nonexistent/storage", std::make_shared<ScriptLog>());
    const auto response = get(*context, "qap://qap.localhost/env.js");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.contentType, "text/javascript; charset=utf-8");
    const std::string body(response.body());
    ASSERT_TRUE(body.starts_with("window.__qapEnv = {\"platform\":\"linux\","));
    ASSERT_TRUE(body.ends_with("};"));
    EXPECT_EQ(body.find('\n'), std::string::npos);
}

// A file inside the data folder gives 200. A path that is inside but names a folder or nothing
// gives 404. A path that is missing, relative, not valid text or leads outside gives 403. The mark
// for the data folder is set on refusals too.
TEST(FileRoute, ServesOnlyFilesInsideTheDataFolder) {
    TempFolder temp;
    const std::string storage = temp.sub("Korvane Companion");
    const std::string shot = temp.write("Korvane Companion/feedback/shot one.PNG", "png-bytes");
    temp.write("Korvane Companion/data.JSON", "{}");
    temp.write("Korvane Companion/README", "plain");
    temp.write("Korvane Companion/feedback/run.js", "alert(1)");
    temp.write("Korvane Companion/feedback/page.html", "<script>alert(1)</script>");
    const std::string outside = temp.write("outside.txt", "secret");
    // The first two links lead out of the folder, one straight to a file and one to the parent
    // folder. Through the second, "up/outside.txt" reaches the outside file without any dot
    // segments, so comparing the text of the path would not notice it. The third link stays
    // inside.
    std::filesystem::create_symlink(outside, storage + "/leak.txt");
    std::filesystem::create_directory_symlink(temp.path(), storage + "/up");
    std::filesystem::create_symlink(storage + "/README", storage + "/readme-link");
    auto context = makeContext(storage, std::make_shared<ScriptLog>());
    const std::string base = "qap://qap.localhost/file";

    struct Case {
        std::string uri;
        int status;
        std::string body;
        std::string type;
    };
    // The rows also fix how the query is read: the name "path" is case-sensitive, other parameters
    // are skipped, and hex digits may have either case. Escaped dots ("%2e%2e") are decoded before
    // the location is judged, so they are refused like plain ones. A folder name that differs only
    // in case is a different folder.
    const Case cases[] = {
        {base + "?a=1&path=" + encode(shot), 200, "png-bytes", "image/png"},
        {base + "?path=" + encode(storage + "/data.JSON"), 200, "{}", "application/json"},
        {base + "?path=" + encode(storage + "/README"), 200, "plain", "application/octet-stream"},
        {base + "?path=" + encode(storage) + "%2Ffeedback%2fshot+one.PNG", 200, "png-bytes", "image/png"},
        {base + "?x=1&path=&path=" + encode(shot), 403, "Forbidden", "text/plain"},  // the first path= counts
        {base, 403, "Forbidden", "text/plain"},
        {base + "?", 403, "Forbidden", "text/plain"},
        {base + "?Path=" + encode(shot), 403, "Forbidden", "text/plain"},
        {base + "?path=" + encode(storage + "/../outside.txt"), 403, "Forbidden", "text/plain"},
        {base + "?path=" + encode(storage) + "%2F%2e%2e%2Foutside.txt", 403, "Forbidden", "text/plain"},
        {base + "?path=" + encode(temp.sub("korvane companion/data.JSON")), 403, "Forbidden", "text/plain"},
        {base + "?path=" + encode(storage) + "%FF", 403, "Forbidden", "text/plain"},
        {base + "?path=" + encode(storage), 404, "Not found", "text/plain"},
        {base + "?path=" + encode(storage + "/missing.png"), 404, "Not found", "text/plain"},
        {base + "?path=relative/data.JSON", 403, "Forbidden", "text/plain"},
        // Links in the data folder that lead out of it serve nothing; one that stays inside serves.
        {base + "?path=" + encode(storage + "/leak.txt"), 403, "Forbidden", "text/plain"},
        {base + "?path=" + encode(storage + "/up/outside.txt"), 403, "Forbidden", "text/plain"},
        {base + "?path=" + encode(storage + "/readme-link"), 200, "plain", "application/octet-stream"},
        // A script goes out as text; a page goes out as one, but sandboxed (below).
        {base + "?path=" + encode(storage + "/feedback/run.js"), 200, "alert(1)", "text/plain; charset=utf-8"},
        {base + "?path=" + encode(storage + "/feedback/page.html"), 200, "<script>alert(1)</script>",
         "text/html; charset=utf-8"},
    };
    for (const auto& c : cases) {
        const auto response = get(*context, c.uri);
        EXPECT_EQ(response.status, c.status) << c.uri;
        EXPECT_EQ(response.body(), c.body) << c.uri;
        EXPECT_EQ(response.contentType, c.type) << c.uri;
        EXPECT_TRUE(response.fromDataFolder) << c.uri;
    }
}

TEST(FileRoute, OnlyItsAnswersCarryTheSandboxAndNoSniffHeaders) {
    // Every other answer keeps exactly the two headers.
    auto context = makeContext("/nonexistent/storage", std::make_shared<ScriptLog>());
    // The last URI differs from the file route by one letter, which shows that the route is
    // matched by its whole path and not by a prefix.
    for (const char* uri : {"qap://qap.localhost/", "qap://qap.localhost/workbench.js", "qap://qap.localhost/env.js",
                            "qap://qap.localhost/dist/webview.js", "qap://qap.localhost/nothing",
                            "qap://qap.localhost/files?path=/nonexistent/storage/x"}) {
        EXPECT_FALSE(get(*context, uri).fromDataFolder) << uri;
    }
    // Without a query this request is refused, yet it still carries the mark.
    EXPECT_TRUE(get(*context, "qap://qap.localhost/file").fromDataFolder);
    // The count is asserted before the entries are read, since a shorter array would be indexed
    // past its end. The sandbox policy keeps a served page from running scripts, and nosniff keeps
    // the browser from treating a script sent as plain text as something else.
    ASSERT_EQ(std::size(kDataFolderHeaders), 2u);
    EXPECT_EQ(kDataFolderHeaders[0].name, "Content-Security-Policy");
    EXPECT_EQ(kDataFolderHeaders[0].value, "sandbox; default-src 'none'");
    EXPECT_EQ(kDataFolderHeaders[1].name, "X-Content-Type-Options");
    EXPECT_EQ(kDataFolderHeaders[1].value, "nosniff");
}

// A plus becomes a space, and a percent sign counts as an escape only when two hex digits follow.
// Otherwise it stays as it is: in "%zz%4" neither one is changed.
TEST(FileRoute, DecodesPlusPercentAndLonePercent) {
    EXPECT_EQ(decodeQueryComponent("a+b%20c%2Fd%2fe"), "a b c/d/e");
    EXPECT_EQ(decodeQueryComponent("100%"), "100%");
    EXPECT_EQ(decodeQueryComponent("%zz%4"), "%zz%4");
    EXPECT_EQ(decodeQueryComponent("%2B"), "+");
    EXPECT_EQ(decodeQueryComponent("%252e"), "%2e");  // decoded once only
    // The expected string is built by length, because a literal holding only a null byte would be
    // read as empty text.
    EXPECT_EQ(decodeQueryComponent("%00"), std::string(1, '\0'));
}
