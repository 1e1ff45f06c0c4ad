// The minimal program: GTK 3 and WebKitGTK, one page from a custom scheme, one script message
// answered straight back (bench/pages/page_host.cpp). Its page's inline script posts
// "ready <time>" at once; the program prints "first-message <epoch ms>" when that arrives.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "pages/page_host.hpp"

namespace {

constexpr const char* kPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>floor</title></head><body>"
    "<script>__bench.post('ready ' + (performance.timeOrigin + performance.now()));</script></body></html>";

void answer(WebKitURISchemeRequest* request, gpointer) {
    GInputStream* stream =
        g_memory_input_stream_new_from_data(kPage, static_cast<gssize>(std::strlen(kPage)), nullptr);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(std::strlen(kPage)), "text/html");
    g_object_unref(stream);
}

bool seen = false;

void onFirstMessage(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer) {
    if (seen) return;
    seen = true;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("first-message %.3f\n", now.tv_sec * 1e3 + now.tv_nsec / 1e6);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    WebKitWebContext* webContext = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(webContext, "floor", answer, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(webContext);
    webkit_security_manager_register_uri_scheme_as_secure(security, "floor");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "floor");
    WebKitWebView* view =
        korvane::bench::openPage(webContext, webkit_settings_new(), "floor://floor.localhost/");
    g_signal_connect(webkit_web_view_get_user_content_manager(view), "script-message-received::bench",
                     G_CALLBACK(onFirstMessage), nullptr);
    gtk_main();
    return 0;
}
