/*
 * Serves the web view's requests for the private scheme. registerPrivateScheme ties answer to a
 * web context; for each request answer asks the core's handleSchemeRequest for a response, wraps
 * the body in a stream and finishes the request before it returns. The HostContext reaches it
 * through a shared pointer kept with the registration.
 */
#include <libsoup/soup.h>

#include <string>

#include "core/asset_server.hpp"
#include "core/origin.hpp"
#include "wkg_glue.hpp"

namespace korvane::platform {
namespace {

void answer(WebKitURISchemeRequest* request, gpointer data) {
    const auto& context = *static_cast<std::shared_ptr<HostContext>*>(data);
    SchemeResponse response =
        handleSchemeRequest(*context, schemeRequestFromUri(webkit_uri_scheme_request_get_uri(request)));

    GBytes* bytes;
    if (response.ownedBody) {
        // WebKit may still read the stream after this function has returned and `response` is
        // gone. The body therefore moves to a string on the heap, which the free function deletes
        // once the last reference to the bytes is dropped.
        auto* owned = new std::string(std::move(*response.ownedBody));
        bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                           [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
    } else {
        // Assets live for the whole process: the response wraps their bytes without a copy.
        bytes = g_bytes_new_static(response.staticBody.data(), response.staticBody.size());
    }
    const gsize size = g_bytes_get_size(bytes);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    // The stream holds its own reference to the bytes, so this gives up only the local one; the
    // size had to be read before.
    g_bytes_unref(bytes);

    WebKitURISchemeResponse* reply = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    g_object_unref(stream);
    const std::string contentType(response.contentType);
    webkit_uri_scheme_response_set_status(reply, static_cast<guint>(response.status), nullptr);
    webkit_uri_scheme_response_set_content_type(reply, contentType.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", contentType.c_str());
    soup_message_headers_append(headers, "Cache-Control", std::string(kCacheControl).c_str());
    // Only answers that come from the data folder carry these additional headers.
    if (response.fromDataFolder) {
        for (const HeaderField& field : kDataFolderHeaders)
            soup_message_headers_append(headers, std::string(field.name).c_str(), std::string(field.value).c_str());
    }
    webkit_uri_scheme_response_set_http_headers(reply, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, reply);
    g_object_unref(reply);
}

}  // namespace

void registerPrivateScheme(WebKitWebContext* webContext, const std::shared_ptr<HostContext>& context) {
    const std::string scheme(kSchemeName);
    // The registration owns a heap copy of the shared pointer, which keeps the HostContext alive
    // for as long as requests can arrive; the last argument deletes that copy when WebKit drops
    // the handler.
    webkit_web_context_register_uri_scheme(
        webContext, scheme.c_str(), answer, new std::shared_ptr<HostContext>(context),
        [](gpointer p) { delete static_cast<std::shared_ptr<HostContext>*>(p); });
    // Newer WebKitGTK skips custom-scheme handlers for top-level loads unless the scheme is also
    // CORS-enabled; secure lets the page use the APIs that need a secure context.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(webContext);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace korvane::platform
