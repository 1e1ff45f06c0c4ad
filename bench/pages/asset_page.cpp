// One page that can read the front end's files both through the host's own scheme handler and
// from file://, for the whole-bundle figure. Usage: asset-page <file:// address of the page>.
// The page itself comes from file://, with access to other files and origins switched on; only
// this benchmark program does that, never the application.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "core/host_context.hpp"
#include "linux/wkg_glue.hpp"
#include "pages/page_host.hpp"

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc < 2) return 2;
    auto context = std::make_shared<korvane::HostContext>(
        [](std::string, std::optional<uint64_t>) {}, "/opt/korvane", "/tmp/korvane-bench-storage", "/tmp",
        korvane::ProcessEnvironment{"/tmp", "/usr/bin:/bin"}, std::nullopt);
    WebKitWebContext* webContext = webkit_web_context_new();
    korvane::platform::registerPrivateScheme(webContext, context);
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, TRUE);
    korvane::bench::openPage(webContext, settings, argv[1]);
    gtk_main();
    return 0;
}
