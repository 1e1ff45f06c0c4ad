/*
 * Splits a private-scheme address into path and query, then answers from one of three sources: a
 * script generated from the environment record, a file in the data folder, or the asset table. The
 * file route decodes its query once, judges the path by its text, and lets the opening step judge
 * it again with links resolved. Generated and file bodies are owned by the response, while the
 * others are views of memory that must outlive it.
 */
#include "asset_server.hpp"

#include "assets.hpp"
#include "content_type.hpp"
#include "environment.hpp"
#include "file_inside.hpp"
#include "json.hpp"
#include "paths.hpp"
#include "utf8.hpp"

namespace korvane {
namespace {

// Both texts are kept as views, so pass literals or asset table data; a temporary string would
// leave the response dangling.
SchemeResponse staticResponse(int status, std::string_view type, std::string_view body) {
    SchemeResponse response;
    response.status = status;
    response.contentType = type;
    response.staticBody = body;
    return response;
}

SchemeResponse notFound() { return staticResponse(404, "text/plain", "Not found"); }
SchemeResponse forbidden() { return staticResponse(403, "text/plain", "Forbidden"); }

// Gives -1 for anything but a hexadecimal digit, which lets the decoder test both digits before
// using them.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A script from the data folder goes out as text: with "nosniff" no page can then run it, even
// one whose policy allows scripts of the private origin.
std::string_view dataFolderContentType(std::string_view path) {
    // Comparing types instead of endings also catches any other ending that maps to the script
    // type.
    const std::string_view type = contentTypeFor(path);
    return type == contentTypeFor(".js") ? std::string_view("text/plain; charset=utf-8") : type;
}

SchemeResponse fileRoute(const HostContext& context, const std::optional<std::string>& query) {
    if (!query) return forbidden();
    std::optional<std::string_view> encoded;
    std::string_view rest = *query;
    // The first piece starting with "path=" wins: "a=1&path=%2Fx&path=y" yields "%2Fx".
    while (true) {
        const size_t amp = rest.find('&');
        const std::string_view piece = rest.substr(0, amp);
        if (piece.size() >= 5 && piece.substr(0, 5) == "path=") {
            encoded = piece.substr(5);
            break;
        }
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    if (!encoded) return forbidden();
    // Decoded only after the split, so a "%26" in a file name becomes "&" without ending the
    // value.
    const std::string path = decodeQueryComponent(*encoded);
    // Decoding can produce any byte, such as 0xFF from "%FF", so the text is checked before it is
    // used as a path.
    if (!isValidUtf8(path)) return forbidden();
    if (!isInside(context.storage(), path)) return forbidden();
    // The lexical form is the one that was judged to be inside; open that one, so that a ".."
    // after a linked folder cannot lead the system somewhere else. What opens must still be a
    // file inside the data folder once links are resolved.
    auto file = openFileInside(context.storage(), joinSegments(lexicalSegments(path)), /*readContent=*/true);
    if (file.verdict == FileInside::Verdict::Outside) return forbidden();
    if (file.verdict != FileInside::Verdict::Opened) return notFound();
    SchemeResponse response;
    response.contentType = dataFolderContentType(path);
    response.ownedBody = std::move(file.bytes);
    return response;
}

// Marks the answer in one place, so that refusals and missing files carry the data folder's
// headers too.
SchemeResponse fileRouteAnswer(const HostContext& context, const std::optional<std::string>& query) {
    SchemeResponse response = fileRoute(context, query);
    response.fromDataFolder = true;
    return response;
}

}  // namespace

SchemeRequest schemeRequestFromUri(std::string_view uri) {
    SchemeRequest request;
    const size_t hash = uri.find('#');
    // The fragment goes first, so a "?" or "://" inside it is not taken for part of the address.
    if (hash != std::string_view::npos) uri = uri.substr(0, hash);
    size_t start = 0;
    const size_t scheme = uri.find("://");
    if (scheme != std::string_view::npos) {
        start = scheme + 3;
        const size_t authorityEnd = uri.find_first_of("/?", start);
        start = authorityEnd == std::string_view::npos ? uri.size() : authorityEnd;
    }
    const std::string_view target = uri.substr(start);
    const size_t question = target.find('?');
    request.path = std::string(target.substr(0, question));
    if (request.path.empty()) request.path = "/";
    if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
    return request;
}

std::string decodeQueryComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, "A". The result is not decoded again, so "%2541"
            // becomes "%41".
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string_view routedPath(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return path.empty() ? std::string_view("index.html") : path;
}

SchemeResponse handleSchemeRequest(const HostContext& context, const SchemeRequest& request) {
    const std::string_view path = routedPath(request.path);
    // The two fixed names are tested before the table, so an asset called "env.js" or "file" would
    // never be served.
    if (path == "env.js") {
        SchemeResponse response;
        response.contentType = "text/javascript; charset=utf-8";
        response.ownedBody = "window.__qapEnv = " + writeJson(environmentRecord(context)) + ";";
        return response;
    }
    if (path == "file") return fileRouteAnswer(context, request.query);
    if (const Asset* asset = findAsset(path)) return staticResponse(200, asset->contentType, asset->bytes);
    return notFound();
}

}  // namespace korvane
